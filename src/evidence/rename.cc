#include "evidence/rename.h"

namespace vellacor {

// Placeholder until the rename lands.
Status rename_files(const std::vector<std::string>& file_paths, std::string_view) {
  if (file_paths.empty()) return ok_status();
  return fail("rename_files is not built yet");
}

}  // namespace vellacor
