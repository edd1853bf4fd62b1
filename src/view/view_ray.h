// The ray from the camera through a point of the screen, in the cube's own space. Picking
// casts it through the cursor; the axis display places its origin on the ray through a fixed
// point near the lower left corner, so that the display stays put while the cube turns.
#pragma once

#include "view/d3d9/d3dx_math.h"

namespace quorb {

struct ViewRay {
  d3d9::D3DXVECTOR3 origin;     // the camera position in the cube's space
  d3d9::D3DXVECTOR3 direction;  // not normalised: one unit moves one unit along the view axis
};

// The ray through the point (ndcX, ndcY) of normalised device coordinates (-1..+1, y up) for a
// cube drawn with world, seen through view and projection. The camera sits at the translation
// row of inverse(world * view); the direction is that inverse applied to
// (ndcX / p11, ndcY / p22, 1), so distances along it are view-space depths.
ViewRay ViewRayThrough(float ndcX, float ndcY, const d3d9::D3DXMATRIX& world,
                       const d3d9::D3DXMATRIX& view, const d3d9::D3DXMATRIX& projection);

}  // namespace quorb
