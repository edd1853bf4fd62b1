// Where each sticker and the inner box lie in the cube's own space. Drawing and picking build
// their quads from here, so that a pick always finds exactly the quad that was drawn.
#pragma once

#include <array>
#include <cstdint>

#include "view/d3d9/d3d9_types.h"
#include "view/d3d9/d3dx_math.h"

namespace quorb {

// One sticker as drawn by the device: position then diffuse colour (ARGB), the vertex format
// D3DFVF_XYZ | D3DFVF_DIFFUSE that the shell sets on the device.
struct StickerVertex {
  float x;
  float y;
  float z;
  std::uint32_t color;
};
static_assert(sizeof(StickerVertex) == 16, "the device reads vertices with a 16-byte stride");

inline constexpr std::uint32_t kStickerFvf = d3d9::D3DFVF_XYZ | d3d9::D3DFVF_DIFFUSE;

// Corners P1..P4 of a sticker in strip order: P1 = (row lo, column lo), P2 = (row lo,
// column hi), P3 = (row hi, column lo), P4 = (row hi, column hi), on the face's plane.
using StickerQuad = std::array<d3d9::D3DXVECTOR3, 4>;

// Interval [lo, hi] that cell 0, 1 or 2 covers along one axis of a face. Cells 0 and 1 are
// 0.6 wide and leave a 0.0666 gap after them; cell 2 runs on to the cube's edge, and cell 0
// starts at it, so the stickers of neighbouring faces meet along the cube's edges.
struct CellSpan {
  float lo;
  float hi;
};
CellSpan StickerCell(int cell);

// The quad of sticker (face, row, column) as it lies at rest. The winding is the one picking
// tests; drawing exchanges P1 and P4 on faces 0, 3 and 5 to make every sticker front-facing.
StickerQuad BuildStickerQuad(int face, int row, int col);

// True for the faces whose quads run counter-clockwise seen from outside as built.
constexpr bool StickerQuadNeedsFlip(int face) {
  return face == 0 || face == 3 || face == 5;
}

// The black box just under the stickers, which shows through the gaps in the Arrow style and
// stops a pick ray that passes through a gap.
inline constexpr float kInnerBoxHalfSize = 0.99f;
inline constexpr int kInnerBoxSides = 6;
// Side s (0..5) as a strip of four corners; the order of the corners is not front-facing on
// every side, so the box is drawn with culling off.
StickerQuad InnerBoxQuad(int side);

}  // namespace quorb
