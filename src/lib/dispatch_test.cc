#include "lib/dispatch.h"

#include <gtest/gtest.h>

namespace vellacor {
namespace {

using nlohmann::json;

std::optional<BridgeReply> call(const std::string& name, const char* args_json) {
  return dispatch_command({name, json::parse(args_json)});
}

constexpr const char* kExportArgs = R"({
  "savePath": "/nonexistent-dir/out.xlsx", "pairs": [], "leftHeader": "L", "rightHeader": "R",
  "extraHeader": "E", "leftColor": "#fed7aa", "rightColor": "#bbf7d0", "extraColor": "#fef08a",
  "subjectColor": "#FFFF00", "sheetName": "S", "subject": "", "skipImages": true})";

json export_args_without(std::initializer_list<const char*> keys) {
  json args = json::parse(kExportArgs);
  for (const char* key : keys) args.erase(key);
  return args;
}

TEST(Dispatch, HandlesOnlyTheFourNamesExactly) {
  for (const char* name :
       {"Scan_directory", "scan_directory ", " scan_directory", "scan", "plugin:dialog|open", ""}) {
    EXPECT_FALSE(call(name, "{}").has_value()) << name;
  }
  for (const char* name :
       {"scan_directory", "rename_files", "read_file_base64", "generate_excel"}) {
    EXPECT_TRUE(call(name, "{}").has_value()) << name;
  }
}

TEST(Dispatch, ArgumentErrors) {
  struct Case {
    const char* name;
    json args;
    const char* error;
  } cases[] = {
      {"read_file_base64", json::object(),
       "invalid args `path` for command `read_file_base64`: command read_file_base64 missing "
       "required key path"},
      {"read_file_base64", json::parse(R"({"path":null})"),
       "invalid args `path` for command `read_file_base64`: invalid type: null, expected a string"},
      {"read_file_base64", json::parse(R"({"Path":"x"})"),
       "invalid args `path` for command `read_file_base64`: command read_file_base64 missing "
       "required key path"},
      {"read_file_base64", json::parse(R"("just text")"),
       "invalid args `path` for command `read_file_base64`: command read_file_base64 missing "
       "required key path"},
      {"scan_directory", json::parse(R"({"path":"/x","left_token":"_b"})"),
       "invalid args `leftToken` for command `scan_directory`: command scan_directory missing "
       "required key leftToken"},
      {"scan_directory", json::parse(R"({"path":"/x","leftToken":"_b","rightToken":1})"),
       "invalid args `rightToken` for command `scan_directory`: invalid type: integer `1`, "
       "expected a string"},
      {"rename_files", json::parse(R"({"filePaths":"a.png","suffix":"_a"})"),
       "invalid args `filePaths` for command `rename_files`: invalid type: string \"a.png\", "
       "expected a sequence"},
      {"rename_files", json::parse(R"({"filePaths":["a.png",5],"suffix":"_a"})"),
       "invalid args `filePaths` for command `rename_files`: invalid type: integer `5`, "
       "expected a string"},
      {"rename_files", json::parse(R"({"filePaths":[]})"),
       "invalid args `suffix` for command `rename_files`: command rename_files missing required "
       "key suffix"},
      {"generate_excel", export_args_without({"leftHeader", "subject"}),
       "invalid args `leftHeader` for command `generate_excel`: command generate_excel missing "
       "required key leftHeader"},
      {"generate_excel",
       [] {
         json a = json::parse(kExportArgs);
         a["skipImages"] = "true";
         return a;
       }(),
       "invalid args `skipImages` for command `generate_excel`: invalid type: string \"true\", "
       "expected a boolean"},
      {"generate_excel",
       [] {
         json a = json::parse(kExportArgs);
         a["pairs"] = json::parse(R"([{"key":"a"},{"left_image":"x"}])");
         a.erase("sheetName");
         return a;
       }(),
       "invalid args `pairs` for command `generate_excel`: missing field `key`"},
      {"generate_excel", export_args_without({"savePath"}),
       "invalid args `savePath` for command `generate_excel`: command generate_excel missing "
       "required key savePath"},
  };
  for (const auto& c : cases) {
    const auto reply = dispatch_command({c.name, c.args});
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, BridgeReply::failure(c.error)) << c.args.dump();
  }
}

TEST(Dispatch, BytesPayloadIsRefusedForEveryCommand) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  struct Case {
    const char* name;
    const char* key;
  } cases[] = {{"scan_directory", "path"},
               {"rename_files", "filePaths"},
               {"read_file_base64", "path"},
               {"generate_excel", "savePath"}};
  for (const auto& c : cases) {
    const auto reply = dispatch_command({c.name, bytes});
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->text, std::string("invalid args `") + c.key + "` for command `" + c.name +
                               "`: command " + c.name + " expected a value for key " + c.key +
                               " but the IPC call used a bytes payload");
    EXPECT_FALSE(reply->ok);
  }
}

TEST(Dispatch, ScanOfMissingFolderAnswersEmptyResult) {
  const auto reply = call("scan_directory",
                          R"({"path":"/nonexistent/vellacor","leftToken":"_b","rightToken":"_a",
                              "extraToken":"_aa","unknown":[1,2]})");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, BridgeReply::success(R"({"pairs":[],"errors":[]})"));
}

TEST(Dispatch, RenameOfEmptyListSucceedsWithNull) {
  const auto reply = call("rename_files", R"({"filePaths":[],"suffix":"_a"})");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, BridgeReply::success("null"));
}

}  // namespace
}  // namespace vellacor
