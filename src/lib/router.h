// route_call: where one bridge call from the page goes.
//   "plugin:dialog|open", "plugin:dialog|save", "plugin:dialog|message" -> the dialog service
//   any other "plugin:..." name -> "Command {name} not allowed by ACL"
//   every other name -> dispatch_command, and "Command {name} not found" when it declines.
// `respond` is called exactly once: at once for commands, when the dialog closes for dialogs.
#pragma once

#include "shell/bridge_call.h"

namespace vellacor {

// A CallHandler for the shell.
void route_call(const BridgeMessage& message, const DialogService& dialogs, Respond respond);

}  // namespace vellacor
