// Internal to the platform library: the raised and pushed 3D looks and the arrow glyphs that
// the controls draw with, in the system colours and with the window system's own GDI.
#pragma once

#include "platform/types.h"

namespace quorb::platform::controls {

void FillWithSystemColor(HDC dc, const RECT& rect, int colorIndex);

// A one-pixel frame: the top and left edges in one system colour, the bottom and right ones
// in another.
void DrawFrame(HDC dc, const RECT& rect, int topLeftColor, int bottomRightColor);

// A face that stands out: two-pixel edge, light at the top left, dark at the bottom right, face
// colour inside. Returns the inside.
RECT DrawRaisedBox(HDC dc, const RECT& rect);
// A push button held down: a dark frame and a shadow along the top and left. Returns the inside.
RECT DrawPushedBox(HDC dc, const RECT& rect);
// A scroll bar arrow held down: flat, a shadow frame. Returns the inside.
RECT DrawFlatBox(HDC dc, const RECT& rect);

enum class ArrowDirection { kUp, kDown, kLeft, kRight };
// A solid triangle centred in `rect`, sized to it.
void DrawArrowGlyph(HDC dc, const RECT& rect, ArrowDirection direction, int colorIndex);

}  // namespace quorb::platform::controls
