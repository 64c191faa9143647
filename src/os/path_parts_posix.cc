/*
 * Finds each split by searching from the right and copies nothing: apart from the fixed "." and
 * "/", the results point into the argument and last only as long as its characters do.
 */
#include "os/path_parts.h"

namespace vellacor::os {

std::string_view file_name_of(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folder_of(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

NameParts split_file_name(std::string_view name) {
  const size_t dot = name.rfind('.');
  // ".." needs its own test, since its last dot is at 1, not 0.
  if (dot == std::string_view::npos || dot == 0 || name == "..") return {name, std::nullopt};
  // For "ends." the dot is at 4 and substr(5) starts at the very end, which is allowed and gives
  // an empty extension.
  return {name.substr(0, dot), name.substr(dot + 1)};
}

bool extension_is(std::string_view extension, std::string_view lower) {
  // Equal lengths also keep extension[i] in range below.
  if (extension.size() != lower.size()) return false;
  for (size_t i = 0; i < lower.size(); ++i) {
    char c = extension[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace vellacor::os
