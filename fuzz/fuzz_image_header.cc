// Feeds arbitrary bytes to the image header reader, and every header it accepts on to the
// placement, whose drawing must stay within the sheet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "workbook/image_header.h"
#include "workbook/image_placement.h"
#include "workbook/writer_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellacor;
  Result<ImageHeader> header = read_image_header(std::span<const unsigned char>(data, size));
  if (!header.ok()) return 0;
  if (header.value().width == 0 || header.value().height == 0) std::abort();
  ImageAnchor anchor = anchor_image(4, 3, drawn_size(header.value()), 1);
  if (anchor.cx < 0 || anchor.cy < 0 || anchor.to.column > kLastSheetColumn ||
      anchor.to.row > kLastSheetRow || anchor.to.column_offset < 0 || anchor.to.row_offset < 0) {
    std::abort();
  }
  return 0;
}
