// Small drawing steps that the secondary windows' painting shares.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

namespace quorb {

// A colour of the g_faceColors table (0xAARRGGBB) as the drawing calls take it.
inline platform::COLORREF ColorRefOfArgb(std::uint32_t argb) {
  return platform::RGB(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                       static_cast<int>(argb & 0xFF));
}

// Fills the rectangle with a solid colour, with a brush made and freed for it.
inline void FillSolid(platform::HDC dc, const platform::RECT& rect, platform::COLORREF color) {
  const platform::HBRUSH brush = platform::CreateSolidBrush(color);
  platform::FillRect(dc, &rect, brush);
  platform::DeleteObject(brush);
}

// A line from (x0, y0) to (x1, y1) in the selected pen; the end point is left out.
inline void DrawLine(platform::HDC dc, int x0, int y0, int x1, int y1) {
  platform::MoveToEx(dc, x0, y0, nullptr);
  platform::LineTo(dc, x1, y1);
}

}  // namespace quorb
