// A command message as the shell hands it to the native side, and the one reply it gets.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace vellacor {

// The body is normally the JSON argument object that the page sent; the bridge can also
// carry raw bytes, which no command accepts.
using CommandBody = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

struct CommandMessage {
  std::string name;
  CommandBody body;
};

// ok: `text` is the result's JSON text, which resolves the page's call.
// not ok: `text` is the error text, which rejects the page's call.
struct Reply {
  bool ok = false;
  std::string text;

  static Reply success(std::string json_text) { return {true, std::move(json_text)}; }
  static Reply failure(std::string error_text) { return {false, std::move(error_text)}; }
  bool operator==(const Reply&) const = default;
};

}  // namespace vellacor
