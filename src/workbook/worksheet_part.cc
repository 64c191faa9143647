/*
 * Writes the worksheet XML and the shared string table its cells point into. Both walk the sheet
 * with for_each_cell, and a cell names its text by position: the first non-empty text of the walk
 * is string 0, the next string 1. Nothing but that order links the two, so the walk and the test
 * for empty text must stay the same in both.
 */
#include <charconv>

#include "workbook/package_parts.h"
#include "workbook/xml_text.h"

namespace vellacor {
namespace {

constexpr char kColumnLetters[] = "ABCDE";

std::string format_number(double value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, static_cast<size_t>(end - text));
}

void write_columns(DeflatedPart& out) {
  out << "<cols>";
  for (uint32_t c = 0; c < kSheetColumnCount; ++c) {
    out << "<col min=\"" << uint64_t{c + 1} << "\" max=\"" << uint64_t{c + 1} << "\" width=\""
        << format_number(stored_column_width(kColumnCharacters[c])) << "\" customWidth=\"1\"/>";
  }
  out << "</cols>";
}

void open_row(uint64_t row, uint64_t item_count, DeflatedPart& out) {
  out << "<row r=\"" << row + 1 << "\"";
  if (is_item_row(row, item_count)) {
    out << " ht=\"" << format_number(kItemRowPoints) << "\" customHeight=\"1\"";
  }
  out << ">";
}

}  // namespace

void shared_strings_part(const EvidenceSheet& sheet, DeflatedPart& out) {
  uint64_t count = 0;
  // The counts stand before the strings in the XML, hence a first pass just to count. Repeated
  // texts are not merged, so both counts are equal.
  for_each_cell(
      sheet, [&](uint64_t, uint32_t, std::string_view text, FormatId) { count += !text.empty(); });
  out << kXmlDeclaration
      << "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\""
      << count << "\" uniqueCount=\"" << count << "\">";
  std::string escaped;
  for_each_cell(sheet, [&](uint64_t, uint32_t, std::string_view text, FormatId) {
    if (text.empty()) return;
    escaped.clear();
    append_xml_text(escaped, text);
    out << (needs_space_preserved(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>") << escaped
        << "</t></si>";
  });
  out << "</sst>";
}

void worksheet_part(const EvidenceSheet& sheet, DeflatedPart& out) {
  // Rows count from 0 here and from 1 in the XML; without pairs the range becomes A1:E2.
  uint64_t last_row = sheet.request->pairs.empty() ? 1 : item_row(sheet.request->pairs.size());
  out << kXmlDeclaration
      << "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><dimension ref=\"A1:E"
      << last_row + 1
      << "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
         "<sheetFormatPr defaultRowHeight=\"15\"/>";
  write_columns(out);
  out << "<sheetData>";
  // UINT64_MAX means that no row is open yet. A row's cells must arrive together, or the same row
  // would be opened twice.
  uint64_t open = UINT64_MAX;
  uint64_t string_index = 0;
  for_each_cell(sheet, [&](uint64_t row, uint32_t column, std::string_view text, FormatId format) {
    if (row != open) {
      if (open != UINT64_MAX) out << "</row>";
      open_row(row, sheet.request->pairs.size(), out);
      open = row;
    }
    // Row 0, column 2 gives "C1". The style is the numeric FormatId, so those values must match
    // the order of formats in styles.xml.
    out << "<c r=\"" << std::string_view(&kColumnLetters[column], 1) << row + 1 << "\" s=\""
        << uint64_t{static_cast<uint32_t>(format)} << "\"";
    if (text.empty()) {
      out << "/>";
    } else {
      // The index moves on for non-empty texts alone, in step with the string table.
      out << " t=\"s\"><v>" << string_index++ << "</v></c>";
    }
  });
  // Closes the last row of the walk, which relies on at least one cell having been visited.
  out << "</row></sheetData>"
         "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
         "footer=\"0.3\"/><pageSetup orientation=\"landscape\" fitToHeight=\"0\"/>";
  if (!sheet.images.empty()) out << "<drawing r:id=\"rId1\"/>";
  out << "</worksheet>";
}

}  // namespace vellacor
