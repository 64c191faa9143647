// AtomicFile: a file that appears at its final path complete or not at all. The bytes go to a
// new temporary file in the same folder as the final path (so that the move cannot cross file
// systems); commit syncs them to disk and then moves the temporary file over the final path,
// replacing a file of that name in one step. Until commit the final path is untouched, and an
// AtomicFile dropped without a successful commit removes its temporary file. A final path that
// is a symbolic link stays one: the file it points to is the one replaced. The new file takes
// the permissions of the file it replaces, and a file the user may not write is not replaced.
//
// Every failure gives the OS error text of the call that failed. Creating the temporary file
// fails as creating the final file would for a missing or unwritable folder
// ("No such file or directory (os error 2)", "Permission denied (os error 13)").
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
