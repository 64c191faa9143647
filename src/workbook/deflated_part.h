// DeflatedPart: the text of one package part, deflated (raw deflate, as ZIP stores it) while it
// is being written, so that a large part never sits in memory uncompressed. It keeps the CRC-32
// and length of the text for the part's ZIP entry. zlib deflates; the CRC is libdeflate's, the
// one the ZIP writer takes for the stored entries, so that all entries' CRCs are made one way.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vellacor {

class DeflatedPart {
 public:
  DeflatedPart();
  ~DeflatedPart();
  DeflatedPart(const DeflatedPart&) = delete;
  DeflatedPart& operator=(const DeflatedPart&) = delete;

  DeflatedPart& operator<<(std::string_view text);
  DeflatedPart& operator<<(uint64_t number);

  // Ends the stream. The part takes no more text afterwards.
  Status finish();

  const std::string& compressed() const { return compressed_; }
  uint32_t crc() const { return crc_; }
  uint64_t size() const { return size_; }

 private:
  void flush(int mode);

  z_stream stream_{};
  bool initialised_ = false;
  bool ok_ = false;
  std::string pending_;
  std::string compressed_;
  uint32_t crc_ = 0;
  uint64_t size_ = 0;
};

}  // namespace vellacor
