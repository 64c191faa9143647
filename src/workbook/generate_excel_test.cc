/*
 * Runs generate_excel against real files in a folder made for the test, and checks the exact error
 * text, which of two faults is met first, and what is left on disk. The fixture prepares a request
 * that succeeds as it stands, with no pairs; a test then spoils or extends one part of it. Tables
 * of cases run in a loop and share the folder, so the loop restores the request or empties the
 * folder between cases. Old output is three bytes long, so a size of 3 afterwards means it was not
 * touched.
 */
#include "workbook/generate_excel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "os/unprivileged_child.h"
#include "workbook/test_images.h"

namespace vellacor {
namespace {

namespace fs = std::filesystem;

const char* kRowLimit = "Row or column exceeds Excel's allowed limits (1,048,576 x 16,384).";
const char* kTooLong = "String exceeds Excel's limit of 32,767 characters.";
const char* kNotFound = "No such file or directory (os error 2)";

// The process id and the test's name in the folder's path keep tests that run at the same time out
// of each other's files.
class GenerateExcel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps message texts that depend on the locale in English, whatever ran earlier in this
    // process.
    std::setlocale(LC_ALL, "C");
    dir_ = fs::temp_directory_path() /
           ("vellacor-workbook-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that crashed may have left a folder under the same process id; its files would upset
    // the checks on files().
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    request_.save_path = path("out.xlsx");
    request_.left_header = "Before";
    request_.right_header = "After";
    request_.extra_header = "Extra";
    request_.left_color = request_.right_color = request_.extra_color = "#fed7aa";
    request_.subject_color = "#FFFF00";
    request_.sheet_name = "Sheet";
    request_.subject = "Subject";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is handed out.
    std::ofstream(path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path(name);
  }

  // Every file left in the folder, so that a stray temporary file shows up too.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    // Directory order is unspecified; sorting lets the tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Fits only tests that start without a file at the save path, since it expects none afterwards.
  // The ASSERT leaves this helper, not the test that called it.
  void expect_failure(const std::string& error) {
    Status status = generate_excel(request_);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), error);
    EXPECT_FALSE(fs::exists(request_.save_path));
  }

  fs::path dir_;
  ExportRequest request_;
};

