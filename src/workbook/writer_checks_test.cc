/*
 * Checks the name, cell text and row limits and the colour text parser at their edges. The name
 * and colour rules run through tables of cases, while the length and row tests pair the last
 * accepted value with the first refused one. Expected messages are spelled out here instead of
 * using the constants of the code under test, so a changed wording fails.
 */
#include "workbook/writer_checks.h"

#include <gtest/gtest.h>

#include "workbook/colour_text.h"

namespace vellacor {
namespace {

// One of `used` and `error` is empty in each case; an empty `error` tells the loop to expect
// success.
struct NameCase {
  std::string given;
  std::string used;   // empty when the name fails
  std::string error;  // empty when the name is used
};

// The start shared by all the name errors, not just the one for length.
const std::string kTooLong = "Worksheet name 'worksheet.set_name(\"";
std::string name_text(const std::string& name, const std::string& complaint) {
  return kTooLong + name + "\")' " + complaint;
}
const char* kLong = "exceeds Excel's limit of 31 characters.";
const char* kChars = "cannot contain invalid characters: '[ ] : * ? / \\'.";
const char* kApostrophe = "cannot start or end with an apostrophe.";

TEST(WorksheetName, Rule) {
  // U+3000 takes three bytes in UTF-8, so the blank test has to decode code points to recognise
  // it.
  const std::string ideographic_spaces = "\u3000\u3000";
  const std::string name31(31, 'x');
  const std::string name32(32, 'x');
  // 31 characters but 93 bytes: a limit counted in bytes would refuse this name.
  std::string japanese31;
  for (int i = 0; i < 31; ++i) japanese31 += "項";
  const NameCase cases[] = {
      {"", "Evidence", ""},
      {ideographic_spaces, "Evidence", ""},
      {" \t\u00a0\u2028\u205f ", "Evidence", ""},
      {" 試験 ", " 試験 ", ""},  // kept untrimmed
      {name31, name31, ""},
      {japanese31, japanese31, ""},
      {"it's' ", "it's' ", ""},  // ends with a space, not an apostrophe
      {name32, "", name_text(name32, kLong)},
      {japanese31 + "項", "", name_text(japanese31 + "項", kLong)},
      {"a/b", "", name_text("a/b", kChars)},
      {"[x]", "", name_text("[x]", kChars)},
      {"a:b", "", name_text("a:b", kChars)},
      {"a*b", "", name_text("a*b", kChars)},
      {"a?b", "", name_text("a?b", kChars)},
      {"a\\b", "", name_text("a\\b", kChars)},
      {"'quoted", "", name_text("'quoted", kApostrophe)},
      {"quoted'", "", name_text("quoted'", kApostrophe)},
      // Length is checked before characters, characters before apostrophes.
      {"'" + name32 + "/", "", name_text("'" + name32 + "/", kLong)},
      {"'a/b", "", name_text("'a/b", kChars)},
  };
  for (const NameCase& c : cases) {
    Result<std::string> name = worksheet_name(c.given);
    if (c.error.empty()) {
      // ASSERT ends the test at once, which keeps value() from being called on a failed result.
      // The streamed error() is evaluated only if the assertion fails.
      ASSERT_TRUE(name.ok()) << c.given << ": " << name.error();
      EXPECT_EQ(name.value(), c.used);
    } else {
      ASSERT_FALSE(name.ok()) << c.given;
      EXPECT_EQ(name.error(), c.error);
    }
  }
}

TEST(CellText, LimitCountsCharactersNotBytes) {
  // This text passes on its byte size alone; the Japanese one below is longer in bytes and so
  // reaches the character count.
  EXPECT_TRUE(check_cell_text(std::string(32767, 'a')).ok());
  Status too_long = check_cell_text(std::string(32768, 'a'));
  ASSERT_FALSE(too_long.ok());
  EXPECT_EQ(too_long.error(), "String exceeds Excel's limit of 32,767 characters.");
  std::string japanese;
  for (int i = 0; i < 32767; ++i) japanese += "項";  // 98,301 bytes
  EXPECT_TRUE(check_cell_text(japanese).ok());
  EXPECT_FALSE(check_cell_text(japanese + "項").ok());
}

TEST(Row, LastRowOfTheSheet) {
  // Rows count from 0, so 1048575 is the sheet's 1,048,576th row.
  EXPECT_TRUE(check_row(1048575).ok());
  Status below = check_row(1048576);
  ASSERT_FALSE(below.ok());
  EXPECT_EQ(below.error(), "Row or column exceeds Excel's allowed limits (1,048,576 x 16,384).");
}

TEST(ColourText, Parsing) {
  struct Case {
    const char* text;
    std::optional<uint32_t> rgb;
    bool parsed;
  };
  // There are three outcomes: a colour, a number that parses but exceeds 0xFFFFFF, and a text that
  // does not parse. "#1000000" is one above the largest colour and "#FFFFFFFF" still fits 32 bits,
  // while "#100000000" does not. "#fff" is read as the plain number 0x000FFF, with no doubling of
  // digits.
  const Case cases[] = {
      {"#fed7aa", 0xFED7AA, true},
      {"#FFFF00", 0xFFFF00, true},
      {"#ffff00", 0xFFFF00, true},
      {"fed7aa", 0xFED7AA, true},
      {"#fff", 0x000FFF, true},
      {"#000000", 0x000000, true},
      {"#1000000", {}, true},
      {"#FFFFFFFF", {}, true},
      {"#100000000", {}, false},
      {"", {}, false},
      {"#", {}, false},
      {"red", {}, false},
      {"#ff ff00", {}, false},
      {"##ffff00", {}, false},
      {"#-1", {}, false},
  };
  for (const Case& c : cases) {
    ColourText colour = parse_colour_text(c.text);
    EXPECT_EQ(colour.rgb, c.rgb) << c.text;
    EXPECT_EQ(colour.parsed, c.parsed) << c.text;
  }
}

// "#1000000" gives no colour but does parse, so it must stay silent. Comparing the whole captured
// output proves that "blue" alone caused a warning.
TEST(ColourText, WarnsOnStderrOnlyForTextsThatDoNotParse) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(colour_or_warn("blue"), std::nullopt);
  EXPECT_EQ(colour_or_warn("#1000000"), std::nullopt);
  EXPECT_EQ(colour_or_warn("#00ff00"), 0x00FF00u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error parsing 'blue' to RGB color.\n");
}

}  // namespace
}  // namespace vellacor
