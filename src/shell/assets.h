// The page's files as built into the program, each kept as a Brotli stream, and serve_asset,
// which finds the one that answers a request path of the private origin and decompresses it
// on every request.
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

// The key that a request path is looked up by: decoded, without its leading "/", never empty.
std::string asset_request_key(std::string_view request_path);

// The MIME type for an asset named `key` holding `bytes`: the one of its extension, or from
// its first bytes when the extension says nothing.
std::string asset_mime_type(std::string_view key, std::string_view bytes);

// The asset that answers `request_path`, decompressed, or why there is none.
Result<ServedAsset> serve_asset(std::span<const EmbeddedAsset> assets,
                                std::string_view request_path);

}  // namespace vellacor
