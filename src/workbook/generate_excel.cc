#include "workbook/generate_excel.h"

#include "os/arena_file_read.h"
#include "os/local_date.h"
#include "workbook/colour_text.h"
#include "workbook/evidence_sheet.h"
#include "workbook/workbook_save.h"
#include "workbook/writer_checks.h"

namespace vellacor {
namespace {

// Reads one image whole and keeps its bytes for the save. The header reader decides whether
// the file is an image the workbook can show.
Status place_image(const std::string& path, uint32_t column, uint64_t row, EvidenceSheet& sheet) {
  Result<std::span<const unsigned char>> bytes = os::read_file_into(path, sheet.image_memory);
  if (!bytes.ok()) return bytes;
  Result<ImageHeader> header = read_image_header(bytes.value());
  if (!header.ok()) return header;
  sheet.images.push_back({column, row, header.value(), bytes.value()});
  return ok_status();
}

// The column that shows the images of `side`: C, D and E, in side order.
uint32_t image_column(Side side) { return 2 + static_cast<uint32_t>(side); }

Status place_images(const EvidencePair& pair, uint64_t row, EvidenceSheet& sheet) {
  for (const Side side : kSides) {
    const std::optional<std::string>& image = image_of(pair, side);
    if (!image) continue;
    Status status = place_image(*image, image_column(side), row, sheet);
    if (!status.ok()) return status;
  }
  return ok_status();
}

// Everything the writer would check, in the order in which the cells and images are added:
// the name, the texts of rows 1 and 2, then each item's row, its key and its images.
Status build_sheet(const ExportRequest& request, EvidenceSheet& sheet) {
  Result<std::string> name = worksheet_name(request.sheet_name);
  if (!name.ok()) return name;
  sheet.name = std::move(name).value();
  sheet.fills = {colour_or_warn(request.subject_color), colour_or_warn(request.left_color),
                 colour_or_warn(request.right_color), colour_or_warn(request.extra_color)};
  Status status = check_cell_text(request.subject);
  if (!status.ok()) return status;
  sheet.date = os::local_date_text();
  for (const std::string* text :
       {&request.left_header, &request.right_header, &request.extra_header}) {
    status = check_cell_text(*text);
    if (!status.ok()) return status;
  }
  uint64_t n = 0;
  for (const EvidencePair& pair : request.pairs) {
    uint64_t row = item_row(++n);
    status = check_row(row);
    if (status.ok()) status = check_cell_text(pair.key);
    if (status.ok() && !request.skip_images) status = place_images(pair, row, sheet);
    if (!status.ok()) return status;
  }
  return ok_status();
}

}  // namespace

Status generate_excel(const ExportRequest& request) {
  EvidenceSheet sheet{&request};
  Status status = build_sheet(request, sheet);
  if (!status.ok()) return status;
  return save_workbook(sheet, request.save_path);
}

}  // namespace vellacor
