// Picking under the program's camera: rays cast through where a sticker is seen meet that
// sticker, gaps give no sticker, and a corner's half flag follows the side of its diagonal.
#include "view/picking.h"

#include <gtest/gtest.h>

#include "model/cube_model.h"
#include "view/sticker_geometry.h"

namespace quorb {
namespace {

using d3d9::D3DXMATRIX;
using d3d9::D3DXVECTOR3;

struct Camera {
  D3DXMATRIX world;
  D3DXMATRIX view;
  D3DXMATRIX projection;
};

// The start view: the cube unturned, seen from (3, 3, 3), y up, a field of view of pi/4.
Camera ProgramCamera() {
  Camera camera;
  d3d9::D3DXMatrixIdentity(&camera.world);
  const D3DXVECTOR3 eye(3.0f, 3.0f, 3.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  d3d9::D3DXMatrixLookAtLH(&camera.view, &eye, &at, &up);
  d3d9::D3DXMatrixPerspectiveFovLH(&camera.projection, 0.7853982f, 1.0f, 0.2f, 500.0f);
  return camera;
}

// The ray from the camera through where the point of the cube's space is seen.
ViewRay RayThroughPoint(const Camera& camera, const D3DXVECTOR3& point) {
  D3DXMATRIX worldView, all;
  d3d9::D3DXMatrixMultiply(&worldView, &camera.world, &camera.view);
  d3d9::D3DXMatrixMultiply(&all, &worldView, &camera.projection);
  D3DXVECTOR3 ndc;
  d3d9::D3DXVec3TransformCoord(&ndc, &point, &all);
  return ViewRayThrough(ndc.x, ndc.y, camera.world, camera.view, camera.projection);
}

// A point of the sticker at fractions (s, t) from P1 towards P2 and towards P3.
D3DXVECTOR3 PointOnSticker(int face, int row, int col, float s, float t) {
  const StickerQuad q = BuildStickerQuad(face, row, col);
  return q[0] + (q[1] - q[0]) * s + (q[2] - q[0]) * t;
}

// The faces the start view shows; the other three lie behind them.
constexpr int kVisibleFaces[] = {kFaceU, kFaceF, kFaceL};

TEST(PickingTest, EveryVisibleStickerIsFoundWhereItIsSeen) {
  const Camera camera = ProgramCamera();
  for (const int face : kVisibleFaces) {
    for (int row = 0; row < kFaceSize; ++row) {
      for (int col = 0; col < kFaceSize; ++col) {
        for (const bool arrow : {false, true}) {
          SCOPED_TRACE(::testing::Message() << "face " << face << " row " << row << " col "
                                            << col << (arrow ? " arrow" : " drag"));
          const ViewRay ray = RayThroughPoint(camera, PointOnSticker(face, row, col, 0.5f, 0.5f));
          const StickerId picked = PickSticker(ray, arrow);
          ASSERT_NE(picked, kNoSticker);
          EXPECT_EQ(StickerIdFace(picked), face);
          EXPECT_EQ(StickerIdRow(picked), row);
          EXPECT_EQ(StickerIdColumn(picked), col);
        }
      }
    }
  }
}

TEST(PickingTest, ARayThatMissesTheCubeLeavesTheGivenValue) {
  const Camera camera = ProgramCamera();
  const ViewRay ray = ViewRayThrough(0.95f, 0.95f, camera.world, camera.view, camera.projection);
  EXPECT_EQ(PickSticker(ray, false), kNoSticker);
  const StickerId earlier = MakeStickerId(kFaceF, 0, 1);
  EXPECT_EQ(PickSticker(ray, true, earlier), earlier);
}

// Through the gap between two near stickers the ray would reach a sticker on the far side; the
// inner box stops it.
TEST(PickingTest, AGapBetweenNearStickersGivesNoSticker) {
  const Camera camera = ProgramCamera();
  struct Case {
    const char* name;
    D3DXVECTOR3 point;
  };
  // The gaps of F between columns 0 and 1 (x from -0.4 to -0.3333) and between rows 1 and 2 (y
  // from -0.4 to -0.3333); of U between its rows 0 and 1 (z in the same band).
  const Case kCases[] = {
      {"F, columns 0 and 1", {-0.3666f, 0.0f, 1.0f}},
      {"F, rows 1 and 2", {0.0f, -0.3666f, 1.0f}},
      {"U, rows 0 and 1", {0.0f, 1.0f, -0.3666f}},
      {"L, where four stickers meet", {1.0f, 0.3f, 0.3f}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const ViewRay ray = RayThroughPoint(camera, c.point);
    EXPECT_EQ(PickSticker(ray, false, MakeStickerId(kFaceB, 1, 1)), kNoSticker);
    EXPECT_EQ(PickSticker(ray, true), kNoSticker);
  }
  // A little to the side, on a sticker, the pick stands.
  const ViewRay onSticker = RayThroughPoint(camera, {-0.45f, 0.0f, 1.0f});
  EXPECT_EQ(PickSticker(onSticker, false), MakeStickerId(kFaceF, 1, 0));
}

// The ray passes through the far faces too; the near sticker is the one met first.
TEST(PickingTest, TheNearestStickerWinsOverTheFarSide) {
  const Camera camera = ProgramCamera();
  // From the camera through F11's centre the ray leaves the cube through D or B or R: ask for
  // the far sticker that a ray aimed backwards from the far side would meet, and check that
  // the forward ray does not pick it.
  const ViewRay ray = RayThroughPoint(camera, {0.0f, 0.0f, 1.0f});
  EXPECT_EQ(PickSticker(ray, false), MakeStickerId(kFaceF, 1, 1));
  ViewRay backwards{ray.origin + ray.direction * 10.0f, ray.direction * -1.0f};
  const StickerId far = PickSticker(backwards, false);
  ASSERT_NE(far, kNoSticker);
  EXPECT_NE(StickerIdFace(far), kFaceF);
}

// The distance at which the ray meets a sticker, as picking measures it.
float StickerDistance(const ViewRay& ray, int face, int row, int col) {
  const StickerQuad q = BuildStickerQuad(face, row, col);
  float best = 100.0f, t = 0.0f;
  if (d3d9::D3DXIntersectTri(&q[0], &q[1], &q[2], &ray.origin, &ray.direction, nullptr, nullptr,
                             &t)) {
    best = t;
  }
  if (d3d9::D3DXIntersectTri(&q[1], &q[2], &q[3], &ray.origin, &ray.direction, nullptr, nullptr,
                             &t) &&
      t < best) {
    best = t;
  }
  return best;
}

// Along the cube's edges the stickers of two faces meet without a gap, and a ray through the
// edge can meet both at exactly the same distance: the face met first in the order U, D, F, B,
// L, R wins.
TEST(PickingTest, AtEqualDistancesTheStickerMetFirstWins) {
  const Camera camera = ProgramCamera();
  struct Case {
    const char* name;
    D3DXVECTOR3 point;
    StickerCoord first;
    StickerCoord second;
  };
  const Case kCases[] = {
      {"U and L", {1.0f, 1.0f, 0.0f}, {kFaceU, 1, 2}, {kFaceL, 1, 0}},
      {"U and L, back", {1.0f, 1.0f, -0.7f}, {kFaceU, 0, 2}, {kFaceL, 0, 0}},
      {"F and L, high", {1.0f, 0.6f, 1.0f}, {kFaceF, 0, 2}, {kFaceL, 2, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const ViewRay ray = RayThroughPoint(camera, c.point);
    const float first = StickerDistance(ray, c.first.face, c.first.row, c.first.col);
    ASSERT_LT(first, 100.0f);
    ASSERT_EQ(first, StickerDistance(ray, c.second.face, c.second.row, c.second.col));
    EXPECT_EQ(PickSticker(ray, false), MakeStickerId(c.first.face, c.first.row, c.first.col));
  }
}

// A corner's two halves lie on either side of one of its diagonals: P1-P4 on U's, B's and R's
// corners of the main diagonal (row = column) and on F's and L's of the other one, P2-P3 on
// the rest, so that each half is the side of the corner that its arrow runs along. Four points
// off both diagonals show which one splits the sticker.
TEST(PickingTest, ACornerHalfFlagChangesAcrossItsDiagonal) {
  const Camera camera = ProgramCamera();
  for (const int face : kVisibleFaces) {
    for (const int row : {0, 2}) {
      for (const int col : {0, 2}) {
        SCOPED_TRACE(::testing::Message() << "face " << face << " row " << row << " col " << col);
        auto half = [&](float s, float t) {
          const StickerId picked =
              PickSticker(RayThroughPoint(camera, PointOnSticker(face, row, col, s, t)), true);
          EXPECT_EQ(picked & ~MakeStickerId(0, 0, 0, true), MakeStickerId(face, row, col));
          return StickerIdHalf(picked);
        };
        // s runs from P1 towards P2, t from P1 towards P3.
        const bool lowAbove = half(0.3f, 0.1f);   // s + t < 1, s > t
        const bool highAbove = half(0.9f, 0.7f);  // s + t > 1, s > t
        const bool lowBelow = half(0.1f, 0.3f);   // s + t < 1, s < t
        const bool highBelow = half(0.7f, 0.9f);  // s + t > 1, s < t
        const bool mirrored = face == kFaceF || face == kFaceL;
        const bool alongP1P4 = mirrored ? row == 2 - col : row == col;
        if (alongP1P4) {
          EXPECT_EQ(lowAbove, highAbove);
          EXPECT_EQ(lowBelow, highBelow);
          EXPECT_NE(lowAbove, lowBelow);
        } else {
          EXPECT_EQ(lowAbove, lowBelow);
          EXPECT_EQ(highAbove, highBelow);
          EXPECT_NE(lowAbove, highAbove);
        }
        // In the Drag style the flag is never set.
        for (const auto& [s, t] : {std::pair{0.3f, 0.1f}, {0.7f, 0.9f}}) {
          const ViewRay ray = RayThroughPoint(camera, PointOnSticker(face, row, col, s, t));
          EXPECT_EQ(PickSticker(ray, false), MakeStickerId(face, row, col));
        }
      }
    }
  }
}

TEST(PickingTest, EdgesAndCentresCarryNoHalfFlag) {
  const Camera camera = ProgramCamera();
  for (const int face : kVisibleFaces) {
    for (const auto& [row, col] : {std::pair{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}}) {
      for (const auto& [s, t] : {std::pair{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}, {0.9f, 0.9f}}) {
        const StickerId picked =
            PickSticker(RayThroughPoint(camera, PointOnSticker(face, row, col, s, t)), true);
        EXPECT_EQ(picked, MakeStickerId(face, row, col)) << face << row << col << " " << s << t;
      }
    }
  }
}

// The x divisor is the client width less 2 and the y is kept 32 below the client y: the ray
// through the cursor then agrees with the one through the matching device coordinates.
TEST(PickingTest, TheCursorRayMapsTheClientAreaOntoDeviceCoordinates) {
  const Camera camera = ProgramCamera();
  // Client 392 x 354 (the frame record holds 400 x 400).
  const ViewRay corner = CursorRay(0.0f, 32.0f, 400, 400, camera.world, camera.view,
                                   camera.projection);
  const ViewRay expectedCorner =
      ViewRayThrough(-1.0f, 1.0f, camera.world, camera.view, camera.projection);
  const ViewRay far = CursorRay(390.0f, 32.0f + 354.0f, 400, 400, camera.world, camera.view,
                                camera.projection);
  const ViewRay expectedFar =
      ViewRayThrough(1.0f, -1.0f, camera.world, camera.view, camera.projection);
  for (const auto& [got, want] : {std::pair{corner, expectedCorner}, {far, expectedFar}}) {
    EXPECT_NEAR(got.direction.x, want.direction.x, 1e-5f);
    EXPECT_NEAR(got.direction.y, want.direction.y, 1e-5f);
    EXPECT_NEAR(got.direction.z, want.direction.z, 1e-5f);
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-5f);
  }
}

}  // namespace
}  // namespace quorb
