#include "shell/app_config.h"

namespace vellacor {
namespace {

// The icon is drawn at compile time: a blue rounded square with a white "V".
constexpr bool inside_rounded_square(int x, int y) {
  constexpr int kMin = 1, kMax = 30, kRadius = 6;
  if (x < kMin || x > kMax || y < kMin || y > kMax) return false;
  const int cx = x < kMin + kRadius ? kMin + kRadius : (x > kMax - kRadius ? kMax - kRadius : x);
  const int cy = y < kMin + kRadius ? kMin + kRadius : (y > kMax - kRadius ? kMax - kRadius : y);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kRadius * kRadius;
}

// Twice the squared distance test against a segment, in integers: is (x, y) within `half`
// pixels of the segment from (ax, ay) to (bx, by)?
constexpr bool near_segment(int x, int y, int ax, int ay, int bx, int by, int half) {
  const long dx = bx - ax, dy = by - ay;
  const long px = x - ax, py = y - ay;
  const long length2 = dx * dx + dy * dy;
  long t = px * dx + py * dy;
  if (t < 0) t = 0;
  if (t > length2) t = length2;
  // The closest point is a + d * t / length2; compare squared distances scaled by length2^2.
  const long qx = px * length2 - dx * t, qy = py * length2 - dy * t;
  return qx * qx + qy * qy <= static_cast<long>(half) * half * length2 * length2;
}

constexpr WindowIcon draw_window_icon() {
  WindowIcon icon{};
  for (int y = 0; y < kWindowIconSize; ++y) {
    for (int x = 0; x < kWindowIconSize; ++x) {
      std::uint8_t* px = &icon[(y * kWindowIconSize + x) * 4];
      if (!inside_rounded_square(x, y)) continue;  // transparent
      const bool stroke =
          near_segment(x, y, 9, 9, 16, 23, 2) || near_segment(x, y, 23, 9, 16, 23, 2);
      px[0] = stroke ? 0xff : 0x25;
      px[1] = stroke ? 0xff : 0x63;
      px[2] = stroke ? 0xff : 0xeb;
      px[3] = 0xff;
    }
  }
  return icon;
}

constexpr WindowIcon kWindowIcon = draw_window_icon();

}  // namespace

Result<AppConfig> build_app_config(std::span<const EmbeddedAsset> assets) {
  AppConfig config;
  config.identity = {"Vellacor", "0.1.0", "Before/After Image Evidence Tool",
                     "com.vellacor.evidence"};
  config.window = {"main", config.identity.product_name, 1280, 800, "index.html", &kWindowIcon};
  config.assets = assets;
  bool has_page = false;
  for (const EmbeddedAsset& asset : assets) has_page |= asset.key == "/" + config.window.page;
  if (!has_page) return fail("the built-in assets hold no " + config.window.page);
  return config;
}

}  // namespace vellacor
