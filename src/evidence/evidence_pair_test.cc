/*
 * Checks the JSON forms of EvidencePair in both directions. The write tests compare exact text and
 * read single pairs back, and the read tests run tables of JSON texts through the object reader,
 * the array reader and the `pairs` argument reader. Error texts are compared in full, so the
 * tables also fix which of several errors is reported first.
 */
#include "evidence/evidence_pair.h"

#include <gtest/gtest.h>

namespace vellacor {
namespace {

using nlohmann::json;

// Sides left out stay unset, so pair_of("k", "l") equals a pair read with null or absent right and
// extra images.
EvidencePair pair_of(std::string key, std::optional<std::string> left = {},
                     std::optional<std::string> right = {}, std::optional<std::string> extra = {}) {
  return {std::move(key), std::move(left), std::move(right), std::move(extra)};
}

TEST(EvidencePairWrite, CompactObjectWithAllFourMembers) {
  struct Case {
    EvidencePair pair;
    std::string json;
  } cases[] = {
      {pair_of("k", "l", "r", "e"),
       R"({"key":"k","left_image":"l","right_image":"r","extra_image":"e"})"},
      {pair_of("k"), R"({"key":"k","left_image":null,"right_image":null,"extra_image":null})"},
      {pair_of(""), R"({"key":"","left_image":null,"right_image":null,"extra_image":null})"},
      {pair_of("a\nb\tc\x1f", "C:\\画像\\x_b.png"),
       R"({"key":"a\nb\tc\u001f","left_image":"C:\\画像\\x_b.png","right_image":null,"extra_image":null})"},
  };
  for (const auto& c : cases) {
    // The writer appends, so each case starts with an empty string.
    std::string out;
    evidence_pair_to_json(c.pair, out);
    EXPECT_EQ(out, c.json);
    // What was written reads back as the same pair.
    auto back = evidence_pair_from_object(json::parse(out));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), c.pair);
  }
}

TEST(EvidencePairWrite, ListInOrder) {
  std::string out;
  evidence_pairs_to_json({}, out);
  EXPECT_EQ(out, "[]");
  // Without this the "[]" of the first call would stand before the second list.
  out.clear();
  // The keys are given as b, a to show that writing does not sort them.
  evidence_pairs_to_json({pair_of("b"), pair_of("a")}, out);
  EXPECT_EQ(out, R"([{"key":"b","left_image":null,"right_image":null,"extra_image":null},)"
                 R"({"key":"a","left_image":null,"right_image":null,"extra_image":null}])");
}

// A set `pair` means that the read must succeed and `error` is ignored; `{}` in its place means
// that the read must fail with exactly `error`.
struct ReadCase {
  const char* json_text;
  std::optional<EvidencePair> pair;  // expected pair, or
  const char* error;                 // expected error text
};

// Takes the reader as a function pointer, so the object and array forms share one check. A failed
// ASSERT leaves only this helper, and the remaining cases of the caller's loop still run.
void expect_read(const ReadCase& c, Result<EvidencePair> (*read)(const json&)) {
  // json::parse throws on malformed text, so every case must be well-formed JSON and its error
  // comes from the reader.
  const auto result = read(json::parse(c.json_text));
  if (c.pair) {
    ASSERT_TRUE(result.ok()) << c.json_text << ": " << result.error();
    EXPECT_EQ(result.value(), *c.pair) << c.json_text;
  } else {
    ASSERT_FALSE(result.ok()) << c.json_text;
    EXPECT_EQ(result.error(), c.error) << c.json_text;
  }
}

