/*
 * Turns entries into ZIP records and passes them through a 1 MiB buffer to the sink. add() writes
 * an entry's local header and data and remembers the entry; finish() goes through the remembered
 * entries to write the central directory, then the end records, and flushes the buffer. Recorded
 * positions come from bytes_written(), which counts sent and buffered bytes, so all output must go
 * through emit(). Without finish() the archive lacks its directory and possibly its buffered tail.
 */
#include "workbook/zip_writer.h"

#include <libdeflate.h>
#include <zlib.h>

namespace vellacor {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kVersionPlain = 20;
constexpr uint16_t kVersionZip64 = 45;
// DOS dates hold the years since 1980 from bit 9, the month from bit 5 and the day below: 0x21 is
// month 1, day 1. A fixed date keeps the output independent of the clock.
constexpr uint16_t kDosDate19800101 = 0x21;
constexpr uint64_t kMax32 = 0xFFFFFFFF;
constexpr uint64_t kMax16 = 0xFFFF;
constexpr size_t kBufferLimit = 1 << 20;

// ZIP numbers are little-endian: put32 of 0x04034b50 gives the bytes 50 4B 03 04. Higher bits are
// dropped, so callers cap large values first.
void put16(std::string& out, uint64_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, uint64_t value) {
  put16(out, value & 0xFFFF);
  put16(out, (value >> 16) & 0xFFFF);
}
void put64(std::string& out, uint64_t value) {
  put32(out, value & kMax32);
  put32(out, value >> 32);
}

// 0xFFFFFFFF itself tells readers to look in the ZIP64 field, so a value equal to it counts as not
// fitting.
uint64_t capped32(uint64_t value) { return value >= kMax32 ? kMax32 : value; }

}  // namespace

ZipWriter::ZipWriter(ByteSink sink) : sink_(std::move(sink)) { buffer_.reserve(kBufferLimit); }

// The buffer is cleared and offset_ advanced even when the sink fails, so a caller must stop at
// the first error; a retry would not send those bytes again.
Status ZipWriter::flush() {
  if (buffer_.empty()) return ok_status();
  Status status = sink_(buffer_.data(), buffer_.size());
  offset_ += buffer_.size();
  buffer_.clear();
  return status;
}

// Data that does not fit goes straight to the sink uncopied, after a flush that keeps the bytes in
// order. With 1,000,000 bytes buffered, 48,576 more still fit.
Status ZipWriter::emit(const void* data, size_t size) {
  if (buffer_.size() + size <= kBufferLimit) {
    buffer_.append(static_cast<const char*>(data), size);
    return ok_status();
  }
  Status status = flush();
  if (!status.ok()) return status;
  status = sink_(data, size);
  offset_ += size;
  return status;
}

Status ZipWriter::add_deflated(std::string_view name, const DeflatedPart& part) {
  Entry entry{std::string(name), Z_DEFLATED, part.crc(), part.compressed().size(), part.size(), 0};
  return add(std::move(entry), part.compressed().data());
}

Status ZipWriter::add_stored(std::string_view name, std::span<const unsigned char> bytes) {
  uint32_t crc = libdeflate_crc32(0, bytes.data(), bytes.size());
  Entry entry{std::string(name), 0, crc, bytes.size(), bytes.size(), 0};
  return add(std::move(entry), bytes.data());
}

Status ZipWriter::add(Entry entry, const void* data) {
  // Taken before the header is emitted, since the central directory must point at the header and
  // not at the data.
  entry.offset = bytes_written();
  // A local header carries both sizes in its ZIP64 field even if just one is too large. It holds
  // no offset, so a small entry far into the archive keeps a plain header.
  bool zip64 = entry.size >= kMax32 || entry.compressed_size >= kMax32;
  std::string header;
  put32(header, kLocalHeaderSignature);
  put16(header, zip64 ? kVersionZip64 : kVersionPlain);
  put16(header, 0);  // flags: names are plain ASCII
  put16(header, entry.method);
  put16(header, 0);  // time 00:00
  put16(header, kDosDate19800101);
  put32(header, entry.crc);
  put32(header, zip64 ? kMax32 : entry.compressed_size);
  put32(header, zip64 ? kMax32 : entry.size);
  put16(header, entry.name.size());
  // 2 bytes of id, 2 of length and two 8-byte sizes.
  put16(header, zip64 ? 20 : 0);
  header += entry.name;
  if (zip64) {
    put16(header, kZip64ExtraId);
    put16(header, 16);
    put64(header, entry.size);
    put64(header, entry.compressed_size);
  }
  Status status = emit(header.data(), header.size());
  if (status.ok()) status = emit(data, entry.compressed_size);
  entries_.push_back(std::move(entry));
  return status;
}

