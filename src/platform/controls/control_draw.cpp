// The controls' 3D looks and glyphs.
#include "platform/controls/control_draw.h"

#include <algorithm>

#include "platform/gdi.h"

namespace quorb::platform::controls {
namespace {

RECT Inset(const RECT& r, int by) {
  return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Right and bottom are exclusive. Inverted rectangles count as empty too, which is what Inset
// yields when a box is smaller than its edges.
bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

void FillWithSystemColor(HDC dc, const RECT& rect, int colorIndex) {
  if (IsEmpty(rect)) return;
  FillRect(dc, &rect, GetSysColorBrush(colorIndex));
}

void DrawFrame(HDC dc, const RECT& rect, int topLeftColor, int bottomRightColor) {
  if (IsEmpty(rect)) return;
  const RECT& r = rect;
  // The four strips do not overlap: the top one stops a pixel short, so the top right and bottom
  // left corners take the bottom right colour.
  FillWithSystemColor(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeftColor);
  FillWithSystemColor(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, topLeftColor);
  FillWithSystemColor(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRightColor);
  FillWithSystemColor(dc, RECT{r.right - 1, r.top, r.right, r.bottom - 1}, bottomRightColor);
}

RECT DrawRaisedBox(HDC dc, const RECT& rect) {
  DrawFrame(dc, rect, COLOR_3DHIGHLIGHT, COLOR_3DDKSHADOW);
  DrawFrame(dc, Inset(rect, 1), COLOR_3DLIGHT, COLOR_3DSHADOW);
  // Two nested one-pixel frames use up two pixels a side, so a box up to 4 pixels wide or high has
  // an empty inside.
  const RECT inside = Inset(rect, 2);
  FillWithSystemColor(dc, inside, COLOR_3DFACE);
  return inside;
}

RECT DrawPushedBox(HDC dc, const RECT& rect) {
  DrawFrame(dc, rect, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
  // The edge is as thick as the raised one, so the inside stays the same when a button is pressed.
  DrawFrame(dc, Inset(rect, 1), COLOR_3DSHADOW, COLOR_3DFACE);
  const RECT inside = Inset(rect, 2);
  FillWithSystemColor(dc, inside, COLOR_3DFACE);
  return inside;
}

RECT DrawFlatBox(HDC dc, const RECT& rect) {
  DrawFrame(dc, rect, COLOR_3DSHADOW, COLOR_3DSHADOW);
  // Only one pixel of edge, so the inside is a pixel larger on each side than a raised box's.
  const RECT inside = Inset(rect, 1);
  FillWithSystemColor(dc, inside, COLOR_3DFACE);
  return inside;
}

void DrawArrowGlyph(HDC dc, const RECT& rect, ArrowDirection direction, int colorIndex) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Rows of 1, 3, 5, ... pixels: a triangle about a quarter of the box high (4 inside a
  // 17-pixel arrow button), at least one row.
  const int rows = std::max(1, (std::min(width, height) + 3) / 4);
  const bool vertical = direction == ArrowDirection::kUp || direction == ArrowDirection::kDown;
  // With an even width this picks the left of the two middle pixels: 14 wide gives offset 6.
  const int centerX = rect.left + (width - 1) / 2;
  const int centerY = rect.top + (height - 1) / 2;
  for (int i = 0; i < rows; ++i) {
    // Row i counts from the tip; the tip is half the glyph before the centre.
    const int step = i - rows / 2;
    if (vertical) {
      // With 4 rows step runs from -2 to 1; subtracting it instead mirrors the triangle, so its
      // tip points down.
      const int y = direction == ArrowDirection::kUp ? centerY + step : centerY - step;
      FillWithSystemColor(dc, RECT{centerX - i, y, centerX + i + 1, y + 1}, colorIndex);
    } else {
      const int x = direction == ArrowDirection::kLeft ? centerX + step : centerX - step;
      FillWithSystemColor(dc, RECT{x, centerY - i, x + 1, centerY + i + 1}, colorIndex);
    }
  }
}

}  // namespace quorb::platform::controls
