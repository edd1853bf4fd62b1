// The nine slices of the cube and their elementary quarter turn on the sticker array.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/cube_model.h"

namespace quorb {

inline constexpr int kSliceCount = 9;  // three layers on each of three axes
inline constexpr int kNoFace = -1;

// Also the names the tutorial's example solutions are written in.
inline constexpr std::array<std::string_view, kSliceCount> kSliceNames = {
    "B", "Bs", "F", "R", "Rs", "L", "U", "Us", "D"};

// Slice / 3 picks the axis in the order z, x, y. The y slices run from the top layer down,
// unlike the z and x slices, which start at the negative side.
//
// elementarySign is the sign of the angle (pi/2 in the row-vector, left-handed sense of the
// 3D layer's RotationX/Y/Z) by which ApplySliceTurn rotates the slice: +1 on z, -1 on x and y.
struct SliceInfo {
  int axis;   // kAxisX, kAxisY or kAxisZ
  int layer;  // the cubie coordinate on that axis: -1, 0 or +1
  int endFace;
  int elementarySign;
};

inline constexpr std::array<SliceInfo, kSliceCount> kSlices = {{
    {kAxisZ, -1, kFaceB, +1},
    {kAxisZ, 0, kNoFace, +1},
    {kAxisZ, +1, kFaceF, +1},
    {kAxisX, -1, kFaceR, -1},
    {kAxisX, 0, kNoFace, -1},
    {kAxisX, +1, kFaceL, -1},
    {kAxisY, +1, kFaceU, -1},
    {kAxisY, 0, kNoFace, -1},
    {kAxisY, -1, kFaceD, -1},
}};

// A turn as keys, clicks, solution moves and the tutorial ask for it: a rotation by +pi/2
// (reverse false) or -pi/2 (reverse true) about the slice's axis, the same sense on every axis.
struct SliceTurn {
  int slice;
  bool reverse;
};

// How many elementary quarter turns of the slice make up the turn: 1 or 3.
constexpr int ElementaryTurnCount(SliceTurn turn) {
  const int sign = turn.reverse ? -1 : +1;
  return kSlices[static_cast<std::size_t>(turn.slice)].elementarySign == sign ? 1 : 3;
}

// One elementary quarter turn of the slice; a slice outside 0..8 leaves the cube unchanged.
// The opposite turn and the half turn are three and two calls.
void ApplySliceTurn(CubeStickers& cube, int slice);

// The same on CubeModel, without drawing.
void ApplySliceTurn(int slice);

}  // namespace quorb
