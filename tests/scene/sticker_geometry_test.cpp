#include "view/sticker_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "model/cube_model.h"

namespace quorb {
namespace {

using d3d9::D3DXVECTOR3;

TEST(StickerCellTest, CellsLeaveGapsInsideTheFaceAndReachTheCubeEdges) {
  struct Case {
    int cell;
    float lo;
    float hi;
  };
  const Case kCases[] = {{0, -1.0f, -0.3999f}, {1, -0.3333f, 0.2667f}, {2, 0.3333f, 1.0f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cell);
    const CellSpan span = StickerCell(c.cell);
    EXPECT_NEAR(span.lo, c.lo, 1e-6f);
    EXPECT_NEAR(span.hi, c.hi, 1e-6f);
  }
  // The cube's edges are met exactly, so neighbouring faces leave no sliver between them.
  EXPECT_EQ(StickerCell(0).lo, -1.0f);
  EXPECT_EQ(StickerCell(2).hi, 1.0f);
}

// Independently of the face table, the model says where each sticker's cubie is; the quad's
// centre must lie on that cubie's outer side, in the face's plane.
TEST(StickerQuadTest, EveryQuadLiesOnItsCubieInItsFacePlane) {
  for (int face = 0; face < kFaceCount; ++face) {
    const FaceFrame& frame = kFaceFrames[static_cast<std::size_t>(face)];
    for (int row = 0; row < kFaceSize; ++row) {
      for (int col = 0; col < kFaceSize; ++col) {
        SCOPED_TRACE(testing::Message() << "face " << face << " row " << row << " col " << col);
        const StickerQuad quad = BuildStickerQuad(face, row, col);
        const Vec3i cubie = StickerCubie(face, row, col);
        D3DXVECTOR3 centre;
        for (const D3DXVECTOR3& p : quad) centre += p * 0.25f;
        const float c[3] = {centre.x, centre.y, centre.z};
        for (std::size_t a = 0; a < 3; ++a) {
          if (frame.outward[a] != 0) {
            EXPECT_EQ(c[a], static_cast<float>(frame.outward[a]));
            for (const D3DXVECTOR3& p : quad) {
              const float pa[3] = {p.x, p.y, p.z};
              EXPECT_EQ(pa[a], static_cast<float>(frame.outward[a]));
            }
          } else {
            // Cubie -1, 0, +1 has its sticker centred near -0.7, -0.03, +0.67.
            EXPECT_NEAR(c[a], 0.6833f * static_cast<float>(cubie[a]), 0.04f);
          }
        }
      }
    }
  }
}

void ExpectPointNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_NEAR(actual.y, expected.y, 1e-6f);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(StickerQuadTest, CornersRunRowLoColumnLoThenColumnHiThenRowHi) {
  // Front (z = +1): rows count down from y = +1, columns along +x.
  const StickerQuad f00 = BuildStickerQuad(kFaceF, 0, 0);
  ExpectPointNear(f00[0], D3DXVECTOR3(-1.0f, 0.3333f, 1.0f));
  ExpectPointNear(f00[1], D3DXVECTOR3(-0.3999f, 0.3333f, 1.0f));
  ExpectPointNear(f00[2], D3DXVECTOR3(-1.0f, 1.0f, 1.0f));
  ExpectPointNear(f00[3], D3DXVECTOR3(-0.3999f, 1.0f, 1.0f));
  // Left (x = +1): rows along +z, columns count down from y = +1.
  const StickerQuad l20 = BuildStickerQuad(kFaceL, 2, 0);
  ExpectPointNear(l20[0], D3DXVECTOR3(1.0f, 0.3333f, 0.3333f));
  ExpectPointNear(l20[3], D3DXVECTOR3(1.0f, 1.0f, 1.0f));
}

TEST(InnerBoxTest, SidesLieJustUnderTheStickers) {
  for (int side = 0; side < kInnerBoxSides; ++side) {
    SCOPED_TRACE(side);
    const FaceFrame& frame = kFaceFrames[static_cast<std::size_t>(side)];
    for (const D3DXVECTOR3& p : InnerBoxQuad(side)) {
      const float pa[3] = {p.x, p.y, p.z};
      for (std::size_t a = 0; a < 3; ++a) {
        const float expected = frame.outward[a] != 0
                                   ? static_cast<float>(frame.outward[a]) * kInnerBoxHalfSize
                                   : std::copysign(kInnerBoxHalfSize, pa[a]);
        EXPECT_EQ(pa[a], expected);
      }
    }
  }
}

}  // namespace
}  // namespace quorb
