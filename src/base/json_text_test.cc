/*
 * Checks JSON string writing in two ways: against literal expected texts, and by comparing each
 * byte inside a longer text with the same byte written alone. The second way covers the path that
 * examines eight bytes at once.
 */
#include "base/json_text.h"

#include <gtest/gtest.h>

namespace vellacor {
namespace {

// In the last case 0x1f is the eighth byte of the first word, and 0x80 and 0xff show that bytes
// which are not valid UTF-8 pass through unchanged.
TEST(JsonText, EscapesExactlyTheProtocolSet) {
  struct Case {
    // A std::string with an explicit length can hold the zero byte, which would end a C string.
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
      // Runs longer than the eight bytes that are checked at a time.
      {"0123456789abcdef\"0123456\\01234567\n", R"("0123456789abcdef\"0123456\\01234567\n")"},
      {"abcdefg\x1f"
       "abcdefgh\x80\xff\x20\x21",
       "\"abcdefg\\u001fabcdefgh\x80\xff !\""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.json) << c.text;
  }
}

// Every byte value at every position of a word is escaped exactly as on its own.
TEST(JsonText, WordAtATimeScanMissesNoByte) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string alone;
    append_json_string(alone, std::string(1, char(byte)));
    const std::string escape = alone.substr(1, alone.size() - 2);
    // An unescaped byte stays one character, while the shortest escape has two.
    EXPECT_EQ(escape.size() > 1, byte < 0x20 || byte == '"' || byte == '\\') << byte;
    // Sixteen bytes make two full words, so the byte visits every position of both the first and a
    // later one.
    for (size_t at = 0; at < 16; ++at) {
      std::string text(16, 'a');
      text[at] = char(byte);
      std::string out;
      append_json_string(out, text);
      EXPECT_EQ(out, '"' + text.substr(0, at) + escape + text.substr(at + 1) + '"')
          << byte << " at " << at;
    }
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
