// The arithmetic of turning slices with the mouse: the drag plane, the slice a drag decides,
// the snap to quarter turns, and where the Arrow style's arrow goes and what its click turns.
#include "interaction/mouse_turning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "model/cube_model.h"
#include "model/turning_slice.h"

namespace quorb {
namespace {

using d3d9::D3DXVECTOR3;

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

TEST(DragPlane, TheRayMeetsThePlaneThroughTheCentreParallelToTheFace) {
  // From (3, 3, 3) towards (-3, -3, -2): at t = 1.5 it crosses z = 0 at (-1.5, -1.5), at t = 1
  // it crosses y = 0 and x = 0 at (0, 0, 1).
  const ViewRay ray{{3.0f, 3.0f, 3.0f}, {-3.0f, -3.0f, -2.0f}};
  PlanePoint p{};
  ASSERT_TRUE(DragPlanePoint(ray, kFaceF, &p));
  EXPECT_FLOAT_EQ(p.u, -1.5f);
  EXPECT_FLOAT_EQ(p.v, -1.5f);
  ASSERT_TRUE(DragPlanePoint(ray, kFaceB, &p));
  EXPECT_FLOAT_EQ(p.u, -1.5f);
  ASSERT_TRUE(DragPlanePoint(ray, kFaceU, &p));  // (x, z)
  EXPECT_FLOAT_EQ(p.u, 0.0f);
  EXPECT_FLOAT_EQ(p.v, 1.0f);
  ASSERT_TRUE(DragPlanePoint(ray, kNoFace, &p));  // no sticker: the U/D plane
  EXPECT_FLOAT_EQ(p.v, 1.0f);
  ASSERT_TRUE(DragPlanePoint(ray, kFaceR, &p));  // (z, y)
  EXPECT_FLOAT_EQ(p.u, 1.0f);
  EXPECT_FLOAT_EQ(p.v, 0.0f);
}

TEST(DragPlane, RaysAlongThePlaneOrAwayFromItGiveNoPoint) {
  const PlanePoint untouched{7.0f, 8.0f};
  struct Case {
    const char* name;
    ViewRay ray;
    int face;
  };
  const Case kCases[] = {
      {"parallel to z = 0", {{3.0f, 3.0f, 3.0f}, {-1.0f, -1.0f, 0.0f}}, kFaceF},
      {"nearly parallel", {{3.0f, 3.0f, 3.0f}, {-1.0f, -1.0f, 1e-40f}}, kFaceF},
      {"pointing away", {{3.0f, 3.0f, 3.0f}, {-1.0f, 1.0f, -1.0f}}, kFaceU},
      {"in the plane", {{0.0f, 3.0f, 3.0f}, {0.0f, -1.0f, -1.0f}}, kFaceL},
      {"not a number", {{3.0f, 3.0f, 3.0f},
                        {-1.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f}}, kFaceD},
      // A ray this close to the plane meets it where a pixel moves the point by whole turns.
      {"nearly parallel, far beyond the cube", {{3.0f, 3.0f, 3.0f}, {-1.0f, -1.0f, -0.01f}},
       kFaceF},
      {"just past four cube widths along u", {{3.0f, 3.0f, 3.0f}, {5.1f, -3.0f, -3.0f}}, kFaceU},
      {"just past four cube widths aslant", {{3.0f, 3.0f, 3.0f}, {-3.0f, 2.8f, 2.8f}}, kFaceL},
  };
  for (const Case& c : kCases) {
    PlanePoint p = untouched;
    EXPECT_FALSE(DragPlanePoint(c.ray, c.face, &p)) << c.name;
    EXPECT_EQ(p.u, untouched.u) << c.name;
  }
}

TEST(DragPlane, PointsWithinFourCubeWidthsOfTheCentreCount) {
  struct Case {
    const char* name;
    ViewRay ray;
    int face;
    PlanePoint expected;
  };
  const Case kCases[] = {
      {"along u", {{3.0f, 3.0f, 3.0f}, {4.9f, -3.0f, -3.0f}}, kFaceU, {7.9f, 0.0f}},
      {"along v", {{3.0f, 3.0f, 3.0f}, {-3.0f, -10.9f, -3.0f}}, kFaceF, {0.0f, -7.9f}},
      {"aslant", {{3.0f, 3.0f, 3.0f}, {-3.0f, 2.5f, 2.5f}}, kFaceR, {5.5f, 5.5f}},
  };
  for (const Case& c : kCases) {
    PlanePoint p{};
    ASSERT_TRUE(DragPlanePoint(c.ray, c.face, &p)) << c.name;
    EXPECT_NEAR(p.u, c.expected.u, 1e-5f) << c.name;
    EXPECT_NEAR(p.v, c.expected.v, 1e-5f) << c.name;
  }
}

TEST(DragSliceChoice, TheLayerOfTheStickerAcrossTheMotion) {
  struct Case {
    int face, row, col, direction, slice;
  };
  const Case kCases[] = {
      // u on U or D: the sticker's z layer (its row, from the back).
      {kFaceU, 0, 2, kTurnFirstAxis, 0}, {kFaceD, 2, 1, kTurnFirstAxis, 2},
      // u on F, B, L, R: the y layer, top layer first.
      {kFaceF, 1, 1, kTurnFirstAxis, 7}, {kFaceF, 0, 2, kTurnFirstAxis, 6},
      {kFaceB, 0, 0, kTurnFirstAxis, 8}, {kFaceL, 1, 2, kTurnFirstAxis, 8},
      {kFaceR, 1, 2, kTurnFirstAxis, 6},
      // v on U, D, F, B: the x layer (the column, from the -x side).
      {kFaceF, 1, 1, kTurnSecondAxis, 4}, {kFaceU, 2, 0, kTurnSecondAxis, 3},
      {kFaceB, 1, 2, kTurnSecondAxis, 5},
      // v on L or R: the z layer.
      {kFaceL, 2, 0, kTurnSecondAxis, 2}, {kFaceR, 0, 1, kTurnSecondAxis, 0},
  };
  for (const Case& c : kCases) {
    const int slice = DragSlice(c.face, c.row, c.col, c.direction);
    EXPECT_EQ(slice, c.slice) << "face " << c.face << " row " << c.row << " col " << c.col
                              << " direction " << c.direction;
    // The slice holds the sticker.
    const Vec3i cubie = StickerCubie(c.face, c.row, c.col);
    const SliceInfo& info = kSlices[static_cast<std::size_t>(slice)];
    EXPECT_EQ(cubie[static_cast<std::size_t>(info.axis)], info.layer);
  }
}

TEST(SnapToQuarterTurns, TheNearestWholeQuarterTurnAsElementaryTurns) {
  // An elementary turn is +90 degrees about z (slice 2) and -90 about x and y (slices 4, 7), so
  // +90 shown is 1 elementary turn of slice 2 and 3 of the others.
  struct Case {
    const char* name;
    float degrees;
    int zTurns;
    int xyTurns;
  };
  const Case kCases[] = {
      {"nothing", 0.0f, 0, 0},
      {"50 degrees, one quarter", 50.0f, 1, 3},
      {"40 degrees, back", 40.0f, 0, 0},
      {"-50 degrees", -50.0f, 3, 1},
      {"-40 degrees", -40.0f, 0, 0},
      {"a half turn", 180.0f, 2, 2},
      {"136 degrees rounds to two", 136.0f, 2, 2},
      {"134 degrees rounds to one", 134.0f, 1, 3},
      {"a whole turn and 50", 410.0f, 1, 3},
      {"three turns back and 100", -1180.0f, 3, 1},
      {"almost a whole turn", 350.0f, 0, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SnapElementaryTurns(c.degrees * kDegree, 2), c.zTurns) << c.name;
    EXPECT_EQ(SnapElementaryTurns(c.degrees * kDegree, 4), c.xyTurns) << c.name;
    EXPECT_EQ(SnapElementaryTurns(c.degrees * kDegree, 7), c.xyTurns) << c.name;
  }
  // However large, a finite angle snaps into 0..3 at once.
  const int huge = SnapElementaryTurns(1e9f, 3);
  EXPECT_GE(huge, 0);
  EXPECT_LE(huge, 3);
}

constexpr int kNonCentres[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};

TEST(ArrowClick, TheExamplesAndEveryTurnHoldsTheClickedSticker) {
  const SliceTurn topEdgeOfF = ArrowClickTurn(MakeStickerId(kFaceF, 0, 1));
  EXPECT_EQ(topEdgeOfF.slice, 4);
  EXPECT_TRUE(topEdgeOfF.reverse);
  const SliceTurn leftMiddleOfU = ArrowClickTurn(MakeStickerId(kFaceU, 1, 0));
  EXPECT_EQ(leftMiddleOfU.slice, 1);
  EXPECT_FALSE(leftMiddleOfU.reverse);

  for (int face = 0; face < kFaceCount; ++face) {
    for (const auto& rc : kNonCentres) {
      const int row = rc[0], col = rc[1];
      const bool corner = row != 1 && col != 1;
      int slices[2] = {-1, -1};
      for (const bool half : {false, true}) {
        if (half && !corner) continue;
        const SliceTurn turn = ArrowClickTurn(MakeStickerId(face, row, col, half));
        SCOPED_TRACE(::testing::Message() << "face " << face << " row " << row << " col " << col
                                          << " half " << half);
        ASSERT_GE(turn.slice, 0);
        ASSERT_LT(turn.slice, kSliceCount);
        const SliceInfo& info = kSlices[static_cast<std::size_t>(turn.slice)];
        EXPECT_EQ(StickerCubie(face, row, col)[static_cast<std::size_t>(info.axis)], info.layer);
        // Never the slice of the face itself: that would turn the sticker in place.
        EXPECT_NE(info.endFace, face);
        slices[half ? 1 : 0] = turn.slice;
      }
      // A corner's two halves offer its two slices.
      if (corner) {
        EXPECT_NE(slices[0], slices[1]) << face << row << col;
      }
    }
  }
}

TEST(ArrowPlacement, TheArrowFloatsJustAboveItsSticker) {
  for (int face = 0; face < kFaceCount; ++face) {
    const FaceFrame& frame = kFaceFrames[static_cast<std::size_t>(face)];
    for (const auto& rc : kNonCentres) {
      const int row = rc[0], col = rc[1];
      for (const bool half : {false, true}) {
        const Matrix4 m = ArrowPlacement(MakeStickerId(face, row, col, half));
        SCOPED_TRACE(::testing::Message() << "face " << face << " row " << row << " col " << col);
        // The arrow's own origin lands 1.2 out along the face, over the sticker's cubie at a
        // pitch of 0.7.
        const D3DXVECTOR3 at{m.m[3][0], m.m[3][1], m.m[3][2]};
        const Vec3i cubie = StickerCubie(face, row, col);
        const float expected[3] = {
            static_cast<float>(frame.outward[0]) * 1.2f +
                static_cast<float>(frame.outward[0] == 0 ? cubie[0] : 0) * 0.7f,
            static_cast<float>(frame.outward[1]) * 1.2f +
                static_cast<float>(frame.outward[1] == 0 ? cubie[1] : 0) * 0.7f,
            static_cast<float>(frame.outward[2]) * 1.2f +
                static_cast<float>(frame.outward[2] == 0 ? cubie[2] : 0) * 0.7f};
        EXPECT_NEAR(at.x, expected[0], 1e-5f);
        EXPECT_NEAR(at.y, expected[1], 1e-5f);
        EXPECT_NEAR(at.z, expected[2], 1e-5f);
        // A rotation with no scaling: its rows stay unit vectors.
        for (int r = 0; r < 3; ++r) {
          const float length = std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] +
                                         m.m[r][2] * m.m[r][2]);
          EXPECT_NEAR(length, 1.0f, 1e-5f);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorb
