#include "evidence/data_url.h"

namespace vellacor {

// Placeholder until the reader lands.
Result<std::string> read_file_base64(std::string_view) {
  return fail("read_file_base64 is not built yet");
}

}  // namespace vellacor
