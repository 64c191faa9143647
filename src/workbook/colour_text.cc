#include "workbook/colour_text.h"

#include <cstdio>
#include <string>

namespace vellacor {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

ColourText parse_colour_text(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.empty()) return {std::nullopt, false};
  // The number is read as 32 bits: more digits than that fit is a parse failure, a number
  // that fits but exceeds 0xFFFFFF is merely no colour.
  uint64_t value = 0;
  for (char c : text) {
    int digit = hex_digit(c);
    if (digit < 0) return {std::nullopt, false};
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return {std::nullopt, false};
  }
  if (value > 0xFFFFFF) return {std::nullopt, true};
  return {static_cast<uint32_t>(value), true};
}

std::optional<uint32_t> colour_or_warn(std::string_view text) {
  ColourText colour = parse_colour_text(text);
  if (!colour.parsed) {
    std::string line = "Error parsing '" + std::string(text) + "' to RGB color.\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  return colour.rgb;
}

}  // namespace vellacor
