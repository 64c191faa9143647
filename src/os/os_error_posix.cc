#include <cerrno>
#include <cstring>

#include "base/utf8.h"
#include "os/os_error.h"

namespace vellacor::os {
namespace {

// strerror_r exists in two shapes; these overloads pick the message from either.
[[maybe_unused]] const char* message_of(int result, const char* buf) {
  return result == 0 ? buf : nullptr;
}
[[maybe_unused]] const char* message_of(const char* result, const char*) { return result; }

}  // namespace

std::string error_text(int code) {
  char buf[512] = {};
  const char* message = message_of(strerror_r(code, buf, sizeof buf), buf);
  // The message is in the locale's character set; the page only takes UTF-8.
  std::string text = message ? utf8_lossy(message) : "Unknown error " + std::to_string(code);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text + " (os error " + std::to_string(code) + ")";
}

std::string last_error_text() { return error_text(errno); }

}  // namespace vellacor::os
