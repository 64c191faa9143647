// A target that aborts on one marker input, for fuzz/runner_test: it shows that the fuzz runner
// fails, and names the saved input, when a target crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.starts_with("crash here")) std::abort();
  return 0;
}
