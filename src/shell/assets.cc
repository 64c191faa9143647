/*
 * Maps a request path to one built-in asset and unpacks it. serve_asset turns the path into a key,
 * tries that key and its fallbacks against the asset list, decompresses the hit and then picks the
 * MIME type from the stored key and the unpacked bytes. Nothing is cached or shared between calls,
 * and the result owns its strings. Failures come back as error results.
 */
#include "shell/assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>

#include "base/hex_digit.h"
#include "base/utf8.h"

namespace vellacor {
namespace {

// "%41" becomes "A"; a "%" not followed by two hexadecimal digits stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so the "%" that ends "100%" is copied as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_digit_value(text[i + 1]);
      const int low = hex_digit_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits, so decoded output is not decoded again: "%2541" gives "%41", not
        // "A".
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

const EmbeddedAsset* find_asset(std::span<const EmbeddedAsset> assets, std::string_view key) {
  for (const EmbeddedAsset& asset : assets) {
    // Stored keys carry a leading "/" that `key` lacks, hence the + 1. Comparing sizes first also
    // guarantees that asset.key[0] exists.
    if (asset.key.size() == key.size() + 1 && asset.key[0] == '/' && asset.key.substr(1) == key) {
      return &asset;
    }
  }
  return nullptr;
}

std::string_view extension_of(std::string_view key) {
  const std::size_t slash = key.rfind('/');
  const std::size_t dot = key.rfind('.');
  // A dot before the last slash belongs to a directory: "/dir.js/file" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return {};
  }
  return key.substr(dot + 1);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  // The size test must come first, because std::equal reads prefix.size() characters from `text`.
  // Only ASCII letters are folded.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(a) == lower(b);
         });
}

std::string sniffed_mime_type(std::string_view bytes) {
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  // Empty or all-blank content leaves `head` empty, which matches no prefix and ends as
  // application/octet-stream.
  const std::string_view head = start == std::string_view::npos ? "" : bytes.substr(start);
  if (starts_with_ignoring_case(head, "<!doctype html") ||
      starts_with_ignoring_case(head, "<html")) {
    return "text/html";
  }
  if (starts_with_ignoring_case(head, "<svg")) return "image/svg+xml";
  if (head.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  return "application/octet-stream";
}

}  // namespace

// A request path becomes its key in three steps:
//   1. one trailing "/" is removed;
//   2. percent-escapes are decoded, and bytes that are not UTF-8 become U+FFFD;
//   3. an empty path becomes "index.html", otherwise the leading character is dropped.
std::string asset_request_key(std::string_view request_path) {
  // Runs before decoding, so an escaped slash at the end survives: "/x%2F" gives "x/", while "/x/"
  // gives "x".
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  // The escapes must be decoded first, since they can produce bytes that are not UTF-8, such as
  // the one from "%FF".
  const std::string path = utf8_lossy(percent_decode(request_path));
  if (path.empty()) return "index.html";
  return path.substr(1);
}

std::string asset_mime_type(std::string_view key, std::string_view bytes) {
  struct Known {
    std::string_view extension;
    std::string_view mime_type;
  };
  static constexpr std::array<Known, 12> kKnown = {{
      {"html", "text/html"},
      {"htm", "text/html"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"svg", "image/svg+xml"},
      {"json", "application/json"},
      {"png", "image/png"},
      {"ico", "image/x-icon"},
      {"woff2", "font/woff2"},
      {"wasm", "application/wasm"},
      {"txt", "text/plain"},
  }};
  const std::string_view extension = extension_of(key);
  for (const Known& known : kKnown) {
    // Equal sizes turn the prefix test into a whole-word match. Without that, "json" would match
    // the earlier entry "js".
    if (extension.size() == known.extension.size() &&
        starts_with_ignoring_case(extension, known.extension)) {
      return std::string(known.mime_type);
    }
  }
  return sniffed_mime_type(bytes);
}

// The key is tried as it is, then + ".html", then + "/index.html", then "index.html"; the first
// hit is served, and with no hit the request fails.
Result<ServedAsset> serve_asset(std::span<const EmbeddedAsset> assets,
                                std::string_view request_path) {
  const std::string key = asset_request_key(request_path);
  const EmbeddedAsset* hit = nullptr;
  for (const std::string& candidate :
       {key, key + ".html", key + "/index.html", std::string("index.html")}) {
    // `hit` points into `assets`, not into the candidate, so it stays valid after the loop.
    if ((hit = find_asset(assets, candidate))) break;
  }
  if (!hit) return fail("no built-in asset answers " + std::string(request_path));

  std::string bytes(hit->size, '\0');
  // Goes in as the room available in `bytes` and comes back as the number of bytes written.
  std::size_t decoded_size = bytes.size();
  const BrotliDecoderResult result =
      BrotliDecoderDecompress(hit->brotli.size(), hit->brotli.data(), &decoded_size,
                              reinterpret_cast<std::uint8_t*>(bytes.data()));
  // A stream that unpacks to fewer bytes than declared still decodes successfully, so the size is
  // compared too.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != hit->size) {
    return fail("the built-in asset " + std::string(hit->key) + " is damaged");
  }
  ServedAsset served;
  served.key = std::string(hit->key);
  // The type may be sniffed from `bytes`, so this has to happen before they are moved away.
  served.mime_type = asset_mime_type(served.key, bytes);
  served.bytes = std::move(bytes);
  return served;
}

}  // namespace vellacor
