#include "lib/router.h"

#include <string_view>

#include "lib/dispatch.h"

namespace vellacor {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

bool is_granted_dialog(std::string_view name, std::string& operation) {
  for (const char* op : {"open", "save", "message"}) {
    if (name == std::string("plugin:dialog|") + op) {
      operation = op;
      return true;
    }
  }
  return false;
}

}  // namespace

void route_call(const BridgeMessage& message, const DialogService& dialogs, Respond respond) {
  const std::string& name = message.name;
  if (name.starts_with(kPluginPrefix)) {
    std::string operation;
    const auto* args = std::get_if<nlohmann::json>(&message.body);
    if (!is_granted_dialog(name, operation)) {
      respond(BridgeReply::failure("Command " + name + " not allowed by ACL"));
    } else if (!dialogs) {
      respond(BridgeReply::failure("Command " + name + " needs the program's window"));
    } else {
      dialogs(operation, args ? *args : nlohmann::json(), std::move(respond));
    }
    return;
  }
  if (auto reply = dispatch_command(message)) {
    respond(std::move(*reply));
    return;
  }
  respond(BridgeReply::failure("Command " + name + " not found"));
}

}  // namespace vellacor
