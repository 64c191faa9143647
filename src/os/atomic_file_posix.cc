// The bytes go to a new temporary file in the same folder as the final path (so that the move
// cannot cross file systems); commit syncs them to disk and then moves the temporary file over
// the final path, replacing a file of that name in one step. Until commit the final path is
// untouched, and an AtomicFile dropped without a successful commit removes its temporary file.
// A final path that is a symbolic link stays one. The new file takes the permissions of the
// file it replaces, and a file the user may not write is not replaced.
//
// Creating the temporary file fails as creating the final file would for a missing or
// unwritable folder ("No such file or directory (os error 2)", "Permission denied (os error
// 13)").
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "os/atomic_file.h"
#include "os/os_error.h"
#include "os/path_parts.h"
#include "os/random.h"

namespace vellacor::os {
namespace {

// A hidden name beside the final file at `path`, tagged with `tag`. The final name is shortened
// so that the temporary name stays within the usual 255-byte limit of one path component.
std::string temp_name_for(std::string_view path, std::string_view tag) {
  const std::string_view folder = folder_of(path);
  std::string name(folder == "/" ? "" : folder);
  name += "/.";
  name += file_name_of(path).substr(0, 200);
  name += '.';
  name += tag;
  name += ".tmp";
  return name;
}

void sync_folder(const std::string& folder) {
  // Makes the move itself durable. A folder that cannot be synced leaves the file in place,
  // which is all the export promises, so failures here are not reported.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file that saving at `path` replaces. Through a symbolic link that is the file the link
// points to, as writing the path in place would; moving a new file over the link itself would
// turn it into a plain file and leave its target as it was.
std::string file_behind(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* target = ::realpath(path.c_str(), nullptr);
  if (target == nullptr) return path;  // a dangling link: the link itself is replaced
  std::string resolved(target);
  std::free(target);
  return resolved;
}

// Gives the new file the permissions of the file it will replace, as writing that file in place
// would keep them; a file the user kept private must not become readable by others. A new
// file keeps the usual permissions (0666 less the umask).
void keep_permissions_of(const std::string& path, int fd) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::fchmod(fd, info.st_mode & 0777);
}

// Moving a new file over an old one needs only the right to change the folder. A file that the
// user may not write is refused, with the error that writing it in place would give. A folder
// at the path is left to the move, which fails with "Is a directory".
Status check_replaceable(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return ok_status();
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return fail(last_error_text());
  return ok_status();
}

constexpr uint64_t kWritebackStep = uint64_t{8} << 20;

}  // namespace

AtomicFile::AtomicFile(int fd, std::string temp_path, std::string final_path)
    : fd_(fd), temp_path_(std::move(temp_path)), final_path_(std::move(final_path)) {}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(other.fd_),
      temp_path_(std::move(other.temp_path_)),
      final_path_(std::move(other.final_path_)),
      written_(other.written_),
      started_(other.started_) {
  other.fd_ = -1;
  other.temp_path_.clear();
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  temp_path_.clear();
}

Result<AtomicFile> AtomicFile::create(const std::string& final_path) {
  if (holds_nul(final_path)) return fail(kPathHoldsNul);
  std::string target = file_behind(final_path);
  // A path without a file name cannot be created: an empty path names nothing, and one that
  // ends in a slash names a folder.
  if (file_name_of(target).empty()) return fail(error_text(final_path.empty() ? ENOENT : EISDIR));
  Status replaceable = check_replaceable(target);
  if (!replaceable.ok()) return replaceable;
  for (int attempt = 0; attempt < 100; ++attempt) {
    Result<std::string> tag = random_hex(4);
    if (!tag.ok()) return tag;
    std::string temp_path = temp_name_for(target, tag.value());
    int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      keep_permissions_of(target, fd);
      return AtomicFile(fd, std::move(temp_path), target);
    }
    if (errno != EEXIST) return fail(last_error_text());
  }
  return fail(error_text(EEXIST));
}

Status AtomicFile::write(const void* data, size_t size) {
  Status status = write_all(data, size);
  if (!status.ok()) return status;
  // Starts the disk writes of what is complete so far, so that they overlap with the rest of
  // the writing and the closing sync waits only for the tail. The hint may fail without harm.
  written_ += size;
  if (written_ - started_ >= kWritebackStep) {
    ::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                      SYNC_FILE_RANGE_WRITE);
    started_ = written_;
  }
  return ok_status();
}

Status AtomicFile::write_all(const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd_, at, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Error error = fail(last_error_text());
      discard();
      return error;
    }
    at += n;
    size -= static_cast<size_t>(n);
  }
  return ok_status();
}

Status AtomicFile::commit() {
  if (fd_ < 0) return fail(error_text(EBADF));
  Status status = ok_status();
  if (::fsync(fd_) != 0) status = fail(last_error_text());
  if (::close(fd_) != 0 && status.ok()) status = fail(last_error_text());
  fd_ = -1;
  // The one place where replacing is wanted: the user chose this path in the save dialog, and
  // rename swaps the complete new file in atomically.
  if (status.ok() && ::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
    status = fail(last_error_text());
  }
  if (!status.ok()) {
    discard();
    return status;
  }
  temp_path_.clear();
  sync_folder(std::string(folder_of(final_path_)));
  return ok_status();
}

}  // namespace vellacor::os
