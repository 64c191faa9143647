#include "lib/router.h"

#include <gtest/gtest.h>

namespace vellacor {
namespace {

using nlohmann::json;

struct Call {
  std::vector<BridgeReply> replies;
  std::vector<std::string> dialog_ops;
};

Call route(const std::string& name, bool with_dialogs = true) {
  Call call;
  DialogService dialogs;
  if (with_dialogs) {
    dialogs = [&call](const std::string& op, const json&, Respond respond) {
      call.dialog_ops.push_back(op);
      respond(BridgeReply::success("null"));
    };
  }
  route_call({name, json::object()}, dialogs,
             [&call](BridgeReply r) { call.replies.push_back(r); });
  return call;
}

TEST(Router, RoutesEveryKindOfNameToExactlyOneReply) {
  struct Case {
    const char* name;
    const char* dialog_op;  // nullptr: no dialog expected
    BridgeReply reply;
  } cases[] = {
      {"plugin:dialog|open", "open", BridgeReply::success("null")},
      {"plugin:dialog|save", "save", BridgeReply::success("null")},
      {"plugin:dialog|message", "message", BridgeReply::success("null")},
      {"plugin:dialog|confirm", nullptr,
       BridgeReply::failure("Command plugin:dialog|confirm not allowed by ACL")},
      {"plugin:fs|read_file", nullptr,
       BridgeReply::failure("Command plugin:fs|read_file not allowed by ACL")},
      {"plugin:opener|open_url", nullptr,
       BridgeReply::failure("Command plugin:opener|open_url not allowed by ACL")},
      {"nothing_here", nullptr, BridgeReply::failure("Command nothing_here not found")},
      {"Scan_Directory", nullptr, BridgeReply::failure("Command Scan_Directory not found")},
  };
  for (const auto& c : cases) {
    const Call call = route(c.name);
    ASSERT_EQ(call.replies.size(), 1u) << c.name;
    EXPECT_EQ(call.replies[0], c.reply) << c.name;
    EXPECT_EQ(call.dialog_ops,
              c.dialog_op ? std::vector<std::string>{c.dialog_op} : std::vector<std::string>{});
  }
}

TEST(Router, CommandsReachTheDispatcher) {
  const Call call = route("read_file_base64");
  ASSERT_EQ(call.replies.size(), 1u);
  EXPECT_FALSE(call.replies[0].ok);
  EXPECT_NE(call.replies[0].text.find("missing required key path"), std::string::npos);
}

TEST(Router, DialogCallWithoutAServiceIsRejected) {
  const Call call = route("plugin:dialog|open", false);
  ASSERT_EQ(call.replies.size(), 1u);
  EXPECT_FALSE(call.replies[0].ok);
}

}  // namespace
}  // namespace vellacor
