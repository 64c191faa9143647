#include "evidence/scan.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "os/test_tree.h"

namespace vellacor {
namespace {

using vellacor::testing::make_dir;
using vellacor::testing::make_file;
using vellacor::testing::make_link;
using vellacor::testing::TempDir;

const SideTokens kDefaultTokens = {"_b", "_a", "_aa"};

// A fixture entry: a file, a folder, or a link ("name -> target", target relative to the tree
// unless it starts with "/").
struct Node {
  std::string path;
  std::string link_target = {};  // empty: a file, or a folder when `path` ends in "/"
};

void build(const TempDir& tmp, const std::vector<Node>& nodes) {
  for (const Node& node : nodes) {
    if (!node.link_target.empty()) {
      make_link(node.link_target[0] == '/' ? node.link_target : tmp / node.link_target,
                tmp / node.path);
    } else if (node.path.ends_with("/")) {
      make_dir(tmp / node.path);
    } else {
      make_file(tmp / node.path);
    }
  }
}

// Replaces "@" in an expected text with the temporary folder's path.
std::string at(const TempDir& tmp, std::string text) {
  for (size_t i; (i = text.find('@')) != std::string::npos;) text.replace(i, 1, tmp.path());
  return text;
}

std::optional<std::string> at(const TempDir& tmp, const char* text) {
  if (!text) return std::nullopt;
  return at(tmp, std::string(text));
}

struct ExpectedPair {
  const char* key;
  const char* left;
  const char* right;
  const char* extra;
};

struct ScanCase {
  const char* what;
  std::vector<Node> nodes;
  SideTokens tokens;
  std::vector<ExpectedPair> pairs;
  std::vector<std::string> errors;
  const char* root = "@/t";
};

TEST(Scan, PairsFindingsAndDroppedNames) {
  const ScanCase cases[] = {
      {"a full item and a lone extra",
       {{"t/login_b.png"}, {"t/login_a.JPG"}, {"t/login_aa.jpeg"}, {"t/note_aa.bmp"}},
       kDefaultTokens,
       {{"login", "@/t/login_b.png", "@/t/login_a.JPG", "@/t/login_aa.jpeg"},
        {"note", nullptr, nullptr, "@/t/note_aa.bmp"}},
       {}},
      {"missing partners come in key order",
       {{"t/zeta_b.png"}, {"t/alpha_a.png"}, {"t/_b.png"}},
       kDefaultTokens,
       {{"", "@/t/_b.png", nullptr, nullptr},
        {"alpha", nullptr, "@/t/alpha_a.png", nullptr},
        {"zeta", "@/t/zeta_b.png", nullptr, nullptr}},
       {" の右画像が見つかりません", "alpha の左画像が見つかりません",
        "zeta の右画像が見つかりません"}},
      {"the longer token is tried first",
       {{"t/shot_aa.png"}},
       {"_b", "a", "_aa"},
       {{"shot", nullptr, nullptr, "@/t/shot_aa.png"}},
       {}},
      {"equal tokens go to the earlier side",
       {{"t/x_a.png"}, {"t/sub/x_a.png"}},
       {"_a", "_a", "_aa"},
       {{"x", "@/t/?", nullptr, nullptr}},
       {"x の左画像が複数存在します", "x の右画像が見つかりません"}},
      {"an empty extra token takes every other stem whole",
       {{"t/plain.png"}, {"t/x_b.png"}, {"t/x_a.png"}},
       {"_b", "_a", ""},
       {{"plain", nullptr, nullptr, "@/t/plain.png"}, {"x", "@/t/x_b.png", "@/t/x_a.png", nullptr}},
       {}},
      {"extension case passes, token case does not",
       {{"t/photo_b.PNG"}, {"t/X_B.PNG"}, {"t/photo_a.Bmp"}},
       kDefaultTokens,
       {{"photo", "@/t/photo_b.PNG", "@/t/photo_a.Bmp", nullptr}},
       {}},
      {"names that are no image, and a folder named like one, which is walked",
       {{"t/x.png"},
        {"t/.png"},
        {"t/x_b.png.bak"},
        {"t/x_b.gif"},
        {"t/x_b."},
        {"t/x_b"},
        {"t/y_b.png/"},
        {"t/y_b.png/in_b.png"}},
       kDefaultTokens,
       {{"in", "@/t/y_b.png/in_b.png", nullptr, nullptr}},
       {"in の右画像が見つかりません"}},
      {"keys are compared as bytes",
       {{"t/img9_aa.png"}, {"t/img10_aa.png"}, {"t/Img_aa.png"}, {"t/img_aa.png"}},
       kDefaultTokens,
       {{"Img", nullptr, nullptr, "@/t/Img_aa.png"},
        {"img", nullptr, nullptr, "@/t/img_aa.png"},
        {"img10", nullptr, nullptr, "@/t/img10_aa.png"},
        {"img9", nullptr, nullptr, "@/t/img9_aa.png"}},
       {}},
      {"three images for one side give two findings",
       {{"t/a/k_aa.png"}, {"t/b/k_aa.png"}, {"t/c/k_aa.png"}},
       kDefaultTokens,
       {{"k", nullptr, nullptr, "@/t/?"}},
       {"k の補足画像が複数存在します", "k の補足画像が複数存在します"}},
      {"names that are not UTF-8: files dropped, folders walked with U+FFFD",
       {{"t/\xff_b.png"}, {"t/x_b.\xffpng"}, {"t/bad\xfe\xfd/k_b.png"}},
       kDefaultTokens,
       {{"k", "@/t/bad\xEF\xBF\xBD\xEF\xBF\xBD/k_b.png", nullptr, nullptr}},
       {"k の右画像が見つかりません"}},
      {"links: a file link counts under its own name, others do not",
       {{"outside/pic.png"},
        {"outside/dir/deep_b.png"},
        {"t/shot_b.png", "outside/pic.png"},
        {"t/folder_link", "outside/dir"},
        {"t/gone_b.png", "outside/nothing.png"},
        {"t/shot_a.png"}},
       kDefaultTokens,
       {{"shot", "@/t/shot_b.png", "@/t/shot_a.png", nullptr}},
       {}},
      {"a linked root is scanned",
       {{"real/k_b.png"}, {"real/k_a.png"}, {"t", "real"}},
       kDefaultTokens,
       {{"k", "@/t/k_b.png", "@/t/k_a.png", nullptr}},
       {}},
      {"a root that is an image file",
       {{"t/one_a.png"}},
       kDefaultTokens,
       {{"one", nullptr, "@/t/one_a.png", nullptr}},
       {"one の左画像が見つかりません"},
       "@/t/one_a.png"},
      {"a root ending in a slash gets no second one",
       {{"t/k_aa.png"}},
       kDefaultTokens,
       {{"k", nullptr, nullptr, "@/t/k_aa.png"}},
       {},
       "@/t/"},
      {"a missing root", {}, kDefaultTokens, {}, {}, "@/nothing"},
      {"an empty root text", {}, kDefaultTokens, {}, {}, ""},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    build(tmp, c.nodes);
    const ScanResult result = scan_directory(at(tmp, std::string(c.root)), c.tokens);
    ASSERT_EQ(result.pairs.size(), c.pairs.size());
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      const ExpectedPair& want = c.pairs[i];
      const EvidencePair& got = result.pairs[i];
      EXPECT_EQ(got.key, want.key);
      // "?" stands for whichever of several same-side files the walk met first; the walk
      // order itself is tested with the walker.
      const auto check = [&](const std::optional<std::string>& image, const char* expected) {
        if (expected && std::string(expected).ends_with("?")) {
          EXPECT_TRUE(image && image->starts_with(tmp.path())) << got.key;
        } else {
          EXPECT_EQ(image, at(tmp, expected)) << got.key;
        }
      };
      check(got.left_image, want.left);
      check(got.right_image, want.right);
      check(got.extra_image, want.extra);
    }
    EXPECT_EQ(result.errors, c.errors);
  }
}

// The first of the same key and side in walk order keeps the side; a subfolder listed before
// a file of its parent is walked whole first.
TEST(Scan, FirstInWalkOrderKeepsTheSide) {
  TempDir tmp;
  make_file(tmp / "t/k_b.png");
  make_file(tmp / "t/sub/k_b.png");
  make_file(tmp / "t/k_a.png");
  std::string first;
  DIR* dir = ::opendir((tmp / "t").c_str());
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "sub" || name == "k_b.png") {
      first = name == "sub" ? tmp / "t/sub/k_b.png" : tmp / "t/k_b.png";
      break;
    }
  }
  ::closedir(dir);
  const ScanResult result = scan_directory(tmp / "t", kDefaultTokens);
  ASSERT_EQ(result.pairs.size(), 1u);
  EXPECT_EQ(result.pairs[0].left_image, first);
  EXPECT_EQ(result.errors, std::vector<std::string>{"k の左画像が複数存在します"});
}

