/*
 * Checks asset lookup, key decoding, MIME types and decompression through the public functions of
 * shell/assets.h. AssetFixture compresses small contents with Brotli and keeps them alive while
 * serve_asset reads them, and page() builds the set that the lookup tests share. The
 * damaged-stream test bypasses the fixture, because it needs bytes that no encoder produced.
 */
#include "shell/assets.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace vellacor {
namespace {

// A small built-in asset set, compressed the way the build compresses the page.
class AssetFixture {
 public:
  // `key` needs its leading "/", as in a real asset list. The key and the stream are stored first,
  // and the new entry then refers to those stored copies.
  void add(std::string_view key, std::string_view content) {
    keys_.emplace_back(key);
    std::vector<std::uint8_t>& out =
        streams_.emplace_back(BrotliEncoderMaxCompressedSize(content.size()));
    // The encoder reads this as the capacity of `out` and replaces it with the compressed length.
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(
        BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
        reinterpret_cast<const std::uint8_t*>(content.data()), &size, out.data()));
    // Trimmed before the entry is made, so that its span covers the stream alone and not the
    // unused rest of the buffer.
    out.resize(size);
    assets_.push_back({keys_.back(), out, content.size()});
  }
  std::span<const EmbeddedAsset> assets() const { return assets_; }

 private:
  // Deques, because growing one at the end leaves its elements in place. The entries in assets_
  // hold views of these strings and buffers, so the fixture must outlive every span taken from it.
  std::deque<std::string> keys_;
  std::deque<std::vector<std::uint8_t>> streams_;
  std::vector<EmbeddedAsset> assets_;
};

// "/notes" and "/blob" have no extension, so their types come from their bytes: a doctype in
// capitals for the first, nothing recognizable for the second.
AssetFixture page() {
  AssetFixture f;
  f.add("/index.html", "<!doctype html><title>page</title>");
  f.add("/assets/app.js", "console.log(1)");
  f.add("/assets/app.css", "body{}");
  f.add("/about.html", "<p>about</p>");
  f.add("/docs/index.html", "<p>docs</p>");
  f.add("/caf\xC3\xA9.svg", "<svg/>");
  f.add("/notes", "<!DOCTYPE html><p>notes</p>");
  f.add("/blob", "\x01\x02");
  return f;
}

// Each row gives a request path, the stored key that should answer it and its type. "/docs" passes
// over "docs" and "docs.html" before "docs/index.html" hits. In "/caf%E9.svg" the lone byte E9
// becomes U+FFFD, so the accented name does not match and the page document answers.
TEST(Assets, RequestPathsFindTheirAssetByTheLookupRules) {
  struct Case {
    const char* path;
    const char* key;
    const char* mime_type;
  } cases[] = {
      {"", "/index.html", "text/html"},
      {"/", "/index.html", "text/html"},
      {"/index.html", "/index.html", "text/html"},
      {"/assets/app.js", "/assets/app.js", "text/javascript"},
      {"/assets/app.css", "/assets/app.css", "text/css"},
      {"/assets/app.js/", "/assets/app.js", "text/javascript"},
      {"/about", "/about.html", "text/html"},
      {"/docs", "/docs/index.html", "text/html"},
      {"/docs/", "/docs/index.html", "text/html"},
      {"/%61ssets/app%2Ejs", "/assets/app.js", "text/javascript"},
      {"/caf%C3%A9.svg", "/caf\xC3\xA9.svg", "image/svg+xml"},
      {"/notes", "/notes", "text/html"},
      {"/blob", "/blob", "application/octet-stream"},
      // Names no asset: the page document answers.
      {"/nothing/here.png", "/index.html", "text/html"},
      {"/caf%E9.svg", "/index.html", "text/html"},
      {"/ASSETS/app.js", "/index.html", "text/html"},
      {"//", "/index.html", "text/html"},
  };
  const AssetFixture f = page();
  for (const Case& c : cases) {
    const Result<ServedAsset> served = serve_asset(f.assets(), c.path);
    // Stops at the first failed lookup, because value() is read right after it.
    ASSERT_TRUE(served.ok()) << c.path << ": " << served.error();
    EXPECT_EQ(served.value().key, c.key) << c.path;
    EXPECT_EQ(served.value().mime_type, c.mime_type) << c.path;
  }
}

TEST(Assets, ServesTheDecompressedBytes) {
  const AssetFixture f = page();
  const Result<ServedAsset> served = serve_asset(f.assets(), "/assets/app.js");
  ASSERT_TRUE(served.ok());
  EXPECT_EQ(served.value().bytes, "console.log(1)");
}

TEST(Assets, RequestKeyDecodesEscapesAndReplacesBadUtf8) {
  EXPECT_EQ(asset_request_key("/a%20b"), "a b");
  // The expected text is split in two because "b" is a hexadecimal digit and would otherwise be
  // read as part of the \xBD escape.
  EXPECT_EQ(asset_request_key("/a%FFb"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(asset_request_key("/100%"), "100%");
  // "zz" are not hexadecimal digits and "%4" has only one digit after it, so both stay unchanged.
  EXPECT_EQ(asset_request_key("/%zz%4"), "%zz%4");
  // Only one of the two trailing slashes is removed.
  EXPECT_EQ(asset_request_key("/x//"), "x/");
}

// The last fallback, "index.html", is absent here, so a path fails unless it names an asset
// directly.
TEST(Assets, WithoutThePageDocumentAMissRequestFails) {
  AssetFixture f;
  f.add("/assets/app.js", "1");
  EXPECT_FALSE(serve_asset(f.assets(), "/").ok());
  EXPECT_FALSE(serve_asset(f.assets(), "/other").ok());
  EXPECT_TRUE(serve_asset(f.assets(), "/assets/app.js").ok());
}

TEST(Assets, DamagedStreamIsAnErrorNotGarbage) {
  static const std::uint8_t kNotBrotli[] = {0xff, 0xff, 0xff, 0xff};
  const EmbeddedAsset assets[] = {{"/index.html", kNotBrotli, 10}};
  const Result<ServedAsset> served = serve_asset(assets, "/");
  ASSERT_FALSE(served.ok());
  // The message names the stored key that was hit, not the requested "/".
  EXPECT_EQ(served.error(), "the built-in asset /index.html is damaged");
}

TEST(Assets, MimeTypeIgnoresLetterCaseOfTheExtension) {
  // With empty content, the type can only have come from the extension.
  EXPECT_EQ(asset_mime_type("/A.HTML", ""), "text/html");
  EXPECT_EQ(asset_mime_type("/dir.js/file", "x"), "application/octet-stream");
  EXPECT_EQ(asset_mime_type("/x.SVG", ""), "image/svg+xml");
}

}  // namespace
}  // namespace vellacor
