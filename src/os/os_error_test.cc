/*
 * Compares the display text of known codes, of the thread's errno and of an unknown code with
 * fixed strings.
 */
#include "os/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>

namespace vellacor::os {
namespace {

TEST(OsError, SystemMessageThenCode) {
  // The expected texts are English, and the messages follow the locale.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(error_text(EEXIST), "File exists (os error 17)");
  errno = EACCES;
  EXPECT_EQ(last_error_text(), "Permission denied (os error 13)");
}

TEST(OsError, UnknownCodeStillNamesTheCode) {
  EXPECT_EQ(error_text(9999), "Unknown error 9999 (os error 9999)");
}

}  // namespace
}  // namespace vellacor::os
