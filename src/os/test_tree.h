// Test support: a fresh temporary folder per test, removed with everything in it afterwards,
// and one-line helpers that build real files, folders and links inside it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace vellacor::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellacor-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `relative` inside the folder.
  std::string operator/(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
  }

 private:
  std::string path_;
};

// Creates the folders above `path` that are missing.
inline void make_parents(const std::string& path) {
  const auto parent = std::filesystem::path(path).parent_path();
  std::error_code ignored;
  std::filesystem::create_directories(parent, ignored);
}

inline void make_file(const std::string& path, std::string_view content = "") {
  make_parents(path);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::write(fd, content.data(), content.size()), ssize_t(content.size()));
  ::close(fd);
}

inline void make_dir(const std::string& path) {
  make_parents(path + "/x");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
}

inline void make_link(const std::string& target, const std::string& path) {
  make_parents(path);
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

inline std::string file_content(const std::string& path) {
  std::string content;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "<missing>";
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) content.append(buf, size_t(n));
  ::close(fd);
  return content;
}

}  // namespace vellacor::testing
