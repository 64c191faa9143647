// read_image_header: the type, pixel size and stated resolution of an image, from its bytes
// alone (the file name plays no part).
//
//   type  recognised by          size                                resolution
//   PNG   "PNG" at bytes 1..3    IHDR width, height                  pHYs in pixels per metre
//                                                                    (x 0.0254), when its unit
//                                                                    is the metre and both
//                                                                    values are non-zero
//   JPEG  FF D8                  the last SOF marker before SOS     JFIF APP0 density, unit
//                                (C0..CF but C4, C8, CC)             1 = dpi, 2 = per cm (x 2.54)
//   BMP   "BM"                   32-bit width at 18, height at 22    -
//   GIF   "GIF8"                 16-bit width at 6, height at 8      -
//
// A resolution that is not stated, or that comes out as 0 or 1, is 96 dpi. PNG chunks are
// walked from byte 8 to IEND, JPEG markers from byte 2 to SOS; a walk ends early, without
// reading past the end, where the data is cut short.
//
// Errors: kUnknownImageTypeText for bytes of none of the four types (or too few bytes to
// tell), kNoImageSizeText when no size is found or a side is 0.
#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"

namespace vellacor {

enum class ImageType { png, jpeg, bmp, gif };

struct ImageHeader {
  ImageType type;
  uint32_t width;
  uint32_t height;
  double x_dpi;
  double y_dpi;
};

inline constexpr const char* kUnknownImageTypeText = "Unknown image type.";
inline constexpr const char* kNoImageSizeText = "Image with or height couldn't be read from file.";

Result<ImageHeader> read_image_header(std::span<const unsigned char> bytes);

// File extension and media type of the image part that holds an image of `type`.
const char* image_extension(ImageType type);
const char* image_content_type(ImageType type);

}  // namespace vellacor
