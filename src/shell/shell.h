// The window shell: the platform's window system, the main window with its web view, the
// page's private origin app://localhost/, the bridge and the dialog service. One backend file
// set implements it per platform (GTK 3 and WebKitGTK here, in shell/gtk/); the router, the
// dispatcher and everything else above it are portable.
//
// The shell serves the built-in assets by serve_asset, answers nothing from outside the
// program, allows navigation only within the private origin, opens no second window and
// refuses drops from outside the program.
#pragma once

#include <string>

#include "base/result.h"
#include "shell/app_config.h"
#include "shell/bridge_call.h"

namespace vellacor {

// Starts the platform's window system for the program that `config` describes. Fails when
// there is none to start (no display).
Status start_window_system(const AppConfig& config);

// Creates the main window and its web view from `config`, gives the page the bridge for this
// run's `key`, and serves the window until it is closed; returns then. Fails when the data
// folder, the window or its web view cannot be made.
Status run_main_window(const AppConfig& config, const std::string& key, const CallHandler& handler);

}  // namespace vellacor
