// How each type is read:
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
// A resolution that comes out as 0 or 1 counts as not stated. PNG chunks are walked from byte 8
// to IEND, JPEG markers from byte 2 to SOS; a walk ends early, without reading past the end,
// where the data is cut short. Too few bytes to tell the type are of no known type, and a side
// of 0 is no size.
#include "workbook/image_header.h"

#include <cstring>

namespace vellacor {
namespace {

constexpr double kDefaultDpi = 96.0;

using Bytes = std::span<const unsigned char>;

// Reads of fixed-width integers; `at + width` must lie within `bytes` (callers check first).
uint32_t be16(Bytes bytes, size_t at) { return (uint32_t{bytes[at]} << 8) | bytes[at + 1]; }
uint32_t be32(Bytes bytes, size_t at) { return (be16(bytes, at) << 16) | be16(bytes, at + 2); }
uint32_t le16(Bytes bytes, size_t at) { return (uint32_t{bytes[at + 1]} << 8) | bytes[at]; }
uint32_t le32(Bytes bytes, size_t at) { return (le16(bytes, at + 2) << 16) | le16(bytes, at); }

bool holds(Bytes bytes, size_t at, size_t width) {
  return at <= bytes.size() && width <= bytes.size() - at;
}

bool starts_with(Bytes bytes, size_t at, const char* text) {
  size_t n = std::strlen(text);
  return holds(bytes, at, n) && std::memcmp(bytes.data() + at, text, n) == 0;
}

// 0 and 1 are what writers put in when they mean "not stated".
double or_default(double dpi) { return dpi == 0.0 || dpi == 1.0 ? kDefaultDpi : dpi; }

Result<ImageHeader> with_size(ImageHeader header) {
  if (header.width == 0 || header.height == 0) return fail(kNoImageSizeText);
  return header;
}

Result<ImageHeader> read_png(Bytes bytes) {
  ImageHeader header{ImageType::png, 0, 0, kDefaultDpi, kDefaultDpi};
  size_t at = 8;
  while (holds(bytes, at, 8)) {
    uint64_t length = be32(bytes, at);
    size_t data = at + 8;
    bool complete = holds(bytes, data, length);
    if (starts_with(bytes, at + 4, "IEND")) break;
    if (starts_with(bytes, at + 4, "IHDR") && complete && length >= 8) {
      header.width = be32(bytes, data);
      header.height = be32(bytes, data + 4);
    } else if (starts_with(bytes, at + 4, "pHYs") && complete && length >= 9) {
      uint32_t x = be32(bytes, data);
      uint32_t y = be32(bytes, data + 4);
      if (bytes[data + 8] == 1 && x != 0 && y != 0) {
        header.x_dpi = x * 0.0254;
        header.y_dpi = y * 0.0254;
      }
    }
    if (!complete) break;
    at = data + length + 4;  // the chunk's data and its CRC
  }
  return with_size(header);
}

bool is_start_of_frame(uint32_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool is_standalone(uint32_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

void read_jfif_density(Bytes bytes, size_t segment, ImageHeader& header) {
  if (!starts_with(bytes, segment + 4, "JFIF") || !holds(bytes, segment, 16)) return;
  if (bytes[segment + 8] != 0) return;
  double scale = bytes[segment + 11] == 1 ? 1.0 : bytes[segment + 11] == 2 ? 2.54 : 0.0;
  if (scale == 0.0) return;
  header.x_dpi = or_default(be16(bytes, segment + 12) * scale);
  header.y_dpi = or_default(be16(bytes, segment + 14) * scale);
}

Result<ImageHeader> read_jpeg(Bytes bytes) {
  ImageHeader header{ImageType::jpeg, 0, 0, kDefaultDpi, kDefaultDpi};
  size_t at = 2;
  while (holds(bytes, at, 2) && bytes[at] == 0xFF) {
    uint32_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // a fill byte before the marker
      ++at;
      continue;
    }
    if (marker == 0xDA) break;
    if (is_standalone(marker)) {
      at += 2;
      continue;
    }
    if (!holds(bytes, at, 4)) break;
    uint32_t length = be16(bytes, at + 2);
    if (length < 2) break;
    if (is_start_of_frame(marker) && holds(bytes, at, 9)) {
      header.height = be16(bytes, at + 5);
      header.width = be16(bytes, at + 7);
    } else if (marker == 0xE0) {
      read_jfif_density(bytes, at, header);
    }
    at += 2 + length;
  }
  return with_size(header);
}

Result<ImageHeader> read_bmp(Bytes bytes) {
  ImageHeader header{ImageType::bmp, 0, 0, kDefaultDpi, kDefaultDpi};
  if (!holds(bytes, 18, 8)) return fail(kNoImageSizeText);
  // Both fields are signed; a negative height marks rows stored top-down, and the picture is
  // as tall as its magnitude.
  auto width = static_cast<int32_t>(le32(bytes, 18));
  auto height = static_cast<int64_t>(static_cast<int32_t>(le32(bytes, 22)));
  if (width < 0) return fail(kNoImageSizeText);
  header.width = static_cast<uint32_t>(width);
  header.height = static_cast<uint32_t>(height < 0 ? -height : height);
  return with_size(header);
}

Result<ImageHeader> read_gif(Bytes bytes) {
  ImageHeader header{ImageType::gif, 0, 0, kDefaultDpi, kDefaultDpi};
  if (!holds(bytes, 6, 4)) return fail(kNoImageSizeText);
  header.width = le16(bytes, 6);
  header.height = le16(bytes, 8);
  return with_size(header);
}

}  // namespace

Result<ImageHeader> read_image_header(std::span<const unsigned char> bytes) {
  if (starts_with(bytes, 1, "PNG")) return read_png(bytes);
  if (holds(bytes, 0, 2) && bytes[0] == 0xFF && bytes[1] == 0xD8) return read_jpeg(bytes);
  if (starts_with(bytes, 0, "BM")) return read_bmp(bytes);
  if (starts_with(bytes, 0, "GIF8")) return read_gif(bytes);
  return fail(kUnknownImageTypeText);
}

const char* image_extension(ImageType type) {
  switch (type) {
    case ImageType::png:
      return "png";
    case ImageType::jpeg:
      return "jpeg";
    case ImageType::bmp:
      return "bmp";
    case ImageType::gif:
      return "gif";
  }
  return "bin";
}

const char* image_content_type(ImageType type) {
  switch (type) {
    case ImageType::png:
      return "image/png";
    case ImageType::jpeg:
      return "image/jpeg";
    case ImageType::bmp:
      return "image/bmp";
    case ImageType::gif:
      return "image/gif";
  }
  return "application/octet-stream";
}

}  // namespace vellacor
