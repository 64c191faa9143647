// Text inside the package's XML parts. append_xml_text escapes the markup characters and
// writes what XML 1.0 cannot carry (control characters other than tab and line feed, U+FFFE,
// U+FFFF) in the spreadsheet's _xHHHH_ form; an underscore that would otherwise read as the
// start of such a form is itself written as _x005F_, so every text reads back as it was given.
// A carriage return is written as _x000D_ too, since XML readers turn a literal one into a line
// feed. In an attribute the quotation mark, tab and line feed are escaped as well.
#pragma once

#include <string>
#include <string_view>

namespace vellacor {

enum class XmlContext { element, attribute };

void append_xml_text(std::string& out, std::string_view text,
                     XmlContext context = XmlContext::element);

// True when a spreadsheet reader would trim `text` unless it is marked xml:space="preserve".
bool needs_space_preserved(std::string_view text);

}  // namespace vellacor
