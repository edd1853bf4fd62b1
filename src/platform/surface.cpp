// The pixels of the windows: each top-level window's framebuffer, the drawing primitives on one
// window's clipped surface of it, copying a window's pixels out, and showing them through the
// backend.
#include "platform/detail/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/detail/core.h"
#include "platform/detail/rect_util.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace quorb::platform {
namespace detail {

// Drawing goes through a Surface: a top-level framebuffer, the window's client origin in it, and a
// list of clip rectangles in framebuffer coordinates. WindowSurfaceLocked builds one under the
// core lock and marks the top-level window as drawn; the primitives then take client coordinates,
// add the origin and write only inside the clip. Narrowing a surface intersects each clip
// rectangle with the new limit and drops the empty results. PresentPendingWindows later collects
// the marked windows of the calling thread and hands them to the backend after releasing the lock.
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

// Takes client coordinates. Right and bottom edges are outside, and an empty clip contains
// nothing.
bool Surface::contains(int x, int y) const {
  const int fx = x + origin.x;
  const int fy = y + origin.y;
  return std::any_of(clip.begin(), clip.end(), [&](const Rect& r) {
    return fx >= r.left && fx < r.right && fy >= r.top && fy < r.bottom;
  });
}

// There is no check against the framebuffer here: WindowSurfaceLocked has already cut the clip to
// its bounds, and any clip set another way must keep to them too.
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

// Reads are limited by the framebuffer and not by the clip, so this also returns pixels that the
// surface may not draw on, such as those under a child window.
std::uint32_t Surface::read(int x, int y) const {
  const int fx = x + origin.x;
  const int fy = y + origin.y;
  if (fx < 0 || fy < 0 || fx >= target.width || fy >= target.height) return 0;
  return target.row(fy)[fx];
}

void Surface::line(int x0, int y0, int x1, int y1, std::uint32_t pixel, int width) const {
  // Bresenham's walk; the end point itself is left out, so joined lines meet without overlap.
  const int dx = std::abs(x1 - x0);
  // Kept negative so that one error term serves both axes. From (0,0) to (3,1), dx is 3, dy is -1
  // and the error starts at 2; the walk plots (0,0), (1,0) and (2,1), then stops at (3,1).
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  int x = x0;
  int y = y0;
  // A wide line stamps a square at each step. At x = 10, width 3 covers 9 to 11 and width 2 covers
  // 9 and 10.
  const int half = width / 2;
  while (x != x1 || y != y1) {
    if (width <= 1) {
      plot(x, y, pixel);
    } else {
      fill(RECT{x - half, y - half, x - half + width, y - half + width}, pixel);
    }
    // Taken once, before either step changes the error, so both tests judge the same position and
    // a diagonal move is possible.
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
  // The whole string is drawn once per rectangle and cut to it. The rectangles must not overlap,
  // or the blended glyph edges would be laid on twice.
  for (const Rect& r : clip) font.draw(target, x + origin.x, top + origin.y, text, pixel, r);
}

// The row is counted in memory order; a bottom-up image must be flipped by the caller, who must
// also keep x and row inside the image.
std::uint32_t DibSource::pixel(int x, int row) const {
  const std::uint8_t* line = bits + static_cast<std::size_t>(row) * stride;
  switch (bitCount) {
    case 8: {
      const std::size_t index = line[x];
      // An index past the end of a short palette gives opaque black.
      return index < palette.size() ? palette[index] : 0xFF000000u;
    }
    case 24: {
      // The bytes lie in the order blue, green, red: 0x10, 0x20, 0x30 become 0xFF302010.
      const std::uint8_t* p = line + static_cast<std::size_t>(x) * 3;
      return 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
             (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    }
    // This is the 32-bit case, as ParseDib lets only 8, 24 and 32 through. The fourth byte is
    // ignored and the pixel made opaque.
    default: {
      const std::uint8_t* p = line + static_cast<std::size_t>(x) * 4;
      return 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
             (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    }
  }
}

// Every check comes before the first write, so a refused image leaves the output as it was. The
// result borrows the bits, which must outlive it, but copies the palette.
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
  // A positive height means that the bottom row is stored first.
  out->bottomUp = header->biHeight > 0;
  out->height = std::min(rows, static_cast<int>(std::abs(header->biHeight)));
  out->bitCount = bitCount;
  out->bits = static_cast<const std::uint8_t*>(bits);
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 *
  // 4 gives 16 bytes for 15 bytes of color.
  out->stride =
      ((static_cast<std::size_t>(out->width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
  out->palette.clear();
  if (bitCount == 8) {
    // Zero stands for the full 256 colors, and larger counts are cut to what an 8-bit index can
    // reach.
    const DWORD entries = header->biClrUsed == 0 ? 256 : std::min<DWORD>(header->biClrUsed, 256);
    // The palette starts after biSize bytes, so longer header forms are stepped over as well.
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

// A window that is wholly hidden still succeeds, with an empty clip, so drawing on it does
// nothing. On failure the surface is left untouched.
bool WindowSurfaceLocked(Core& core, HWND window, const RECT* paintRect, Surface* surface) {
  Window* w = FindWindowLocked(core, window);
  // Only the window's own thread may draw. PresentPendingWindows depends on this when it passes
  // pixels to the backend without the lock.
  if (w == nullptr || w->queue->threadId != CurrentThreadId()) return false;
  Window* top = TopLevelOfLocked(core, w);
  if (top == nullptr || top->pixels.empty()) return false;
  surface->target = top->framebuffer();
  surface->origin = ClientOriginInTopLevelLocked(core, w);
  Rect area{surface->origin.x, surface->origin.y, surface->origin.x + w->clientWidth(),
            surface->origin.y + w->clientHeight()};
  // Each ancestor's client area cuts the result, so a nested child cannot draw outside any window
  // that holds it.
  for (Window* a = w; a->isChild();) {
    Window* parent = FindWindowLocked(core, a->parent);
    if (parent == nullptr) break;
    const POINT p = ClientOriginInTopLevelLocked(core, parent);
    area =
        Intersect(area, Rect{p.x, p.y, p.x + parent->clientWidth(), p.y + parent->clientHeight()});
    a = parent;
  }
  area = Intersect(area, surface->target.bounds());
  if (paintRect != nullptr) {
    area = Intersect(area, ToRect(Offset(*paintRect, surface->origin.x, surface->origin.y)));
  }
  surface->clip.clear();
  if (!area.empty()) surface->clip.push_back(area);
  for (HWND childHandle : w->children) {
    Window* child = FindWindowLocked(core, childHandle);
    if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
    const Rect hole = ToRect(Offset(child->rect, surface->origin.x, surface->origin.y));
    // Cutting a hole can split one rectangle into several, so the pieces go into a new list and
    // not into the one being walked.
    std::vector<Rect> remaining;
    for (const Rect& r : surface->clip) Subtract(r, hole, &remaining);
    surface->clip = std::move(remaining);
  }
  // Marked when the surface is handed out, before any drawing, so the primitives need not report
  // what they change.
  MarkDrawnLocked(top);
  return true;
}

// Gives the source index for each destination pixel. A destination of 4 over a source of 2 gives
// 0, 0, 1, 1, and a destination of -4 mirrors it to 1, 1, 0, 0. An extent of 0 gives an empty map.
std::vector<int> SampleMap(int destExtent, int srcStart, int srcExtent) {
  const int count = std::abs(destExtent);
  std::vector<int> map(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int k = destExtent < 0 ? count - 1 - i : i;
    const double position = (k + 0.5) * static_cast<double>(srcExtent) / count;
    // Floor matters for a negative source extent: from 10 with extent -2 over 2 pixels, the
    // offsets -0.5 and -1.5 give 9 and 8, where truncation would give 10 and 9.
    map[static_cast<std::size_t>(i)] = srcStart + static_cast<int>(std::floor(position));
  }
  return map;
}

void ResizeFramebufferLocked(Core& core, Window* w) {
  const int width = w->clientWidth();
  const int height = w->clientHeight();
  if (width == w->pixelWidth && height == w->pixelHeight) return;
  COLORREF background = RGB(255, 255, 255);
  BrushColorLocked(w->windowClass->background, &background);
  std::vector<std::uint32_t> pixels(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
      PixelFromColor(background));
  // The shared top-left part survives: going from 100x50 to 80x60 keeps 80x50 pixels, and the 10
  // new rows show the background color.
  const int keepWidth = std::min(width, w->pixelWidth);
  const int keepHeight = std::min(height, w->pixelHeight);
  for (int y = 0; y < keepHeight; ++y) {
    // The source advances by the old width and the destination by the new one, hence row by row.
    std::copy_n(w->pixels.begin() + static_cast<std::ptrdiff_t>(y) * w->pixelWidth, keepWidth,
                pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  w->pixels = std::move(pixels);
  w->pixelWidth = width;
  w->pixelHeight = height;
  (void)core;
}

void PresentPendingWindows() {
  struct Job {
    HWND window;
    Framebuffer pixels;
    bool present;
    bool menu;
    HMENU menuHandle;
  };
  std::vector<Job> jobs;
  {
    auto [core, lock] = LockCore();
    const DWORD self = CurrentThreadId();
    for (HWND top : core.topLevel) {
      Window* w = FindWindowLocked(core, top);
      // Windows of other threads keep their flags until their own thread presents them.
      if (w == nullptr || w->queue->threadId != self) continue;
      if (!w->drawnSincePresent && !w->menuChangePending) continue;
      jobs.push_back(
          Job{top, w->framebuffer(), w->drawnSincePresent, w->menuChangePending, w->menu});
      // Cleared before the backend is called, so anything drawn during that call sets the flag
      // again and is not lost.
      w->drawnSincePresent = false;
      w->menuChangePending = false;
    }
  }
  // The pixels are only ever changed on this thread, so they stay as they are during the call.
  Backend& backend = BackendRef();
  for (const Job& job : jobs) {
    if (job.present) backend.present(job.window, job.pixels);
    if (job.menu) backend.menuChanged(job.window, job.menuHandle);
  }
}

void MarkDrawnLocked(Window* topLevel) {
  if (topLevel != nullptr) topLevel->drawnSincePresent = true;
}

}  // namespace detail

using detail::LockCore;
using detail::Window;

// Unlike WindowSurfaceLocked this has no thread check and no clip, so pixels drawn by child
// windows are copied too.
bool CopyClientPixels(HWND window, std::vector<std::uint32_t>* pixels, int* width, int* height) {
  if (pixels == nullptr || width == nullptr || height == nullptr) return false;
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return false;
  Window* top = &detail::RootOfLocked(core, *w);
  if (top == nullptr) return false;
  const POINT origin = detail::ClientOriginInTopLevelLocked(core, w);
  *width = w->clientWidth();
  *height = w->clientHeight();
  // Parts of the client area that lie outside the framebuffer keep this 0.
  pixels->assign(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height), 0);
  for (int y = 0; y < *height; ++y) {
    const int sy = origin.y + y;
    if (sy < 0 || sy >= top->pixelHeight) continue;
    for (int x = 0; x < *width; ++x) {
      const int sx = origin.x + x;
      if (sx < 0 || sx >= top->pixelWidth) continue;
      (*pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(*width) +
                static_cast<std::size_t>(x)] =
          top->pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(top->pixelWidth) +
                      static_cast<std::size_t>(sx)];
    }
  }
  return true;
}

BOOL StretchToClient(HWND window, const Framebuffer& image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 ||
      image.stride < image.width) {
    return 0;
  }
  {
    auto [core, lock] = LockCore();
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    detail::Surface surface;
    if (!detail::WindowSurfaceLocked(core, window, nullptr, &surface)) return 0;
    const int width = w->clientWidth();
    const int height = w->clientHeight();
    // Both maps span the whole client area, even where it is clipped, so the visible parts keep
    // the right scale.
    const std::vector<int> columns = detail::SampleMap(width, 0, image.width);
    const std::vector<int> lines = detail::SampleMap(height, 0, image.height);
    const Rect dest{surface.origin.x, surface.origin.y, surface.origin.x + width,
                    surface.origin.y + height};
    for (const Rect& clip : surface.clip) {
      const Rect part = detail::Intersect(clip, dest);
      for (int y = part.top; y < part.bottom; ++y) {
        const std::uint32_t* source = image.row(lines[static_cast<std::size_t>(y - dest.top)]);
        std::uint32_t* row = surface.target.row(y);
        for (int x = part.left; x < part.right; ++x) {
          // The image's alpha is overridden: each pixel is stored opaque.
          row[x] = source[columns[static_cast<std::size_t>(x - dest.left)]] | 0xFF000000u;
        }
      }
    }
  }
  // Called after the block above has released the core lock, because PresentPendingWindows takes
  // it itself.
  detail::PresentPendingWindows();
  return 1;
}

// The handle is only checked: every pending window of the calling thread is presented, and the
// result is 1 even if none was.
BOOL PresentWindow(HWND window) {
  if (!IsWindow(window)) return 0;
  detail::PresentPendingWindows();
  return 1;
}

}  // namespace quorb::platform
