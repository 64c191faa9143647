#include "evidence/scan.h"

namespace vellacor {

// Placeholder until the walker lands.
ScanResult scan_directory(std::string_view, const SideTokens&) { return {}; }

}  // namespace vellacor
