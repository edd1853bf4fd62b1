// Turning the whole cube with the right mouse button, in the two Turn Styles: "2-Axis" (two
// whole-degree angles driven by the mouse motion) and "Drag" (a trackball from the press point
// to the current point). Both end in ViewState.world, the device's world transform.
#pragma once

#include <cstdint>

#include "view/d3d9/d3dx_math.h"

namespace quorb {

// angle + delta in the 16-bit arithmetic of the angle fields, brought back into 0..359 however
// large the step was: the result indexes the 360-entry degree table.
std::int16_t WrapDegrees(std::int16_t angle, int delta);

// A client point on the trackball's unit sphere for a frame of frameWidth x frameHeight (the
// size record's values): +x at the left edge, +y at the top, points outside the circle on its
// rim.
d3d9::D3DXVECTOR3 TrackballPoint(float px, float py, int frameWidth, int frameHeight);

// The rotation that carries unit vector from onto unit vector to: (from x half, from . half)
// with half the normalised half-way vector. Points exactly opposite have no half-way vector,
// and then the result is the identity, so the view keeps the orientation it had at the press.
d3d9::D3DXQUATERNION TrackballRotation(const d3d9::D3DXVECTOR3& from,
                                       const d3d9::D3DXVECTOR3& to);

// Right button down at client (x, y): rotation starts; the Drag style takes the press point
// and orientation.
void BeginViewRotation(int x, int y);
// Right button up.
void EndViewRotation();
// A mouse move at client (x, y) while the right button is held: the new world matrix in the
// current Turn Style, set on the device and drawn.
void RotateView(int x, int y);

// A whole-cube rotation of typed moves: the cube turns in the view about its own axis
// (kAxisX, kAxisY or kAxisZ) by `quarters` quarter turns, +pi/2 each or, when reverse, -pi/2
// (as SliceTurn turns a slice), animated at the Turn Speed like a slice turn. The stickers stay;
// the turn is kept in ViewState.cubeTurn, under the right button's rotation.
void AnimateCubeRotation(int axis, bool reverse, int quarters);

}  // namespace quorb
