// The walk in detail: pre-order, with no sorting; "." and ".." are not yielded, hidden files
// are. A root that is a symbolic link is followed. A root that does not exist or whose metadata
// cannot be read yields one error item and nothing else. A folder whose listing cannot be
// opened is yielded, then one error item; a listing that fails part-way yields one error item
// and ends that folder.
//
// Before a listing beyond kMaxOpenListings is opened, the rest of the oldest open listing is
// read into memory and that listing is closed, which leaves the order as it was.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "os/dir_walker.h"
#include "os/path_parts.h"

namespace vellacor::os {
namespace {

EntryType type_of_mode(mode_t mode) {
  if (S_ISREG(mode)) return EntryType::file;
  if (S_ISDIR(mode)) return EntryType::folder;
  if (S_ISLNK(mode)) return EntryType::link;
  return EntryType::other;
}

// The type from the listing's d_type; false when the file system did not fill it in.
bool type_of_dirent(unsigned char d_type, EntryType* type) {
  switch (d_type) {
    case DT_REG:
      *type = EntryType::file;
      return true;
    case DT_DIR:
      *type = EntryType::folder;
      return true;
    case DT_LNK:
      *type = EntryType::link;
      return true;
    case DT_UNKNOWN:
      return false;
    default:
      *type = EntryType::other;
      return true;
  }
}

struct ListedName {
  std::string name;
  unsigned char d_type;
};

constexpr size_t kListingBuffer = 32 << 10;

// One folder being listed: open (`fd`, read with getdents64 into `buf`), or read to its end
// into `rest` and closed. getdents64 on the descriptor saves the two extra system calls and
// the allocation with which fdopendir starts each listing.
struct Listing {
  int fd = -1;
  std::unique_ptr<char[]> buf;
  size_t pos = 0;
  size_t end = 0;
  std::vector<ListedName> rest;
  size_t next = 0;
  size_t path_length = 0;  // length of the folder's path in the walker's path buffer
  int read_error = 0;      // a failure met while reading ahead, reported in its place
};

// The next name of an open listing: 1, 0 at its end, -1 with errno set on failure.
int read_name(Listing& listing, std::string_view* name, unsigned char* d_type) {
  if (listing.pos == listing.end) {
    ssize_t n;
    do {
      n = ::getdents64(listing.fd, listing.buf.get(), kListingBuffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return n < 0 ? -1 : 0;
    listing.pos = 0;
    listing.end = size_t(n);
  }
  const auto* entry = reinterpret_cast<const dirent64*>(listing.buf.get() + listing.pos);
  listing.pos += entry->d_reclen;
  *name = entry->d_name;
  *d_type = entry->d_type;
  return 1;
}

class Walker {
 public:
  explicit Walker(const std::function<void(const WalkItem&)>& visit) : visit_(visit) {}
  ~Walker() {
    for (Listing& listing : stack_) close_listing(listing);
  }

  void run(std::string_view root) {
    path_.assign(root);
    struct stat st;
    if (path_.find('\0') != std::string::npos) return error(EINVAL);
    if (::stat(path_.c_str(), &st) != 0) return error(errno);
    WalkItem item;
    item.path = path_;
    item.name = file_name_of(path_);
    item.type = type_of_mode(st.st_mode);
    visit_(item);
    if (item.type != EntryType::folder) return;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return error(errno);
    enter(fd, path_.size());
    walk();
  }

 private:
  void error(int code) {
    WalkItem item;
    item.is_error = true;
    item.path = path_;
    item.name = file_name_of(path_);
    item.error_code = code;
    visit_(item);
  }

  void enter(int fd, size_t path_length) {
    Listing listing;
    listing.fd = fd;
    if (spare_buffers_.empty()) {
      listing.buf.reset(new char[kListingBuffer]);
    } else {
      listing.buf = std::move(spare_buffers_.back());
      spare_buffers_.pop_back();
    }
    listing.path_length = path_length;
    stack_.push_back(std::move(listing));
    ++open_listings_;
  }

  void close_listing(Listing& listing) {
    if (listing.fd < 0) return;
    ::close(listing.fd);
    listing.fd = -1;
    spare_buffers_.push_back(std::move(listing.buf));
    --open_listings_;
  }

  // Reads the rest of the shallowest open listing into memory and closes it.
  void read_ahead_oldest() {
    for (Listing& listing : stack_) {
      if (listing.fd < 0) continue;
      std::string_view name;
      unsigned char d_type;
      int got;
      while ((got = read_name(listing, &name, &d_type)) > 0) {
        listing.rest.push_back({std::string(name), d_type});
      }
      if (got < 0) listing.read_error = errno;
      close_listing(listing);
      return;
    }
  }

  // The next name of `listing`, false at its end; `*code` is set when the listing failed.
  static bool next_name(Listing& listing, std::string_view* name, unsigned char* d_type,
                        int* code) {
    *code = 0;
    if (listing.fd < 0) {
      if (listing.next < listing.rest.size()) {
        const ListedName& listed = listing.rest[listing.next++];
        *name = listed.name;
        *d_type = listed.d_type;
        return true;
      }
      *code = listing.read_error;
      return false;
    }
    const int got = read_name(listing, name, d_type);
    if (got < 0) *code = errno;
    return got > 0;
  }

  // Resolves an entry that the listing left untyped, links not followed. `name` is the
  // NUL-terminated tail of the path being built.
  EntryType query_type(int parent_fd, const char* name) {
    struct stat st;
    const int rc = parent_fd >= 0 ? ::fstatat(parent_fd, name, &st, AT_SYMLINK_NOFOLLOW)
                                  : ::lstat(path_.c_str(), &st);
    return rc == 0 ? type_of_mode(st.st_mode) : EntryType::other;
  }

  void walk() {
    while (!stack_.empty()) {
      Listing& top = stack_.back();
      path_.resize(top.path_length);
      std::string_view name;
      unsigned char d_type;
      int code;
      if (!next_name(top, &name, &d_type, &code)) {
        if (code != 0) error(code);
        close_listing(top);
        stack_.pop_back();
        continue;
      }
      if (name == "." || name == "..") continue;
      if (path_.empty() || path_.back() != '/') path_ += '/';
      const size_t name_start = path_.size();
      path_ += name;

      WalkItem item;
      item.path = path_;
      item.name = std::string_view(path_).substr(name_start);
      item.depth = static_cast<int>(stack_.size());
      item.parent_fd = top.fd;
      if (!type_of_dirent(d_type, &item.type))
        item.type = query_type(item.parent_fd, item.name.data());
      visit_(item);
      if (item.type == EntryType::folder) descend(item);
    }
  }

  void descend(const WalkItem& item) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // The parent is the newest open listing, so with ten open the oldest is another one.
    if (open_listings_ == kMaxOpenListings) read_ahead_oldest();
    const int fd = item.parent_fd >= 0 ? ::openat(item.parent_fd, item.name.data(), kFlags)
                                       : ::open(path_.c_str(), kFlags);
    if (fd < 0) return error(errno);
    enter(fd, path_.size());
  }

  const std::function<void(const WalkItem&)>& visit_;
  std::string path_;  // the path of the current item; each listing knows its folder's length
  std::vector<Listing> stack_;
  std::vector<std::unique_ptr<char[]>> spare_buffers_;  // of closed listings, for reuse
  int open_listings_ = 0;
};

}  // namespace

void walk_directory(std::string_view root, const std::function<void(const WalkItem&)>& visit) {
  Walker(visit).run(root);
}

bool walked_entry_is_file(const WalkItem& item) {
  if (item.is_error) return false;
  if (item.type != EntryType::link) return item.type == EntryType::file;
  struct stat st;
  const std::string name(item.name);
  const int rc = item.parent_fd >= 0 ? ::fstatat(item.parent_fd, name.c_str(), &st, 0)
                                     : ::stat(std::string(item.path).c_str(), &st);
  return rc == 0 && S_ISREG(st.st_mode);
}

}  // namespace vellacor::os
