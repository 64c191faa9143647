/*
 * Runs read_file_base64_json on real files in a temporary folder and compares the complete reply,
 * including its JSON quotes. Success cases write known bytes and expect a fixed URL, while failure
 * cases expect the fixed message followed by os::error_text of an errno value.
 */
#include "evidence/data_url.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

#include "os/os_error.h"
#include "os/test_tree.h"

namespace vellacor {
namespace {

using vellacor::testing::make_dir;
using vellacor::testing::make_file;
using vellacor::testing::TempDir;

// Contents of one to four bytes cover each padding form: "a" gives YQ==, "ab" gives YWI= and "abc"
// gives YWJj. The bytes ff fe fd give //79, which shows that a slash stays unescaped in the JSON
// string. The name ".jpg" has no extension, so it falls back to image/png.
TEST(DataUrl, MediaTypeFromTheExtensionAndPaddedBase64) {
  const struct Case {
    const char* name;
    std::string content;
    const char* url;
  } cases[] = {
      {"photo.JPG", "abc", "data:image/jpeg;base64,YWJj"},
      {"photo.jpeg", "ab", "data:image/jpeg;base64,YWI="},
      {"photo.Jpeg", "a", "data:image/jpeg;base64,YQ=="},
      {"scan.bmp", "abcd", "data:image/bmp;base64,YWJjZA=="},
      {"scan.png", "", "data:image/png;base64,"},
      {"scan.gif", "GIF8", "data:image/png;base64,R0lGOA=="},
      {"noext", "\xff\xfe\xfd", "data:image/png;base64,//79"},
      {".jpg", "", "data:image/png;base64,"},
      {"x.jpg.png", "", "data:image/png;base64,"},
      {"x.", "", "data:image/png;base64,"},
  };
  TempDir tmp;
  for (const Case& c : cases) {
    make_file(tmp / c.name, c.content);
    const auto url = read_file_base64_json(tmp / c.name);
    ASSERT_TRUE(url.ok()) << c.name << ": " << url.error();
    EXPECT_EQ(url.value(), '"' + std::string(c.url) + '"') << c.name;
  }
}

// A result remembered by path would give YQ== twice.
TEST(DataUrl, ReadsTheFileAnewEachTime) {
  TempDir tmp;
  make_file(tmp / "a.png", "a");
  EXPECT_EQ(read_file_base64_json(tmp / "a.png").value(), R"("data:image/png;base64,YQ==")");
  make_file(tmp / "a.png", "abc");
  EXPECT_EQ(read_file_base64_json(tmp / "a.png").value(), R"("data:image/png;base64,YWJj")");
}

TEST(DataUrl, ReadFailureCarriesTheSystemsError) {
  TempDir tmp;
  make_dir(tmp / "folder.png");
  const struct Case {
    std::string path;
    int code;
  } cases[] = {
      {tmp / "missing.png", ENOENT},
      {tmp / "folder.png", EISDIR},
      {tmp / "bad\xEF\xBF\xBD/x.png", ENOENT},
  };
  for (const Case& c : cases) {
    const auto url = read_file_base64_json(c.path);
    ASSERT_FALSE(url.ok()) << c.path;
    EXPECT_EQ(url.error(), "ファイルの読み込みに失敗しました: " + os::error_text(c.code));
  }
}

// AddressSanitizer's operator new reports exhaustion and stops instead of throwing, so this case
// exists only in the builds without it.
#if !defined(__SANITIZE_ADDRESS__)
TEST(DataUrl, FileTooLargeForMemoryFailsLikeAnyRead) {
  TempDir tmp;
  const std::string path = tmp / "sparse.png";
  make_file(path, "");
  // The cast makes the shift happen in off_t, because shifting a 32-bit int by 42 is undefined.
  ASSERT_EQ(truncate(path.c_str(), off_t(1) << 42), 0);  // 4 TiB of holes, no disk used
  const auto url = read_file_base64_json(path);
  ASSERT_FALSE(url.ok());
  EXPECT_EQ(url.error(), "ファイルの読み込みに失敗しました: " + os::error_text(ENOMEM));
}
#endif

}  // namespace
}  // namespace vellacor
