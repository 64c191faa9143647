// Test fixtures: the smallest byte strings that carry each image type's header fields, built
// the way the formats lay them out (PNG chunks with their CRCs, JPEG segments, BMP and GIF
// headers). They hold no pixel data; only the header reader looks at them.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vellacor::test_images {

using Bytes = std::vector<unsigned char>;

inline void put_be(Bytes& out, uint32_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xFF);
}
inline void put_le(Bytes& out, uint32_t value, int width) {
  for (int shift = 0; shift < width * 8; shift += 8) out.push_back((value >> shift) & 0xFF);
}
inline void put_text(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

inline void png_chunk(Bytes& out, const std::string& type, const Bytes& data) {
  put_be(out, static_cast<uint32_t>(data.size()), 4);
  size_t start = out.size();
  put_text(out, type);
  out.insert(out.end(), data.begin(), data.end());
  put_be(out, static_cast<uint32_t>(crc32(0, out.data() + start, out.size() - start)), 4);
}

inline Bytes png_signature() { return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }

// A PNG header; pHYs is added when `x_ppu` or `y_ppu` is non-zero.
inline Bytes png(uint32_t width, uint32_t height, uint32_t x_ppu = 0, uint32_t y_ppu = 0,
                 unsigned unit = 1) {
  Bytes out = png_signature();
  Bytes ihdr;
  put_be(ihdr, width, 4);
  put_be(ihdr, height, 4);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  png_chunk(out, "IHDR", ihdr);
  if (x_ppu || y_ppu) {
    Bytes phys;
    put_be(phys, x_ppu, 4);
    put_be(phys, y_ppu, 4);
    phys.push_back(static_cast<unsigned char>(unit));
    png_chunk(out, "pHYs", phys);
  }
  png_chunk(out, "IEND", {});
  return out;
}

inline void jpeg_segment(Bytes& out, unsigned marker, const Bytes& data) {
  out.push_back(0xFF);
  out.push_back(static_cast<unsigned char>(marker));
  put_be(out, static_cast<uint32_t>(data.size() + 2), 2);
  out.insert(out.end(), data.begin(), data.end());
}

inline Bytes jfif(unsigned unit, uint32_t x_density, uint32_t y_density) {
  Bytes data;
  put_text(data, std::string("JFIF\0", 5));
  data.insert(data.end(), {1, 2, static_cast<unsigned char>(unit)});
  put_be(data, x_density, 2);
  put_be(data, y_density, 2);
  data.insert(data.end(), {0, 0});
  return data;
}

inline Bytes start_of_frame(uint32_t width, uint32_t height) {
  Bytes data{8};
  put_be(data, height, 2);
  put_be(data, width, 2);
  data.insert(data.end(), {1, 1, 0x11, 0});
  return data;
}

// SOI, an optional JFIF APP0 (unit 0 leaves it out), one SOF `marker` and SOS.
inline Bytes jpeg(uint32_t width, uint32_t height, unsigned unit = 0, uint32_t density = 0,
                  unsigned marker = 0xC0) {
  Bytes out{0xFF, 0xD8};
  if (unit) jpeg_segment(out, 0xE0, jfif(unit, density, density));
  jpeg_segment(out, marker, start_of_frame(width, height));
  jpeg_segment(out, 0xDA, {1, 1, 0, 0, 63, 0});
  return out;
}

inline Bytes bmp(int32_t width, int32_t height) {
  Bytes out;
  put_text(out, "BM");
  put_le(out, 54, 4);
  put_le(out, 0, 4);
  put_le(out, 54, 4);
  put_le(out, 40, 4);
  put_le(out, static_cast<uint32_t>(width), 4);
  put_le(out, static_cast<uint32_t>(height), 4);
  put_le(out, 1, 2);
  put_le(out, 24, 2);
  out.resize(54, 0);
  return out;
}

inline Bytes gif(uint32_t width, uint32_t height) {
  Bytes out;
  put_text(out, "GIF89a");
  put_le(out, width, 2);
  put_le(out, height, 2);
  out.insert(out.end(), {0, 0, 0, ';'});
  return out;
}

}  // namespace vellacor::test_images