TEST_F(GenerateExcel, WriterErrorsAndTheirOrder) {
  std::string png = write("a.png", test_images::png(630, 520));
  std::string text_png = write("text.png", {'h', 'e', 'l', 'l', 'o'});
  std::string signature_only = write("sig.png", test_images::png_signature());
  // One character more than the limit of 32,767.
  std::string too_long(32768, 'x');
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the prepared values reach
    // them through the second argument.
    void (*change)(ExportRequest&, const std::vector<std::string>&);
    std::string error;
  };
  // The cases use these by index: 0 a good image, 1 text named .png, 2 a bare PNG signature, 3 the
  // overlong text (not a path), 4 a missing file, 5 the test folder. Changing the order changes
  // what the cases test.
  std::vector<std::string> paths = {
      png, text_png, signature_only, too_long, path("missing.png"), dir_.string()};
  // A case about order plants two faults with different texts, and the expected text is that of
  // the fault met first. In "name_first" both the sheet name and the subject are bad, and the
  // name's error must win.
  const Case cases[] = {
      {"name_first",
       [](ExportRequest& r, const auto& p) {
         r.sheet_name = "a/b";
         r.subject = p[3];
       },
       "Worksheet name 'worksheet.set_name(\"a/b\")' cannot contain invalid characters: '[ ] : * "
       "? / \\'."},
      {"subject", [](ExportRequest& r, const auto& p) { r.subject = p[3]; }, kTooLong},
      {"wording", [](ExportRequest& r, const auto& p) { r.extra_header = p[3]; }, kTooLong},
      {"key",
       [](ExportRequest& r, const auto& p) {
         // The image is readable, so only the key can fail.
         r.pairs = {{p[3], p[0], {}, {}}};
       },
       kTooLong},
      {"missing_image",
       [](ExportRequest& r, const auto& p) {
         r.pairs = {{"k", p[4], {}, {}}};
       },
       kNotFound},
      {"folder_as_image",
       [](ExportRequest& r, const auto& p) {
         r.pairs = {{"k", p[5], {}, {}}};
       },
       "Is a directory (os error 21)"},
      {"text_named_png",
       [](ExportRequest& r, const auto& p) {
         // The type is judged by content: "hello" matches no known signature, whatever the file is
         // called.
         r.pairs = {{"k", {}, p[1], {}}};
       },
       "Unknown image type."},
      {"signature_only",
       [](ExportRequest& r, const auto& p) {
         // The signature is enough to be taken for a PNG, but no IHDR chunk follows, so the size
         // stays 0 x 0 and is refused.
         r.pairs = {{"k", {}, {}, p[2]}};
       },
       "Image with or height couldn't be read from file."},
      // The left image is read before the right one.
      {"left_before_right",
       [](ExportRequest& r, const auto& p) {
         r.pairs = {{"k", p[4], p[1], {}}};
       },
       kNotFound},
      // An earlier item's image before a later item's key.
      {"image_before_later_key",
       [](ExportRequest& r, const auto& p) {
         r.pairs = {{"k", p[1], {}, {}}, {p[3], {}, {}, {}}};
       },
       "Unknown image type."},
      // An image that cannot be read before a save path that cannot be created.
      {"image_before_save_path",
       [](ExportRequest& r, const auto& p) {
         r.pairs = {{"k", p[4], {}, {}}};
         r.save_path = p[5] + "/no-such-folder/out.xlsx";
       },
       kNotFound},
      {"save_folder_missing",
       [](ExportRequest& r, const auto& p) { r.save_path = p[5] + "/no-such-folder/out.xlsx"; },
       kNotFound},
      {"save_path_is_folder", [](ExportRequest& r, const auto& p) { r.save_path = p[5]; },
       "Is a directory (os error 21)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportRequest saved = request_;
    c.change(request_, paths);
    Status status = generate_excel(request_);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), c.error);
    // Only the three inputs may remain: no workbook and no temporary file.
    EXPECT_EQ(files(), (std::vector<std::string>{"a.png", "sig.png", "text.png"}));
    request_ = saved;
  }
}

TEST_F(GenerateExcel, SkippedImagesAreNotRead) {
  request_.pairs = {{"k", path("missing.png"), path("missing2.png"), {}}};
  // Shows first that these paths do fail when images are read; otherwise the success below would
  // prove nothing.
  expect_failure(kNotFound);
  request_.skip_images = true;
  EXPECT_TRUE(generate_excel(request_).ok());
  EXPECT_TRUE(fs::exists(request_.save_path));
}

TEST_F(GenerateExcel, BadColourTextsDoNotStopTheExport) {
  request_.left_color = "";
  request_.subject_color = "yellow";
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(generate_excel(request_).ok());
  // The subject's warning comes first although it is set second here, because build_sheet converts
  // the colours in the order subject, left, right, extra.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error parsing 'yellow' to RGB color.\nError parsing '' to RGB color.\n");
}

TEST_F(GenerateExcel, ExistingFileIsReplacedOnlyOnSuccess) {
  write("out.xlsx", {'o', 'l', 'd'});
  request_.pairs = {{"k", path("missing.png"), {}, {}}};
  EXPECT_FALSE(generate_excel(request_).ok());
  EXPECT_EQ(fs::file_size(request_.save_path), 3u);
  request_.pairs = {{"k", write("a.png", test_images::png(10, 10)), {}, {}}};
  ASSERT_TRUE(generate_excel(request_).ok());
  EXPECT_GT(fs::file_size(request_.save_path), 3u);
  // The list also shows that no temporary file outlives a successful save.
  EXPECT_EQ(files(), (std::vector<std::string>{"a.png", "out.xlsx"}));
}

