#include "base/json_text.h"

#include <gtest/gtest.h>

namespace vellacor {
namespace {

TEST(JsonText, EscapesExactlyTheProtocolSet) {
  struct Case {
    std::string text;
    std::string json;
  } cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"a\"b", R"("a\"b")"},
      {"C:\\Users\\x.png", R"("C:\\Users\\x.png")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x7f", "\"\x7f\""},
      {"/", R"("/")"},
      {"日本語_b.png", "\"日本語_b.png\""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.json) << c.text;
  }
}

TEST(JsonText, StringArray) {
  std::string out;
  append_json_string_array(out, std::vector<std::string>{});
  out += ' ';
  append_json_string_array(out, std::vector<std::string>{"a", "b\n"});
  EXPECT_EQ(out, R"([] ["a","b\n"])");
}

}  // namespace
}  // namespace vellacor
