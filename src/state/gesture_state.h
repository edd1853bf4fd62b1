// The gesture under way, which the mouse and the animated turns write and the renderer reads:
// the picked sticker, the record of the slice that is being animated or dragged, and the drag's
// anchor and angle. Everything lives for the whole run and is used on the user-interface
// thread. ResetSliceGesture is its one reset.
#pragma once

#include "model/matrix4.h"
#include "model/sticker_id.h"
#include "model/turning_slice.h"

namespace quorb {

// The sticker under the cursor (Arrow style) or being dragged (Drag style); kNoSticker at
// start-up. Written by picking and the mouse gestures, read by the renderer and MarkTurningSlice.
extern StickerId g_pickedSticker;

extern int g_turnSlice;  // kNoSlice when none
// The live angle shown for the slice is g_turnSign times the raw angle of the turn or drag.
extern int g_turnSign;
extern int g_turnState;  // kTurnIdle, kTurnFirstAxis or kTurnSecondAxis
// 1 where the sticker lies in g_turnSlice, 0 elsewhere; indexed like CubeModel.
extern StickerFlags g_movingStickers;
// The turning slice's rotation times the world matrix; written by whoever turns the slice and
// only read while g_turnState is not idle, so it starts all zero.
extern Matrix4 g_turningSliceMatrix;

// Where a drag was picked up or its direction decided, in the coordinates of its plane.
struct PlanePoint {
  float u;
  float v;
};
extern PlanePoint g_dragAnchor;
// The dragged slice's live angle in radians, signed; one plane unit is one radian.
extern float g_dragAngle;
// Whether the anchor holds a point of the current gesture's plane. A press, a style switch
// and the end of a gesture clear it, so that no later drag measures from an old gesture.
extern bool g_anchorSet;
// The current press painted a sticker: until the button is released, moving neither paints
// nor turns (the press has no anchor to measure a turn from).
extern bool g_paintPressed;

// Prepares the record for a turn or drag of the slice: sets g_turnSlice, takes g_turnSign from
// the drag state and the face of g_pickedSticker, and flags the slice's stickers (none for a
// slice outside 0..8). CubeModel is not changed.
void MarkTurningSlice(int slice);

// Forgets any gesture under way (the picked sticker, the anchor, the decided direction, a paint
// press, the held left button) without changing the cube, so that the next press starts
// afresh. The anchor's point, the turn sign, the flags and the slice's matrix keep their values:
// nothing reads them before a new gesture sets them.
void ResetSliceGesture();

}  // namespace quorb
