// route_call: where one bridge call from the page goes.
//   "plugin:dialog|open", "plugin:dialog|save", "plugin:dialog|message" -> the dialog service
//   any other "plugin:..." name -> "Command {name} not allowed by ACL"
//   every other name -> dispatch_command, and "Command {name} not found" when it declines.
// `respond` is called exactly once: at once for commands, when the dialog closes for dialogs.
#pragma once

#include <functional>
#include <string>

#include "lib/command.h"

namespace vellacor {

using Respond = std::function<void(Reply)>;

// The shell's dialog service. `operation` is "open", "save" or "message"; `args` is the call's
// argument value. Answers through `respond`, possibly after the call has returned. An empty
// service rejects every dialog call.
using DialogService =
    std::function<void(const std::string& operation, const nlohmann::json& args, Respond respond)>;

void route_call(const CommandMessage& message, const DialogService& dialogs, Respond respond);

}  // namespace vellacor
