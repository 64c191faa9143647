#include "workbook/image_placement.h"

#include <algorithm>
#include <cmath>

#include "workbook/sheet_layout.h"
#include "workbook/writer_checks.h"

namespace vellacor {
namespace {

int64_t to_emu(double pixels) { return std::llround(pixels * kEmuPerPixel); }

// Walks right from `column` across `pixels`; the result is the column where they end and the
// pixels left inside it. Past column E all columns have the default width, so that stretch is
// crossed by division rather than one column at a time.
void walk_columns(uint32_t& column, double& pixels) {
  while (column < kSheetColumnCount && pixels >= column_width_pixels(column)) {
    pixels -= column_width_pixels(column);
    ++column;
  }
  if (column < kSheetColumnCount) return;
  double whole = std::floor(pixels / kDefaultColumnPixels);
  double room = kLastSheetColumn - column;
  if (whole > room) {
    column = kLastSheetColumn;
    pixels = kDefaultColumnPixels;
    return;
  }
  column += static_cast<uint32_t>(whole);
  pixels -= whole * kDefaultColumnPixels;
}

// As walk_columns, downwards. Item rows alternate with default rows up to the last item row;
// below it every row has the default height.
void walk_rows(uint64_t& row, double& pixels, uint64_t item_count) {
  uint64_t last_item_row = item_count > 0 ? item_row(item_count) : 0;
  while (row <= last_item_row && pixels >= row_height_pixels(row, item_count)) {
    pixels -= row_height_pixels(row, item_count);
    ++row;
  }
  if (row <= last_item_row) return;
  double whole = std::floor(pixels / kDefaultRowPixels);
  double room = static_cast<double>(kLastSheetRow - std::min<uint64_t>(row, kLastSheetRow));
  if (whole > room) {
    row = kLastSheetRow;
    pixels = kDefaultRowPixels;
    return;
  }
  row += static_cast<uint64_t>(whole);
  pixels -= whole * kDefaultRowPixels;
}

}  // namespace

double image_scale(uint32_t width, uint32_t height) {
  return std::min({kImageBoxWidth / width, kImageBoxHeight / height, 1.0});
}

DrawnSize drawn_size(const ImageHeader& header) {
  double s = image_scale(header.width, header.height);
  return {header.width * s * 96.0 / header.x_dpi, header.height * s * 96.0 / header.y_dpi};
}

ImageAnchor anchor_image(uint32_t column, uint64_t row, DrawnSize size, uint64_t item_count) {
  ImageAnchor anchor{};
  anchor.from = {column, row, 0, 0};
  anchor.x = static_cast<int64_t>(column_left_pixels(column)) * kEmuPerPixel;
  anchor.y = static_cast<int64_t>(row_top_pixels(row, item_count)) * kEmuPerPixel;
  anchor.cx = to_emu(size.width);
  anchor.cy = to_emu(size.height);
  double across = size.width;
  double down = size.height;
  uint32_t to_column = column;
  uint64_t to_row = row;
  walk_columns(to_column, across);
  walk_rows(to_row, down, item_count);
  anchor.to = {to_column, to_row, to_emu(across), to_emu(down)};
  return anchor;
}

}  // namespace vellacor
