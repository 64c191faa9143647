// The shell's portable parts on hostile input: bridge messages, asset request paths and
// dialog options. Checks that the lookup only ever answers with a built-in asset, and that
// path normalisation is stable.
#include <brotli/encode.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "shell/assets.h"
#include "shell/bridge.h"
#include "shell/dialog_options.h"

namespace {

using namespace vellacor;

// A deque does not move its elements when it grows at the end, so an entry that refers to a
// stream's bytes is not left dangling by a later add().
struct Fixture {
  std::deque<std::vector<std::uint8_t>> streams;
  std::vector<EmbeddedAsset> assets;

  void add(std::string_view key, std::string_view content) {
    auto& out = streams.emplace_back(BrotliEncoderMaxCompressedSize(content.size()) + 16);
    // Goes in as the buffer's capacity and comes back as the compressed length, to which the
    // stream is cut before its entry is made.
    std::size_t size = out.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                          content.size(), reinterpret_cast<const std::uint8_t*>(content.data()),
                          &size, out.data());
    out.resize(size);
    assets.push_back({key, out, content.size()});
  }
};

const Fixture& fixture() {
  // Built on the first call and never freed, so later inputs reuse the same compressed streams.
  static const Fixture* f = [] {
    auto* made = new Fixture;
    made->add("/index.html", "<!doctype html>");
    made->add("/assets/app.js", "1");
    made->add("/docs/index.html", "<p>");
    return made;
  }();
  return *f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // std::get throws when the body is not JSON, so an opened message that holds raw bytes also ends
  // the run. The readers' results are dropped.
  if (auto message = open_bridge_message(text, "k"); message) {
    const auto& args = std::get<nlohmann::json>(message->body);
    (void)read_file_dialog_request("open", args);
    (void)read_file_dialog_request("save", args);
    (void)read_message_request(args, "Vellacor");
  }

  const Result<ServedAsset> served = serve_asset(fixture().assets, text);
  if (!served.ok()) std::abort();  // index.html is always the last resort
  bool built_in = false;
  // Compares keys, so a fallback to /index.html passes just like an exact match.
  for (const EmbeddedAsset& asset : fixture().assets) built_in |= asset.key == served.value().key;
  if (!built_in) std::abort();

  const std::string once = normalize_path(text);
  if (normalize_path(once) != once) std::abort();
  (void)with_default_extension(std::string(text), "xlsx");
  return 0;
}
