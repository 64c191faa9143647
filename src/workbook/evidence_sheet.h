// EvidenceSheet: the one worksheet of the evidence workbook as it is saved: its checked name,
// the date of E1, the fill colours, the export's texts and the images read for it.
//
// for_each_cell lists every cell in row order and, within a row, from column A, with its text
// and format; the worksheet and its shared strings are both written from this one list, so
// that they always agree. An empty text is a blank cell that still carries its format.
//   row 0   A subject (subject format), B C D blank (band format), E the date (date format)
//   row 1   A "No", B "項目" (header format), C D E the three wordings (left/right/extra header)
//   item n  in row 2n + 1: A n in decimal, B the key, C D E blank, all in the item format
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "os/byte_arena.h"
#include "workbook/export_request.h"
#include "workbook/image_header.h"
#include "workbook/sheet_layout.h"

namespace vellacor {

// The cell formats by their number in the style table (0 is the default format).
enum class FormatId : uint32_t {
  none = 0,
  subject,
  band,
  date,
  header,
  left_header,
  right_header,
  extra_header,
  item,
};
inline constexpr uint32_t kCellFormatCount = 9;

struct SheetFills {
  std::optional<uint32_t> subject;  // 0xRRGGBB, none for no fill
  std::optional<uint32_t> left;
  std::optional<uint32_t> right;
  std::optional<uint32_t> extra;
};

struct PlacedImage {
  uint32_t column;
  uint64_t row;
  ImageHeader header;
  std::span<const unsigned char> bytes;  // the file as read, in the sheet's image memory
};

struct EvidenceSheet {
  explicit EvidenceSheet(const ExportRequest* request) : request(request) {}

  const ExportRequest* request;
  std::string name;
  std::string date;
  SheetFills fills;
  os::ByteArena image_memory;  // holds every image's bytes until the sheet is dropped
  std::vector<PlacedImage> images;
};

inline constexpr std::string_view kNumberHeading = "No";
inline constexpr std::string_view kKeyHeading = "項目";

template <class Visit>  // Visit(uint64_t row, uint32_t column, std::string_view text, FormatId)
void for_each_cell(const EvidenceSheet& sheet, Visit&& visit) {
  const ExportRequest& request = *sheet.request;
  visit(0, 0, request.subject, FormatId::subject);
  for (uint32_t column = 1; column <= 3; ++column) visit(0, column, "", FormatId::band);
  visit(0, 4, sheet.date, FormatId::date);
  visit(1, 0, kNumberHeading, FormatId::header);
  visit(1, 1, kKeyHeading, FormatId::header);
  visit(1, 2, request.left_header, FormatId::left_header);
  visit(1, 3, request.right_header, FormatId::right_header);
  visit(1, 4, request.extra_header, FormatId::extra_header);
  uint64_t n = 0;
  for (const EvidencePair& pair : request.pairs) {
    ++n;
    uint64_t row = item_row(n);
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    visit(row, 0, std::string_view(digits, static_cast<size_t>(end - digits)), FormatId::item);
    visit(row, 1, pair.key, FormatId::item);
    for (uint32_t column = 2; column <= 4; ++column) visit(row, column, "", FormatId::item);
  }
}

}  // namespace vellacor
