#include "shell/bridge.h"

#include "base/hex_digit.h"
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
  const text = (message) => (message === undefined ? "" : String(message));
  window.alert = function (message) {
    invoke("plugin:dialog|message", { message: text(message) }).catch(() => {});
  };
  // The program grants no confirmation box: confirm() shows nothing, does not wait, and its
  // refused call is dropped. It answers undefined, which a page reads as "not confirmed".
  window.confirm = function (message) {
    invoke("plugin:dialog|confirm", { message: text(message) }).catch(() => {});
  };
})();
)JS";

// The code unit of the "\uXXXX" escape at `at`, or -1 when there is none.
int escaped_unit(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  int unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int digit = hex_digit_value(text[i]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

// JSON.stringify writes a lone surrogate (a string cut inside a pair, say) as a \uD800-\uDFFF
// escape, which names no character and which the JSON reader refuses. Each one becomes U+FFFD,
// as other text that is not Unicode does, so that the call is still read and answered.
std::string without_lone_surrogates(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i++];
      continue;
    }
    const int unit = escaped_unit(text, i);
    if (unit < 0xD800 || unit > 0xDFFF) {  // another escape, kept as it is
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    const int next = escaped_unit(text, i + 6);
    if (unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
      out.append(text.substr(i, 12));
      i += 12;
    } else {
      out += "\\ufffd";
      i += 6;
    }
  }
  return out;
}

}  // namespace

std::string bridge_script(std::string_view key) {
  std::string script(kScriptHead);
  append_json_string(script, key);
  script += kScriptBody;
  script += kBridgeHandlerName;
  script += kScriptTail;
  return script;
}

std::optional<BridgeMessage> open_bridge_message(std::string_view text, std::string_view key) {
  nlohmann::json message = nlohmann::json::parse(without_lone_surrogates(text), nullptr, false);
  if (message.is_discarded() || !message.is_object()) return std::nullopt;
  const auto sent_key = message.find("key");
  const auto cmd = message.find("cmd");
  if (key.empty() || sent_key == message.end() || !sent_key->is_string() ||
      sent_key->get_ref<const std::string&>() != key) {
    return std::nullopt;
  }
  if (cmd == message.end() || !cmd->is_string()) return std::nullopt;
  const auto args = message.find("args");
  return BridgeMessage{cmd->get<std::string>(), args == message.end() ? nlohmann::json() : *args};
}

}  // namespace vellacor
