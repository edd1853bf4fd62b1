// The 3D view's frame: the 54 stickers with the turning slice in its own rotation, the sticker
// being dragged faded, the axis display, and in the Arrow style the inner box (while no slice
// turns) and the arrow. Frames are drawn on demand: whatever changes what is visible calls
// RenderFrame itself.
#pragma once

namespace quorb {

// Modes of DrawOrPickStickers.
inline constexpr int kDrawStickers = 0;
inline constexpr int kPickStickers = 1;

// Draws one complete frame and presents it. Does nothing while there is no device (before
// start-up has created it, or after a failed "Resize Buffer").
void RenderFrame();

// One pass over the 54 stickers, all built by BuildStickerQuad (sticker_geometry.h): mode
// kDrawStickers draws the axis display, the stickers and, in the Arrow style while no slice
// turns, the inner box, inside a scene; mode kPickStickers finds the sticker under the cursor
// from the same quads (PickSticker, picking.h, through ViewState's cursor) and writes
// g_pickedSticker only when it meets a sticker or rejects one, so the caller sets
// g_pickedSticker to kNoSticker first.
void DrawOrPickStickers(int mode);

// Presents the current back buffer onto the main window again, then redraws the Multi Views
// pictures while that window is open (through g_drawMultiViews).
void PresentAndDrawMultiViews();

// Draws the four Multi Views pictures into g_multiViewDC. The Multi Views window installs it;
// until then (and whenever it is null) presenting draws only the 3D view.
using MultiViewsDrawer = void (*)();
extern MultiViewsDrawer g_drawMultiViews;

}  // namespace quorb
