// A 32-bit picture in memory: what every window draws into, what the 3D device presents onto,
// and what a backend shows or saves.
#pragma once

#include <cstdint>

namespace quorb::platform {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
};

// Pixels 0xAARRGGBB, row by row from the top; `stride` pixels from one row to the next.
struct Framebuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;

  std::uint32_t* row(int y) const { return pixels + static_cast<long>(y) * stride; }
  Rect bounds() const { return {0, 0, width, height}; }
};

}  // namespace quorb::platform
