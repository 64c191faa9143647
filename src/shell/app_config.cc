/*
 * Puts the built-in identity, the window's settings and the caller's assets together, and refuses
 * assets that lack the window's first page.
 */
#include "shell/app_config.h"

#include "shell/app_icon.h"

namespace vellacor {
namespace {

// The window's icon is the program's icon at its 32 pixels, drawn at compile time.
constexpr WindowIcon draw_window_icon() {
  WindowIcon icon{};
  draw_app_icon(kWindowIconSize, icon);
  return icon;
}

// Lives as long as the program, so the pointer to it in WindowConfig stays valid in every copy of
// the configuration.
constexpr WindowIcon kWindowIcon = draw_window_icon();

}  // namespace

AppIdentity app_identity() {
  return {
      .product_name = "Vellacor",
      .version = "0.1.0",
      .description = "Before/After Image Evidence Tool",
      .app_id = "com.vellacor.evidence",
      .release_date = "2026-12-31",
      .developer = "vellacor",
  };
}

Result<AppConfig> build_app_config(std::span<const EmbeddedAsset> assets) {
  AppConfig config;
  config.identity = app_identity();
  config.window = {config.identity.product_name, 1280, 800, "index.html", &kWindowIcon};
  // Copies only the span; the assets themselves must outlive the configuration.
  config.assets = assets;
  bool has_page = false;
  // Asset keys start with a slash and the page name does not: "index.html" is looked for as
  // "/index.html".
  for (const EmbeddedAsset& asset : assets) has_page |= asset.key == "/" + config.window.page;
  if (!has_page) return fail("the built-in assets hold no " + config.window.page);
  return config;
}

}  // namespace vellacor
