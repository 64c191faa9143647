#include "shell/bridge.h"

#include "base/json_text.h"

namespace vellacor {
namespace {

// The key lives only in this closure, and the closure runs only in the main frame: a script in
// another frame cannot post a message that the native side accepts.
constexpr std::string_view kScriptHead = R"JS((function () {
  "use strict";
  const key = )JS";

constexpr std::string_view kScriptBody = R"JS(;
  const handler = window.webkit.messageHandlers.)JS";

constexpr std::string_view kScriptTail = R"JS(;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  function invoke(cmd, args) {
    let text;
    try {
      text = stringify({ key, cmd, args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String(error && error.message !== undefined ? error.message : error));
    }
    return post(text).then(
      (reply) => parse(reply),
      (error) => {
        throw error && error.message !== undefined ? error.message : String(error);
      });
  }
  Object.defineProperty(window, "__vellacor_ipc", {
    value: Object.freeze({ invoke }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
  window.alert = function (message) {
    invoke("plugin:dialog|message", { message: message === undefined ? "" : String(message) }).catch(() => {});
  };
})();
)JS";

}  // namespace

std::string bridge_script(std::string_view key) {
  std::string script(kScriptHead);
  append_json_string(script, key);
  script += kScriptBody;
  script += kBridgeHandlerName;
  script += kScriptTail;
  return script;
}

std::optional<CommandMessage> open_bridge_message(std::string_view text, std::string_view key) {
  nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object()) return std::nullopt;
  const auto sent_key = message.find("key");
  const auto cmd = message.find("cmd");
  if (key.empty() || sent_key == message.end() || !sent_key->is_string() ||
      sent_key->get_ref<const std::string&>() != key) {
    return std::nullopt;
  }
  if (cmd == message.end() || !cmd->is_string()) return std::nullopt;
  const auto args = message.find("args");
  return CommandMessage{cmd->get<std::string>(), args == message.end() ? nlohmann::json() : *args};
}

}  // namespace vellacor
