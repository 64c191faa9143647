// One call from the page over the bridge, as the shell hands it on, and the one reply that
// answers it. The shell knows nothing of what a call does: whoever runs the window gives it a
// CallHandler, and the shell's dialog service is offered to that handler with every call.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace vellacor {

// The body is normally the JSON argument object that the page sent; the bridge can also
// carry raw bytes.
using BridgeBody = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

struct BridgeMessage {
  std::string name;
  BridgeBody body;
};

// ok: `text` is the result's JSON text, which resolves the page's call.
// not ok: `text` is the error text, which rejects the page's call.
struct BridgeReply {
  bool ok = false;
  std::string text;

  static BridgeReply success(std::string json_text) { return {true, std::move(json_text)}; }
  static BridgeReply failure(std::string error_text) { return {false, std::move(error_text)}; }
  bool operator==(const BridgeReply&) const = default;
};

using Respond = std::function<void(BridgeReply)>;

// The shell's dialog service. `operation` is "open", "save" or "message"; `args` is the call's
// argument value. Answers through `respond`, possibly after the call has returned. An empty
// service rejects every dialog call.
using DialogService =
    std::function<void(const std::string& operation, const nlohmann::json& args, Respond respond)>;

// Handles one bridge call from the page; `dialogs` is the shell's dialog service. Calls
// `respond` exactly once, possibly later (a dialog answers when it closes).
using CallHandler = std::function<void(const BridgeMessage& message, const DialogService& dialogs,
                                       Respond respond)>;

}  // namespace vellacor
