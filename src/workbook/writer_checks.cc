#include "workbook/writer_checks.h"

namespace vellacor {
namespace {

constexpr size_t kMaxNameCharacters = 31;
constexpr size_t kMaxTextCharacters = 32767;

// Decodes the code point at `at` of well-formed UTF-8 and moves past it.
char32_t next_code_point(std::string_view text, size_t& at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (at + length > text.size()) length = 1;
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) cp = (cp << 6) | (byte(at + i) & 0x3F);
  at += length;
  return cp;
}

bool is_white_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

std::string name_error(std::string_view name, const char* complaint) {
  return "Worksheet name 'worksheet.set_name(\"" + std::string(name) + "\")' " + complaint;
}

// Number of code points of a well-formed UTF-8 text.
size_t count_characters(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// True when `text` holds nothing but Unicode white space (an empty text included).
bool is_blank(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (!is_white_space(next_code_point(text, at))) return false;
  }
  return true;
}

}  // namespace

Result<std::string> worksheet_name(std::string_view sheet_name) {
  if (is_blank(sheet_name)) return std::string(kDefaultSheetName);
  if (count_characters(sheet_name) > kMaxNameCharacters) {
    return fail(name_error(sheet_name, "exceeds Excel's limit of 31 characters."));
  }
  if (sheet_name.find_first_of("[]:*?/\\") != std::string_view::npos) {
    return fail(name_error(sheet_name, "cannot contain invalid characters: '[ ] : * ? / \\'."));
  }
  if (sheet_name.front() == '\'' || sheet_name.back() == '\'') {
    return fail(name_error(sheet_name, "cannot start or end with an apostrophe."));
  }
  return std::string(sheet_name);
}

Status check_cell_text(std::string_view text) {
  // Only a text longer in bytes can be longer in characters; most texts stop here.
  if (text.size() > kMaxTextCharacters && count_characters(text) > kMaxTextCharacters) {
    return fail(kTextTooLongText);
  }
  return ok_status();
}

Status check_row(uint64_t row) {
  if (row > kLastSheetRow) return fail(kRowLimitText);
  return ok_status();
}

}  // namespace vellacor
