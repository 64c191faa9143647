#include "workbook/colour_text.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace vellacor {

ColourText parse_colour_text(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.empty()) return {std::nullopt, false};
  // The number is read as 32 bits: more digits than that fit is a parse failure, a number
  // that fits but exceeds 0xFFFFFF is merely no colour.
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
  if (error != std::errc() || stop != end) return {std::nullopt, false};
  if (value > 0xFFFFFF) return {std::nullopt, true};
  return {value, true};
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
