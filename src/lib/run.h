// run: the program's start. It routes the page's bridge calls (the dialog service for
// "plugin:dialog|..." names, dispatch_command for the rest), builds the built-in configuration
// on a thread of its own with an 8 MiB stack, starts the window system, and gives the main
// thread to the window's event loop.
//
// It does not return: the process exits with 0 once the window is closed, and with 101 when the
// start fails, after one line on stderr saying why.
#pragma once

namespace vellacor {

[[noreturn]] void run();

}  // namespace vellacor
