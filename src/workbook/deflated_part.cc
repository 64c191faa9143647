/*
 * Gathers appended text in pending_ and, once 256 KiB or more is there, deflates it onto the end
 * of compressed_. The CRC and length are taken from the same buffer just before it is deflated, so
 * they cover the plain text and are complete only after finish drains the rest. The first zlib
 * failure sticks: later flushes do nothing and finish reports it.
 */
#include "workbook/deflated_part.h"

#include <libdeflate.h>

#include <charconv>

namespace vellacor {
namespace {

constexpr size_t kFlushThreshold = 256 * 1024;

}  // namespace

DeflatedPart::DeflatedPart() {
  // Raw deflate (negative window bits): ZIP carries no zlib header. Level 6 is zlib's usual
  // balance; the parts are markup and small beside the images.
  initialised_ = deflateInit2(&stream_, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  ok_ = initialised_;
  pending_.reserve(kFlushThreshold + 4096);
}

DeflatedPart::~DeflatedPart() {
  if (initialised_) deflateEnd(&stream_);
}

DeflatedPart& DeflatedPart::operator<<(std::string_view text) {
  pending_.append(text);
  if (pending_.size() >= kFlushThreshold) flush(Z_NO_FLUSH);
  return *this;
}

DeflatedPart& DeflatedPart::operator<<(uint64_t number) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  return *this << std::string_view(digits, static_cast<size_t>(end - digits));
}

void DeflatedPart::flush(int mode) {
  if (!ok_) return;
  crc_ = libdeflate_crc32(crc_, pending_.data(), pending_.size());
  size_ += pending_.size();
  stream_.next_in = reinterpret_cast<Bytef*>(pending_.data());
  stream_.avail_in = static_cast<uInt>(pending_.size());
  int result;
  // Under Z_FINISH, Z_OK means the output ran out before the stream's end, so deflate must be
  // called again.
  do {
    size_t have = compressed_.size();
    size_t room = deflateBound(&stream_, stream_.avail_in) + 64;
    compressed_.resize(have + room);
    stream_.next_out = reinterpret_cast<Bytef*>(compressed_.data() + have);
    stream_.avail_out = static_cast<uInt>(room);
    result = deflate(&stream_, mode);
    // Drops the unused tail: 1,000 bytes held, 500 of room and 200 left over give 1,300.
    compressed_.resize(have + room - stream_.avail_out);
  } while (result == Z_OK && (stream_.avail_in > 0 || mode == Z_FINISH));
  if (result != Z_OK && result != Z_BUF_ERROR && !(mode == Z_FINISH && result == Z_STREAM_END)) {
    ok_ = false;
  }
  // next_in points into pending_, so it can be emptied only after the loop.
  pending_.clear();
}

Status DeflatedPart::finish() {
  flush(Z_FINISH);
  if (!ok_) return fail("Failed to compress a workbook part.");
  return ok_status();
}

}  // namespace vellacor
