#include "base/json_decode.h"

#include <charconv>
#include <cstdio>

namespace vellacor {
namespace {

// Quotes a text the way the reader's debug form does: quotation mark, backslash and
// control characters are escaped, everything else stays. The control characters are U+0000 to
// U+001F and U+007F to U+009F; the text is valid UTF-8, so the last group is the byte 0xC2
// followed by 0x80 to 0x9F.
std::string quote_text(std::string_view text) {
  const auto escape_code = [](std::string& out, unsigned code) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "\\u{%x}", code);
    out += buf;
  };
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      default: {
        const unsigned next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F) {
          escape_code(out, byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
          escape_code(out, next);
          ++i;
        } else {
          out += c;
        }
      }
    }
  }
  out += '"';
  return out;
}

// Shortest text that reads back as the same double, always with a decimal point or exponent.
std::string floating(double x) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
  std::string text(buf, end);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string describe_unexpected(const nlohmann::json& value) {
  using Kind = nlohmann::json::value_t;
  switch (value.type()) {
    case Kind::null:
      return "null";
    case Kind::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Kind::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Kind::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Kind::number_float:
      return "floating point `" + floating(value.get<double>()) + "`";
    case Kind::string:
      return "string " + quote_text(value.get_ref<const std::string&>());
    case Kind::array:
      return "sequence";
    case Kind::object:
      return "map";
    case Kind::binary:
      return "byte array";
    case Kind::discarded:
      return "unit value";
  }
  return "unit value";
}

std::string invalid_type(const nlohmann::json& value, std::string_view expected) {
  std::string text = "invalid type: ";
  text += describe_unexpected(value);
  text += ", expected ";
  text += expected;
  return text;
}

std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason) {
  std::string text = "invalid args `";
  text += key;
  text += "` for command `";
  text += command;
  text += "`: ";
  text += reason;
  return text;
}

}  // namespace vellacor
