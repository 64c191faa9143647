/*
 * Escapes UTF-8 text for XML elements and attributes in one pass over its bytes. Bytes suffice
 * because the ASCII characters tested for never occur inside a multi-byte sequence; U+FFFE and
 * U+FFFF are matched as three bytes. Whatever matches no case is copied unchanged.
 */
#include "workbook/xml_text.h"

#include <cstdio>

#include "base/hex_digit.h"

namespace vellacor {
namespace {

// "_x" + four hex digits + "_" at `at`.
bool is_escape_form(std::string_view text, size_t at) {
  // The caller has already matched the underscore at `at`. The length test comes first and keeps
  // the later indexes in range.
  if (at + 7 > text.size() || text[at + 1] != 'x' || text[at + 6] != '_') return false;
  for (size_t i = at + 2; i < at + 6; ++i) {
    if (hex_digit_value(text[i]) < 0) return false;
  }
  return true;
}

void append_escape_form(std::string& out, unsigned code) {
  // Seven characters and the terminating null fill this exactly, so `code` must not exceed 0xFFFF.
  char form[8];
  std::snprintf(form, sizeof form, "_x%04X_", code);
  out += form;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void append_xml_text(std::string& out, std::string_view text, XmlContext context) {
  bool attribute = context == XmlContext::attribute;
  for (size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"' && attribute) {
      out += "&quot;";
    } else if (c == '\t' || c == '\n') {
      if (attribute) {
        out += c == '\t' ? "&#9;" : "&#10;";
      } else {
        out += c;
      }
    } else if (byte < 0x20) {
      // Tab and line feed were taken above, so a carriage return lands here and becomes _x000D_.
      append_escape_form(out, byte);
    } else if (c == '_' && is_escape_form(text, at)) {
      // Replacing just the underscore is enough: "_x0041_" becomes "_x005F_x0041_".
      out += "_x005F_";
    } else if (byte == 0xEF && at + 2 < text.size() &&
               static_cast<unsigned char>(text[at + 1]) == 0xBF &&
               (static_cast<unsigned char>(text[at + 2]) & 0xFE) == 0xBE) {
      // U+FFFE ends in byte BE and U+FFFF in BF, so the lowest bit tells them apart. The loop's
      // own step skips the third byte.
      append_escape_form(out, 0xFFFE | (static_cast<unsigned char>(text[at + 2]) & 1));
      at += 2;
    } else {
      out += c;
    }
  }
}

bool needs_space_preserved(std::string_view text) {
  return !text.empty() && (is_space(text.front()) || is_space(text.back()));
}

}  // namespace vellacor
