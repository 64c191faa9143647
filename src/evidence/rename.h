// The bulk rename behind rename_files: appends `suffix` to the name stem of each file, in list
// order, never replacing an existing file or folder. Paths that do not name a file are skipped.
// The first failing rename ends the work with
//   "ファイル '{path}' のリネームに失敗しました: {os error text}"
// and files renamed before it stay renamed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace vellacor {

Status rename_files(const std::vector<std::string>& file_paths, std::string_view suffix);

}  // namespace vellacor
