/*
 * Compares the wording of decoding errors with literal texts, and pins how parsed objects order
 * and merge their members. The values come from JSON text, so the parser's choice of number type
 * is tested together with the wording.
 */
#include "base/json_decode.h"

#include <gtest/gtest.h>

namespace vellacor {
namespace {

using nlohmann::json;

// 18446744073709551615 is the largest unsigned 64-bit integer. One more parses as a double, whose
// text then gains ".0". U+00A0 lies just past the control range, so its two bytes stay unescaped.
TEST(JsonDecode, DescribesEveryKindOfValue) {
  struct Case {
    const char* json_text;
    const char* unexpected;
  } cases[] = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"false", "boolean `false`"},
      {"5", "integer `5`"},
      {"-5", "integer `-5`"},
      {"18446744073709551615", "integer `18446744073709551615`"},
      {"-9223372036854775808", "integer `-9223372036854775808`"},
      {"18446744073709551616", "floating point `18446744073709551616.0`"},
      {"1.5", "floating point `1.5`"},
      {"2e3", "floating point `2000.0`"},
      {R"("abc")", R"(string "abc")"},
      {R"("a\"b\\c\n")", R"(string "a\"b\\c\n")"},
      {R"("\u007f\u0085\u009f\u00a0")", "string \"\\u{7f}\\u{85}\\u{9f}\xC2\xA0\""},
      {"[1]", "sequence"},
      {"{}", "map"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe_unexpected(json::parse(c.json_text)), c.unexpected) << c.json_text;
  }
}

TEST(JsonDecode, InvalidTypeText) {
  EXPECT_EQ(invalid_type(json::parse("5"), "a string"),
            "invalid type: integer `5`, expected a string");
}

TEST(JsonDecode, ObjectsPresentMembersInByteOrderAndLastRepeatWins) {
  // The pair reader relies on both properties of the decoded value.
  const json object = json::parse(R"({"b":1,"\u00e9":2,"B":3,"a":4,"a":5})");
  // The names come out sorted by byte: 0x42, 0x61, 0x62, then 0xC3 for the accented letter,
  // whatever their order in the text.
  std::vector<std::string> names;
  for (const auto& [name, value] : object.items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", "\xc3\xa9"}));
  EXPECT_EQ(object["a"], 5);
}

}  // namespace
}  // namespace vellacor
