/*
 * Runs rename_files on real folders and compares the whole tree afterwards, so a file that was
 * lost, replaced or wrongly touched shows up as well as the expected renames. Each table case
 * builds its own temporary folder, renames the listed paths and checks the status, the error text
 * and the tree. Links and the empty list have tests of their own.
 */
#include "evidence/rename.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "os/os_error.h"
#include "os/test_tree.h"

namespace vellacor {
namespace {

using vellacor::testing::file_content;
using vellacor::testing::make_dir;
using vellacor::testing::make_file;
using vellacor::testing::make_link;
using vellacor::testing::TempDir;

// Every file below `folder` (relative path -> content); folders show as "<dir>".
void collect(const std::string& folder, const std::string& prefix,
             std::map<std::string, std::string>& out) {
  // A folder that cannot be opened adds no entries.
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // Following "." would enter the same folder again without end, and ".." would leave the tree.
    if (name == "." || name == "..") continue;
    // d_type describes the entry itself, so a link to a folder is not entered.
    if (entry->d_type == DT_DIR) {
      out[prefix + name] = "<dir>";
      collect(folder + "/" + name, prefix + name + "/", out);
    } else if (entry->d_type == DT_LNK) {
      // A marker stands in for the content, since reading through the link would make it look like
      // its target.
      out[prefix + name] = "<link>";
    } else {
      out[prefix + name] = file_content(folder + "/" + name);
    }
  }
  ::closedir(dir);
}

// The map sorts by path, so the order in which readdir gives the entries does not matter.
std::map<std::string, std::string> tree(const TempDir& tmp) {
  std::map<std::string, std::string> out;
  collect(tmp.path(), "", out);
  return out;
}

// As each file holds its original name, `after` shows which file ended up where: {"login_a.png",
// "login.png"} is the old login.png under its new name.
struct RenameCase {
  const char* what;
  std::vector<std::string> files;  // each file's content is its own name; "x/" is a folder
  std::vector<std::string> paths;  // relative to the temporary folder
  std::string suffix;
  std::map<std::string, std::string> after;  // the tree afterwards
  // Empty means that the call must succeed; the default lets those cases leave it out.
  std::string failed_path = {};              // the path named by the failure text, if any
};

// A path listed twice is renamed once because the second visit finds no file there any more. With
// an empty suffix "a.png" keeps its name, but "b." becomes "b" since an empty extension is dropped
// with its dot. The suffix holding a NUL is built with an explicit length, as a plain literal
// would end at the NUL.
TEST(RenameFiles, AppendsTheSuffixToTheStem) {
  const RenameCase cases[] = {
      {"stem and extension",
       {"login.png", "LOGIN.PNG", "shot.final.jpg"},
       {"login.png", "LOGIN.PNG", "shot.final.jpg"},
       "_a",
       {{"login_a.png", "login.png"},
        {"LOGIN_a.PNG", "LOGIN.PNG"},
        {"shot.final_a.jpg", "shot.final.jpg"}}},
      {"no extension, a leading dot, a trailing dot",
       {"noext", ".png", "ends."},
       {"noext", ".png", "ends."},
       "_b",
       {{"noext_b", "noext"}, {".png_b", ".png"}, {"ends_b", "ends."}}},
      {"folders and missing paths are skipped; a path listed twice is renamed once",
       {"d/", "d/a.png"},
       {"d", "missing.png", "d/a.png", "d/a.png"},
       "_a",
       {{"d", "<dir>"}, {"d/a_a.png", "d/a.png"}}},
      {"an empty suffix touches nothing but a trailing dot",
       {"a.png", "b."},
       {"a.png", "b."},
       "",
       {{"a.png", "a.png"}, {"b", "b."}}},
      {"an existing name is never replaced; earlier files stay renamed, later ones untouched",
       {"1.png", "2.png", "a.png", "a_a.png", "4.png", "5.png"},
       {"1.png", "2.png", "a.png", "4.png", "5.png"},
       "_a",
       {{"1_a.png", "1.png"},
        {"2_a.png", "2.png"},
        {"a.png", "a.png"},
        {"a_a.png", "a_a.png"},
        {"4.png", "4.png"},
        {"5.png", "5.png"}},
       "a.png"},
      {"an existing folder blocks the name too",
       {"x.png", "x_b.png/"},
       {"x.png"},
       "_b",
       {{"x.png", "x.png"}, {"x_b.png", "<dir>"}},
       "x.png"},
      {"a suffix that is no part of a name fails",
       {"x.png", "sub/"},
       {"x.png"},
       "/../sub/y",
       {{"x.png", "x.png"}, {"sub", "<dir>"}},
       "x.png"},
      {"a suffix holding a NUL fails with the text of a path that holds one",
       {"x.png"},
       {"x.png"},
       std::string("_\0b", 3),
       {{"x.png", "x.png"}},
       "x.png"},
  };
  for (const RenameCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    for (const std::string& file : c.files) {
      // "d/" is listed before "d/a.png", so the folder exists when its file is made.
      file.ends_with("/") ? make_dir(tmp / file) : make_file(tmp / file, file);
    }
    std::vector<std::string> paths;
    for (const std::string& path : c.paths) paths.push_back(tmp / path);
    const Status status = rename_files(paths, c.suffix);
    if (c.failed_path.empty()) {
      EXPECT_TRUE(status.ok()) << status.error();
    } else {
      ASSERT_FALSE(status.ok());
      // The expected reason follows from the suffix: one with a NUL gives the NUL text, one with a
      // slash gives EINVAL, and any other failing case is a name already taken, as when "a.png"
      // meets an existing "a_a.png".
      const std::string reason = c.suffix.find('\0') != std::string::npos  ? os::kPathHoldsNul
                                 : c.suffix.find('/') != std::string::npos ? os::error_text(EINVAL)
                                                                           : os::error_text(EEXIST);
      EXPECT_EQ(status.error(),
                "ファイル '" + (tmp / c.failed_path) + "' のリネームに失敗しました: " + reason);
    }
    // Compared after failures too, which shows that renames made before the failing path remain
    // and later paths are untouched.
    EXPECT_EQ(tree(tmp), c.after);
  }
}

TEST(RenameFiles, ALinkToAFileIsRenamedItself) {
  TempDir tmp;
  make_file(tmp / "target.png", "T");
  make_link(tmp / "target.png", tmp / "shot.png");
  ASSERT_TRUE(rename_files({tmp / "shot.png"}, "_a").ok());
  EXPECT_EQ(tree(tmp),
            (std::map<std::string, std::string>{{"shot_a.png", "<link>"}, {"target.png", "T"}}));
}

TEST(RenameFiles, EmptyListSucceeds) { EXPECT_TRUE(rename_files({}, "_a").ok()); }

}  // namespace
}  // namespace vellacor
