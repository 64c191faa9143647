/*
 * Exercises the platform-free dialog rules without opening a window. JSON arguments go through the
 * two request readers and come back either as a filled request or as an exact error text, while
 * the path and filter helpers are called directly with small inputs. The error texts and answers
 * are compared character for character, so a change in wording or JSON layout fails here. The file
 * system is replaced by a predicate, which keeps the save dialog's cases independent of the
 * machine they run on.
 */
#include "shell/dialog_options.h"

#include <gtest/gtest.h>

#include <set>

namespace vellacor {
namespace {

using nlohmann::json;

TEST(DialogOptions, ReadsThePagesThreeFileDialogs) {
  const auto folder = read_file_dialog_request(
      "open", json::parse(R"({"options":{"directory":true,"multiple":false}})"));
  ASSERT_TRUE(folder.ok());
  EXPECT_TRUE(folder.value().directory);
  EXPECT_FALSE(folder.value().multiple);
  EXPECT_FALSE(folder.value().save);

  const auto files =
      read_file_dialog_request("open", json::parse(R"({"options":{"multiple":true,"filters":[
        {"name":"Images","extensions":["png","jpg","jpeg","bmp"]}]}})"));
  ASSERT_TRUE(files.ok());
  EXPECT_TRUE(files.value().multiple);
  ASSERT_EQ(files.value().filters.size(), 1u);
  EXPECT_EQ(files.value().filters[0].name, "Images");
  EXPECT_EQ(files.value().filters[0].extensions,
            (std::vector<std::string>{"png", "jpg", "jpeg", "bmp"}));

  const auto save = read_file_dialog_request(
      "save", json::parse(R"({"options":{"defaultPath":"evidence.xlsx","filters":[
        {"name":"Excel","extensions":["xlsx"]}]}})"));
  ASSERT_TRUE(save.ok());
  EXPECT_TRUE(save.value().save);
  // The path is kept as the page sent it; splitting it into folder and name is left to save_start.
  EXPECT_EQ(save.value().default_path, "evidence.xlsx");
  EXPECT_EQ(default_extension(save.value().filters), "xlsx");
}

// Each case pins which key gets the blame. A fault inside a filter, such as a missing `name` or a
// text in place of the extension list, is reported under `filters`, the outer key, and the reason
// then tells what was wrong inside it.
TEST(DialogOptions, IllTypedOptionsAreRejectedNamingTheKey) {
  struct Case {
    const char* operation;
    const char* args;
    const char* error;
  } cases[] = {
      {"open", R"({"options":{"directory":"yes"}})",
       "invalid args `directory` for command `open`: invalid type: string \"yes\", expected a "
       "boolean"},
      {"save", R"({"options":{"defaultPath":5}})",
       "invalid args `defaultPath` for command `save`: invalid type: integer `5`, expected a "
       "string"},
      {"open", R"({"options":{"filters":[{"name":"x","extensions":"png"}]}})",
       "invalid args `filters` for command `open`: invalid type: string \"png\", expected a "
       "sequence"},
      {"open", R"({"options":{"filters":[{"extensions":[]}]}})",
       "invalid args `filters` for command `open`: missing field `name`"},
      {"open", R"({"options":[]})",
       "invalid args `options` for command `open`: invalid type: sequence, expected struct "
       "OpenDialogOptions"},
  };
  for (const Case& c : cases) {
    const auto request = read_file_dialog_request(c.operation, json::parse(c.args));
    ASSERT_FALSE(request.ok()) << c.args;
    EXPECT_EQ(request.error(), c.error);
  }
  // Absent options and an explicit null both mean all defaults, unlike the array above, which is
  // rejected.
  EXPECT_TRUE(read_file_dialog_request("open", json::object()).ok());
  EXPECT_TRUE(read_file_dialog_request("open", json::parse(R"({"options":null})")).ok());
}

TEST(DialogOptions, MessageBoxDefaultsToTheProductNameAndInfo) {
  const auto box = read_message_request(json::parse(R"({"message":"保存しました"})"), "Vellacor");
  ASSERT_TRUE(box.ok());
  EXPECT_EQ(box.value().title, "Vellacor");
  EXPECT_EQ(box.value().message, "保存しました");
  EXPECT_EQ(box.value().kind, MessageKind::info);
  EXPECT_EQ(box.value().buttons, MessageButtons::ok);

  const auto titled = read_message_request(
      json::parse(R"({"message":"m","title":"T","kind":"error","buttons":"YesNo"})"), "Vellacor");
  ASSERT_TRUE(titled.ok());
  EXPECT_EQ(titled.value().title, "T");
  EXPECT_EQ(titled.value().kind, MessageKind::error);
  EXPECT_EQ(titled.value().buttons, MessageButtons::yes_no);

  // `message` has no default. An absent key and a null value are both refused, but with different
  // reasons, so the two must not be folded into one check.
  EXPECT_EQ(read_message_request(json::object(), "Vellacor").error(),
            "invalid args `message` for command `message`: command message missing required key "
            "message");
  EXPECT_EQ(read_message_request(json::parse(R"({"message":null})"), "Vellacor").error(),
            "invalid args `message` for command `message`: invalid type: null, expected a string");
}

