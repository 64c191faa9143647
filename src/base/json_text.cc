#include "base/json_text.h"

#include <cstdint>
#include <cstring>

namespace vellacor {
namespace {

bool needs_escape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

// Whether any of the eight bytes of `v` needs an escape. Uses the exact tests for "some byte
// is below n" ((v - n*ones) & ~v & high) and "some byte is zero", the latter on v with the
// quotation mark and the backslash xor-ed to zero.
bool any_needs_escape(std::uint64_t v) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
  const auto below = [&](std::uint64_t x, std::uint64_t n) { return (x - n * kOnes) & ~x & kHigh; };
  return (below(v, 0x20) | below(v ^ ('"' * kOnes), 1) | below(v ^ ('\\' * kOnes), 1)) != 0;
}

// The length of the run at the start of `text` that is copied unchanged.
size_t clean_run(std::string_view text) {
  size_t i = 0;
  for (std::uint64_t v; i + 8 <= text.size(); i += 8) {
    std::memcpy(&v, text.data() + i, 8);
    if (any_needs_escape(v)) break;
  }
  while (i < text.size() && !needs_escape(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

void append_escape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (byte) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\r':
      out += "\\r";
      break;
    default:
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  // Most texts (paths, Base64) hold little or nothing to escape: copy their runs whole.
  while (!text.empty()) {
    const size_t run = clean_run(text);
    out.append(text.substr(0, run));
    text.remove_prefix(run);
    if (text.empty()) break;
    append_escape(out, static_cast<unsigned char>(text.front()));
    text.remove_prefix(1);
  }
  out += '"';
}

}  // namespace vellacor
