// The geometry of the evidence sheet, in the writer's terms (rows and columns counted from 0):
// - row 0 is the subject line, row 1 the header row, row 2 stays empty; item n (from 1) lies in
//   row 2n + 1, and the rows between items stay empty;
// - columns A to E are 6, 14, 42, 42, 42 characters wide, which shows as 47, 103, 299, 299, 299
//   pixels (round(7 x width) + 5: the default font's 7-pixel digit plus 5 pixels of padding);
//   other columns keep the default 64 pixels;
// - item rows are 252 points (336 pixels) high with the custom-height mark; every other row has
//   the default 15 points (20 pixels).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vellacor {

inline constexpr uint32_t kSheetColumnCount = 5;
inline constexpr double kColumnCharacters[kSheetColumnCount] = {6, 14, 42, 42, 42};
inline constexpr uint32_t kDefaultColumnPixels = 64;
inline constexpr uint32_t kDefaultRowPixels = 20;
inline constexpr double kItemRowPoints = 252;
inline constexpr uint32_t kItemRowPixels = 336;  // 252 pt at 96 dpi

// The sheet row of item `n`, n counting from 1.
inline constexpr uint64_t item_row(uint64_t n) { return 2 * n + 1; }

// Whether `row` holds an item in a sheet of `item_count` items.
inline constexpr bool is_item_row(uint64_t row, uint64_t item_count) {
  return row >= item_row(1) && row % 2 == 1 && row <= item_row(item_count);
}

// Pixels shown for a column of `characters` width.
uint32_t column_pixels(double characters);

// The width stored in the file for a column of `characters` width: the shown pixels in digit
// widths, truncated to 1/256, which is what spreadsheet programs read back as those pixels.
double stored_column_width(double characters);

// Shown width of `column` and height of `row` in pixels, for a sheet of `item_count` items.
uint32_t column_width_pixels(uint32_t column);
uint32_t row_height_pixels(uint64_t row, uint64_t item_count);

// Distance in pixels from the sheet's top-left corner to the top-left corner of the column or
// row.
uint64_t column_left_pixels(uint32_t column);
uint64_t row_top_pixels(uint64_t row, uint64_t item_count);

}  // namespace vellacor