Status ZipWriter::finish() {
  uint64_t directory_offset = bytes_written();
  std::string record;
  for (const Entry& entry : entries_) {
    // The ZIP64 extra field holds, in this order, exactly the fields that did not fit.
    std::string extra;
    // These tests use the same threshold as capped32 below, so a field is capped exactly when its
    // full value is here. A small entry starting past 4 GiB gets the offset alone: 8 bytes, or 12
    // with id and length.
    if (entry.size >= kMax32) put64(extra, entry.size);
    if (entry.compressed_size >= kMax32) put64(extra, entry.compressed_size);
    if (entry.offset >= kMax32) put64(extra, entry.offset);
    bool zip64 = !extra.empty();
    record.clear();
    put32(record, kCentralHeaderSignature);
    put16(record, zip64 ? kVersionZip64 : kVersionPlain);  // made by: MS-DOS attributes
    put16(record, zip64 ? kVersionZip64 : kVersionPlain);
    put16(record, 0);
    put16(record, entry.method);
    put16(record, 0);
    put16(record, kDosDate19800101);
    put32(record, entry.crc);
    put32(record, capped32(entry.compressed_size));
    put32(record, capped32(entry.size));
    put16(record, entry.name.size());
    put16(record, zip64 ? extra.size() + 4 : 0);
    put16(record, 0);  // comment
    put16(record, 0);  // disk
    put16(record, 0);  // internal attributes
    put32(record, 0);  // external attributes
    put32(record, capped32(entry.offset));
    record += entry.name;
    if (zip64) {
      put16(record, kZip64ExtraId);
      put16(record, extra.size());
      record += extra;
    }
    Status status = emit(record.data(), record.size());
    if (!status.ok()) return status;
  }
  uint64_t directory_size = bytes_written() - directory_offset;
  uint64_t count = entries_.size();
  bool zip64 = count >= kMax16 || directory_offset >= kMax32 || directory_size >= kMax32;
  record.clear();
  if (zip64) {
    // The locator needs the position of the ZIP64 end record. Both are built in `record` before
    // anything is emitted, so this is where that record will start.
    uint64_t zip64_end_offset = bytes_written();
    put32(record, kZip64EndSignature);
    // Two versions (4), two disk numbers (8), two counts (16), then size and offset (16).
    put64(record, 44);  // size of the rest of this record
    put16(record, kVersionZip64);
    put16(record, kVersionZip64);
    put32(record, 0);
    put32(record, 0);
    put64(record, count);
    put64(record, count);
    put64(record, directory_size);
    put64(record, directory_offset);
    put32(record, kZip64LocatorSignature);
    put32(record, 0);
    put64(record, zip64_end_offset);
    put32(record, 1);
  }
  put32(record, kEndSignature);
  put16(record, 0);
  put16(record, 0);
  // The classic end record follows in either case; capped values in it send readers to the ZIP64
  // record.
  put16(record, count >= kMax16 ? kMax16 : count);
  put16(record, count >= kMax16 ? kMax16 : count);
  put32(record, capped32(directory_size));
  put32(record, capped32(directory_offset));
  put16(record, 0);  // comment
  Status status = emit(record.data(), record.size());
  if (!status.ok()) return status;
  // The directory's tail may still be in the buffer, and no later call would send it.
  return flush();
}

}  // namespace vellacor
