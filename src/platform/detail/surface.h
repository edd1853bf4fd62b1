// Internal to the platform library: a window's drawing target, i.e. its top-level window's
// framebuffer seen through the window's client origin and clip rectangles. Every primitive takes
// client coordinates and draws only inside the clip.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/text.h"
#include "platform/types.h"

namespace quorb::platform::detail {

struct Surface {
  Framebuffer target;
  POINT origin;            // the client area's top-left in the framebuffer
  std::vector<Rect> clip;  // framebuffer coordinates, disjoint

  // The same surface, further clipped to a client rectangle.
  Surface restrictedTo(const RECT& clientRect) const;
  bool contains(int x, int y) const;  // client coordinates

  void fill(const RECT& clientRect, std::uint32_t pixel) const;
  void plot(int x, int y, std::uint32_t pixel) const;
  std::uint32_t read(int x, int y) const;  // 0 outside the framebuffer
  // From (x0, y0) up to, not including, (x1, y1); a wider pen stamps a square at each point.
  void line(int x0, int y0, int x1, int y1, std::uint32_t pixel, int width) const;
  void text(const TextFont& font, int x, int top, std::string_view text, std::uint32_t pixel) const;
};

// A device-independent bitmap as given to the drawing calls, checked.
struct DibSource {
  int width = 0;
  int height = 0;  // rows held in `bits`
  bool bottomUp = true;
  int bitCount = 0;
  const std::uint8_t* bits = nullptr;
  std::size_t stride = 0;
  std::vector<std::uint32_t> palette;

  // Pixel x of the row `row` of `bits`, counted in storage order.
  std::uint32_t pixel(int x, int row) const;
};

// False for anything that is not an uncompressed 8, 24 or 32-bit picture of sane size.
bool ParseDib(const void* info, const void* bits, unsigned usage, int rows, DibSource* out);

struct Core;

// The drawing surface of a window: its client area within the top-level window's pixels,
// clipped to the parents' client areas and to `paintRect` (client coordinates; null = no
// limit), without the visible children. Marks the top-level window as drawn into. False for a
// window of another thread or without pixels.
bool WindowSurfaceLocked(Core& core, HWND window, const RECT* paintRect, Surface* surface);

// The destination pixel (i, j) of a scaled copy takes source pixel (map(i), map(j)), sampled at
// the pixel centres; a negative destination extent mirrors.
std::vector<int> SampleMap(int destExtent, int srcStart, int srcExtent);

}  // namespace quorb::platform::detail
