// The bridge between the page and the native side, apart from the web view that carries it.
//
// bridge_script is the script that the shell runs at the start of every document of the main
// frame, before the page's own script. It installs window.__vellacor_ipc.invoke(cmd, args),
// which posts {"key": KEY, "cmd": cmd, "args": args} as JSON text to the message handler
// kBridgeHandlerName and returns a promise: resolved with the reply's JSON text decoded, or
// rejected with the error text as a plain string. It also replaces alert() by a
// plugin:dialog|message call that nobody awaits, and confirm() by a plugin:dialog|confirm call,
// which the router refuses and nobody reads; neither shows a box of WebKit's or stops the page.
//
// open_bridge_message turns one posted text into a command message. A text that is not such an
// object, or that does not carry this run's key, is no message: the shell drops it unanswered.
// A lone surrogate escape in the text (which JSON.stringify writes for a string cut inside a
// pair) is read as U+FFFD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/bridge_call.h"

namespace vellacor {

inline constexpr std::string_view kBridgeHandlerName = "vellacor";

// The document-start script for this run's `key` (hexadecimal, from the system's random source).
std::string bridge_script(std::string_view key);

std::optional<BridgeMessage> open_bridge_message(std::string_view text, std::string_view key);

}  // namespace vellacor
