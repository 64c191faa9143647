/*
 * Rounds the buffer inward to whole 2 MiB pages and advises only that range, so memory beside the
 * buffer is never included.
 */
#include <sys/mman.h>

#include <cstdint>

#include "os/large_buffer.h"

namespace vellacor::os {

void advise_large_buffer(void* data, std::size_t size) {
  if (size < 2 * kHugePageSize) return;
  // Example: 5 MiB starting at address 1 MiB gives the range from 2 MiB to 6 MiB.
  const auto begin =
      (reinterpret_cast<std::uintptr_t>(data) + kHugePageSize - 1) & ~(kHugePageSize - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHugePageSize - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace vellacor::os
