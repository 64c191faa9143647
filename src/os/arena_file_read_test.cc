/*
 * Checks what read_file_into returns for files of many sizes, for failing paths and for a /proc
 * file, and how ByteArena shares out its memory. Fixture tests get a fresh temporary folder. Spans
 * are compared while their arena is alive, since its memory goes with it.
 */
#include "os/arena_file_read.h"
#include "os/os_error.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

namespace vellacor::os {
namespace {

namespace fs = std::filesystem;

class ReadFileInto : public testing::Test {
 protected:
  void SetUp() override {
    // The failure tests compare English error texts, and the C locale keeps system messages
    // untranslated.
    std::setlocale(LC_ALL, "C");
    dir_ = fs::temp_directory_path() / ("vellacor-arena-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& content) {
    std::string path = (dir_ / name).string();
    // The stream is a temporary, so it is flushed and closed before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  static std::string text(std::span<const unsigned char> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  fs::path dir_;
};

TEST_F(ReadFileInto, BlocksOfAllSizesKeepTheirBytes) {
  ByteArena arena;
  // Sizes around the block alignment, a chunk's end and a block with a mapping of its own.
  const size_t sizes[] = {0, 1, 63, 64, 65, 1 << 20, 20 << 20, 30 << 20, 70 << 20, 5};
  std::vector<std::pair<std::span<const unsigned char>, std::string>> read;
  for (size_t i = 0; i < std::size(sizes); ++i) {
    std::string content(sizes[i], static_cast<char>('a' + i));
    if (!content.empty()) content.back() = '#';
    std::string name = std::to_string(i);
    Result<std::span<const unsigned char>> bytes = read_file_into(write(name, content), arena);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    read.emplace_back(bytes.value(), content);
  }
  // Compared only after the last read, so that a later block overwriting an earlier one is caught
  // by its different letter. EXPECT_TRUE avoids printing megabytes on a mismatch.
  for (const auto& [bytes, content] : read) EXPECT_TRUE(text(bytes) == content) << content.size();
}

TEST(ByteArena, ShrinkingALargeBlockLeavesTheChunkAlone) {
  ByteArena arena;
  char* small = arena.allocate(100);
  const size_t large_size = size_t{70} << 20;  // more than a chunk: a mapping of its own
  char* large = arena.allocate(large_size);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  // The arena's last cut block is small, so this call must change nothing. Were it accepted, next_
  // would move into the mapping of large.
  arena.shrink_last(large, 10);
  // Each request is rounded up to 1024 bytes, so all thousand fit in the 64 MiB chunk that holds
  // small.
  for (int i = 0; i < 1000; ++i) {
    char* next = arena.allocate(1000);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next >= large && next < large + large_size) << i;
    EXPECT_FALSE(next < small + 100 && next + 1000 > small) << i;
  }
}

TEST_F(ReadFileInto, FailuresGiveTheOsText) {
  ByteArena arena;
  Result<std::span<const unsigned char>> missing = read_file_into((dir_ / "nope").string(), arena);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  Result<std::span<const unsigned char>> folder = read_file_into(dir_.string(), arena);
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), "Is a directory (os error 21)");
  // The explicit length of 3 keeps the NUL and what follows it.
  Result<std::span<const unsigned char>> nul = read_file_into(std::string("a\0b", 3), arena);
  ASSERT_FALSE(nul.ok());
  EXPECT_EQ(nul.error(), kPathHoldsNul);
}

TEST_F(ReadFileInto, FileLongerThanItsStatedSize) {
  // /proc files state a size of 0 and still have content.
  ByteArena arena;
  Result<std::span<const unsigned char>> status = read_file_into("/proc/self/status", arena);
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_NE(text(status.value()).find("Name:"), std::string::npos);
}

}  // namespace
}  // namespace vellacor::os
