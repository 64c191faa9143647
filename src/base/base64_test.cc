#include "base/base64.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// The vector loop takes 24 bytes at a time and leaves the rest to the scalar one, so lengths
// around those steps, and every byte value in every position of a step, must round-trip.
TEST(Base64, LongInputsRoundTripAcrossTheVectorSteps) {
  std::string bytes;
  for (int i = 0; i < 24 * 256; ++i) bytes += char((i / 24 + i * 7) & 0xFF);
  for (size_t length : {0u, 1u, 27u, 28u, 29u, 51u, 52u, 53u, 100u, 24u * 256u}) {
    const std::string_view in(bytes.data(), std::min(length, bytes.size()));
    std::string out;
    base64_append(out, in);
    ASSERT_EQ(out.size(), (in.size() + 2) / 3 * 4);
    const auto back = base64_decode(out);
    ASSERT_TRUE(back.has_value()) << length;
    EXPECT_EQ(std::string(back->begin(), back->end()), in) << length;
  }
}

TEST(Base64, RejectsMalformedText) {
  for (const char* text : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "Zm 9"}) {
    EXPECT_FALSE(base64_decode(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace vellacor
