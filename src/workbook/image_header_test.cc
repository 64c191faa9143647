/*
 * Runs read_image_header over small images assembled in memory and checks both outcomes. One table
 * pairs bytes with the type, size and resolution they must give, the other pairs bytes with the
 * error text they must give. Each table feeds a single parameterised test body, so a new case is a
 * new row. The helpers between them build byte layouts for particular rows, by appending segments
 * or chunks one after another or by cutting a finished image short.
 */
#include "workbook/image_header.h"

#include <gtest/gtest.h>

#include "workbook/test_images.h"

namespace vellacor {
namespace {

using test_images::Bytes;
namespace ti = test_images;

// Rows are filled by position, so the order of the fields matters. The name becomes part of the
// test's name, which googletest requires to be unique within the suite and made of letters, digits
// and underscores.
struct HeaderCase {
  const char* name;
  Bytes bytes;
  ImageType type;
  uint32_t width, height;
  double x_dpi, y_dpi;
};

class ReadsHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(ReadsHeader, SizeAndResolution) {
  const HeaderCase& c = GetParam();
  Result<ImageHeader> header = read_image_header(c.bytes);
  // A failed read has no value to compare, so the test ends here and prints the error text.
  ASSERT_TRUE(header.ok()) << header.error();
  EXPECT_EQ(header.value().type, c.type);
  EXPECT_EQ(header.value().width, c.width);
  EXPECT_EQ(header.value().height, c.height);
  // Resolutions stated per metre or per centimetre are converted in floating point, hence a
  // tolerance instead of equality.
  EXPECT_NEAR(header.value().x_dpi, c.x_dpi, 1e-9);
  EXPECT_NEAR(header.value().y_dpi, c.y_dpi, 1e-9);
}

// Frames of 10 x 20 and 30 x 40 come before the scan and one of 50 x 60 after it. The expected 30
// x 40 shows that a later frame replaces an earlier one, but only up to the scan.
Bytes jpeg_with_two_frames() {
  Bytes out{0xFF, 0xD8};
  ti::jpeg_segment(out, 0xC0, ti::start_of_frame(10, 20));
  ti::jpeg_segment(out, 0xC4, ti::start_of_frame(1, 1));  // DHT, not a frame
  ti::jpeg_segment(out, 0xC2, ti::start_of_frame(30, 40));
  ti::jpeg_segment(out, 0xDA, {1, 1, 0, 0, 63, 0});
  ti::jpeg_segment(out, 0xC0, ti::start_of_frame(50, 60));  // after SOS: not looked at
  return out;
}

// JPEG lets any number of 0xFF bytes stand before a marker. The two extra ones here must be passed
// over to reach the 7 x 9 frame.
Bytes jpeg_with_fill_bytes() {
  Bytes out{0xFF, 0xD8, 0xFF, 0xFF};
  ti::jpeg_segment(out, 0xC1, ti::start_of_frame(7, 9));
  return out;
}

// The added pHYs chunk is well formed: 5669 pixels per metre on both axes, unit 1 for the metre.
// If it were honoured the result would be about 144 dpi, so the expected 96 shows that reading
// stops at IEND.
Bytes png_with_chunk_after_iend() {
  Bytes out = ti::png(100, 50);
  Bytes phys;
  ti::put_be(phys, 5669, 4);
  ti::put_be(phys, 5669, 4);
  phys.push_back(1);
  ti::png_chunk(out, "pHYs", phys);
  return out;
}

// Per metre, 5669 x 0.0254 is about 143.99 dpi; per centimetre, 100 x 2.54 is 254. A density
// without a known unit, a zero on either axis or a JPEG density of 1 counts as not stated and
// gives 96 on both axes. A negative BMP height marks rows stored from the top down, and its size
// is still 480.
INSTANTIATE_TEST_SUITE_P(
    ImageHeader, ReadsHeader,
    testing::Values(
        HeaderCase{"png", ti::png(630, 520), ImageType::png, 630, 520, 96, 96},
        HeaderCase{"png_phys_metre", ti::png(1920, 1080, 5669, 5669), ImageType::png, 1920, 1080,
                   5669 * 0.0254, 5669 * 0.0254},
        HeaderCase{"png_phys_per_axis", ti::png(10, 10, 3780, 7559), ImageType::png, 10, 10,
                   3780 * 0.0254, 7559 * 0.0254},
        HeaderCase{"png_phys_unknown_unit", ti::png(10, 10, 5669, 5669, 0), ImageType::png, 10, 10,
                   96, 96},
        HeaderCase{"png_phys_one_axis_zero", ti::png(10, 10, 5669, 0), ImageType::png, 10, 10, 96,
                   96},
        HeaderCase{"png_phys_after_iend_ignored", png_with_chunk_after_iend(), ImageType::png, 100,
                   50, 96, 96},
        HeaderCase{"jpeg_no_jfif", ti::jpeg(1000, 800), ImageType::jpeg, 1000, 800, 96, 96},
        HeaderCase{"jpeg_72_dpi", ti::jpeg(1000, 800, 1, 72), ImageType::jpeg, 1000, 800, 72, 72},
        HeaderCase{"jpeg_per_cm", ti::jpeg(10, 10, 2, 100), ImageType::jpeg, 10, 10, 254, 254},
        HeaderCase{"jpeg_density_1_is_96", ti::jpeg(10, 10, 1, 1), ImageType::jpeg, 10, 10, 96, 96},
        HeaderCase{"jpeg_density_0_is_96", ti::jpeg(10, 10, 1, 0), ImageType::jpeg, 10, 10, 96, 96},
        HeaderCase{"jpeg_progressive", ti::jpeg(64, 48, 0, 0, 0xC2), ImageType::jpeg, 64, 48, 96,
                   96},
        HeaderCase{"jpeg_last_frame_before_sos", jpeg_with_two_frames(), ImageType::jpeg, 30, 40,
                   96, 96},
        HeaderCase{"jpeg_fill_bytes", jpeg_with_fill_bytes(), ImageType::jpeg, 7, 9, 96, 96},
        HeaderCase{"bmp", ti::bmp(640, 480), ImageType::bmp, 640, 480, 96, 96},
        HeaderCase{"bmp_top_down", ti::bmp(640, -480), ImageType::bmp, 640, 480, 96, 96},
        HeaderCase{"gif", ti::gif(320, 200), ImageType::gif, 320, 200, 96, 96}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

struct FailCase {
  const char* name;
  Bytes bytes;
  const char* error;
};

class RefusesHeader : public testing::TestWithParam<FailCase> {};

TEST_P(RefusesHeader, WithText) {
  Result<ImageHeader> header = read_image_header(GetParam().bytes);
  ASSERT_FALSE(header.ok());
  EXPECT_EQ(header.error(), GetParam().error);
}

// Copies the characters alone, without a terminating zero.
Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Works on its own copy of the bytes. `size` has to be below the current length, because resize
// would otherwise lengthen the data.
Bytes truncated(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// Markers that would be frames if the walk did not skip them.
Bytes jpeg_only_non_frames() {
  Bytes out{0xFF, 0xD8};
  // These three codes lie in the 0xC0 to 0xCF range that frame markers use, but stand for other
  // segments. Each carries a plausible 10 x 10 payload, so a reader that accepted the whole range
  // would report a size instead of failing.
  for (unsigned marker : {0xC4u, 0xC8u, 0xCCu}) {
    ti::jpeg_segment(out, marker, ti::start_of_frame(10, 10));
  }
  ti::jpeg_segment(out, 0xDA, {});
  return out;
}

// The only frame follows the scan marker, so no size may be found although a valid one is present.
Bytes jpeg_frame_after_sos() {
  Bytes out{0xFF, 0xD8};
  ti::jpeg_segment(out, 0xDA, {});
  ti::jpeg_segment(out, 0xC0, ti::start_of_frame(10, 10));
  return out;
}

// The chunk claims far more data than follows. Its length plus 12 bytes of length, type and
// checksum, counted from offset 8, gives 0x100000004, which would wrap to 4 in 32-bit arithmetic
// and send a reader backwards.
Bytes png_huge_chunk_length() {
  Bytes out = ti::png_signature();
  ti::put_be(out, 0xFFFFFFF0, 4);
  ti::put_text(out, "tEXt");
  return out;
}

// Bytes whose type can't be told give the first text; once the signature is recognised, a missing
// or zero dimension gives the second. The cuts fall around the size fields: 20 bytes of PNG end
// after the width, 24 of BMP inside the height, and 8 of GIF just before the height.
INSTANTIATE_TEST_SUITE_P(
    ImageHeader, RefusesHeader,
    testing::Values(
        FailCase{"text_file", text_bytes("just some text, named .png"), kUnknownImageTypeText},
        FailCase{"empty", {}, kUnknownImageTypeText},
        FailCase{"three_bytes", {0x89, 'P', 'N'}, kUnknownImageTypeText},
        FailCase{"one_byte_ff", {0xFF}, kUnknownImageTypeText},
        FailCase{"png_signature_only", ti::png_signature(), kNoImageSizeText},
        FailCase{"png_cut_in_ihdr", truncated(ti::png(10, 10), 20), kNoImageSizeText},
        FailCase{"png_zero_width", ti::png(0, 10), kNoImageSizeText},
        FailCase{"png_chunk_longer_than_file", png_huge_chunk_length(), kNoImageSizeText},
        FailCase{"jpeg_soi_only", {0xFF, 0xD8}, kNoImageSizeText},
        FailCase{"jpeg_cut_in_frame", truncated(ti::jpeg(10, 10), 8), kNoImageSizeText},
        FailCase{"jpeg_no_frame_markers", jpeg_only_non_frames(), kNoImageSizeText},
        FailCase{"jpeg_frame_after_sos", jpeg_frame_after_sos(), kNoImageSizeText},
        FailCase{"jpeg_zero_height", ti::jpeg(10, 0), kNoImageSizeText},
        FailCase{"bmp_cut_short", truncated(ti::bmp(10, 10), 24), kNoImageSizeText},
        FailCase{"bmp_zero_height", ti::bmp(10, 0), kNoImageSizeText},
        FailCase{"gif_cut_short", truncated(ti::gif(10, 10), 8), kNoImageSizeText},
        FailCase{"gif_zero_width", ti::gif(0, 10), kNoImageSizeText}),
    [](const testing::TestParamInfo<FailCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellacor
