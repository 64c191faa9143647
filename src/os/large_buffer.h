// Advice for a large buffer that is about to be filled: back it with huge pages where the
// system allows it. Filling fresh memory costs a page fault for every 4 KiB page, which for
// the tens of megabytes of a large image and its Base64 text costs more than the encoding
// itself; a 2 MiB page takes one fault. Only advice: nothing changes if the system declines.
#pragma once

#include <cstddef>

namespace vellacor::os {

// The size of one huge page, the unit that both the advice and the mappings that ask for huge
// pages work in.
inline constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// Call before the first write to `data` (a buffer of `size` bytes just allocated).
void advise_large_buffer(void* data, std::size_t size);

}  // namespace vellacor::os
