#include "workbook/zip_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vellacor {
namespace {

// A package past 4 GiB: a stored entry of 4 GiB + 1 bytes (its sizes need ZIP64 fields), then
// a deflated entry that starts beyond 4 GiB (its offset needs one), so that the central
// directory needs the ZIP64 end records too. Python's zipfile reads the result back. The big
// entry is untouched anonymous memory, all zeros, and is skipped in the file with a seek, so
// the file is sparse and the test stays fast.
TEST(ZipWriter, Zip64FieldsPastFourGibibytes) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("vellacor-zip64-" + std::to_string(::getpid()) + ".zip"))
                         .string();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const size_t big = (size_t{4} << 30) + 1;
  void* zeros = ::mmap(nullptr, big, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(zeros, MAP_FAILED);
  ZipWriter zip([&](const void* data, size_t size) -> Status {
    if (data == zeros) {
      ::lseek(fd, static_cast<off_t>(size), SEEK_CUR);
      return ok_status();
    }
    return ::write(fd, data, size) == static_cast<ssize_t>(size) ? ok_status()
                                                                 : Status(fail("write"));
  });
  DeflatedPart small;
  small << "<after>four gibibytes</after>";
  ASSERT_TRUE(small.finish().ok());
  ASSERT_TRUE(zip.add_stored("big.bin", {static_cast<const unsigned char*>(zeros), big}).ok());
  ASSERT_TRUE(zip.add_deflated("after.xml", small).ok());
  ASSERT_TRUE(zip.finish().ok());
  ::close(fd);
  ::munmap(zeros, big);
  std::string check =
      "/usr/bin/python3 -c \"import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "assert z.getinfo('big.bin').file_size == 4 * 2**30 + 1, z.getinfo('big.bin')\n"
      "assert z.getinfo('after.xml').header_offset > 4 * 2**30\n"
      "assert z.read('after.xml') == b'<after>four gibibytes</after>'\n\" " +
      path;
  EXPECT_EQ(std::system(check.c_str()), 0);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vellacor
