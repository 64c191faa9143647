#include "workbook/image_placement.h"

#include <gtest/gtest.h>

#include "workbook/sheet_layout.h"

namespace vellacor {
namespace {

ImageHeader header(uint32_t width, uint32_t height, double dpi = 96) {
  return {ImageType::png, width, height, dpi, dpi};
}

TEST(ImagePlacement, DrawnSizes) {
  struct Case {
    ImageHeader image;
    double scale, width, height;
  };
  const Case cases[] = {
      {header(630, 520), 0.5, 315, 260},
      {header(1920, 1080), 0.1640625, 315, 177.1875},
      {header(1000, 2000), 0.13, 130, 260},
      {header(100, 50), 1.0, 100, 50},  // never enlarged
      {header(315, 260), 1.0, 315, 260},
      {header(1920, 1080, 5669 * 0.0254), 0.1640625, 315 * 96 / (5669 * 0.0254),
       177.1875 * 96 / (5669 * 0.0254)},
      {header(1000, 800, 72), 0.315, 420, 336},  // beyond the box
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(image_scale(c.image.width, c.image.height), c.scale) << c.image.width;
    DrawnSize size = drawn_size(c.image);
    EXPECT_NEAR(size.width, c.width, 1e-9) << c.image.width;
    EXPECT_NEAR(size.height, c.height, 1e-9) << c.image.width;
  }
  DrawnSize phys = drawn_size(header(1920, 1080, 5669 * 0.0254));
  EXPECT_NEAR(phys.width, 210, 0.1);
  EXPECT_NEAR(phys.height, 118, 0.2);
}

TEST(SheetLayout, ColumnPixelsAndStoredWidths) {
  const uint32_t pixels[] = {47, 103, 299, 299, 299};
  for (uint32_t c = 0; c < kSheetColumnCount; ++c) {
    EXPECT_EQ(column_width_pixels(c), pixels[c]);
    // What a spreadsheet shows for a stored width: trunc((256 w + trunc(128 / 7)) / 256 * 7).
    double stored = stored_column_width(kColumnCharacters[c]);
    EXPECT_EQ(static_cast<uint32_t>((256 * stored + 18) / 256 * 7), pixels[c]) << stored;
  }
  EXPECT_DOUBLE_EQ(stored_column_width(6), 6.7109375);
  EXPECT_DOUBLE_EQ(stored_column_width(42), 42.7109375);
  EXPECT_EQ(column_width_pixels(5), 64u);
}

TEST(SheetLayout, RowPositions) {
  EXPECT_EQ(item_row(1), 3u);
  EXPECT_EQ(item_row(524287), 1048575u);
  EXPECT_EQ(row_height_pixels(3, 2), 336u);
  EXPECT_EQ(row_height_pixels(4, 2), 20u);
  EXPECT_EQ(row_height_pixels(5, 2), 336u);
  EXPECT_EQ(row_height_pixels(7, 2), 20u);  // past the last item
  EXPECT_EQ(row_top_pixels(3, 2), 60u);
  EXPECT_EQ(row_top_pixels(5, 2), 60u + 336 + 20);
  EXPECT_EQ(row_top_pixels(9, 2), 60u + 2 * 356 + 20 * 2);
  EXPECT_EQ(column_left_pixels(2), 150u);
  EXPECT_EQ(column_left_pixels(7), 150u + 3 * 299 + 2 * 64);
}

TEST(ImagePlacement, AnchorsAtTheCellAndEndsWhereTheDrawingEnds) {
  // A box-wide image in C4 reaches 16 pixels into D and leaves 76 pixels of the row free.
  ImageAnchor box = anchor_image(2, 3, {315, 260}, 1);
  EXPECT_EQ(box.from.column, 2u);
  EXPECT_EQ(box.from.row, 3u);
  EXPECT_EQ(box.from.column_offset, 0);
  EXPECT_EQ(box.to.column, 3u);
  EXPECT_EQ(box.to.column_offset, 16 * 9525);
  EXPECT_EQ(box.to.row, 3u);
  EXPECT_EQ(box.to.row_offset, 260 * 9525);
  EXPECT_EQ(box.x, 150 * 9525);
  EXPECT_EQ(box.y, 60 * 9525);
  EXPECT_EQ(box.cx, 315 * 9525);
  EXPECT_EQ(box.cy, 260 * 9525);

  // 420 x 336 in D: into E by 121 pixels, down to the top of the next row exactly; in E it
  // crosses the 64 pixels of F and ends 57 pixels into G.
  ImageAnchor large = anchor_image(3, 3, {420, 336}, 1);
  EXPECT_EQ(large.to.column, 4u);
  EXPECT_EQ(large.to.column_offset, 121 * 9525);
  EXPECT_EQ(anchor_image(4, 3, {420, 336}, 1).to.column, 6u);
  EXPECT_EQ(anchor_image(4, 3, {420, 336}, 1).to.column_offset, 57 * 9525);
  EXPECT_EQ(large.to.row, 4u);
  EXPECT_EQ(large.to.row_offset, 0);

  // A fractional size is rounded to whole EMU.
  ImageAnchor fraction = anchor_image(2, 3, {315, 177.1875}, 1);
  EXPECT_EQ(fraction.cy, 1687711);

  // A drawing that would run past the sheet's last cell stops there.
  ImageAnchor huge = anchor_image(4, 3, {1e9, 1e9}, 1);
  EXPECT_EQ(huge.to.column, 16383u);
  EXPECT_EQ(huge.to.row, 1048575u);
}

}  // namespace
}  // namespace vellacor
