#include <sys/mman.h>

#include "os/byte_arena.h"
#include "os/large_buffer.h"

namespace vellacor::os {
namespace {

constexpr size_t kChunkSize = size_t{64} << 20;
constexpr size_t kBlockAlignment = 64;

size_t round_up(size_t size, size_t unit) { return (size + unit - 1) / unit * unit; }

}  // namespace

ByteArena::~ByteArena() {
  for (const Mapping& mapping : mappings_) ::munmap(mapping.base, mapping.size);
}

char* ByteArena::allocate(size_t size) {
  size_t rounded = round_up(size == 0 ? 1 : size, kBlockAlignment);
  if (rounded < size) return nullptr;  // overflow
  if (rounded > left_) {
    // A block larger than a quarter chunk gets a mapping of its own, so that the tail of the
    // current chunk stays usable; otherwise a fresh chunk is started.
    bool own = rounded > kChunkSize / 4;
    size_t length = own ? round_up(rounded, kHugePageSize) : kChunkSize;
    if (length < rounded) return nullptr;
    void* base =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    ::madvise(base, length, MADV_HUGEPAGE);  // advice only: without huge pages all still works
    mappings_.push_back({static_cast<char*>(base), length});
    if (own) return static_cast<char*>(base);
    next_ = static_cast<char*>(base);
    left_ = length;
  }
  last_ = next_;
  next_ += rounded;
  left_ -= rounded;
  return last_;
}

void ByteArena::shrink_last(char* block, size_t used) {
  // Only the block last cut from the current chunk can give memory back; a block with a
  // mapping of its own keeps it.
  if (block == nullptr || block != last_) return;
  size_t kept = round_up(used == 0 ? 1 : used, kBlockAlignment);
  if (block + kept >= next_) return;
  left_ += static_cast<size_t>(next_ - (block + kept));
  next_ = block + kept;
}

}  // namespace vellacor::os