// Enough keys for the group index to grow several times; every third key lacks its right
// image, and every key gets a second left image in another folder.
TEST(Scan, ManyKeysGroupAndSort) {
  TempDir tmp;
  std::vector<std::string> keys;
  for (int i = 0; i < 500; ++i) keys.push_back(std::to_string(i * 7919 % 1000) + "k");
  std::sort(keys.begin(), keys.end());
  const auto image = [&](const char* folder, const std::string& key, const char* token) {
    std::string path = tmp / folder;
    path.append("/").append(key).append(token).append(".png");
    make_file(path);
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    image("t/one", keys[i], "_b");
    image("t/two", keys[i], "_b");
    if (i % 3 != 0) image("t/one", keys[i], "_a");
  }
  const ScanResult result = scan_directory(tmp / "t", kDefaultTokens);
  ASSERT_EQ(result.pairs.size(), keys.size());
  std::vector<std::string> missing;
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(result.pairs[i].key, keys[i]);
    EXPECT_EQ(result.pairs[i].right_image.has_value(), i % 3 != 0) << keys[i];
    if (i % 3 == 0) missing.push_back(keys[i] + " の右画像が見つかりません");
  }
  ASSERT_EQ(result.errors.size(), keys.size() + missing.size());
  EXPECT_EQ(
      std::vector<std::string>(result.errors.begin() + long(keys.size()), result.errors.end()),
      missing);
}

TEST(Scan, SpecialFilesAreNotImages) {
  TempDir tmp;
  make_dir(tmp / "t");
  ASSERT_EQ(::mkfifo((tmp / "t/pipe_b.png").c_str(), 0644), 0);
  EXPECT_TRUE(scan_directory(tmp / "t", kDefaultTokens).pairs.empty());
}

TEST(Scan, ReplyHoldsThePathTextUnchanged) {
  TempDir tmp;
  make_file(tmp / "t/画像_b.png");
  std::string out;
  scan_result_to_json(scan_directory(tmp / "t", kDefaultTokens), out);
  EXPECT_EQ(out, R"({"pairs":[{"key":"画像","left_image":")" + tmp.path() +
                     R"(/t/画像_b.png","right_image":null,"extra_image":null}],)"
                     R"("errors":["画像 の右画像が見つかりません"]})");
}

}  // namespace
}  // namespace vellacor
