// ByteArena: memory for many large byte blocks that live and die together, such as the image
// files of one export. Blocks are cut from big anonymous mappings for which the system is asked
// to use huge pages, so that filling hundreds of megabytes takes hundreds of page faults rather
// than a hundred thousand; memory that is never written is never made resident. Blocks are
// uninitialised and are freed only with the arena.
#pragma once

#include <cstddef>
#include <vector>

namespace vellacor::os {

class ByteArena {
 public:
  ByteArena() = default;
  ByteArena(const ByteArena&) = delete;
  ByteArena& operator=(const ByteArena&) = delete;
  ~ByteArena();

  // A block of `size` bytes, or null when the system has no memory for it.
  char* allocate(size_t size);

  // Hands the tail of the most recent block, from `used` bytes on, back to the arena.
  void shrink_last(char* block, size_t used);

 private:
  struct Mapping {
    char* base;
    size_t size;
  };
  std::vector<Mapping> mappings_;
  char* last_ = nullptr;  // the block last cut from the current chunk
  char* next_ = nullptr;
  size_t left_ = 0;
};

}  // namespace vellacor::os
