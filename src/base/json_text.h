// Compact JSON text writing. Member order and escaping are fixed by the protocol with the page,
// so replies are written by hand rather than by a JSON library's dump():
//   '"' -> \"   '\\' -> \\   U+0008/9/A/C/D -> \b \t \n \f \r   other < U+0020 -> \u00xx
// Everything else, U+007F and all non-ASCII included, is copied as its UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>

namespace vellacor {

// Appends `text` as a quoted JSON string.
void append_json_string(std::string& out, std::string_view text);

// Appends a JSON array of strings, in order.
template <class Range>
void append_json_string_array(std::string& out, const Range& texts) {
  out += '[';
  bool first = true;
  for (const auto& text : texts) {
    if (!first) out += ',';
    first = false;
    append_json_string(out, text);
  }
  out += ']';
}

}  // namespace vellacor
