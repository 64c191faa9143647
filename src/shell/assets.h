// The page's files as built into the program, and how a request path finds one of them.
//
// Each asset is kept as a Brotli stream and decompressed on every request. serve_asset applies
// the lookup rules of the private origin, in this order:
//   1. one trailing "/" is removed;
//   2. percent-escapes are decoded, and bytes that are not UTF-8 become U+FFFD;
//   3. an empty path becomes "index.html", otherwise the leading character is dropped;
//   4. the path is tried as it is, then + ".html", then + "/index.html", then "index.html";
//      the first hit is served, and with no hit the request fails.
// The answer's MIME type comes from the hit's extension, or from its first bytes when the
// extension says nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vellacor {

struct EmbeddedAsset {
  std::string_view key;                  // begins with "/", e.g. "/assets/index.js"
  std::span<const std::uint8_t> brotli;  // the compressed bytes
  std::size_t size = 0;                  // the size once decompressed
};

struct ServedAsset {
  std::string key;
  std::string mime_type;
  std::string bytes;
};

// The path of a request after steps 1 to 3: no leading "/", decoded, never empty.
std::string asset_request_key(std::string_view request_path);

// The MIME type for an asset named `key` holding `bytes`.
std::string asset_mime_type(std::string_view key, std::string_view bytes);

// The asset that answers `request_path`, decompressed, or why there is none.
Result<ServedAsset> serve_asset(std::span<const EmbeddedAsset> assets,
                                std::string_view request_path);

}  // namespace vellacor
