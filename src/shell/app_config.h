// The program's built-in configuration: its identity, its one window and the page's assets.
// Nothing of it comes from a file, the registry or the environment.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"
#include "shell/assets.h"

namespace vellacor {

inline constexpr int kWindowIconSize = 32;
using WindowIcon = std::array<std::uint8_t, kWindowIconSize * kWindowIconSize * 4>;  // RGBA

struct AppIdentity {
  std::string product_name;  // window title, and title of the page's message boxes
  std::string version;
  std::string description;
  std::string app_id;  // reverse-domain; names the web view's data folder and the desktop entry
  std::string release_date;  // the day `version` was released, YYYY-MM-DD
  std::string developer;     // the maker's name, as the desktop's software catalogue shows it
};

struct WindowConfig {
  std::string title;
  int width = 0;  // inner size in logical pixels
  int height = 0;
  std::string page;  // the asset the window loads first
  const WindowIcon* icon = nullptr;
};

struct AppConfig {
  AppIdentity identity;
  WindowConfig window;
  std::span<const EmbeddedAsset> assets;
};

// The identity built into the program. The desktop entry and the software catalogue's metadata
// are made from it at build time.
AppIdentity app_identity();

// The configuration for `assets`; fails when the assets lack the window's page.
Result<AppConfig> build_app_config(std::span<const EmbeddedAsset> assets);

}  // namespace vellacor
