// A recursive directory walk: yields the root, then every entry below it, depth first and
// pre-order, each folder's entries in the order the file system lists them (no sorting). "."
// and ".." are not yielded; hidden files are.
//
// The root is followed when it is a symbolic link; below the root a link is yielded but never
// entered. A root that does not exist or whose metadata cannot be read yields one error item
// and nothing else. A folder whose listing cannot be opened is yielded, then one error item; a
// listing that fails part-way yields one error item and ends that folder. The walk then goes on.
//
// At most ten listings are open at a time: before an eleventh is opened, the rest of the
// oldest open listing is read into memory and that listing is closed. The order is unaffected.
//
// Paths are bytes: the root exactly as given, then "/" and the name at each level, with no
// "/" added where the root already ends in one.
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

inline constexpr int kMaxOpenListings = 10;

// Calls `visit` for every item of the walk of `root`, in walk order. The item's views are
// valid only during the call.
void walk_directory(std::string_view root, const std::function<void(const WalkItem&)>& visit);

// Whether `item`'s path names a regular file, symbolic links followed. Costs a metadata query
// only when the listing could not tell (a link); a failed query counts as not a file.
bool walked_entry_is_file(const WalkItem& item);

}  // namespace vellacor::os