// Saving over a file that is already there replaces its content as writing it in place
// would, and leaves alone what belongs to the file rather than to its content.
TEST_F(GenerateExcel, SavingOverAnExistingFile) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& dir);
    void (*check)(const fs::path& dir);
  };
  const Case cases[] = {
      // A link stays a link; the file it points to gets the workbook.
      {"through_a_link",
       [](const fs::path& dir) {
         std::ofstream(dir / "real.xlsx") << "old";
         fs::create_symlink(dir / "real.xlsx", dir / "out.xlsx");
       },
       [](const fs::path& dir) {
         EXPECT_TRUE(fs::is_symlink(dir / "out.xlsx"));
         EXPECT_GT(fs::file_size(dir / "real.xlsx"), 3u);
       }},
      // A workbook kept private stays private.
      {"keeps_permissions",
       [](const fs::path& dir) {
         std::ofstream(dir / "out.xlsx") << "old";
         fs::permissions(dir / "out.xlsx", fs::perms::owner_read | fs::perms::owner_write);
       },
       [](const fs::path& dir) {
         EXPECT_GT(fs::file_size(dir / "out.xlsx"), 3u);
         EXPECT_EQ(fs::status(dir / "out.xlsx").permissions(),
                   fs::perms::owner_read | fs::perms::owner_write);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left. Removing a symbolic link removes the link itself, and
    // its target is listed separately.
    for (const std::string& name : files()) fs::remove(path(name));
    c.prepare(dir_);
    Status status = generate_excel(request_);
    ASSERT_TRUE(status.ok()) << status.error();
    c.check(dir_);
  }
}

// A file the user may not write is kept, even in a folder where the user may create files:
// saving fails as writing the file in place would. The export runs in a child process, which
// gives up root's rights first where it has them.
TEST_F(GenerateExcel, FileTheUserMayNotWriteIsKept) {
  write("out.xlsx", {'o', 'l', 'd'});
  // Read-only for everyone, while the folder below is open to everyone, so a refusal can come only
  // from the file's own permissions.
  fs::permissions(request_.save_path,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_, fs::perms::all);
  // The child answers with a text, and "saved" stands for success, so an export that wrongly
  // succeeds shows up in the comparison.
  const std::string text = vellacor::testing::run_unprivileged([&] {
    Status status = generate_excel(request_);
    return status.ok() ? std::string("saved") : status.error();
  });
  EXPECT_EQ(text, "Permission denied (os error 13)");
  EXPECT_EQ(fs::file_size(request_.save_path), 3u);
  EXPECT_EQ(files(), (std::vector<std::string>{"out.xlsx"}));
}

TEST_F(GenerateExcel, WriteFailureLeavesNothingBehind) {
  write("out.xlsx", {'o', 'l', 'd'});
  // Files may grow to 2 KB only: the package's write fails part way with EFBIG.
  std::vector<unsigned char> big = test_images::png(10, 10);
  // Zeros after the picture bring the file to 8,192 bytes, four times the limit set below. The
  // header stays readable, since the size comes from IHDR at the front.
  big.resize(8192, 0);
  // The image must be written before the limit is lowered, or this write would be cut short too.
  request_.pairs = {{"k", write("big.png", big), {}, {}}};
  rlimit saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be put back.
  small.rlim_cur = 2048;
  // By default SIGXFSZ ends the process; when it is ignored, the write returns EFBIG instead.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The limit holds for the whole process, so it and the signal handler are restored before any
  // assertion can leave the test.
  Status status = generate_excel(request_);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "File too large (os error 27)");
  EXPECT_EQ(fs::file_size(request_.save_path), 3u);
  EXPECT_EQ(files(), (std::vector<std::string>{"big.png", "out.xlsx"}));
}

TEST_F(GenerateExcel, RowLimitFailsBeforeAnythingIsSaved) {
  request_.skip_images = true;
  // The smallest count that fails: item n sits in row 2n + 1, counted from 0, so item 524,287
  // takes the last row, 1,048,575, and item 524,288 would need row 1,048,577.
  request_.pairs.assign(524288, EvidencePair{"k", {}, {}, {}});
  expect_failure(kRowLimit);
  EXPECT_TRUE(files().empty());
}

}  // namespace
}  // namespace vellacor
