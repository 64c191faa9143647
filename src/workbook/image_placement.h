// Where and how large an image is drawn over its cell.
//
// One scale s = min(315 / width, 260 / height, 1) keeps the proportions, fits a 96-dpi image
// into a 315 x 260 pixel box and never enlarges. The drawn size is width x s x 96 / x_dpi by
// height x s x 96 / y_dpi pixels, so an image that states another resolution comes out smaller
// or larger in proportion (a 72-dpi image 4/3 as large).
//
// The anchor puts the image's top-left corner on the cell's top-left corner and moves it with
// its cells without sizing it with them; its far corner is the cell and offset where the drawn
// size ends, found from the sheet's geometry, and held at the sheet's last cell for an image
// that would reach past it. Positions are in EMU, 9525 to the pixel.
#pragma once

#include <cstdint>

#include "workbook/image_header.h"

namespace vellacor {

inline constexpr double kImageBoxWidth = 315.0;
inline constexpr double kImageBoxHeight = 260.0;
inline constexpr int64_t kEmuPerPixel = 9525;

struct DrawnSize {
  double width;  // pixels
  double height;
};

struct CellOffset {
  uint32_t column;
  uint64_t row;
  int64_t column_offset;  // EMU
  int64_t row_offset;     // EMU
};

struct ImageAnchor {
  CellOffset from;
  CellOffset to;
  int64_t x, y;    // EMU from the sheet's top-left corner
  int64_t cx, cy;  // drawn size in EMU
};

double image_scale(uint32_t width, uint32_t height);
DrawnSize drawn_size(const ImageHeader& header);

// The anchor of an image of `size` at the top-left corner of (`column`, `row`) on a sheet of
// `item_count` items.
ImageAnchor anchor_image(uint32_t column, uint64_t row, DrawnSize size, uint64_t item_count);

}  // namespace vellacor
