// AtomicFile: a file that appears at its final path complete or not at all, replacing what the
// path named (through a symbolic link, the file the link points to) only on a successful
// commit. Every failure gives the OS error text of the call that failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/result.h"

namespace vellacor::os {

class AtomicFile {
 public:
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&&) = delete;
  AtomicFile(const AtomicFile&) = delete;
  ~AtomicFile();

  // Starts a file that commit will place at `final_path`.
  static Result<AtomicFile> create(const std::string& final_path);

  // Appends `size` bytes.
  Status write(const void* data, size_t size);

  // Syncs, closes and moves the file into place. The object is spent afterwards, whatever the
  // result; on failure the temporary file is gone and the final path unchanged.
  Status commit();

 private:
  AtomicFile(int fd, std::string temp_path, std::string final_path);
  void discard();
  Status write_all(const void* data, size_t size);

  int fd_;
  std::string temp_path_;
  std::string final_path_;
  uint64_t written_ = 0;  // bytes written so far
  uint64_t started_ = 0;  // bytes whose disk writes have been started
};

}  // namespace vellacor::os
