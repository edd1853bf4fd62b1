// The drawing primitives of the window system on one window's clipped surface.
#include "platform/detail/surface.h"

#include <algorithm>
#include <cstdlib>

#include "platform/detail/rect_util.h"
#include "platform/gdi.h"

namespace quorb::platform::detail {

Surface Surface::restrictedTo(const RECT& clientRect) const {
  Surface result = *this;
  result.clip.clear();
  const Rect limit = ToRect(Offset(clientRect, origin.x, origin.y));
  for (const Rect& r : clip) {
    const Rect inside = Intersect(r, limit);
    if (!inside.empty()) result.clip.push_back(inside);
  }
  return result;
}

bool Surface::contains(int x, int y) const {
  const int fx = x + origin.x;
  const int fy = y + origin.y;
  return std::any_of(clip.begin(), clip.end(), [&](const Rect& r) {
    return fx >= r.left && fx < r.right && fy >= r.top && fy < r.bottom;
  });
}

void Surface::fill(const RECT& clientRect, std::uint32_t pixel) const {
  const Rect area = ToRect(Offset(clientRect, origin.x, origin.y));
  for (const Rect& r : clip) {
    const Rect part = Intersect(r, area);
    for (int y = part.top; y < part.bottom; ++y) {
      std::fill(target.row(y) + part.left, target.row(y) + part.right, pixel);
    }
  }
}

void Surface::plot(int x, int y, std::uint32_t pixel) const {
  if (contains(x, y)) target.row(y + origin.y)[x + origin.x] = pixel;
}

std::uint32_t Surface::read(int x, int y) const {
  const int fx = x + origin.x;
  const int fy = y + origin.y;
  if (fx < 0 || fy < 0 || fx >= target.width || fy >= target.height) return 0;
  return target.row(fy)[fx];
}

void Surface::line(int x0, int y0, int x1, int y1, std::uint32_t pixel, int width) const {
  // Bresenham's walk; the end point itself is left out, so joined lines meet without overlap.
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  int x = x0;
  int y = y0;
  const int half = width / 2;
  while (x != x1 || y != y1) {
    if (width <= 1) {
      plot(x, y, pixel);
    } else {
      fill(RECT{x - half, y - half, x - half + width, y - half + width}, pixel);
    }
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void Surface::text(const TextFont& font, int x, int top, std::string_view text,
                   std::uint32_t pixel) const {
  for (const Rect& r : clip) font.draw(target, x + origin.x, top + origin.y, text, pixel, r);
}

std::uint32_t DibSource::pixel(int x, int row) const {
  const std::uint8_t* line = bits + static_cast<std::size_t>(row) * stride;
  switch (bitCount) {
    case 8: {
      const std::size_t index = line[x];
      return index < palette.size() ? palette[index] : 0xFF000000u;
    }
    case 24: {
      const std::uint8_t* p = line + static_cast<std::size_t>(x) * 3;
      return 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
             (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    }
    default: {
      const std::uint8_t* p = line + static_cast<std::size_t>(x) * 4;
      return 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
             (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    }
  }
}

bool ParseDib(const void* info, const void* bits, unsigned usage, int rows, DibSource* out) {
  constexpr LONG kMaxSide = 1 << 15;
  if (info == nullptr || bits == nullptr || usage != DIB_RGB_COLORS) return false;
  const auto* header = static_cast<const BITMAPINFOHEADER*>(info);
  if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > 4096) return false;
  if (header->biCompression != BI_RGB || header->biWidth <= 0 || header->biWidth > kMaxSide ||
      header->biHeight == 0 || header->biHeight < -kMaxSide || header->biHeight > kMaxSide) {
    return false;
  }
  const int bitCount = header->biBitCount;
  if (bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
  out->width = header->biWidth;
  out->bottomUp = header->biHeight > 0;
  out->height = std::min(rows, static_cast<int>(std::abs(header->biHeight)));
  out->bitCount = bitCount;
  out->bits = static_cast<const std::uint8_t*>(bits);
  out->stride =
      ((static_cast<std::size_t>(out->width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
  out->palette.clear();
  if (bitCount == 8) {
    const DWORD entries = header->biClrUsed == 0 ? 256 : std::min<DWORD>(header->biClrUsed, 256);
    const auto* colors =
        reinterpret_cast<const RGBQUAD*>(static_cast<const std::uint8_t*>(info) + header->biSize);
    out->palette.reserve(entries);
    for (DWORD i = 0; i < entries; ++i) {
      out->palette.push_back(0xFF000000u | (static_cast<std::uint32_t>(colors[i].rgbRed) << 16) |
                             (static_cast<std::uint32_t>(colors[i].rgbGreen) << 8) |
                             colors[i].rgbBlue);
    }
  }
  return true;
}

}  // namespace quorb::platform::detail
