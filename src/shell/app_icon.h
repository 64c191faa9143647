// The program's icon: a blue rounded square with a white "V", one design drawn at any size.
// draw_app_icon fills `size` x `size` RGBA pixels (rows from the top, not premultiplied); every
// pixel outside the square is fully transparent. The shapes are laid out on a 32-unit grid and
// sampled at each pixel's centre, so the 32-pixel drawing is the grid itself and the other sizes
// are the same shapes, scaled. It runs at compile time as well as at run time.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace vellacor {

// The sizes a desktop looks up the program's icon at.
inline constexpr std::array<int, 6> kAppIconSizes = {16, 24, 32, 48, 64, 256};

namespace app_icon {

inline constexpr double kGrid = 32;

constexpr bool inside_rounded_square(double x, double y) {
  constexpr double kMin = 1, kMax = 30, kRadius = 6;
  if (x < kMin || x > kMax || y < kMin || y > kMax) return false;
  const double cx = std::clamp(x, kMin + kRadius, kMax - kRadius);
  const double cy = std::clamp(y, kMin + kRadius, kMax - kRadius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kRadius * kRadius;
}

// Is (x, y) within `half` units of the segment from (ax, ay) to (bx, by)? Written without a
// division, so that on the grid's own points every value is a small integer and exact.
constexpr bool near_segment(double x, double y, double ax, double ay, double bx, double by,
                            double half) {
  const double dx = bx - ax, dy = by - ay;
  const double px = x - ax, py = y - ay;
  const double length2 = dx * dx + dy * dy;
  const double t = std::clamp(px * dx + py * dy, 0.0, length2);
  // The closest point is a + d * t / length2; compare squared distances scaled by length2^2.
  const double qx = px * length2 - dx * t, qy = py * length2 - dy * t;
  return qx * qx + qy * qy <= half * half * length2 * length2;
}

constexpr bool on_v(double x, double y) {
  return near_segment(x, y, 9, 9, 16, 23, 2) || near_segment(x, y, 23, 9, 16, 23, 2);
}

}  // namespace app_icon

constexpr void draw_app_icon(int size, std::span<std::uint8_t> rgba) {
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const double gx = (x + 0.5) * app_icon::kGrid / size - 0.5;
      const double gy = (y + 0.5) * app_icon::kGrid / size - 0.5;
      if (!app_icon::inside_rounded_square(gx, gy)) {
        px[0] = px[1] = px[2] = px[3] = 0;
        continue;
      }
      const bool stroke = app_icon::on_v(gx, gy);
      px[0] = stroke ? 0xff : 0x25;
      px[1] = stroke ? 0xff : 0x63;
      px[2] = stroke ? 0xff : 0xeb;
      px[3] = 0xff;
    }
  }
}

}  // namespace vellacor
