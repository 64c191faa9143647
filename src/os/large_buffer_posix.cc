#include <sys/mman.h>

#include <cstdint>

#include "os/large_buffer.h"

namespace vellacor::os {

void advise_large_buffer(void* data, std::size_t size) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
  if (size < 2 * kHugePage) return;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHugePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace vellacor::os
