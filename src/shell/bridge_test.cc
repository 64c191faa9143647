/*
 * Checks which posted texts open_bridge_message accepts and what it makes of them. The tests pass
 * JSON text straight to the function together with a key, so no web view or script takes part.
 * They cover the key check, the name and arguments handed on, and the repair of surrogate escapes
 * before parsing.
 */
#include "shell/bridge.h"

#include <gtest/gtest.h>

namespace vellacor {
namespace {

using nlohmann::json;

constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";

// Only the first row has the right key, a string command and valid JSON. The others each break a
// condition: the key is absent, differs in its last digit, is in capitals (the comparison is
// exact) or is not a string; the command is missing or a number; the text is not an object or does
// not parse.
TEST(Bridge, OnlyTextsWithThisRunsKeyBecomeMessages) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {R"({"key":"0123456789abcdef0123456789abcdef","cmd":"scan_directory","args":{}})", true},
      {R"({"cmd":"scan_directory","args":{}})", false},
      {R"({"key":"0123456789abcdef0123456789abcdee","cmd":"scan_directory","args":{}})", false},
      {R"({"key":"0123456789ABCDEF0123456789ABCDEF","cmd":"scan_directory"})", false},
      {R"({"key":null,"cmd":"scan_directory"})", false},
      {R"({"key":["0123456789abcdef0123456789abcdef"],"cmd":"x"})", false},
      {R"({"key":"0123456789abcdef0123456789abcdef","cmd":5})", false},
      {R"({"key":"0123456789abcdef0123456789abcdef"})", false},
      {R"(["0123456789abcdef0123456789abcdef","scan_directory"])", false},
      {R"("0123456789abcdef0123456789abcdef")", false},
      {R"({"key":"0123456789abcdef0123456789abcdef","cmd":"x",)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(open_bridge_message(c.text, kKey).has_value(), c.accepted) << c.text;
  }
}

TEST(Bridge, MessageCarriesTheNameAndArgumentsAsSent) {
  const auto message = open_bridge_message(
      R"({"args":{"path":"/a b","n":[1]},"cmd":"plugin:dialog|open","key":"k"})", "k");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->name, "plugin:dialog|open");
  EXPECT_EQ(std::get<json>(message->body), json::parse(R"({"path":"/a b","n":[1]})"));

  // Without "args" the body is JSON null, not an empty object.
  const auto bare = open_bridge_message(R"({"key":"k","cmd":"x"})", "k");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(std::get<json>(bare->body).is_null());
}

// JSON.stringify writes a lone surrogate as an escape that is no Unicode text; the call must
// still be read (with U+FFFD in its place) so that it gets its one reply.
TEST(Bridge, LoneSurrogateEscapesBecomeReplacementCharacters) {
  struct Case {
    const char* args;
    const char* decoded;
  } cases[] = {
      {R"({"path":"a\ud800b"})",
       "a\xEF\xBF\xBD"
       "b"},
      {R"({"path":"\udc00"})", "\xEF\xBF\xBD"},
      {R"({"path":"\ud800\ud800\ude00"})", "\xEF\xBF\xBD\xF0\x90\x88\x80"},
      {R"({"path":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
      {R"({"path":"\\ud800"})", "\\ud800"},
      {R"({"path":"end\ud800"})", "end\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string(R"({"key":"k","cmd":"read_file_base64","args":)") + c.args + "}";
    const auto message = open_bridge_message(text, "k");
    ASSERT_TRUE(message) << c.args;
    EXPECT_EQ(std::get<json>(message->body)["path"], c.decoded) << c.args;
  }
}

// The sent key equals the expected one here, so only the explicit test for an empty key refuses
// the message.
TEST(Bridge, AnEmptyKeyAcceptsNothing) {
  EXPECT_FALSE(open_bridge_message(R"({"key":"","cmd":"x"})", ""));
}

}  // namespace
}  // namespace vellacor
