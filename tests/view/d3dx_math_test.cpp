// The D3DX-like maths against values worked out by hand: rotation senses, product order,
// yaw-pitch-roll order, the camera matrices, quaternion order, the ray-triangle test and
// projection to pixels.
#include "view/d3d9/d3dx_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace quorb::d3d9 {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTolerance = 1e-5f;

// Treats p as a point (w = 1), so a translation in m counts. To carry a direction through a view
// matrix, subtract the image of the origin, as the LookAtLH test does.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 p) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &p, &m);
  return out;
}

// A tolerance of 0 asks for equal values; the tests use it where the arithmetic is exact or where
// both sides come from the same calculation.
void ExpectNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual,
                float tolerance = kTolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual,
                      float tolerance = kTolerance) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tolerance) << "entry " << i << "," << j;
    }
  }
}

// One elementary rotation and the axis pair that fixes its sense: a matrix with the opposite sign
// would take `from` to minus `to`.
struct RotationCase {
  const char* name;
  D3DXMATRIX* (*rotation)(D3DXMATRIX*, float);
  D3DXVECTOR3 from;
  D3DXVECTOR3 to;  // where a quarter turn takes `from`
};

class RotationSense : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationSense, QuarterTurnTakesOneAxisToTheNext) {
  const RotationCase& c = GetParam();
  D3DXMATRIX m;
  c.rotation(&m, kPi / 2);
  ExpectNear(c.to, Apply(m, c.from));
  // The axis itself stays put.
  const D3DXVECTOR3 axis = c.from.x == 0 && c.to.x == 0   ? D3DXVECTOR3(1, 0, 0)
                           : c.from.y == 0 && c.to.y == 0 ? D3DXVECTOR3(0, 1, 0)
                                                          : D3DXVECTOR3(0, 0, 1);
  // The axis was found as the coordinate that is zero in both `from` and `to`: for (0, 1, 0) to
  // (0, 0, 1) that is x. A new case therefore has to use two different coordinate axes.
  ExpectNear(axis, Apply(m, axis));
}

