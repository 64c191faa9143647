// vellacor-dispatch: the router and dispatcher without a window, for tests and benchmarks.
// stdin: one JSON object a line, {"cmd": NAME, "args": VALUE} or {"cmd": NAME, "bytes": BASE64}.
// stdout: one line for each, {"ok": REPLY} with REPLY the reply's JSON text byte for byte, or
// {"err": TEXT}. Dialog calls are rejected, since there is no window to own them.
#include <clocale>
#include <cstdio>
#include <iostream>
#include <string>

#include "base/base64.h"
#include "base/json_text.h"
#include "lib/router.h"

namespace {

using nlohmann::json;
using vellacor::BridgeMessage;
using vellacor::BridgeReply;

// Writes one output line. A success's text goes out as it is, not copied into the line first:
// a data URL reply can be tens of megabytes.
void write_reply(const BridgeReply& reply) {
  if (reply.ok) {
    std::fputs("{\"ok\":", stdout);
    std::fwrite(reply.text.data(), 1, reply.text.size(), stdout);
    std::fputs("}\n", stdout);
  } else {
    std::string line = "{\"err\":";
    vellacor::append_json_string(line, reply.text);
    line += "}\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  std::fflush(stdout);
}

// Turns one input line into a message, or into the reason it is not one.
bool parse_message(const std::string& line, BridgeMessage& message, std::string& reason) {
  const json request = json::parse(line, nullptr, false);
  if (request.is_discarded() || !request.is_object()) {
    reason = "input line is not a JSON object";
    return false;
  }
  const auto cmd = request.find("cmd");
  if (cmd == request.end() || !cmd->is_string()) {
    reason = "input line has no text \"cmd\"";
    return false;
  }
  message.name = cmd->get<std::string>();
  if (const auto bytes = request.find("bytes"); bytes != request.end()) {
    const auto decoded =
        bytes->is_string() ? vellacor::base64_decode(bytes->get<std::string>()) : std::nullopt;
    if (!decoded) {
      reason = "\"bytes\" is not Base64 text";
      return false;
    }
    message.body = *decoded;
  } else {
    const auto args = request.find("args");
    message.body = args == request.end() ? json() : *args;
  }
  return true;
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    BridgeMessage message;
    std::string reason;
    if (parse_message(line, message, reason)) {
      vellacor::route_call(message, {}, [&](BridgeReply reply) { write_reply(reply); });
    } else {
      write_reply(BridgeReply::failure(reason));
    }
  }
  return 0;
}
