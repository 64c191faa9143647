/*
 * Fills a buffer from getrandom, then writes it out as hexadecimal. The loop is needed because a
 * call may give fewer bytes than asked or be interrupted by a signal; any other error ends it
 * without a result.
 */
#include <sys/random.h>

#include <cerrno>
#include <vector>

#include "os/os_error.h"
#include "os/random.h"

namespace vellacor::os {

Result<std::string> random_hex(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(last_error_text());
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * count);
  for (unsigned char b : bytes) {
    // The high half comes first, so the byte 0x3a is written as "3a".
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xf];
  }
  return hex;
}

}  // namespace vellacor::os
