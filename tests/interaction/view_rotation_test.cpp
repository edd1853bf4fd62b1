// The arithmetic of turning the whole cube: the 2-Axis style's whole-degree angles and the
// Drag style's trackball.
#include "interaction/view_rotation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorb {
namespace {

using d3d9::D3DXQUATERNION;
using d3d9::D3DXVECTOR3;

TEST(WrapDegrees, EndsInZeroTo359HoweverLargeTheStep) {
  struct Case {
    const char* name;
    std::int16_t angle;
    int delta;
    std::int16_t expected;
  };
  const Case kCases[] = {
      {"ten to the left", 0, 10, 10},
      {"past 359", 355, 10, 5},
      {"below 0", 5, -10, 355},
      {"onto 360", 359, 1, 0},
      {"two turns and more at once", 0, 725, 5},
      {"two turns and more backwards", 0, -725, 355},
      {"no motion", 123, 0, 123},
      // The sum is formed in the 16-bit field first: 300 + 32767 is -32469 there, 291 degrees
      // after whole turns.
      {"beyond the 16-bit range", 300, 32767, 291},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(WrapDegrees(c.angle, c.delta), c.expected) << c.name;
  }
}

void ExpectVector(const D3DXVECTOR3& got, float x, float y, float z) {
  EXPECT_NEAR(got.x, x, 1e-6f);
  EXPECT_NEAR(got.y, y, 1e-6f);
  EXPECT_NEAR(got.z, z, 1e-6f);
}

TEST(Trackball, PointsInsideTheCircleRiseOntoTheSphereAndOthersStayOnItsRim) {
  // The frame's centre is the sphere's top; the left edge is +x, the top edge +y.
  ExpectVector(TrackballPoint(200.0f, 200.0f, 400, 400), 0.0f, 0.0f, 1.0f);
  ExpectVector(TrackballPoint(0.0f, 200.0f, 400, 400), 1.0f, 0.0f, 0.0f);
  ExpectVector(TrackballPoint(200.0f, 0.0f, 400, 400), 0.0f, 1.0f, 0.0f);
  ExpectVector(TrackballPoint(400.0f, 400.0f, 400, 400), -std::sqrt(0.5f), -std::sqrt(0.5f),
               0.0f);
  // Inside: a = b = 0.5, so z = sqrt(0.5).
  ExpectVector(TrackballPoint(100.0f, 100.0f, 400, 400), 0.5f, 0.5f, std::sqrt(0.5f));
}

TEST(Trackball, FromTheCentreToTheRightEdgeIsAQuarterTurnAboutY) {
  const D3DXVECTOR3 from = TrackballPoint(200.0f, 200.0f, 400, 400);
  const D3DXVECTOR3 to = TrackballPoint(400.0f, 200.0f, 400, 400);
  ExpectVector(to, -1.0f, 0.0f, 0.0f);
  const D3DXQUATERNION q = TrackballRotation(from, to);
  EXPECT_NEAR(q.x, 0.0f, 1e-6f);
  EXPECT_NEAR(q.y, -1.0f / std::sqrt(2.0f), 1e-6f);
  EXPECT_NEAR(q.z, 0.0f, 1e-6f);
  EXPECT_NEAR(q.w, 1.0f / std::sqrt(2.0f), 1e-6f);
}

// The rotation carries the press point onto the current point, for points anywhere.
TEST(Trackball, TheRotationCarriesThePressPointOntoTheCurrentPoint) {
  const float points[][2] = {{10, 20}, {390, 50}, {200, 390}, {150, 170}, {0, 0}, {250, 260}};
  for (const auto& p : points) {
    for (const auto& q : points) {
      const D3DXVECTOR3 from = TrackballPoint(p[0], p[1], 400, 400);
      const D3DXVECTOR3 to = TrackballPoint(q[0], q[1], 400, 400);
      const D3DXQUATERNION turn = TrackballRotation(from, to);
      d3d9::D3DXMATRIX m;
      d3d9::D3DXMatrixRotationQuaternion(&m, &turn);
      D3DXVECTOR3 carried;
      d3d9::D3DXVec3TransformNormal(&carried, &from, &m);
      SCOPED_TRACE(::testing::Message() << p[0] << "," << p[1] << " to " << q[0] << "," << q[1]);
      ExpectVector(carried, to.x, to.y, to.z);
    }
  }
}

TEST(Trackball, NoMotionAndOppositePointsTurnNothing) {
  const D3DXVECTOR3 press = TrackballPoint(123.0f, 77.0f, 400, 400);
  const D3DXQUATERNION still = TrackballRotation(press, press);
  EXPECT_NEAR(still.w, 1.0f, 1e-6f);
  EXPECT_NEAR(still.x * still.x + still.y * still.y + still.z * still.z, 0.0f, 1e-12f);
  // The far left and the far right of the rim: no half-way vector exists.
  const D3DXQUATERNION opposite = TrackballRotation(TrackballPoint(0.0f, 200.0f, 400, 400),
                                                    TrackballPoint(400.0f, 200.0f, 400, 400));
  EXPECT_EQ(opposite.x, 0.0f);
  EXPECT_EQ(opposite.y, 0.0f);
  EXPECT_EQ(opposite.z, 0.0f);
  EXPECT_EQ(opposite.w, 1.0f);
}

}  // namespace
}  // namespace quorb
