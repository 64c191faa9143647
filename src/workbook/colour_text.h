// Colour texts of the export settings ("#fed7aa"): a hexadecimal RGB number after an optional
// number sign, in either letter case. Fewer than six digits give a smaller number, not a
// shorthand ("#fff" is 0x000FFF). A text that is no hexadecimal number, or a number above
// 0xFFFFFF, gives no colour; the cell then has no fill (or the default font colour) and the
// export goes on.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellacor {

struct ColourText {
  std::optional<uint32_t> rgb;  // 0xRRGGBB, or none
  bool parsed;                  // false when the text is no hexadecimal number at all
};

ColourText parse_colour_text(std::string_view text);

// parse_colour_text, plus the writer's warning line on stderr for a text that does not parse:
// "Error parsing '{text}' to RGB color.". Nothing else of the export writes to a stream.
std::optional<uint32_t> colour_or_warn(std::string_view text);

}  // namespace vellacor
