// Turning slices with the left button, in the two Rotate Side Styles: Drag (press on a sticker,
// drag along its face, the slice follows and snaps to quarter turns on release; with a paint
// colour chosen, a press paints the sticker instead) and Arrow (an arrow follows the cursor over
// the stickers; a click plays the turn it shows).
#pragma once

#include "model/matrix4.h"
#include "model/slice_turn.h"
#include "model/sticker_id.h"
#include "state/gesture_state.h"
#include "view/view_ray.h"

namespace quorb {

// The plane-coordinate change beyond which a drag's direction is decided.
inline constexpr double kDragThreshold = 0.1;

// Where the ray meets the plane through the cube's centre parallel to the face (U/D: y = 0,
// (u, v) = (x, z); F/B: z = 0, (x, y); L/R: x = 0, (z, y)); kNoFace takes the U/D plane. False
// when the ray runs along the plane or away from it (the ray parameter is then not a finite
// positive number), or so nearly along it that the point lies more than four cube widths from
// the centre: such a point means nothing.
bool DragPlanePoint(const ViewRay& ray, int face, PlanePoint* point);

// The slice that a drag of sticker (face, row, col) turns once its motion is decided along
// the plane's u axis (kTurnFirstAxis) or v axis (kTurnSecondAxis): the sticker's layer across
// that motion.
int DragSlice(int face, int row, int col, int direction);

// The elementary quarter turns (0..3) of the slice that leave the model where a drag shown at
// angle (radians, as drawn for the slice) comes to rest: the nearest whole number of quarter
// turns, halves rounded away from zero, whole turns dropped.
int SnapElementaryTurns(float angle, int slice);

// The arrow's placement on sticker `picked` (not a centre), before the cube's orientation.
Matrix4 ArrowPlacement(StickerId picked);

// The turn that a click on sticker `picked` (not a centre) in the Arrow style plays: the one
// its arrow shows.
SliceTurn ArrowClickTurn(StickerId picked);

// Drag style. Left button down: a fresh gesture with the button held (the press is then
// handled as a mouse move, which picks the sticker). Mouse move with the button held, the
// cursor at client (x, y): picks, paints, decides the direction or turns the slice live; true
// when the handling of the message ends here. Left button up: snaps the slice to whole quarter
// turns and applies them to the model.
void BeginSliceDrag();
bool SliceDragMove(int x, int y);
void ReleaseSliceDrag();

// Arrow style. Every mouse move, before the cursor is stored (so the pick uses the cursor of
// the previous mouse message): the sticker under the cursor with its arrow. Left button down
// at client point x, y: with a paint colour chosen, paints the sticker there (a centre too), as
// a press does in the Drag style; otherwise the turn of the arrow shown.
void ArrowHover();
void ArrowClick(int x, int y);

}  // namespace quorb
