/*
 * Walks trees built in temporary folders and compares the items with what each tree must give. The
 * walk hands out views that are valid only during a call, so the callbacks copy what they keep
 * into Seen values or strings. Where the file system decides the order, the tests compare with a
 * plain readdir walk, sort the names, or search the output for expected lines.
 */
#include "os/dir_walker.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "os/test_tree.h"
#include "os/unprivileged_child.h"

namespace vellacor::os {
namespace {

using vellacor::testing::make_dir;
using vellacor::testing::make_file;
using vellacor::testing::make_link;
using vellacor::testing::run_unprivileged;
using vellacor::testing::TempDir;

struct Seen {
  bool is_error;
  std::string path;
  EntryType type;
  int depth;
  bool operator==(const Seen&) const = default;
};

// Lets gtest print mismatches, and carries items out of the child process as text in the
// unlistable-folder test.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << (seen.is_error ? "error " : "entry ") << seen.path << " type " << int(seen.type)
             << " depth " << seen.depth;
}

std::vector<Seen> walk(const std::string& root) {
  std::vector<Seen> seen;
  walk_directory(root, [&](const WalkItem& item) {
    seen.push_back({item.is_error, std::string(item.path),
                    item.is_error ? EntryType::other : item.type, item.depth});
  });
  return seen;
}

// Reference order: a plain recursive readdir, each listing read whole before descending.
void listing_preorder(const std::string& folder, int depth, std::vector<std::string>& out) {
  DIR* dir = ::opendir(folder.c_str());
  ASSERT_NE(dir, nullptr) << folder;
  std::vector<std::pair<std::string, bool>> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // The d_type of a link to a folder is DT_LNK, so links are listed but not entered, as in the
    // walker.
    if (name != "." && name != "..") names.push_back({name, entry->d_type == DT_DIR});
  }
  ::closedir(dir);
  for (const auto& [name, is_dir] : names) {
    out.push_back(folder + "/" + name);
    if (is_dir) listing_preorder(folder + "/" + name, depth + 1, out);
  }
}

// The descriptor opened here is counted too, but it is also in the baseline, so differences cancel
// it out.
int open_fd_count() {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/fd");
  while (const dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.';
  ::closedir(dir);
  return count;
}

TEST(DirWalker, DeepTreeInListingOrderWithAtMostTenListingsOpen) {
  TempDir tmp;
  std::string folder = tmp.path();
  // With the root, the chain is 31 folders deep, far past the ten listings allowed, so the oldest
  // must be read ahead and closed. Files and side folders still due at that moment must keep their
  // place in the order.
  for (int level = 0; level < 30; ++level) {
    for (const char* name : {"a.png", "b.txt", "c_b.jpg"}) make_file(folder + "/" + name);
    make_dir(folder + "/side" + std::to_string(level));
    make_file(folder + "/side" + std::to_string(level) + "/x.png");
    folder += "/d" + std::to_string(level);
    make_dir(folder);
  }
  std::vector<std::string> expected = {tmp.path()};
  listing_preorder(tmp.path(), 1, expected);

  const int baseline = open_fd_count();
  int most_open = 0;
  std::vector<std::string> order;
  walk_directory(tmp.path(), [&](const WalkItem& item) {
    ASSERT_FALSE(item.is_error) << item.path;
    order.push_back(std::string(item.path));
    // A folder is opened only after its own visit, so at an entry of depth 12 the walk would hold
    // 12 listings without the limit.
    most_open = std::max(most_open, open_fd_count() - baseline);
  });
  EXPECT_EQ(order, expected);
  // Equality also shows that all ten are used before anything is read ahead.
  EXPECT_EQ(most_open, kMaxOpenListings);
  EXPECT_EQ(open_fd_count(), baseline);
}

TEST(DirWalker, RootItemAndTypes) {
  TempDir tmp;
  make_file(tmp / "f.png");
  make_dir(tmp / "sub");
  make_link(tmp / "f.png", tmp / "sub/to_file");

  // A root that is a file is yielded alone, typed by its metadata.
  EXPECT_EQ(walk(tmp / "f.png"), (std::vector<Seen>{{false, tmp / "f.png", EntryType::file, 0}}));
  // A root that is missing gives one error item and nothing else.
  EXPECT_EQ(walk(tmp / "none"), (std::vector<Seen>{{true, tmp / "none", EntryType::other, 0}}));
  EXPECT_EQ(walk(""), (std::vector<Seen>{{true, "", EntryType::other, 0}}));
  // A root that ends in "/" gets no second separator.
  EXPECT_EQ(walk(tmp / "sub/"),
            (std::vector<Seen>{{false, tmp / "sub/", EntryType::folder, 0},
                               {false, tmp / "sub/to_file", EntryType::link, 1}}));
}

TEST(DirWalker, FollowsALinkedRootButNoLinkBelowIt) {
  TempDir tmp;
  make_file(tmp / "real/inner/x.png");
  make_link(tmp / "real", tmp / "tree/linked_folder");
  make_link(tmp / "real", tmp / "root_link");

  EXPECT_EQ(walk(tmp / "tree"),
            (std::vector<Seen>{{false, tmp / "tree", EntryType::folder, 0},
                               {false, tmp / "tree/linked_folder", EntryType::link, 1}}));
  // Paths keep the root as given, root_link, and not the folder it resolves to.
  EXPECT_EQ(walk(tmp / "root_link"),
            (std::vector<Seen>{{false, tmp / "root_link", EntryType::folder, 0},
                               {false, tmp / "root_link/inner", EntryType::folder, 1},
                               {false, tmp / "root_link/inner/x.png", EntryType::file, 2}}));
}

TEST(DirWalker, FileTestFollowsLinks) {
  TempDir tmp;
  make_file(tmp / "t/file.png");
  make_dir(tmp / "t/folder");
  make_link(tmp / "t/file.png", tmp / "t/to_file");
  make_link(tmp / "t/folder", tmp / "t/to_folder");
  make_link(tmp / "t/gone", tmp / "t/broken");
  // A fifo is typed `other` and the walk opens only folders, so it cannot block here waiting for a
  // writer.
  ASSERT_EQ(::mkfifo((tmp / "t/fifo").c_str(), 0644), 0);

  std::vector<std::string> files;
  walk_directory(tmp / "t", [&](const WalkItem& item) {
    if (walked_entry_is_file(item)) files.push_back(std::string(item.name));
  });
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"file.png", "to_file"}));
}

// Permissions do not bind root, so the walk runs in a child that has given up root's rights.
TEST(DirWalker, UnlistableFolderIsYieldedThenOneErrorAndTheWalkGoesOn) {
  TempDir tmp;
  make_file(tmp / "t/locked/x.png");
  make_file(tmp / "t/open/y.png");
  // The child without root's rights must be able to pass through the temporary folder to reach t.
  ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((tmp / "t/locked").c_str(), 0), 0);
  const std::string seen = run_unprivileged([&] {
    std::ostringstream out;
    for (const Seen& item : walk(tmp / "t")) out << item << "\n";
    return out.str();
  });
  ::chmod((tmp / "t/locked").c_str(), 0755);

  std::ostringstream locked;
  // The error line must directly follow its folder's line. Its depth is 0 because error items
  // leave that field at its default.
  locked << Seen{false, tmp / "t/locked", EntryType::folder, 1} << "\n"
         << Seen{true, tmp / "t/locked", EntryType::other, 0} << "\n";
  std::ostringstream open_file;
  open_file << Seen{false, tmp / "t/open/y.png", EntryType::file, 2} << "\n";
  // Searched for, not compared whole, because either folder may be listed first.
  EXPECT_NE(seen.find(locked.str()), std::string::npos) << seen;
  EXPECT_NE(seen.find(open_file.str()), std::string::npos) << seen;
}

TEST(DirWalker, NamesAreBytes) {
  TempDir tmp;
  // Neither name is valid UTF-8, so decoding them on the way would change or reject them.
  make_file(tmp / "t/\xff\xfe/x\x80.png");
  const auto seen = walk(tmp / "t");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].path, tmp / "t/\xff\xfe/x\x80.png");
}

}  // namespace
}  // namespace vellacor::os
