// vellacor: the program's entry point.
#include "lib/run.h"

int main() { vellacor::run(); }
