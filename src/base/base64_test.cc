#include "base/base64.h"

#include <gtest/gtest.h>

namespace vellacor {
namespace {

TEST(Base64, Rfc4648Vectors) {
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"},
               {"\xfb\xff", "+/8="}};
  for (const auto& c : cases) {
    std::string out = "x";
    base64_append(out, c.bytes);
    EXPECT_EQ(out, std::string("x") + c.text);
    const auto back = base64_decode(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(std::string(back->begin(), back->end()), c.bytes);
  }
}

TEST(Base64, RejectsMalformedText) {
  for (const char* text : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "Zm 9"}) {
    EXPECT_FALSE(base64_decode(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace vellacor
