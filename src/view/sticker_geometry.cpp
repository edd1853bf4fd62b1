#include "view/sticker_geometry.h"

#include <cmath>

namespace quorb {
namespace {

constexpr float kCellPitch = 0.6666f;  // sticker width plus one gap
constexpr float kCellOffset = 0.3333f;
constexpr float kStickerWidth = 0.6f;
constexpr float kEdgeCoordinate = 0.9999f;  // where the cell arithmetic lands on the cube's edge

// The cell arithmetic reaches the cube's edge only to four places; the edge itself is at 1.0,
// and stickers of neighbouring faces must meet there without a sliver between them.
float SnapToCubeEdge(float v) {
  if (std::fabs(std::fabs(v) - kEdgeCoordinate) < 1e-5f) return v < 0.0f ? -1.0f : 1.0f;
  return v;
}

// The point of face f's plane (at distance `plane` from the centre) whose coordinate along the
// face's row axis is `rowPos` and along its column axis `colPos`.
d3d9::D3DXVECTOR3 FacePoint(int face, float plane, float rowPos, float colPos) {
  switch (face) {
    case 0:
      return {colPos, plane, rowPos};  // Top: row along z, column along x
    case 1:
      return {colPos, -plane, rowPos};  // Bottom
    case 2:
      return {colPos, rowPos, plane};  // Front: row along y, column along x
    case 3:
      return {colPos, rowPos, -plane};  // Back
    case 4:
      return {plane, colPos, rowPos};  // Left: row along z, column along y
    default:
      return {-plane, colPos, rowPos};  // Right
  }
}

// Front rows and Left columns count against their axis (row 0 of Front is at the top, column 0
// of Left at the top), so their cell is 2 - the index.
int RowCell(int face, int row) {
  return face == 2 ? 2 - row : row;
}
int ColumnCell(int face, int col) {
  return face == 4 ? 2 - col : col;
}

StickerQuad QuadOnFace(int face, float plane, CellSpan rows, CellSpan cols) {
  return {FacePoint(face, plane, rows.lo, cols.lo), FacePoint(face, plane, rows.lo, cols.hi),
          FacePoint(face, plane, rows.hi, cols.lo), FacePoint(face, plane, rows.hi, cols.hi)};
}

}  // namespace

CellSpan StickerCell(int cell) {
  const float lo = static_cast<float>(cell - 1) * kCellPitch - kCellOffset;
  const float hi = lo + (cell == 2 ? kCellPitch : kStickerWidth);
  return {SnapToCubeEdge(lo), SnapToCubeEdge(hi)};
}

StickerQuad BuildStickerQuad(int face, int row, int col) {
  return QuadOnFace(face, 1.0f, StickerCell(RowCell(face, row)),
                    StickerCell(ColumnCell(face, col)));
}

StickerQuad InnerBoxQuad(int side) {
  constexpr CellSpan kWhole = {-kInnerBoxHalfSize, kInnerBoxHalfSize};
  return QuadOnFace(side, kInnerBoxHalfSize, kWhole, kWhole);
}

}  // namespace quorb
