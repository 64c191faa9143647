/*
 * Checks the path functions on plain strings, without touching the file system. The tables hold
 * the edge cases: no slash, a slash at either end, an empty path, and names whose dots come first,
 * last or side by side.
 */
#include "os/path_parts.h"

#include <gtest/gtest.h>

namespace vellacor::os {
namespace {

TEST(PathParts, FolderAndFileName) {
  const struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"/a/b/c.png", "/a/b", "c.png"}, {"c.png", ".", "c.png"}, {"/a/", "/a", ""},
      {"/c.png", "/", "c.png"},        {"a/c", "a", "c"},       {"", ".", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
    EXPECT_EQ(file_name_of(c.path), c.name) << c.path;
  }
}

// "ends." and "noext" differ only in the optional: the first has an empty extension, the second
// has none.
TEST(PathParts, SplitAtTheLastDot) {
  struct Case {
    const char* name;
    const char* stem;
    const char* extension;  // nullptr: none
  } cases[] = {
      {"login.png", "login", "png"}, {"shot.final.jpg", "shot.final", "jpg"},
      {"noext", "noext", nullptr},   {".png", ".png", nullptr},
      {".x.png", ".x", "png"},       {"ends.", "ends", ""},
      {"..", "..", nullptr},         {"x..png", "x.", "png"},
  };
  for (const Case& c : cases) {
    const NameParts parts = split_file_name(c.name);
    EXPECT_EQ(parts.stem, c.stem) << c.name;
    EXPECT_EQ(parts.extension.has_value(), c.extension != nullptr) << c.name;
    // EXPECT goes on after a failure, so both sides are tested here before either is dereferenced.
    if (c.extension && parts.extension) {
      EXPECT_EQ(*parts.extension, c.extension) << c.name;
    }
  }
}

TEST(PathParts, ExtensionComparedWithoutRegardToCase) {
  EXPECT_TRUE(extension_is("PNG", "png"));
  EXPECT_TRUE(extension_is("JpEg", "jpeg"));
  // A mere beginning is no match, whichever of the two is shorter.
  EXPECT_FALSE(extension_is("jpg", "jpeg"));
  EXPECT_FALSE(extension_is("pn", "png"));
  // Full-width and dotted letters do not lower-case to ASCII.
  EXPECT_FALSE(extension_is("\xEF\xBC\xB0NG", "png"));
  // In UTF-8 this letter takes two bytes against one, so the length check already refuses it.
  EXPECT_FALSE(extension_is("\xC4\xB0", "i"));
}

}  // namespace
}  // namespace vellacor::os
