#include "evidence/rename.h"

#include "os/file_kind.h"
#include "os/path_parts.h"
#include "os/rename_no_replace.h"

namespace vellacor {
namespace {

// The new name: the stem, the suffix, and the extension behind a dot unless it is empty, so
// that a name ending in a dot loses it.
std::string renamed(std::string_view file_name, std::string_view suffix) {
  const os::NameParts parts = os::split_file_name(file_name);
  std::string name(parts.stem);
  name += suffix;
  if (parts.extension && !parts.extension->empty()) {
    name += '.';
    name += *parts.extension;
  }
  return name;
}

}  // namespace

Status rename_files(const std::vector<std::string>& file_paths, std::string_view suffix) {
  for (const std::string& path : file_paths) {
    if (!os::is_file(path)) continue;
    const std::string_view file_name = os::file_name_of(path);
    const std::string new_name = renamed(file_name, suffix);
    if (new_name == file_name) continue;
    const Status status = os::rename_in_folder(path, new_name);
    if (!status.ok()) {
      return fail("ファイル '" + path + "' のリネームに失敗しました: " + status.error());
    }
  }
  return ok_status();
}

}  // namespace vellacor