TEST(DialogOptions, ExtensionPatternsIgnoreLetterCase) {
  EXPECT_EQ(extension_pattern("png"), "*.[pP][nN][gG]");
  EXPECT_EQ(extension_pattern("JPEG"), "*.[jJ][pP][eE][gG]");
  // An inner dot stays as it is, so a double extension gives one pattern for the whole ending.
  EXPECT_EQ(extension_pattern("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  EXPECT_EQ(extension_pattern("7z"), "*.7[zZ]");
  // A glob character in an extension is put in brackets so that it matches itself: "a*" accepts a
  // name ending in ".a*", not every ending that begins with "a".
  EXPECT_EQ(extension_pattern("a*"), "*.[aA][*]");
}

// Only the last path part counts, and a leading dot marks a hidden name, not an extension. So
// "/home/u.d/report" and "/home/u/.report" both gain ".xlsx", while ".report.old" already has an
// ending. A different extension such as ".v2" is kept and not replaced.
TEST(DialogOptions, DefaultExtensionIsAddedOnlyToANameWithout) {
  struct Case {
    const char* typed;
    const char* saved;
  } cases[] = {
      {"/home/u/report", "/home/u/report.xlsx"},
      {"/home/u/report.xlsx", "/home/u/report.xlsx"},
      {"/home/u/report.XLSX", "/home/u/report.XLSX"},
      {"/home/u/report.v2", "/home/u/report.v2"},
      {"/home/u.d/report", "/home/u.d/report.xlsx"},
      {"/home/u/.report", "/home/u/.report.xlsx"},
      {"/home/u/.report.old", "/home/u/.report.old"},
      {"report", "report.xlsx"},
  };
  for (const Case& c : cases) EXPECT_EQ(with_default_extension(c.typed, "xlsx"), c.saved);
  EXPECT_EQ(with_default_extension("/home/u/report", ""), "/home/u/report");
  EXPECT_EQ(default_extension({}), "");
  // The first filter alone decides: it lists no extension, so the second filter's "xlsx" is not
  // used.
  EXPECT_EQ(default_extension({{"All", {}}, {"Excel", {"xlsx"}}}), "");
}

TEST(DialogOptions, SaveDialogStartsWhereTheDefaultPathSays) {
  const std::set<std::string> folders = {"/home/u", "/home/u/out"};
  // Stands in for the file system: just the two listed folders exist.
  const auto is_directory = [&](const std::string& p) { return folders.count(p) > 0; };
  struct Case {
    const char* default_path;
    std::optional<std::string> folder;
    std::optional<std::string> name;
  } cases[] = {
      {"evidence_20261231.xlsx", std::nullopt, "evidence_20261231.xlsx"},
      {"/home/u/out", "/home/u/out", std::nullopt},
      {"/home/u/out/", "/home/u/out", std::nullopt},
      {"/home/u/./out/../out/e.xlsx", "/home/u/out", "e.xlsx"},
      {"/home/u//missing/e.xlsx", "/home/u/missing", "e.xlsx"},
      {"/e.xlsx", "/", "e.xlsx"},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // The folder part is given back even when it does not exist, as for "/home/u/missing", so the
    // caller has to check it before use.
    const SaveStart start = save_start(c.default_path, is_directory);
    EXPECT_EQ(start.folder, c.folder) << c.default_path;
    EXPECT_EQ(start.name, c.name) << c.default_path;
  }
}

TEST(DialogOptions, NormalizedPaths) {
  EXPECT_EQ(normalize_path("/a/./b//c/../d"), "/a/b/d");
  // At the root there is nothing for ".." to take away, so it is dropped.
  EXPECT_EQ(normalize_path("/../a"), "/a");
  // In a relative path the first ".." takes "a" away and the second has nothing left to remove, so
  // it stays in front.
  EXPECT_EQ(normalize_path("a/../../b"), "../b");
  EXPECT_EQ(normalize_path("./"), "");
}

TEST(DialogOptions, AnswersAreNullOneTextOrAListOfUtf8Texts) {
  FileDialogRequest one;
  FileDialogRequest several;
  several.multiple = true;
  EXPECT_EQ(dialog_answer(one, {}), "null");
  // Closing without a choice gives null here too, not an empty list.
  EXPECT_EQ(dialog_answer(several, {}), "null");
  EXPECT_EQ(dialog_answer(one, {"/home/u/写真"}), "\"/home/u/写真\"");
  // A file name is bytes and need not be UTF-8, but the JSON text must be. The stray byte 0xFF
  // becomes U+FFFD, whose UTF-8 form is EF BF BD.
  EXPECT_EQ(dialog_answer(one, {"/home/u/bad\xff"}), "\"/home/u/bad\xEF\xBF\xBD\"");
  EXPECT_EQ(dialog_answer(several, {"/a", "/b\"c", "/d"}), R"(["/a","/b\"c","/d"])");
}

}  // namespace
}  // namespace vellacor