INSTANTIATE_TEST_SUITE_P(
    Axes, RotationSense,
    ::testing::Values(
        RotationCase{"AboutXTurnsYTowardsZ", D3DXMatrixRotationX, {0, 1, 0}, {0, 0, 1}},
        RotationCase{"AboutYTurnsZTowardsX", D3DXMatrixRotationY, {0, 0, 1}, {1, 0, 0}},
        RotationCase{"AboutZTurnsXTowardsY", D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(MatrixMultiply, TheLeftFactorAppliesFirst) {
  D3DXMATRIX move, turn, product;
  D3DXMatrixTranslation(&move, 1, 0, 0);
  D3DXMatrixRotationZ(&turn, kPi / 2);
  D3DXMatrixMultiply(&product, &move, &turn);
  // Moved to (1, 0, 0) first, then turned to (0, 1, 0).
  ExpectNear({0, 1, 0}, Apply(product, {0, 0, 0}));
  // In the other order the turn leaves the origin where it is, and the move then takes it to (1,
  // 0, 0).
  D3DXMatrixMultiply(&product, &turn, &move);
  ExpectNear({1, 0, 0}, Apply(product, {0, 0, 0}));
}

TEST(MatrixMultiply, OutputMayAliasAnInput) {
  D3DXMATRIX a, b, expected;
  D3DXMatrixRotationX(&a, 0.3f);
  D3DXMatrixTranslation(&b, 1, 2, 3);
  D3DXMatrixMultiply(&expected, &a, &b);
  // Here `a` is both the output and the left factor. Writing entries of the result before all of
  // the input had been read would spoil later sums, and the exact comparison would show it.
  D3DXMatrixMultiply(&a, &a, &b);
  ExpectMatrixNear(expected, a, 0.0f);
}

// The angles stand in the order the function takes them, which is the reverse of the order in
// which they act.
struct YawPitchRollCase {
  const char* name;
  float yaw, pitch, roll;
  D3DXVECTOR3 from, to;
};

class YawPitchRoll : public ::testing::TestWithParam<YawPitchRollCase> {};

// Checks the order twice: one point against a hand-worked result, then the whole matrix against
// the product of roll, pitch and yaw. The second check catches errors that a single point on an
// axis would miss.
TEST_P(YawPitchRoll, RollsThenPitchesThenYaws) {
  const YawPitchRollCase& c = GetParam();
  D3DXMATRIX m, z, x, y, zx, expected;
  D3DXMatrixRotationYawPitchRoll(&m, c.yaw, c.pitch, c.roll);
  ExpectNear(c.to, Apply(m, c.from));
  D3DXMatrixRotationZ(&z, c.roll);
  D3DXMatrixRotationX(&x, c.pitch);
  D3DXMatrixRotationY(&y, c.yaw);
  D3DXMatrixMultiply(&zx, &z, &x);
  D3DXMatrixMultiply(&expected, &zx, &y);
  ExpectMatrixNear(expected, m);
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, YawPitchRoll,
    ::testing::Values(
        // Pitch takes +z to -y, and yaw leaves -y alone; yaw first would have given +x.
        YawPitchRollCase{"PitchBeforeYaw", kPi / 2, kPi / 2, 0, {0, 0, 1}, {0, -1, 0}},
        // Roll: +x to +y; pitch: +y to +z; yaw: +z to +x.
        YawPitchRollCase{"RollPitchYaw", kPi / 2, kPi / 2, kPi / 2, {1, 0, 0}, {1, 0, 0}},
        // Roll alone: +x to +y; with yaw as well +y stays.
        YawPitchRollCase{"RollBeforeYaw", kPi / 2, 0, kPi / 2, {1, 0, 0}, {0, 1, 0}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(MatrixInverse, UndoesACompositeAndGivesTheDeterminant) {
  D3DXMATRIX scale, turn, move, sm, m, inverse, product, identity;
  D3DXMatrixScaling(&scale, 2, 3, 4);
  D3DXMatrixRotationYawPitchRoll(&turn, 0.4f, -1.1f, 2.0f);
  D3DXMatrixTranslation(&move, 5, -6, 7);
  D3DXMatrixMultiply(&sm, &scale, &turn);
  D3DXMatrixMultiply(&m, &sm, &move);
  float determinant = 0;
  ASSERT_NE(nullptr, D3DXMatrixInverse(&inverse, &determinant, &m));
  // The scaling contributes 2 * 3 * 4 = 24; the rotation and the translation each have determinant
  // 1.
  EXPECT_NEAR(24.0f, determinant, 1e-4f);
  D3DXMatrixMultiply(&product, &m, &inverse);
  ExpectMatrixNear(*D3DXMatrixIdentity(&identity), product, 1e-5f);
}

TEST(MatrixInverse, RefusesASingularMatrixAndLeavesTheOutputAlone) {
  D3DXMATRIX flat, out;
  // Scaling y by 0 flattens space onto a plane, so the determinant is 0 and no inverse exists.
  D3DXMatrixScaling(&flat, 1, 0, 1);
  D3DXMatrixTranslation(&out, 9, 9, 9);
  const D3DXMATRIX before = out;
  // Starts away from 0, so the check below shows that the determinant is written even when the
  // inversion is refused.
  float determinant = 1;
  EXPECT_EQ(nullptr, D3DXMatrixInverse(&out, &determinant, &flat));
  EXPECT_EQ(0.0f, determinant);
  ExpectMatrixNear(before, out, 0.0f);
}

TEST(PerspectiveFovLH, MapsNearAndFarToDepthZeroAndOneWithWTheViewDistance) {
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovLH(&p, kPi / 4, 1.0f, 0.2f, 500.0f);
  EXPECT_NEAR(1.0f / std::tan(kPi / 8), p.m[1][1], 1e-5f);  // 2.41421
  // With an aspect ratio of 1 both axes have the same scale.
  EXPECT_NEAR(p.m[1][1], p.m[0][0], 1e-6f);
  // The middle distance tests w alone. Depth is not linear in z: at z = 3 it is already about
  // 0.934.
  for (float z : {0.2f, 3.0f, 500.0f}) {
    D3DXVECTOR4 clip;
    const D3DXVECTOR3 point(0, 0, z);
    D3DXVec3Transform(&clip, &point, &p);
    EXPECT_NEAR(z, clip.w, 1e-5f);
    const float depth = clip.z / clip.w;
    if (z == 0.2f) {
      EXPECT_NEAR(0.0f, depth, 1e-6f);
    } else if (z == 500.0f) {
      EXPECT_NEAR(1.0f, depth, 1e-6f);
    }
  }
  // A point on the top edge of the 45-degree view lands on y = 1.
  D3DXVECTOR3 edge;
  // Half the view angle is pi / 8, so at distance 10 the top edge is about 4.142 up; 4.142 *
  // 2.41421 / 10 = 1.
  const D3DXVECTOR3 onEdge(0, 10 * std::tan(kPi / 8), 10);
  D3DXVec3TransformCoord(&edge, &onEdge, &p);
  EXPECT_NEAR(1.0f, edge.y, 1e-5f);
}

TEST(LookAtLH, PutsTheEyeAtTheOriginLookingAlongPlusZ) {
  const D3DXVECTOR3 eye(3, 3, 3), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  ExpectNear({0, 0, 0}, Apply(view, eye));
  ExpectNear({0, 0, std::sqrt(27.0f)}, Apply(view, at));
  // From (3, 3, 3) the screen's right runs along (-1, 0, 1): the front face (z = +1) is on the
  // right and the left face (x = +1) on the left; up stays up.
  const D3DXVECTOR3 right = Apply(view, {-1, 0, 1}) - Apply(view, {0, 0, 0});
  // Subtracting the image of the origin removes the view's translation. The camera matrix keeps
  // lengths, so (-1, 0, 1) must come out sqrt(2) long and wholly along x.
  ExpectNear({std::sqrt(2.0f), 0, 0}, right);
  // Tests the sign alone, because the camera looks down at a slant and the world's up direction
  // also has a depth part in view space.
  EXPECT_GT((Apply(view, {0, 1, 0}) - Apply(view, {0, 0, 0})).y, 0.0f);
}

TEST(Vec3Normalize, GivesTheUnitVectorAndKeepsZero) {
  D3DXVECTOR3 out;
  const D3DXVECTOR3 v(3, 4, 0), zero;
  ExpectNear({0.6f, 0.8f, 0}, *D3DXVec3Normalize(&out, &v), 0.0f);
  // A zero vector has no direction; the result must be zero, not the outcome of a division by
  // zero.
  ExpectNear({0, 0, 0}, *D3DXVec3Normalize(&out, &zero), 0.0f);
}

TEST(Vec3Cross, FollowsTheUsualFormula) {
  const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
  D3DXVECTOR3 out;
  ExpectNear({0, 0, 1}, *D3DXVec3Cross(&out, &x, &y), 0.0f);
  ExpectNear({0, 0, -1}, *D3DXVec3Cross(&out, &y, &x), 0.0f);
}

// The trackball case: a press at the frame's centre and a move to its right edge give
// S = (0, 0, 1), T = (-1, 0, 0); the half-way quaternion is a quarter turn about y.
TEST(Quaternion, TrackballCaseIsAQuarterTurnAboutY) {
  const D3DXVECTOR3 s(0, 0, 1), t(-1, 0, 0);
  D3DXVECTOR3 half = s + t, axis;
  // half becomes (-r, 0, r) with r = 1 / sqrt(2). S cross half is then (0, -r, 0) and S dot half
  // is r: the sine and cosine of 45 degrees, half the angle from S to T, as a unit quaternion
  // needs.
  D3DXVec3Normalize(&half, &half);
  D3DXVec3Cross(&axis, &s, &half);
  const D3DXQUATERNION q(axis.x, axis.y, axis.z, D3DXVec3Dot(&s, &half));
  D3DXQUATERNION identity, orientation;
  D3DXQuaternionIdentity(&identity);
  D3DXQuaternionMultiply(&orientation, &identity, &q);
  const float r = 1.0f / std::sqrt(2.0f);
  EXPECT_NEAR(0.0f, orientation.x, 1e-6f);
  EXPECT_NEAR(-r, orientation.y, 1e-6f);
  EXPECT_NEAR(0.0f, orientation.z, 1e-6f);
  EXPECT_NEAR(r, orientation.w, 1e-6f);
  D3DXMATRIX m, rotationY;
  D3DXMatrixRotationQuaternion(&m, &orientation);
  ExpectNear(t, Apply(m, s));  // it carries S to T
  // A positive turn about y takes +z to +x, so carrying +z to -x needs the negative angle.
  D3DXMatrixRotationY(&rotationY, -kPi / 2);
  ExpectMatrixNear(rotationY, m);
}

// The entries of `axes` and `rotations` are paired by index and must stay in the same order. An
// angle of 0.7 has a sine and cosine that differ and are not zero, so a sign or half-angle mistake
// cannot cancel out.
TEST(Quaternion, RotationAxisMatchesTheMatrixRotations) {
  const D3DXVECTOR3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  D3DXMATRIX* (*rotations[])(D3DXMATRIX*, float) = {D3DXMatrixRotationX, D3DXMatrixRotationY,
                                                    D3DXMatrixRotationZ};
  for (int i = 0; i < 3; ++i) {
    D3DXQUATERNION q;
    D3DXMATRIX fromQuaternion, expected;
    D3DXQuaternionRotationAxis(&q, &axes[i], 0.7f);
    D3DXMatrixRotationQuaternion(&fromQuaternion, &q);
    rotations[i](&expected, 0.7f);
    ExpectMatrixNear(expected, fromQuaternion);
  }
}

// Quaternion products follow the same left-first order as D3DXMatrixMultiply. Quarter turns about
// x and y do not commute, so exchanged factors would give a different matrix.
TEST(Quaternion, MultiplyIsTheFirstRotationFollowedByTheSecond) {
  D3DXQUATERNION a, b, ab;
  const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
  D3DXQuaternionRotationAxis(&a, &x, kPi / 2);
  D3DXQuaternionRotationAxis(&b, &y, kPi / 2);
  D3DXQuaternionMultiply(&ab, &a, &b);
  D3DXMATRIX ma, mb, product, fromProduct;
  D3DXMatrixRotationQuaternion(&ma, &a);
  D3DXMatrixRotationQuaternion(&mb, &b);
  D3DXMatrixMultiply(&product, &ma, &mb);
  D3DXMatrixRotationQuaternion(&fromProduct, &ab);
  ExpectMatrixNear(product, fromProduct);
  // +y: about x to +z, then about y to +x. The other order would end at +z.
  ExpectNear({1, 0, 0}, Apply(fromProduct, {0, 1, 0}));
}

// `dist` counts lengths of `direction`, not units of space. `u` and `v` are the weights of the
// second and third corners: the hit point is p0 + u (p1 - p0) + v (p2 - p0). For a miss these
// three are not compared.
struct IntersectCase {
  const char* name;
  D3DXVECTOR3 origin, direction;
  bool hit;
  float dist, u, v;
};

class IntersectTri : public ::testing::TestWithParam<IntersectCase> {};

// The triangle (0,0,0), (1,0,0), (0,1,0) in the plane z = 0.
TEST_P(IntersectTri, HitsFromEitherSideInUnitsOfTheDirection) {
  const IntersectCase& c = GetParam();
  const D3DXVECTOR3 p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0);
  // Values that no expected hit has, so an output left unwritten fails the comparison.
  float u = -1, v = -1, dist = -1;
  ASSERT_EQ(c.hit, D3DXIntersectTri(&p0, &p1, &p2, &c.origin, &c.direction, &u, &v, &dist));
  if (!c.hit) return;
  EXPECT_NEAR(c.dist, dist, 1e-6f);
  EXPECT_NEAR(c.u, u, 1e-6f);
  EXPECT_NEAR(c.v, v, 1e-6f);
}

// With direction (0, 0, 4) from z = -2 the plane is reached at 2 / 4 = 0.5. The slanted ray
// reaches it after one length, at (0.2, 0.3). A point with u + v = 1 still counts as a hit, while
// 0.6 + 0.6 = 1.2 lies outside. From z = 1 looking along +z the plane would be at distance -1,
// which is a miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntersectTri,
    ::testing::Values(
        IntersectCase{"FromTheFront", {0.25f, 0.25f, -2}, {0, 0, 1}, true, 2, 0.25f, 0.25f},
        IntersectCase{"FromBehind", {0.25f, 0.5f, 3}, {0, 0, -1}, true, 3, 0.25f, 0.5f},
        IntersectCase{"LongDirectionShortensTheDistance",
                      {0.5f, 0.25f, -2},
                      {0, 0, 4},
                      true,
                      0.5f,
                      0.5f,
                      0.25f},
        IntersectCase{"SlantedRay", {0, 0, -1}, {0.2f, 0.3f, 1}, true, 1, 0.2f, 0.3f},
        IntersectCase{"OnTheEdge", {0.5f, 0.5f, -1}, {0, 0, 1}, true, 1, 0.5f, 0.5f},
        IntersectCase{"BesideTheHypotenuse", {0.6f, 0.6f, -1}, {0, 0, 1}, false, 0, 0, 0},
        IntersectCase{"NegativeU", {-0.1f, 0.5f, -1}, {0, 0, 1}, false, 0, 0, 0},
        IntersectCase{"BehindTheOrigin", {0.25f, 0.25f, 1}, {0, 0, 1}, false, 0, 0, 0},
        IntersectCase{"ParallelToThePlane", {0.25f, 0.25f, 0.5f}, {1, 0, 0}, false, 0, 0, 0}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

class Projection : public ::testing::Test {
 protected:
  void SetUp() override {
    const D3DXVECTOR3 eye(3, 3, 3), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, kPi / 4, 1.0f, 0.2f, 500.0f);
    D3DXMatrixIdentity(&world);
  }
  D3DXMATRIX view, projection, world;
  // Offset, size and depth range. The width and height differ, so exchanging them would move the
  // expected centre (196, 177).
  D3DVIEWPORT9 viewport{0, 0, 392, 354, 0, 1};
};

TEST_F(Projection, TheTargetLandsInTheViewportCentre) {
  D3DXVECTOR3 out;
  const D3DXVECTOR3 origin(0, 0, 0);
  D3DXVec3Project(&out, &origin, &viewport, &projection, &view, &world);
  // The camera looks straight at the origin, so it projects to x = y = 0 before the viewport is
  // applied, and half of 392 and half of 354 remain.
  EXPECT_NEAR(196.0f, out.x, 1e-3f);
  EXPECT_NEAR(177.0f, out.y, 1e-3f);
}

TEST_F(Projection, ArrayFollowsStridesAndAgreesWithSinglePoints) {
  // The tag makes the stride larger than the point itself. Input and output tags differ, so
  // copying whole elements would be noticed as well as writing past a point.
  struct Tagged {
    D3DXVECTOR3 point;
    int tag;
  };
  const Tagged in[3] = {{{1, 1, 1}, 7}, {{-1, 1, 1}, 8}, {{0, 1, 0}, 9}};
  Tagged out[3] = {{{}, 1}, {{}, 2}, {{}, 3}};
  D3DXVec3ProjectArray(&out[0].point, sizeof(Tagged), &in[0].point, sizeof(Tagged), &viewport,
                       &projection, &view, &world, 3);
  for (int i = 0; i < 3; ++i) {
    D3DXVECTOR3 single;
    D3DXVec3Project(&single, &in[i].point, &viewport, &projection, &view, &world);
    ExpectNear(single, out[i].point, 0.0f);
    EXPECT_EQ(i + 1, out[i].tag);  // the bytes between points are left alone
  }
  // The corner (1, 1, 1) lies on the line of sight from (3, 3, 3): the centre again.
  EXPECT_NEAR(196.0f, out[0].point.x, 1e-3f);
  EXPECT_NEAR(177.0f, out[0].point.y, 1e-3f);
  // (-1, 1, 1) lies towards the screen's right; (0, 1, 0) straight above the centre.
  EXPECT_GT(out[1].point.x, 196.0f);
  // x = 0 and z = 0 lie in the camera's plane of symmetry, so the point stays on the centre
  // column; pixel y grows downwards, so higher means smaller.
  EXPECT_NEAR(196.0f, out[2].point.x, 1e-3f);
  EXPECT_LT(out[2].point.y, 177.0f);
}

TEST_F(Projection, UnprojectInvertsProject) {
  const D3DXVECTOR3 point(0.3f, -0.7f, 0.9f);
  D3DXVECTOR3 screen, back;
  D3DXVec3Project(&screen, &point, &viewport, &projection, &view, &world);
  ASSERT_NE(nullptr, D3DXVec3Unproject(&back, &screen, &viewport, &projection, &view, &world));
  // The tolerance is wider because depth is crowded towards 1: at this point's view distance of
  // about 4.9, an error in screen depth comes back roughly 4.9 * 4.9 / 0.2 = 120 times larger.
  ExpectNear(point, back, 1e-3f);
}

TEST(BoundingBox, CoversEveryPointReadWithTheStride) {
  struct V {
    D3DXVECTOR3 p;
    unsigned color;
  };
  const V vertices[] = {{{1, -2, 3}, 0}, {{-4, 5, 0}, 0}, {{0, 0, -6}, 0}};
  D3DXVECTOR3 lo, hi;
  ASSERT_EQ(D3D_OK, D3DXComputeBoundingBox(&vertices[0].p, 3, sizeof(V), &lo, &hi));
  // Each bound is taken per coordinate, so the corner need not be one of the points: here -4, -2
  // and -6 come from three different vertices.
  ExpectNear({-4, -2, -6}, lo, 0.0f);
  ExpectNear({1, 5, 3}, hi, 0.0f);
}

}  // namespace
}  // namespace quorb::d3d9
