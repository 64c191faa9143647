// A recursive directory walk: the root, then every entry below it, depth first in the order
// the file system lists them; links below the root are yielded but never entered. What cannot
// be read gives one error item in its place, and the walk goes on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vellacor::os {

// What the listing says an entry is, links not followed. For the root it is what the root's
// metadata says with links followed, so the root is never `link`.
enum class EntryType { file, folder, link, other };

struct WalkItem {
  bool is_error = false;  // an error item carries only `path` and `error_code`
  std::string_view path;  // the entry's path (an error item: the folder or root concerned)
  std::string_view name;  // the last component of `path`
  int depth = 0;          // 0 for the root
  EntryType type = EntryType::other;
  int error_code = 0;  // errno of an error item
  int parent_fd = -1;  // the open listing that holds the entry, or -1 (root, closed)
};

// The most listings that a walk holds open at a time, however deep the tree.
inline constexpr int kMaxOpenListings = 10;

// Calls `visit` for every item of the walk of `root`, in walk order. An item's path is the
// root's bytes as given, then "/" (none after a root that ends in one) and the name at each
// level. The item's views are valid only during the call.
void walk_directory(std::string_view root, const std::function<void(const WalkItem&)>& visit);

// Whether `item`'s path names a regular file, symbolic links followed. Costs a metadata query
// only when the listing could not tell (a link); a failed query counts as not a file.
bool walked_entry_is_file(const WalkItem& item);

}  // namespace vellacor::os
