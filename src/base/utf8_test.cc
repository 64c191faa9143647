/*
 * Runs the validity check and the lossy conversion over one table, so that both are held to the
 * same idea of what is well-formed.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

namespace vellacor {
namespace {

// 0xED does not allow 0xA0 next, so the surrogate's three bytes are replaced one by one. 0xE6 0x97
// is a correct start cut short, so it gets a single U+FFFD.
TEST(Utf8, ValidityAndLossyReplacement) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    bool valid;
    std::string lossy;
  } cases[] = {
      {"", true, ""},
      {"ascii", true, "ascii"},
      {"日本", true, "日本"},
      {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
      {"a\xFFz", false, "a" + fffd + "z"},
      {"\xC0\xAF", false, fffd + fffd},             // overlong
      {"\xED\xA0\x80", false, fffd + fffd + fffd},  // surrogate
      {"\xE6\x97", false, fffd},                    // truncated: one maximal subpart
      {"\xE6\x97x", false, fffd + "x"},
      {"\xF4\x90\x80\x80", false, fffd + fffd + fffd + fffd},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(utf8_lossy(c.bytes), c.lossy) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace vellacor