// Names must match exactly, so "leftImage" and "LEFT_IMAGE" are passed over like any unknown
// member. With repeated names the parsed object keeps the last value, hence "new" and "b".
TEST(EvidencePairRead, ObjectForm) {
  const ReadCase cases[] = {
      {R"({"key":"k","left_image":"l","right_image":null,"id":"k"})", pair_of("k", "l"), ""},
      {R"({"key":""})", pair_of(""), ""},
      {R"({"key":"k","leftImage":"x","LEFT_IMAGE":"y","other":{"deep":[1]}})", pair_of("k"), ""},
      {R"({"key":"old","key":"new","extra_image":"a","extra_image":"b"})",
       pair_of("new", {}, {}, "b"), ""},
      {R"({"key":"k","left_image":5})", {}, "invalid type: integer `5`, expected a string"},
      {R"({"key":"k","right_image":true})", {}, "invalid type: boolean `true`, expected a string"},
      {R"({"key":"k","extra_image":{}})", {}, "invalid type: map, expected a string"},
      {R"({"key":null})", {}, "invalid type: null, expected a string"},
      {R"({"key":["k"]})", {}, "invalid type: sequence, expected a string"},
      {R"({})", {}, "missing field `key`"},
      {R"({"left_image":"l","id":"x"})", {}, "missing field `key`"},
      // Members are examined in byte order of their names, so extra_image comes before key,
      // and a type error comes before the missing key.
      {R"({"key":1,"extra_image":2})", {}, "invalid type: integer `2`, expected a string"},
      {R"({"right_image":3})", {}, "invalid type: integer `3`, expected a string"},
  };
  for (const auto& c : cases) expect_read(c, evidence_pair_from_object);
}

// [5] is both too short and of the wrong type, and the type error wins because position 0 is read
// before the length is found short. Surplus elements are not examined, so a fifth element of {}
// gives the length error, which states the full count.
TEST(EvidencePairRead, ArrayForm) {
  const ReadCase cases[] = {
      {R"(["k",null,null,null])", pair_of("k"), ""},
      {R"(["k","l","r","e"])", pair_of("k", "l", "r", "e"), ""},
      {R"([])", {}, "invalid length 0, expected struct EvidencePair with 4 elements"},
      {R"(["k"])", {}, "invalid length 1, expected struct EvidencePair with 4 elements"},
      {R"(["k",null,null])", {}, "invalid length 3, expected struct EvidencePair with 4 elements"},
      {R"([5])", {}, "invalid type: integer `5`, expected a string"},
      {R"(["k",null,7])", {}, "invalid type: integer `7`, expected a string"},
      {R"(["k",null,null,null,{}])", {}, "invalid length 5, expected fewer elements in array"},
      {R"(["k",null,null,null,1,2,3])", {}, "invalid length 7, expected fewer elements in array"},
      {R"([null,null,null,null])", {}, "invalid type: null, expected a string"},
  };
  for (const auto& c : cases) expect_read(c, evidence_pair_from_array);
}

// A null `error` marks a case that must succeed with `count` pairs. In the last case reading stops
// at {"key":2}, so the {} after it never gets to report its missing key.
TEST(EvidencePairRead, PairsArgument) {
  struct Case {
    const char* json_text;
    size_t count;
    const char* error;
  } cases[] = {
      {R"([])", 0, nullptr},
      {R"([{"key":"a"},["b","x",null,null]])", 2, nullptr},
      {R"({})", 0, "invalid type: map, expected a sequence"},
      {R"(null)", 0, "invalid type: null, expected a sequence"},
      {R"("pairs")", 0, "invalid type: string \"pairs\", expected a sequence"},
      {R"([null])", 0, "invalid type: null, expected struct EvidencePair"},
      {R"([{"key":"a"},1.5])", 0,
       "invalid type: floating point `1.5`, expected struct EvidencePair"},
      {R"([{"key":"a"},{"key":2},{}])", 0, "invalid type: integer `2`, expected a string"},
  };
  for (const auto& c : cases) {
    const auto result = read_pairs_argument(json::parse(c.json_text));
    if (c.error) {
      ASSERT_FALSE(result.ok()) << c.json_text;
      EXPECT_EQ(result.error(), c.error);
    } else {
      ASSERT_TRUE(result.ok()) << result.error();
      EXPECT_EQ(result.value().size(), c.count);
    }
  }
  // The counts above do not show what was read, so this compares the contents: the first pair
  // comes from the object form, the second from the array form, where "x" at position 1 is the
  // left image.
  const auto mixed = read_pairs_argument(json::parse(R"([{"key":"a"},["b","x",null,null]])"));
  EXPECT_EQ(mixed.value()[0], pair_of("a"));
  EXPECT_EQ(mixed.value()[1], pair_of("b", "x"));
}

}  // namespace
}  // namespace vellacor
