#include <cstdio>
#include <vector>

#include "workbook/package_parts.h"

namespace vellacor {
namespace {

// Fonts: 0 the default (Calibri 11, automatic colour), 1 the subject's bold 14 pt black,
// 2 the date's regular 11 pt black. Borders: 0 none, 1 thin on all four sides.
constexpr const char* kFonts =
    "<fonts count=\"3\">"
    "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"14\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/>"
    "<family val=\"2\"/></font>"
    "<font><sz val=\"11\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/>"
    "<family val=\"2\"/></font>"
    "</fonts>";
constexpr const char* kBorders =
    "<borders count=\"2\">"
    "<border><left/><right/><top/><bottom/><diagonal/></border>"
    "<border><left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\"><color "
    "auto=\"1\"/></right><top style=\"thin\"><color auto=\"1\"/></top><bottom "
    "style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border>"
    "</borders>";

enum class Align { none, left_middle, right_middle, centre };

// What a cell format is made of: a font and a border from the lists above, a fill, and an
// alignment.
struct CellFormat {
  uint32_t font;
  const std::optional<uint32_t>* fill;  // null: never filled
  bool bordered;
  Align align;
};

// The fill list starts with the two fills that every style sheet must begin with; each colour
// that parsed adds one solid fill.
uint32_t fill_id(const std::optional<uint32_t>& colour, std::vector<uint32_t>& fills) {
  if (!colour) return 0;
  fills.push_back(*colour);
  return static_cast<uint32_t>(fills.size() + 1);
}

void write_fills(const std::vector<uint32_t>& fills, DeflatedPart& out) {
  out << "<fills count=\"" << uint64_t{fills.size() + 2}
      << "\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill>";
  for (uint32_t rgb : fills) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "FF%06X", rgb);
    out << "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" << colour
        << "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
  }
  out << "</fills>";
}

void write_format(const CellFormat& format, uint32_t fill, DeflatedPart& out) {
  out << "<xf numFmtId=\"0\" fontId=\"" << uint64_t{format.font} << "\" fillId=\"" << uint64_t{fill}
      << "\" borderId=\"" << (format.bordered ? "1" : "0") << "\" xfId=\"0\"";
  if (format.font != 0) out << " applyFont=\"1\"";
  if (fill != 0) out << " applyFill=\"1\"";
  if (format.bordered) out << " applyBorder=\"1\"";
  switch (format.align) {
    case Align::none:
      out << "/>";
      return;
    case Align::left_middle:
      out << " applyAlignment=\"1\"><alignment horizontal=\"left\" vertical=\"center\"/></xf>";
      return;
    case Align::right_middle:
      out << " applyAlignment=\"1\"><alignment horizontal=\"right\" vertical=\"center\"/></xf>";
      return;
    case Align::centre:
      out << " applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\"/></xf>";
      return;
  }
}

}  // namespace

void styles_part(const EvidenceSheet& sheet, DeflatedPart& out) {
  const SheetFills& f = sheet.fills;
  // In FormatId order.
  const CellFormat formats[kCellFormatCount] = {
      {0, nullptr, false, Align::none},             // none
      {1, &f.subject, false, Align::left_middle},   // subject
      {0, &f.subject, false, Align::none},          // band
      {2, &f.subject, false, Align::right_middle},  // date
      {0, nullptr, true, Align::centre},            // header
      {0, &f.left, true, Align::centre},            // left header
      {0, &f.right, true, Align::centre},           // right header
      {0, &f.extra, true, Align::centre},           // extra header
      {0, nullptr, true, Align::centre},            // item
  };
  std::vector<uint32_t> fills;
  uint32_t fill_ids[kCellFormatCount];
  for (uint32_t i = 0; i < kCellFormatCount; ++i) {
    fill_ids[i] = formats[i].fill ? fill_id(*formats[i].fill, fills) : 0;
  }
  out << kXmlDeclaration
      << "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      << kFonts;
  write_fills(fills, out);
  out << kBorders
      << "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
         "borderId=\"0\"/></cellStyleXfs><cellXfs count=\""
      << uint64_t{kCellFormatCount} << "\">";
  for (uint32_t i = 0; i < kCellFormatCount; ++i) write_format(formats[i], fill_ids[i], out);
  out << "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
         "builtinId=\"0\"/></cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\"/>"
         "</styleSheet>";
}

}  // namespace vellacor
