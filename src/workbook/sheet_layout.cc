/*
 * Turns column and row numbers into pixel sizes and positions by plain arithmetic on the constants
 * of the header. The position functions add up the same sizes that the width and height functions
 * report, so the two must change together.
 */
#include "workbook/sheet_layout.h"

#include <cmath>

namespace vellacor {
namespace {

constexpr double kDigitPixels = 7;
constexpr uint32_t kPaddingPixels = 5;

}  // namespace

uint32_t column_pixels(double characters) {
  return static_cast<uint32_t>(std::lround(kDigitPixels * characters)) + kPaddingPixels;
}

// For 6 characters, 47 / 7 x 256 is 1718.86, cut to 1718 and stored as 6.7109375.
double stored_column_width(double characters) {
  return std::trunc(column_pixels(characters) / kDigitPixels * 256) / 256;
}

uint32_t column_width_pixels(uint32_t column) {
  return column < kSheetColumnCount ? column_pixels(kColumnCharacters[column])
                                    : kDefaultColumnPixels;
}

uint32_t row_height_pixels(uint64_t row, uint64_t item_count) {
  return is_item_row(row, item_count) ? kItemRowPixels : kDefaultRowPixels;
}

// Column 7 starts at 150 + 3 x 299 + 2 x 64 = 1175.
uint64_t column_left_pixels(uint32_t column) {
  uint64_t left = 0;
  for (uint32_t c = 0; c < column && c < kSheetColumnCount; ++c) left += column_width_pixels(c);
  if (column > kSheetColumnCount) {
    left += uint64_t{column - kSheetColumnCount} * kDefaultColumnPixels;
  }
  return left;
}

uint64_t row_top_pixels(uint64_t row, uint64_t item_count) {
  // Item rows above `row`: every second row from the first item's up to the last item's, and
  // below `row`.
  uint64_t items_above = 0;
  // Both conditions keep the unsigned subtraction below from wrapping. With two items and row 5,
  // `last` is 4 and one item row lies above, giving 100 + 316 = 416 pixels.
  if (row > item_row(1) && item_count > 0) {
    uint64_t last = item_row(item_count) < row - 1 ? item_row(item_count) : row - 1;
    items_above = (last - item_row(1)) / 2 + 1;
  }
  return row * kDefaultRowPixels + items_above * (kItemRowPixels - kDefaultRowPixels);
}

}  // namespace vellacor
