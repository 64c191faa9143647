// read_image_header: the type (PNG, JPEG, BMP or GIF), pixel size and stated resolution of an
// image, from its bytes alone (the file name plays no part); 96 dpi where none is stated. Fails
// with kUnknownImageTypeText for bytes of no known type, kNoImageSizeText without a size.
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
