// Which sticker lies under a ray from the camera: the nearest of the 54 quads that drawing
// builds, unless the ray reaches it through a gap between stickers.
#pragma once

#include "model/sticker_id.h"
#include "view/view_ray.h"

namespace quorb {

// The sticker that the ray meets first, tested at rest in the order face, row, column (of two
// at exactly the same distance the earlier one wins), or `none` when the ray meets no sticker
// closer than 100 units. A hit that lies more than 0.01 behind the inner box (the ray entered
// through a gap and would otherwise reach the far side) gives kNoSticker instead. With
// `cornerHalves` (the Arrow style) a corner sticker also carries its half flag: which of the
// two triangles of its diagonal split the ray meets, so that a click can choose between the
// corner's two slices.
StickerId PickSticker(const ViewRay& ray, bool cornerHalves, StickerId none = kNoSticker);

// The half flag alone for a ray known to meet sticker (face, row, col), a corner.
bool CornerHalf(const ViewRay& ray, int face, int row, int col);

// The ray through the cursor as the main window keeps it: mouseX is the client x, mouseY the
// client y plus 32, and frameWidth, frameHeight are the client size plus 8 and plus 46. The
// cursor is mapped over the picture's area of that client (picture_area.h); the x divisor is
// the area's width less 2, as the picture's mapping has always been.
ViewRay CursorRay(float mouseX, float mouseY, int frameWidth, int frameHeight,
                  const d3d9::D3DXMATRIX& world, const d3d9::D3DXMATRIX& view,
                  const d3d9::D3DXMATRIX& projection);

}  // namespace quorb
