/*
 * Runs the file reader, the path-kind questions and both ways of renaming against real files, in a
 * temporary folder that each test makes for itself. The rename tests check the files' content as
 * well as the returned status, since a refusal must leave the old file in place. Expected system
 * errors are built with error_text from their code, so they match in whatever language the
 * system's messages come.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "os/file_kind.h"
#include "os/os_error.h"
#include "os/read_file.h"
#include "os/rename_no_replace.h"
#include "os/test_tree.h"

namespace vellacor::os {
namespace {

using vellacor::testing::file_content;
using vellacor::testing::make_dir;
using vellacor::testing::make_file;
using vellacor::testing::make_link;
using vellacor::testing::TempDir;

// The whole content as read in pieces of 64 KiB, or the read's error.
Result<std::string> read_in_pieces(const std::string& path) {
  std::string content;
  // The size hint is ignored. On failure only the status goes back, and the pieces already
  // collected in `content` are dropped.
  Status status = read_file_pieces(
      path, 64 << 10, [](std::uint64_t) {}, [&](std::string_view piece) { content += piece; });
  if (!status.ok()) return status;
  return content;
}

TEST(ReadFilePieces, ContentOrTheSystemsError) {
  TempDir tmp;
  // The length is given because the text starts with a NUL; without it the string would be empty.
  const std::string binary("\0\xff\r\n x", 6);
  make_file(tmp / "bin", binary);
  make_file(tmp / "empty");
  make_dir(tmp / "folder");
  // The folder opens without error and fails at its first read, with EISDIR. The last path would
  // name the existing "bin" if it were cut at its NUL, so only the reader's own check can give
  // that error.
  struct Case {
    std::string path;
    std::string content;  // when `error` is empty
    std::string error;
  } cases[] = {
      {tmp / "bin", binary, ""},
      {tmp / "empty", "", ""},
      {tmp / "folder", "", error_text(EISDIR)},
      {tmp / "missing", "", error_text(ENOENT)},
      {tmp / "bin/x", "", error_text(ENOTDIR)},
      {tmp / std::string("bin\0x", 5), "", kPathHoldsNul},
  };
  for (const Case& c : cases) {
    const auto result = read_in_pieces(c.path);
    if (c.error.empty()) {
      ASSERT_TRUE(result.ok()) << c.path << ": " << result.error();
      EXPECT_EQ(result.value(), c.content);
    } else {
      ASSERT_FALSE(result.ok()) << c.path;
      EXPECT_EQ(result.error(), c.error);
    }
  }
}

TEST(ReadFilePieces, LargerThanOnePiece) {
  TempDir tmp;
  // 3 MiB is exactly 48 pieces of 64 KiB, so the 49th read finds the end at once and must give no
  // piece.
  std::string big(3 << 20, 'x');
  // 65536 is 16 * 4093 + 48, so the marks sit 48 bytes earlier in each following piece, and a
  // piece lost, repeated or out of order shows in the comparison.
  for (size_t i = 0; i < big.size(); i += 4093) big[i] = char(i);
  make_file(tmp / "big", big);
  const auto result = read_in_pieces(tmp / "big");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value(), big);
}

TEST(FileKind, WhatAPathNamesWithLinksFollowed) {
  TempDir tmp;
  make_file(tmp / "f");
  make_dir(tmp / "d");
  make_link(tmp / "f", tmp / "to_f");
  make_link(tmp / "d", tmp / "to_d");
  // The target is never made, so stat on this link fails as it does for a missing path.
  make_link(tmp / "gone", tmp / "broken");
  // The two paths with a NUL begin with names that exist; cut at the NUL, they would answer as "f"
  // and "d" do.
  const struct Case {
    std::string path;
    bool exists;
    bool file;
    bool folder;
  } cases[] = {
      {tmp / "f", true, true, false},
      {tmp / "to_f", true, true, false},
      {tmp / "d", true, false, true},
      {tmp / "to_d", true, false, true},
      {tmp / "broken", false, false, false},
      {tmp / "missing", false, false, false},
      {tmp / std::string("f\0", 2), false, false, false},
      {tmp / std::string("d\0", 2), false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exists(c.path), c.exists) << c.path;
    EXPECT_EQ(is_file(c.path), c.file) << c.path;
    EXPECT_EQ(is_folder(c.path), c.folder) << c.path;
  }
}

// Both ways of renaming never replace, whatever holds the new name.
TEST(RenameNoReplace, MovesOrRefusesWithoutReplacing) {
  using Rename = Status (*)(const std::string& dir, const std::string& from, const std::string& to);
  // Lambdas without captures convert to plain function pointers, which gives both ways one
  // signature. The first passes the bare new name, since rename_in_folder takes the folder from
  // the old path; the second needs both paths in full.
  const Rename ways[] = {
      [](const std::string& dir, const std::string& from, const std::string& to) {
        return rename_in_folder(dir + "/" + from, to);
      },
      [](const std::string& dir, const std::string& from, const std::string& to) {
        return link_then_unlink(dir + "/" + from, dir + "/" + to);
      },
  };
  for (const Rename rename : ways) {
    // Each way gets a new folder, because the first move uses up "a".
    TempDir tmp;
    make_file(tmp / "a", "A");
    make_file(tmp / "taken", "T");
    make_dir(tmp / "folder");

    ASSERT_TRUE(rename(tmp.path(), "a", "b").ok());
    EXPECT_EQ(file_content(tmp / "b"), "A");
    EXPECT_EQ(file_content(tmp / "a"), "<missing>");

    // The file is called "b" from here on, and the refusals must leave it so.
    const Status onto_file = rename(tmp.path(), "b", "taken");
    ASSERT_FALSE(onto_file.ok());
    EXPECT_EQ(onto_file.error(), error_text(EEXIST));
    EXPECT_EQ(file_content(tmp / "b"), "A");
    EXPECT_EQ(file_content(tmp / "taken"), "T");

    const Status onto_folder = rename(tmp.path(), "b", "folder");
    ASSERT_FALSE(onto_folder.ok());
    EXPECT_EQ(onto_folder.error(), error_text(EEXIST));
    EXPECT_EQ(file_content(tmp / "b"), "A");

    const Status missing = rename(tmp.path(), "none", "c");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), error_text(ENOENT));
  }
}

TEST(RenameNoReplace, NameThatReachesOutOfTheFolderIsRefused) {
  TempDir tmp;
  make_file(tmp / "d/a", "A");
  // "x/y" gives EINVAL although there is no folder "x": the name is refused before any system
  // call, which would have said ENOENT.
  const struct Case {
    std::string name;
    std::string error;
  } cases[] = {
      {"../a", error_text(EINVAL)},
      {"x/y", error_text(EINVAL)},
      {std::string("a\0b", 3), kPathHoldsNul},
  };
  for (const Case& c : cases) {
    const Status status = rename_in_folder(tmp / "d/a", c.name);
    ASSERT_FALSE(status.ok()) << c.name;
    EXPECT_EQ(status.error(), c.error);
  }
  EXPECT_EQ(file_content(tmp / "d/a"), "A");
  // From "d/a", the name "../a" would have landed here, one folder up.
  EXPECT_EQ(file_content(tmp / "a"), "<missing>");
}

}  // namespace
}  // namespace vellacor::os
