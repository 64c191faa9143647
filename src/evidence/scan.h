// The folder scan behind scan_directory: walks `path` and everything below it, pairs the image
// files (png, jpg, jpeg, bmp in any letter case) whose stem ends in one of the three side
// tokens, groups them by the rest of the stem (the key) and reports duplicates and missing
// partners. It never fails: unreadable folders and names that do not qualify are skipped
// without a word.
#pragma once

#include <string>
#include <string_view>

#include "evidence/scan_result.h"

namespace vellacor {

// The three tokens, in side order. Taken unchanged: no trimming, no case folding.
struct SideTokens {
  std::string left;
  std::string right;
  std::string extra;
};

ScanResult scan_directory(std::string_view path, const SideTokens& tokens);

}  // namespace vellacor
