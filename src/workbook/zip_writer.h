// ZipWriter: writes a ZIP archive front to back into a byte sink, entry by entry, then the
// central directory. Each entry's CRC and sizes are known before its local header is written,
// so the archive needs no data descriptors and no seeking.
//
// Deflated entries take a finished DeflatedPart; stored entries take bytes that are written as
// they are, without a copy. ZIP64 records are written only where the archive needs them: for an
// entry of 4 GiB or more, an entry that starts 4 GiB or more into the archive, a central
// directory that starts or ends beyond 4 GiB, or 65,535 entries or more.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "workbook/deflated_part.h"

namespace vellacor {

using ByteSink = std::function<Status(const void* data, size_t size)>;

class ZipWriter {
 public:
  explicit ZipWriter(ByteSink sink);

  Status add_deflated(std::string_view name, const DeflatedPart& part);
  Status add_stored(std::string_view name, std::span<const unsigned char> bytes);

  // Writes the central directory and the end records. No entry may follow.
  Status finish();

  uint64_t bytes_written() const { return offset_ + buffer_.size(); }

 private:
  struct Entry {
    std::string name;
    uint16_t method;
    uint32_t crc;
    uint64_t compressed_size;
    uint64_t size;
    uint64_t offset;
  };

  Status add(Entry entry, const void* data);
  Status emit(const void* data, size_t size);
  Status flush();

  ByteSink sink_;
  std::string buffer_;
  uint64_t offset_ = 0;  // bytes handed to the sink so far
  std::vector<Entry> entries_;
};

}  // namespace vellacor
