// The software device: coverage rule, culling by on-screen winding, W-buffer depth, blending,
// perspective-correct colours, clipping, Present with stretching, and the call rules.
#include "view/d3d9/device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "d3d9_test_support.h"

namespace quorb::d3d9 {
namespace {

using testing::BufferTarget;
using testing::ColorVertex;
using testing::CreateTestDevice;
using testing::DeviceOptions;
using testing::Picture;
using testing::Pixel;
using testing::PixelVertex;

constexpr D3DCOLOR kBlack = 0xFF000000u;
constexpr D3DCOLOR kRed = 0xFFFF0000u;
constexpr D3DCOLOR kGreen = 0xFF00FF00u;
constexpr D3DCOLOR kBlue = 0xFF0000FFu;

// The array reference makes the compiler insist on exactly three vertices. The result is returned
// so that the call-rule tests can check refusals too.
HRESULT DrawTriangle(IDirect3DDevice9* device, const ColorVertex (&v)[3]) {
  return device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ColorVertex));
}

// Additive blending with a small colour counts how often each pixel is covered.
void CountCoverage(IDirect3DDevice9* device) {
  // With depth testing off no fragment is rejected for lying at the same depth as an earlier one,
  // so a pixel drawn twice is really counted twice.
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  // The count starts from zero in the colour channels.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
}
// Blue holds the count: a missed pixel stays 0xFF000000, one hit gives 0xFF000001, two hits give
// 0xFF000002. Alpha is full already and can't grow.
constexpr D3DCOLOR kOneCoverage = 0xFF000001u;

// Pixel centres lie on whole coordinates, so the hypotenuse x + y = 8 runs straight through
// centres such as (7, 1). Those are left out, while centres on the left edge x = 0 and the top
// edge y = 0 are taken. Row y therefore has 8 - y pixels.
TEST(Coverage, TriangleTakesLeftAndTopEdgesButNotItsHypotenuse) {
  auto device = CreateTestDevice();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  ASSERT_EQ(D3D_OK, device->BeginScene());
  const ColorVertex v[3] = {PixelVertex(0, 0, 8, 8, kRed), PixelVertex(8, 0, 8, 8, kRed),
                            PixelVertex(0, 8, 8, 8, kRed)};
  ASSERT_EQ(D3D_OK, DrawTriangle(device.get(), v));
  device->EndScene();
  EXPECT_EQ(
      "########\n"
      "#######.\n"
      "######..\n"
      "#####...\n"
      "####....\n"
      "###.....\n"
      "##......\n"
      "#.......\n",
      Picture(device.get(), {{kRed, '#'}, {kBlack, '.'}}));
}

// All four sides pass through pixel centres. Columns and rows 2, 3 and 4 are taken; 5 lies on the
// right and bottom edges and is not. The strip's inner diagonal also crosses centres, such as (3,
// 4), and must leave no hole.
TEST(Coverage, SquareOnPixelCentresTakesItsTopLeftCornerOnly) {
  auto device = CreateTestDevice();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  device->BeginScene();
  const ColorVertex strip[4] = {PixelVertex(2, 2, 8, 8, kRed), PixelVertex(5, 2, 8, 8, kRed),
                                PixelVertex(2, 5, 8, 8, kRed), PixelVertex(5, 5, 8, 8, kRed)};
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex));
  device->EndScene();
  EXPECT_EQ(
      "........\n"
      "........\n"
      "..###...\n"
      "..###...\n"
      "..###...\n"
      "........\n"
      "........\n"
      "........\n",
      Picture(device.get(), {{kRed, '#'}, {kBlack, '.'}}));
}

// Triangles that tile the whole viewport, with corners at fractions of a pixel, must cover
// every pixel exactly once: no pixel on a shared edge is lost or drawn twice.
struct TilingCase {
  const char* name;
  float cx, cy;  // the fan's centre
};

class Tiling : public ::testing::TestWithParam<TilingCase> {};

TEST_P(Tiling, FanAroundAnInnerPointCoversEveryPixelOnce) {
  auto device = CreateTestDevice({.width = 9, .height = 7});
  CountCoverage(device.get());
  const float w = 9, h = 7;
  // Eight points in order around the border: the four corners and one point on each side, most of
  // these at a fraction of a pixel. Together with the centre they cut the viewport into eight
  // triangles with no overlap.
  const float rim[][2] = {{0, 0}, {3.5f, 0},  {w, 0}, {w, 2.25f},
                          {w, h}, {4.75f, h}, {0, h}, {0, 3.5f}};
  device->BeginScene();
  for (int i = 0; i < 8; ++i) {
    const auto& a = rim[i];
    // The remainder closes the ring: the last triangle, i = 7, ends at rim[0].
    const auto& b = rim[(i + 1) % 8];
    const ColorVertex v[3] = {PixelVertex(GetParam().cx, GetParam().cy, 9, 7, kOneCoverage),
                              PixelVertex(a[0], a[1], 9, 7, kOneCoverage),
                              PixelVertex(b[0], b[1], 9, 7, kOneCoverage)};
    DrawTriangle(device.get(), v);
  }
  device->EndScene();
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      // An exact match catches both faults: a pixel lost between two triangles stays black, and
      // one taken by both reads 0xFF000002.
      EXPECT_EQ(kOneCoverage, Pixel(device.get(), x, y)) << "pixel " << x << "," << y;
    }
  }
}

// The centre at (4, 3) puts the meeting point of all eight triangles on a pixel centre, which
// still may count once only. At (2.5, 2) the point is halfway between two columns but on a row of
// centres.
INSTANTIATE_TEST_SUITE_P(Centres, Tiling,
                         ::testing::Values(TilingCase{"OffTheGrid", 3.3f, 4.7f},
                                           TilingCase{"OnAPixelCentre", 4.0f, 3.0f},
                                           TilingCase{"OnAPixelEdge", 2.5f, 2.0f}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Coverage, JitteredGridOfQuadsCoversEveryPixelOnce) {
  // Cells are 12 / 4 = 3 pixels wide before the corners are moved.
  constexpr int kSize = 12, kCells = 4;
  auto device = CreateTestDevice({.width = kSize, .height = kSize});
  CountCoverage(device.get());
  // Inner grid points moved by fixed odd fractions; the rim stays on the viewport's border.
  auto point = [&](int i, int j) {
    float x = static_cast<float>(i * kSize) / kCells, y = static_cast<float>(j * kSize) / kCells;
    // The remainder minus 2 lies between -2 and 2, so x moves by at most 0.74 and y by at most
    // 0.58. That is little enough for 3-pixel cells not to fold over. For i = j = 1 the point is
    // (3 - 0.74, 3 - 0.29) = (2.26, 2.71).
    if (i > 0 && i < kCells) x += 0.37f * static_cast<float>((i * 7 + j * 3) % 5 - 2);
    // Tested apart from x, so a point on the top or bottom border may slide along it but never
    // leaves it, and the grid still fills the viewport.
    if (j > 0 && j < kCells) y += 0.29f * static_cast<float>((i * 5 + j * 11) % 5 - 2);
    return PixelVertex(x, y, kSize, kSize, kOneCoverage);
  };
  device->BeginScene();
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      // The corners depend on i and j alone, so two neighbouring cells get the very same numbers
      // for their shared side. Without that a gap or overlap would say nothing about the coverage
      // rule.
      const ColorVertex strip[4] = {point(i, j), point(i + 1, j), point(i, j + 1),
                                    point(i + 1, j + 1)};
      device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex));
    }
  }
  device->EndScene();
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      EXPECT_EQ(kOneCoverage, Pixel(device.get(), x, y)) << "pixel " << x << "," << y;
    }
  }
}

// The viewport spans -1 to 1, so on a 10-pixel target the quad is about 10,000 pixels wide. Its
// diagonal passes through the middle of the view, so any rounding in the clipping would show there
// as a pixel lost or drawn twice.
TEST(Coverage, GuardBandClippingKeepsHugeTrianglesExact) {
  auto device = CreateTestDevice({.width = 10, .height = 6});
  CountCoverage(device.get());
  // A quad a thousand viewports wide, split along its diagonal.
  const ColorVertex strip[4] = {{-1000, -1000, 0.5f, kOneCoverage},
                                {1000, -1000, 0.5f, kOneCoverage},
                                {-1000, 1000, 0.5f, kOneCoverage},
                                {1000, 1000, 0.5f, kOneCoverage}};
  device->BeginScene();
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex));
  device->EndScene();
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(kOneCoverage, Pixel(device.get(), x, y)) << x << "," << y;
  }
}

// One cull mode with one winding, and whether the triangle is expected to survive. The table below
// lists both windings for each mode.
struct CullCase {
  const char* name;
  D3DCULL mode;
  bool clockwiseOnScreen;
  bool drawn;
};

class Culling : public ::testing::TestWithParam<CullCase> {};

TEST_P(Culling, RemovesTrianglesByTheirWindingOnTheScreen) {
  const CullCase& c = GetParam();
  auto device = CreateTestDevice();
  device->SetRenderState(D3DRS_CULLMODE, c.mode);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  // On the screen (y down): right, then down-left is a clockwise turn.
  ColorVertex v[3] = {PixelVertex(1, 1, 8, 8, kRed), PixelVertex(7, 1, 8, 8, kRed),
                      PixelVertex(1, 7, 8, 8, kRed)};
  // Exchanging two corners reverses the winding and leaves the shape as it was, so the same pixel
  // can be checked in every case.
  if (!c.clockwiseOnScreen) std::swap(v[1], v[2]);
  device->BeginScene();
  DrawTriangle(device.get(), v);
  device->EndScene();
  // Pixel (2, 2) is well inside the triangle, whose slanted side is x + y = 8, so the edge rule
  // has no say in the result.
  EXPECT_EQ(c.drawn ? kRed : kBlack, Pixel(device.get(), 2, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Culling,
    ::testing::Values(CullCase{"CcwKeepsClockwise", D3DCULL_CCW, true, true},
                      CullCase{"CcwRemovesCounterClockwise", D3DCULL_CCW, false, false},
                      CullCase{"CwRemovesClockwise", D3DCULL_CW, true, false},
                      CullCase{"CwKeepsCounterClockwise", D3DCULL_CW, false, true},
                      CullCase{"NoneKeepsClockwise", D3DCULL_NONE, true, true},
                      CullCase{"NoneKeepsCounterClockwise", D3DCULL_NONE, false, true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Through a y-up perspective camera the winding a viewer sees is what counts, not the order
// in which the y-down pixel rows would list the corners.
TEST(Culling, DefaultCullingKeepsWhatTheViewerSeesClockwise) {
  // A 90-degree view is as wide and high as the distance to each side: at z = 5 the corner x = -4
  // lands at column (1 - 4 / 5) * 8 = 1.6. The triangle's slanted side becomes the line where
  // column equals row, and pixel (4, 11) lies below it, inside.
  auto device = CreateTestDevice({.width = 16, .height = 16});
  EXPECT_EQ(D3D_OK, device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW));
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, std::numbers::pi_v<float> / 2, 1.0f, 0.5f, 100.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  // Looking along +z with y up: lower left, upper left, lower right is clockwise to the eye.
  ColorVertex v[3] = {{-4, -4, 5, kGreen}, {-4, 4, 5, kGreen}, {4, -4, 5, kGreen}};
  for (bool reversed : {false, true}) {
    // The second round runs on the same array with two corners exchanged, so only the winding
    // differs and the triangle has to disappear.
    if (reversed) std::swap(v[1], v[2]);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device->BeginScene();
    DrawTriangle(device.get(), v);
    device->EndScene();
    EXPECT_EQ(reversed ? kBlack : kGreen, Pixel(device.get(), 4, 11)) << "reversed " << reversed;
  }
}

// Read plainly, vertices 1, 2, 3 turn the other way from vertices 0, 1, 2. The device has to allow
// for this at every odd triangle of a strip before it culls, or half of each quad would vanish.
TEST(Strips, OddTrianglesKeepTheFirstTrianglesWinding) {
  auto device = CreateTestDevice();
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  // P1 P2 P3 P4 as the stickers give them: the first triangle clockwise on the screen.
  ColorVertex strip[4] = {PixelVertex(0, 0, 8, 8, kRed), PixelVertex(8, 0, 8, 8, kRed),
                          PixelVertex(0, 8, 8, 8, kRed), PixelVertex(8, 8, 8, 8, kRed)};
  for (bool exchanged : {false, true}) {
    if (exchanged) std::swap(strip[0], strip[3]);  // now both triangles run the other way
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    device->BeginScene();
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex));
    device->EndScene();
    const D3DCOLOR expected = exchanged ? kBlack : kRed;
    // Pixels (1, 1) and (6, 6) lie on either side of the diagonal x + y = 8, so each belongs to a
    // different triangle of the strip.
    EXPECT_EQ(expected, Pixel(device.get(), 1, 1)) << "first triangle, exchanged " << exchanged;
    EXPECT_EQ(expected, Pixel(device.get(), 6, 6)) << "second triangle, exchanged " << exchanged;
  }
}

// The fan builds triangles 0-1-2 and 0-2-3 around its first vertex, while the list takes six
// vertices in two separate groups of three. The squares touch at (4, 4), and that pixel goes to
// the green one, for which it is the top left corner.
TEST(Strips, FansAndListsCoverTheirTriangles) {
  auto device = CreateTestDevice();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  const ColorVertex fan[4] = {PixelVertex(0, 0, 8, 8, kRed), PixelVertex(4, 0, 8, 8, kRed),
                              PixelVertex(4, 4, 8, 8, kRed), PixelVertex(0, 4, 8, 8, kRed)};
  const ColorVertex list[6] = {PixelVertex(4, 4, 8, 8, kGreen), PixelVertex(8, 4, 8, 8, kGreen),
                               PixelVertex(8, 8, 8, 8, kGreen), PixelVertex(4, 4, 8, 8, kGreen),
                               PixelVertex(8, 8, 8, 8, kGreen), PixelVertex(4, 8, 8, 8, kGreen)};
  device->BeginScene();
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(ColorVertex));
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, sizeof(ColorVertex));
  device->EndScene();
  EXPECT_EQ(
      "####....\n"
      "####....\n"
      "####....\n"
      "####....\n"
      "....%%%%\n"
      "....%%%%\n"
      "....%%%%\n"
      "....%%%%\n",
      Picture(device.get(), {{kRed, '#'}, {kGreen, '%'}, {kBlack, '.'}}));
}

class Depth : public ::testing::Test {
 protected:
  // Sets a 90-degree view with planes at 0.2 and 500 and the W-buffer, and clears depth to 1.0,
  // the far plane. Tests that need another depth mode or function change it afterwards.
  void SetUp() override {
    device = CreateTestDevice({.width = 16, .height = 16});
    D3DXMatrixPerspectiveFovLH(&projection, std::numbers::pi_v<float> / 2, 1.0f, 0.2f, 500.0f);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
  }

  // A square filling the view at view distance z.
  void Wall(float z, D3DCOLOR color) {
    // In a 90-degree square view the visible half-width at distance z is z itself, so these
    // corners fall exactly on the corners of the view.
    const ColorVertex strip[4] = {
        {-z, z, z, color}, {z, z, z, color}, {-z, -z, z, color}, {z, -z, z, color}};
    device->BeginScene();
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex));
    device->EndScene();
  }

  ReleasedPtr<IDirect3DDevice9> device;
  D3DXMATRIX projection;
};

// The second half repeats the walls in the other order: the first order shows that a farther
// surface is rejected, the second that a nearer one replaces what is there.
TEST_F(Depth, TheNearerWallWinsWhicheverComesFirst) {
  Wall(2, kRed);
  Wall(4, kGreen);
  EXPECT_EQ(kRed, Pixel(device.get(), 8, 8));
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
  Wall(4, kGreen);
  Wall(2, kRed);
  EXPECT_EQ(kRed, Pixel(device.get(), 8, 8));
}

TEST_F(Depth, WBufferStoresTheViewDistanceOverTheFarPlane) {
  Wall(10, kRed);
  // Within what a float projection matrix tells of its far plane.
  EXPECT_NEAR(10.0f / 500.0f, device->DepthAt(8, 8), 5e-6f);
  // The comparison is exact, since a wall facing the camera has one view distance from corner to
  // corner.
  EXPECT_EQ(device->DepthAt(8, 8), device->DepthAt(0, 15));  // w is the same across a wall
  // Clears depth alone; the value passed in must come back as stored, without being converted as a
  // distance.
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, kBlack, 0.5f, 0);
  EXPECT_NEAR(0.5f, device->DepthAt(3, 3), 1e-6f);
}

struct CompareCase {
  const char* name;
  D3DCMPFUNC func;
  D3DCOLOR expected;  // after red at 3, then green at 3, then blue at 6
};

class DepthCompare : public Depth, public ::testing::WithParamInterface<CompareCase> {};

// The two walls at 3 have the same depth to the bit, so the second one tells LESS from LESSEQUAL.
// The wall at 6 then tells whether a farther surface can pass.
TEST_P(DepthCompare, DecidesWhichOfEqualAndFartherSurfacesShow) {
  device->SetRenderState(D3DRS_ZFUNC, GetParam().func);
  Wall(3, kRed);
  Wall(3, kGreen);
  Wall(6, kBlue);
  EXPECT_EQ(GetParam().expected, Pixel(device.get(), 8, 8));
}

// For LESSEQUAL green passes at equal depth and blue fails. For LESS green fails as well, which
// leaves red. For GREATER the buffer holds 1.0 from the clear, and 3 / 500 = 0.006 is not greater,
// so the background stays.
INSTANTIATE_TEST_SUITE_P(
    Functions, DepthCompare,
    ::testing::Values(CompareCase{"LessEqualLetsTheLaterEqualShow", D3DCMP_LESSEQUAL, kGreen},
                      CompareCase{"LessKeepsTheEarlierEqual", D3DCMP_LESS, kRed},
                      CompareCase{"AlwaysShowsTheLast", D3DCMP_ALWAYS, kBlue},
                      CompareCase{"NeverShowsNothing", D3DCMP_NEVER, kBlack},
                      CompareCase{"GreaterPassesNothingBeforeTheClearedFarPlane", D3DCMP_GREATER,
                                  kBlack}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The wall at 2 colours its pixels but leaves the buffer at the cleared 1.0, so the wall at 4 is
// compared with the far plane and passes.
TEST_F(Depth, WithoutDepthWritesANearWallDoesNotHideALaterFarOne) {
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  Wall(2, kRed);
  Wall(4, kGreen);
  EXPECT_EQ(kGreen, Pixel(device.get(), 8, 8));
}

// The expected depth comes from the same projection matrix: D3DXVec3TransformCoord divides by w,
// giving about 0.98 at distance 10, where the W-buffer would hold 0.02. The wall at 20 then has to
// fail against it.
TEST_F(Depth, ZBufferModeKeepsDepthAsZOverW) {
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
  Wall(10, kRed);
  D3DXVECTOR3 clip;
  const D3DXVECTOR3 point(0, 0, 10);
  D3DXVec3TransformCoord(&clip, &point, &projection);
  EXPECT_NEAR(clip.z, device->DepthAt(8, 8), 1e-6f);
  Wall(20, kGreen);
  EXPECT_EQ(kRed, Pixel(device.get(), 8, 8));
}

// The inner box lies 0.01 under the stickers, four to five units from the camera over a depth
// range of 0.2 to 500: drawn after a sticker it must not show through it anywhere.
TEST(DepthPrecision, InnerBoxNeverShowsThroughTheStickers) {
  // Against a far distance of 500 a gap of 0.01 is a share of just 0.00002, so a small error in
  // interpolated depth would be enough to let the box through.
  auto device = CreateTestDevice({.width = 392, .height = 354});
  testing::SetUpLikeTheProgram(device.get());
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
  device->BeginScene();
  // Draws the three faces that this camera sees, before the box. In this order just the depth test
  // keeps the box from painting over them.
  for (int face : {0, 2, 4}) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        ColorVertex quad[4];
        testing::StickerQuad(face, row, column, kRed, quad);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColorVertex));
      }
    }
  }
  ColorVertex box[6][4];
  testing::InnerBoxQuads(0xFF00FF00u, box);
  // With culling off all six sides of the box are drawn, whichever way they wind, so none escapes
  // the depth test.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  for (auto& face : box) device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, face, sizeof(ColorVertex));
  device->EndScene();
  // Every sticker's centre, and a ring of points just inside its edges, stays red.
  const D3DXMATRIX view = testing::ProgramView(), projection = testing::ProgramProjection();
  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  D3DVIEWPORT9 viewport;
  device->GetViewport(&viewport);
  // Counts every sampled pixel that is not red, so a hole that shows the black background is
  // reported along with a green one.
  int greens = 0;
  for (int face : {0, 2, 4}) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        ColorVertex quad[4];
        // Builds the same quads that were drawn above, now as positions to sample instead of
        // vertices to draw.
        testing::StickerQuad(face, row, column, kRed, quad);
        for (float s = 0.1f; s <= 0.9f; s += 0.1f) {
          for (float t = 0.1f; t <= 0.9f; t += 0.1f) {
            // Bilinear point of the quad (corners 0 and 3 are opposite in either order).
            const D3DXVECTOR3 a(quad[0].x, quad[0].y, quad[0].z),
                b(quad[1].x, quad[1].y, quad[1].z), c(quad[2].x, quad[2].y, quad[2].z),
                d(quad[3].x, quad[3].y, quad[3].z);
            // Moves by s along the sides 0-1 and 2-3, then by t between the two results. With both
            // between 0.1 and 0.9 the point stays off the sticker's edges, where rounding to a
            // pixel could leave the sticker.
            const D3DXVECTOR3 p = (a * (1 - s) + b * s) * (1 - t) + (c * (1 - s) + d * s) * t;
            D3DXVECTOR3 screen;
            D3DXVec3Project(&screen, &p, &viewport, &projection, &view, &world);
            // Pixel centres lie on whole coordinates, so rounding to the nearest integer finds the
            // pixel that holds the projected point.
            const std::uint32_t pixel = Pixel(device.get(), static_cast<int>(std::lround(screen.x)),
                                              static_cast<int>(std::lround(screen.y)));
            if (pixel != kRed) ++greens;
          }
        }
      }
    }
  }
  EXPECT_EQ(0, greens);
}

// One target format with blending on or off. The format matters because it decides whether the
// blended alpha can be read back.
struct BlendCase {
  const char* name;
  D3DFORMAT format;
  bool blending;
  D3DCOLOR expected;  // 0x80FF0000 drawn over 0xFF0000FF
};

class Blending : public ::testing::TestWithParam<BlendCase> {};

TEST_P(Blending, MixesBySourceAlpha) {
  const BlendCase& c = GetParam();
  auto device = CreateTestDevice({.format = c.format});
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blending);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
  // With legs of 16 pixels on an 8 x 8 target a single triangle covers the whole viewport: even
  // the far pixel has 7 + 7 = 14, less than 16. No edge runs through the pixel that is read.
  const ColorVertex v[3] = {PixelVertex(0, 0, 8, 8, 0x80FF0000u),
                            PixelVertex(16, 0, 8, 8, 0x80FF0000u),
                            PixelVertex(0, 16, 8, 8, 0x80FF0000u)};
  device->BeginScene();
  DrawTriangle(device.get(), v);
  device->EndScene();
  EXPECT_EQ(c.expected, Pixel(device.get(), 3, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Blending,
    ::testing::Values(
        // 255 * 128 / 255 = 128 red, 255 * 127 / 255 = 127 blue; no alpha channel: opaque.
        BlendCase{"OpaqueTarget", D3DFMT_X8R8G8B8, true, 0xFF80007Fu},
        // Alpha blends too: 128 * 128 / 255 + 255 * 127 / 255 = 191.
        BlendCase{"TargetWithAlpha", D3DFMT_A8R8G8B8, true, 0xBF80007Fu},
        BlendCase{"OffOverwrites", D3DFMT_X8R8G8B8, false, 0xFFFF0000u},
        BlendCase{"OffKeepsSourceAlpha", D3DFMT_A8R8G8B8, false, 0x80FF0000u}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Blending, OtherFactorsAddAndSaturate) {
  auto device = CreateTestDevice();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF80C010u, 1.0f, 0);
  const ColorVertex v[3] = {PixelVertex(0, 0, 8, 8, 0xFF90100Fu),
                            PixelVertex(16, 0, 8, 8, 0xFF90100Fu),
                            PixelVertex(0, 16, 8, 8, 0xFF90100Fu)};
  device->BeginScene();
  DrawTriangle(device.get(), v);
  device->EndScene();
  // With both factors one the channels are added: red 0x80 + 0x90 = 0x110 stops at 0xFF instead of
  // wrapping to 0x10, green 0xC0 + 0x10 = 0xD0, blue 0x10 + 0x0F = 0x1F.
  EXPECT_EQ(0xFFFFD01Fu, Pixel(device.get(), 2, 2));
}

TEST(Shading, ColourIsInterpolatedInPerspective) {
  auto device = CreateTestDevice({.width = 64, .height = 64});
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, std::numbers::pi_v<float> / 2, 1.0f, 0.2f, 100.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
  // A floor strip from z = 1 (no red) to z = 9 (full red).
  const ColorVertex strip[4] = {{-0.5f, -0.5f, 1, 0xFF000000u},
                                {0.5f, -0.5f, 1, 0xFF000000u},
                                {-0.5f, -0.5f, 9, 0xFFFF0000u},
                                {0.5f, -0.5f, 9, 0xFFFF0000u}};
  device->BeginScene();
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex));
  device->EndScene();
  // Each row's centre sees the floor at z = 0.5 / -y, y the row's height in the view (a 90-degree
  // view: y = 1 - row / 32); the red there goes with z, not with the row. Interpolating along
  // the screen would have given far more red in the upper rows: the far half of the strip is
  // squeezed into a tenth of its height (z = 5 already lies at 90 % of it).
  int rowsChecked = 0;
  // These rows look at the floor from z = 4 at row 36 down to about 1.07 at row 47. Row 48 would
  // be z = 1, the near end of the strip.
  for (int row = 36; row < 48; ++row) {
    const double y = 1.0 - row / 32.0;
    const double z = 0.5 / -y;
    if (z > 9.0) continue;
    // Red rises evenly with z from 0 at z = 1 to 255 at z = 9. Row 40 has y = -0.25, so z = 2 and
    // the expected red is 255 / 8, about 32.
    const double expected = 255.0 * (z - 1.0) / 8.0;
    const double red = static_cast<double>((Pixel(device.get(), 32, row) >> 16) & 0xFF);
    EXPECT_NEAR(expected, red, 1.5) << "row " << row;
    ++rowsChecked;
  }
  // Makes sure that the loop really compared rows, since a loop that skipped them would pass
  // without testing anything.
  EXPECT_GE(rowsChecked, 8);
}

// The winding change for odd strip triangles must not move their first vertex: triangle 1 has to
// keep taking its colour from vertex 1. Blue belongs to vertices that start neither triangle, so
// it may not appear.
TEST(Shading, FlatShadingTakesTheFirstVertexColour) {
  auto device = CreateTestDevice();
  device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  const ColorVertex strip[4] = {PixelVertex(0, 0, 8, 8, kRed), PixelVertex(8, 0, 8, 8, kGreen),
                                PixelVertex(0, 8, 8, 8, kBlue), PixelVertex(8, 8, 8, 8, kBlue)};
  device->BeginScene();
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex));
  device->EndScene();
  EXPECT_EQ(kRed, Pixel(device.get(), 1, 1));    // triangle 0 starts at vertex 0
  EXPECT_EQ(kGreen, Pixel(device.get(), 6, 6));  // triangle 1 starts at vertex 1
}

// No light is set, so the result is the vertex colour times the ambient level: with 0x80, red 0xFF
// becomes 0x80, green 0x80 becomes 0x40 and blue 0x40 becomes 0x20. Ambient 0 leaves opaque black.
TEST(Lighting, OnByDefaultLeavesOnlyTheAmbientLevel) {
  auto device = CreateTestDevice();
  device->SetRenderState(D3DRS_LIGHTING, 1);
  const ColorVertex v[3] = {PixelVertex(0, 0, 8, 8, 0xFFFF8040u),
                            PixelVertex(16, 0, 8, 8, 0xFFFF8040u),
                            PixelVertex(0, 16, 8, 8, 0xFFFF8040u)};
  for (const auto& [ambient, expected] :
       {std::pair{0u, 0xFF000000u}, std::pair{0xFF808080u, 0xFF804020u}}) {
    device->SetRenderState(D3DRS_AMBIENT, ambient);
    // Cleared to blue, not black, so that the black triangle expected for ambient 0 can be told
    // from one that was not drawn.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
    device->BeginScene();
    DrawTriangle(device.get(), v);
    device->EndScene();
    EXPECT_EQ(expected, Pixel(device.get(), 2, 2)) << "ambient " << std::hex << ambient;
  }
}

// Dividing by the negative w of a corner behind the camera would throw it to the opposite side of
// the screen. The strip therefore has to be cut at the near plane before the division, which
// leaves the part in front.
TEST(Clipping, NearPlaneCutsAFloorThatReachesBehindTheCamera) {
  auto device = CreateTestDevice({.width = 32, .height = 32});
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, std::numbers::pi_v<float> / 2, 1.0f, 0.2f, 100.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
  const ColorVertex strip[4] = {
      {-10, -1, -5, kGreen}, {10, -1, -5, kGreen}, {-10, -1, 50, kGreen}, {10, -1, 50, kGreen}};
  device->BeginScene();
  ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex)));
  device->EndScene();
  // The bottom row sees the floor at a distance of about 1.07, where the view is little more than
  // 2 units wide and the floor 20, so the row must be green from side to side.
  for (int x = 0; x < 32; ++x) EXPECT_EQ(kGreen, Pixel(device.get(), x, 31)) << "bottom row " << x;
  // The floor ends below the horizon (the centre row); nothing of it may fold over the top.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) EXPECT_EQ(kBlack, Pixel(device.get(), x, y)) << x << "," << y;
  }
}

// All three corners are at z = -1, so clipping leaves nothing. If they were projected regardless,
// dividing by a negative w would bring a mirrored triangle into view.
TEST(Clipping, TriangleWhollyBehindTheCameraDrawsNothing) {
  auto device = CreateTestDevice();
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, std::numbers::pi_v<float> / 2, 1.0f, 0.2f, 100.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  const ColorVertex v[3] = {{-5, -5, -1, kRed}, {5, -5, -1, kRed}, {0, 5, -1, kRed}};
  device->BeginScene();
  DrawTriangle(device.get(), v);
  device->EndScene();
  // Checks the shape of the first row, eight dots and a line end; the next check then searches the
  // whole picture for anything else.
  EXPECT_EQ(std::string(8, '.') + "\n", Picture(device.get(), {{kBlack, '.'}}).substr(0, 9));
  EXPECT_EQ(std::string::npos, Picture(device.get(), {{kBlack, '.'}}).find_first_not_of(".\n"));
}

TEST(Viewport, StartsAsTheWholeBackBufferAndLimitsClearAndDrawing) {
  auto device = CreateTestDevice();
  D3DVIEWPORT9 viewport;
  ASSERT_EQ(D3D_OK, device->GetViewport(&viewport));
  EXPECT_EQ(0u, viewport.X);
  EXPECT_EQ(8u, viewport.Width);
  EXPECT_EQ(8u, viewport.Height);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  // Covers columns 2 to 5 and rows 1 to 3.
  const D3DVIEWPORT9 inner{2, 1, 4, 3, 0, 1};
  ASSERT_EQ(D3D_OK, device->SetViewport(&inner));
  // Without rectangles Clear fills the viewport and not the whole back buffer, so the black around
  // it has to survive.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
  // The whole normalised square now maps onto the viewport; drawn a little smaller than it.
  const ColorVertex strip[4] = {
      {-1, 1, 0.5f, kRed}, {0.5f, 1, 0.5f, kRed}, {-1, -1, 0.5f, kRed}, {0.5f, -1, 0.5f, kRed}};
  device->BeginScene();
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex));
  device->EndScene();
  EXPECT_EQ(
      "........\n"
      "..###%..\n"
      "..###%..\n"
      "..###%..\n"
      "........\n"
      "........\n"
      "........\n"
      "........\n",
      Picture(device.get(), {{kRed, '#'}, {kBlue, '%'}, {kBlack, '.'}}));
  // 6 + 4 = 10 goes past the 8 columns of the back buffer, so the viewport is refused rather than
  // cut down.
  const D3DVIEWPORT9 outside{6, 0, 4, 4, 0, 1};
  EXPECT_EQ(D3DERR_INVALIDCALL, device->SetViewport(&outside));
}

TEST(Clear, ClearsOnlyTheGivenRectanglesAndKeepsTheTargetOpaque) {
  auto device = CreateTestDevice();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  // The second corner of a rectangle is exclusive: the first one covers pixels (0, 0) and (1, 0)
  // but not (2, 0). The second one runs past the back buffer and is cut at its edge.
  const D3DRECT rects[2] = {{0, 0, 2, 1}, {6, 6, 20, 20}};
  // The colour has alpha 0, yet the pixels read back as 0xFF123456 because this target stays
  // opaque.
  ASSERT_EQ(D3D_OK, device->Clear(2, rects, D3DCLEAR_TARGET, 0x00123456u, 1.0f, 0));
  EXPECT_EQ(0xFF123456u, Pixel(device.get(), 1, 0));
  EXPECT_EQ(0xFF123456u, Pixel(device.get(), 7, 7));
  EXPECT_EQ(kBlack, Pixel(device.get(), 2, 0));
  EXPECT_EQ(kBlack, Pixel(device.get(), 5, 6));
}

// Asking for a depth clear fails when the device was made without a depth buffer. A stencil flag
// beside the target flag does not make the call fail.
TEST(Clear, DepthClearNeedsADepthBuffer) {
  auto device = CreateTestDevice({.depth = false});
  EXPECT_EQ(D3DERR_INVALIDCALL, device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0));
  EXPECT_EQ(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0, 1.0f, 0));
}

class PresentTest : public ::testing::Test {
 protected:
  // A 2 x 2 back buffer in four colours.
  void SetUp() override {
    device = CreateTestDevice({.width = 2, .height = 2});
    const D3DCOLOR colors[4] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
    for (int i = 0; i < 4; ++i) {
      // One pixel per turn: the remainder of i gives the column and the quotient the row, so i = 2
      // clears column 0 of row 1. The colours differ in their lowest byte, 1 to 4.
      const D3DRECT r{i % 2, i / 2, i % 2 + 1, i / 2 + 1};
      device->Clear(1, &r, D3DCLEAR_TARGET, colors[i], 1.0f, 0);
    }
  }

  // Writes the lowest byte of each pixel as a digit, so the back buffer reads as 12 over 34 and an
  // untouched black pixel as 0. This holds for values up to 9.
  static std::string Show(const BufferTarget& target, int width, int height) {
    std::string out;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        out.push_back(static_cast<char>('0' + (target.At(x, y) & 0xFF)));
      out.push_back('\n');
    }
    return out;
  }

  ReleasedPtr<IDirect3DDevice9> device;
};

TEST_F(PresentTest, SameSizeCopiesAndTellsTheWindow) {
  BufferTarget window(2, 2, 0xFF000000u);
  ASSERT_EQ(D3D_OK, device->Present(nullptr, nullptr, &window, nullptr));
  EXPECT_EQ("12\n34\n", Show(window, 2, 2));
  // The window has to be told once per Present, with the area that changed: here its whole 2 x 2
  // size.
  EXPECT_EQ(1, window.presents);
  EXPECT_EQ(2, window.lastArea.right);
  EXPECT_EQ(2, window.lastArea.bottom);
}

// For the 3 x 3 window the centre of column i is taken back to (i + 0.5) * 2 / 3, which is 0.33, 1
// and 1.67. Cut to whole numbers these are source columns 0, 1 and 1, hence 122; rows follow the
// same rule.
TEST_F(PresentTest, LargerWindowsStretchWithTheNearestPixel) {
  BufferTarget four(4, 4), three(3, 3);
  device->Present(nullptr, nullptr, &four, nullptr);
  EXPECT_EQ("1122\n1122\n3344\n3344\n", Show(four, 4, 4));
  device->Present(nullptr, nullptr, &three, nullptr);
  EXPECT_EQ("122\n344\n344\n", Show(three, 3, 3));
}

TEST_F(PresentTest, SmallerWindowsAndRectanglesPickTheirPart) {
  BufferTarget one(1, 1), wide(4, 2, 0xFF000000u);
  device->Present(nullptr, nullptr, &one, nullptr);
  // The middle of the single pixel maps to (1, 1) in the source, which holds 4.
  EXPECT_EQ("4\n", Show(one, 1, 1));
  // Takes the right column of the back buffer, 2 over 4, and stretches it over columns 2 and 3 of
  // the window. The left half lies outside the destination and keeps its zeros.
  const RECT source{1, 0, 2, 2}, destination{2, 0, 4, 2};
  device->Present(&source, &destination, &wide, nullptr);
  EXPECT_EQ("0022\n0044\n", Show(wide, 4, 2));
}

TEST_F(PresentTest, RefusedInsideASceneOrWithoutAWindow) {
  BufferTarget window(2, 2);
  device->BeginScene();
  EXPECT_EQ(D3DERR_INVALIDCALL, device->Present(nullptr, nullptr, &window, nullptr));
  device->EndScene();
  // A refused Present must not reach the window at all, not even to announce an area.
  EXPECT_EQ(0, window.presents);
  // The scene is closed by now, so it is the missing window alone that makes this call fail.
  EXPECT_EQ(D3DERR_INVALIDCALL, device->Present(nullptr, nullptr, nullptr, nullptr));
}

TEST(Creation, TheDeviceWindowAndZeroSizesComeFromTheTarget) {
  ReleasedPtr<IDirect3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  ASSERT_TRUE(d3d);
  D3DDISPLAYMODE mode;
  ASSERT_EQ(D3D_OK, d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode));
  BufferTarget window(30, 20);
  // Width and height are left unset here; CreateDevice takes them from the 30 x 20 window and
  // writes them back into this structure, which the checks below read.
  D3DPRESENT_PARAMETERS params;
  params.BackBufferFormat = mode.Format;
  params.hDeviceWindow = &window;
  params.EnableAutoDepthStencil = true;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  IDirect3DDevice9* raw = nullptr;
  ASSERT_EQ(D3D_OK, d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &window,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &raw));
  // Takes over the reference that CreateDevice handed out, so it is released when the test ends.
  ReleasedPtr<IDirect3DDevice9> device(raw);
  EXPECT_EQ(30u, params.BackBufferWidth);
  EXPECT_EQ(20u, params.BackBufferHeight);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0);
  // With no window override the picture goes to the window given at creation. The last pixel, (29,
  // 19), shows that the full size arrived.
  ASSERT_EQ(D3D_OK, device->Present(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(kGreen, window.At(29, 19));
  std::uint32_t value = 0;
  device->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(D3DCULL_CCW, value);
  // Depth testing starts switched on because the device was created with an automatic depth
  // buffer.
  device->GetRenderState(D3DRS_ZENABLE, &value);
  EXPECT_EQ(D3DZB_TRUE, value);
}

struct CreationCase {
  const char* name;
  InstallationProfile profile;
  D3DDEVTYPE type;
  std::uint32_t behavior;
  HRESULT expected;
};

// An installation without the hardware device in either vertex mode. The reference device keeps
// its default setting and can still be created.
InstallationProfile ReferenceOnly() {
  InstallationProfile p;
  p.halHardwareVertexProcessing = false;
  p.halSoftwareVertexProcessing = false;
  return p;
}

class CreationProfile : public ::testing::TestWithParam<CreationCase> {
 protected:
  // The profile is global and outlives the test, so it goes back to the default here. Otherwise a
  // later test would fail to create its device.
  void TearDown() override { SetInstallationProfile({}); }
};

TEST_P(CreationProfile, OffersWhatTheInstallationHas) {
  const CreationCase& c = GetParam();
  // Set before Direct3DCreate9, so that the object and the device it creates both see this
  // profile.
  SetInstallationProfile(c.profile);
  ReleasedPtr<IDirect3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  ASSERT_TRUE(d3d);
  D3DPRESENT_PARAMETERS params;
  // There is no window to take a size from, so the size has to be given.
  params.BackBufferWidth = 4;
  params.BackBufferHeight = 4;
  IDirect3DDevice9* raw = nullptr;
  EXPECT_EQ(c.expected,
            d3d->CreateDevice(D3DADAPTER_DEFAULT, c.type, nullptr, c.behavior, &params, &raw));
  // A failed call must leave the pointer null, and a successful one must set it.
  EXPECT_EQ(SUCCEEDED(c.expected), raw != nullptr);
  if (raw) raw->Release();
}

// The last case is refused although the default profile offers hardware processing: the two
// vertex-processing flags exclude each other, which makes it an invalid call and not something
// unavailable.
INSTANTIATE_TEST_SUITE_P(
    Installations, CreationProfile,
    ::testing::Values(
        CreationCase{
            "HardwareByDefault", {}, D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, D3D_OK},
        CreationCase{"ReferenceOnlyRefusesHardware", ReferenceOnly(), D3DDEVTYPE_HAL,
                     D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DERR_NOTAVAILABLE},
        CreationCase{"ReferenceOnlyRefusesSoftwareOnHardware", ReferenceOnly(), D3DDEVTYPE_HAL,
                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DERR_NOTAVAILABLE},
        CreationCase{"ReferenceOnlyOffersReference", ReferenceOnly(), D3DDEVTYPE_REF,
                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3D_OK},
        CreationCase{"TwoKindsOfVertexProcessing",
                     {},
                     D3DDEVTYPE_HAL,
                     D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                     D3DERR_INVALIDCALL}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The two gaps show up at different steps. Without Direct3D there is no object at all, while
// without a display mode the object exists and the query for the mode fails.
TEST(Creation, TheObjectNeedsTheRightVersionAndAnInstallation) {
  EXPECT_EQ(nullptr, Direct3DCreate9(31));
  InstallationProfile none;
  none.direct3DAvailable = false;
  SetInstallationProfile(none);
  EXPECT_EQ(nullptr, Direct3DCreate9(D3D_SDK_VERSION));
  InstallationProfile noMode;
  noMode.displayModeAvailable = false;
  SetInstallationProfile(noMode);
  ReleasedPtr<IDirect3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  ASSERT_TRUE(d3d);
  D3DDISPLAYMODE mode;
  EXPECT_EQ(D3DERR_NOTAVAILABLE, d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode));
  // There is no fixture here to restore the global profile, so the test does it itself for those
  // that follow.
  SetInstallationProfile({});
}

TEST(Creation, RefusesBackBuffersBeyondTheLimit) {
  ReleasedPtr<IDirect3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  D3DPRESENT_PARAMETERS params;
  // One past the limit in width alone, with a harmless height, so nothing but the limit can cause
  // the refusal.
  params.BackBufferWidth = kMaxBackBufferSide + 1;
  params.BackBufferHeight = 4;
  IDirect3DDevice9* raw = nullptr;
  EXPECT_EQ(D3DERR_INVALIDCALL,
            d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                              D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &raw));
  EXPECT_EQ(nullptr, raw);
}

TEST(CallRules, DrawingNeedsASceneAPositionAndAWideEnoughStride) {
  auto device = CreateTestDevice();
  const ColorVertex v[3] = {PixelVertex(0, 0, 8, 8, kRed), PixelVertex(8, 0, 8, 8, kRed),
                            PixelVertex(0, 8, 8, 8, kRed)};
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  EXPECT_EQ(D3DERR_INVALIDCALL, DrawTriangle(device.get(), v));  // no scene
  ASSERT_EQ(D3D_OK, device->BeginScene());
  // A second BeginScene is refused but does not end the first scene: the later calls are still
  // made inside it.
  EXPECT_EQ(D3DERR_INVALIDCALL, device->BeginScene());
  // Twelve bytes hold the three floats of the position but not the colour that the vertex format
  // also asks for.
  EXPECT_EQ(D3DERR_INVALIDCALL, device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, 12));
  EXPECT_EQ(D3DERR_INVALIDCALL, device->DrawPrimitiveUP(D3DPT_LINELIST, 1, v, sizeof(ColorVertex)));
  // A format with a colour but no position leaves nothing to place on the screen. The usual format
  // is put back afterwards so that the next call is judged by its primitive count alone.
  device->SetFVF(D3DFVF_DIFFUSE);
  EXPECT_EQ(D3DERR_INVALIDCALL, DrawTriangle(device.get(), v));
  device->SetFVF(testing::kColorVertexFvf);
  // Drawing zero primitives is a valid call that does nothing.
  EXPECT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, v, sizeof(ColorVertex)));
  EXPECT_EQ(D3D_OK, device->EndScene());
  EXPECT_EQ(D3DERR_INVALIDCALL, device->EndScene());
  EXPECT_EQ(kBlack, Pixel(device.get(), 1, 1));  // nothing got through
}

TEST(CallRules, AnIndexOutsideTheRangeDrawsNothing) {
  auto device = CreateTestDevice();
  const ColorVertex v[4] = {PixelVertex(0, 0, 8, 8, kRed), PixelVertex(8, 0, 8, 8, kRed),
                            PixelVertex(0, 8, 8, 8, kRed), PixelVertex(8, 8, 8, 8, kGreen)};
  // With four vertices the valid indices are 0 to 3. The 4 sits in the second triangle of bad,
  // after a first one that is entirely valid.
  const std::uint16_t good[3] = {0, 1, 2}, bad[6] = {0, 1, 2, 1, 3, 4};
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  device->BeginScene();
  EXPECT_EQ(D3DERR_INVALIDCALL,
            device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, bad, D3DFMT_INDEX16, v,
                                           sizeof(ColorVertex)));
  // Pixel (1, 1) belongs to the valid first triangle, so black here means that the indices are
  // checked before anything is drawn.
  EXPECT_EQ(kBlack, Pixel(device.get(), 1, 1));
  EXPECT_EQ(D3D_OK, device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, good,
                                                   D3DFMT_INDEX16, v, sizeof(ColorVertex)));
  device->EndScene();
  EXPECT_EQ(kRed, Pixel(device.get(), 1, 1));
}

// Scaling first gives x from -0.5 to 0.5, and moving by 0.5 then gives 0 to 1, columns 4 to 7. In
// the opposite order x would run from -0.25 to 0.75 and fill columns 3 to 6. In height the square
// shrinks to rows 2 to 5.
TEST(Transforms, AreKeptAndApplyInWorldViewProjectionOrder) {
  auto device = CreateTestDevice();
  D3DXMATRIX world, view, back;
  D3DXMatrixScaling(&world, 0.5f, 0.5f, 1.0f);
  D3DXMatrixTranslation(&view, 0.5f, 0.0f, 0.0f);
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_VIEW, &view);
  device->GetTransform(D3DTS_VIEW, &back);
  // Matrices are applied to row vectors, so the x translation sits in the fourth row.
  EXPECT_EQ(0.5f, back.m[3][0]);
  // The whole square, halved then moved right by a quarter of the viewport.
  const ColorVertex strip[4] = {
      {-1, 1, 0.5f, kRed}, {1, 1, 0.5f, kRed}, {-1, -1, 0.5f, kRed}, {1, -1, 0.5f, kRed}};
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  device->BeginScene();
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex));
  device->EndScene();
  EXPECT_EQ(
      "........\n"
      "........\n"
      "....####\n"
      "....####\n"
      "....####\n"
      "....####\n"
      "........\n"
      "........\n",
      Picture(device.get(), {{kRed, '#'}, {kBlack, '.'}}));
}

// A new device has one reference, held by the smart pointer. AddRef and Release return the count
// after the change, so the pair goes to 2 and back to 1 with the device still alive.
TEST(ReferenceCounting, CompanionReferencesKeepTheDeviceAlive) {
  auto device = CreateTestDevice();
  IDirect3DDevice9* raw = device.get();
  EXPECT_EQ(2u, raw->AddRef());
  EXPECT_EQ(1u, raw->Release());
}

}  // namespace
}  // namespace quorb::d3d9

namespace quorb::d3d9 {
namespace {

// The cube as the program draws it, through the program's camera and states, every face in a
// colour of its own.
class CubeScene : public ::testing::Test {
 protected:
  // Indexed by face number. No two are alike, so the colour of a pixel tells which face it came
  // from.
  static constexpr D3DCOLOR kFaces[6] = {0xFF0000FFu, 0xFFFFFF00u, 0xFFFF0000u,
                                         0xFFFF00FFu, 0xFF00FF00u, 0xFF00FFFFu};

  void SetUp() override {
    device = CreateTestDevice({.width = 392, .height = 354});
    testing::SetUpLikeTheProgram(device.get());
    device->GetViewport(&viewport);
  }

  // Draws all 54 stickers, including those that face away, and leaves it to the render states to
  // hide them. With the default of -1 no face number matches and no sticker is faded.
  void Draw(int fadedFace = -1) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device->BeginScene();
    for (int face = 0; face < 6; ++face) {
      for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
          ColorVertex quad[4];
          testing::StickerQuad(face, row, column, kFaces[face], quad);
          // Only the middle sticker of the chosen face changes. Zero clears alpha as well as
          // colour at corners 0 and 3, while corners 1 and 2 keep the full face colour.
          if (face == fadedFace && row == 1 && column == 1) quad[0].color = quad[3].color = 0;
          device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColorVertex));
        }
      }
    }
    device->EndScene();
  }

  // Projects a point of the cube with the same camera as the drawing and reads the nearest pixel.
  // The world matrix is the identity because the points are given in the coordinates of the cube
  // itself.
  std::uint32_t At(D3DXVECTOR3 point) {
    const D3DXMATRIX view = testing::ProgramView(), projection = testing::ProgramProjection();
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    D3DXVECTOR3 screen;
    D3DXVec3Project(&screen, &point, &viewport, &projection, &view, &world);
    return Pixel(device.get(), static_cast<int>(std::lround(screen.x)),
                 static_cast<int>(std::lround(screen.y)));
  }

  ReleasedPtr<IDirect3DDevice9> device;
  D3DVIEWPORT9 viewport;
};

TEST_F(CubeScene, ShowsTopOnTopLeftOnTheLeftAndFrontOnTheRight) {
  Draw();
  const platform::Framebuffer fb = device->BackBuffer();
  // Each face's centre sticker, and where it lands: Top above the middle, Left (x = +1) to the
  // lower left, Front (z = +1) to the lower right.
  const D3DXVECTOR3 centres[3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  const int faces[3] = {0, 4, 2};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kFaces[faces[i]], At(centres[i])) << "face " << faces[i];
  const D3DXMATRIX view = testing::ProgramView(), projection = testing::ProgramProjection();
  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  D3DXVECTOR3 top, left, front;
  D3DXVec3Project(&top, &centres[0], &viewport, &projection, &view, &world);
  D3DXVec3Project(&left, &centres[1], &viewport, &projection, &view, &world);
  D3DXVec3Project(&front, &centres[2], &viewport, &projection, &view, &world);
  // Rows count downwards, so the smaller y is the higher one on the screen.
  EXPECT_LT(top.y, left.y);
  // 196 is half of the 392-pixel width.
  EXPECT_LT(left.x, 196.0f);
  EXPECT_GT(front.x, 196.0f);
  // The three far faces face away and are culled: none of their pixels shows.
  int far = 0;
  // Searches the whole back buffer, not just a few points, because a stray pixel of a far face
  // could show up anywhere. Solid face colours make an exact comparison possible.
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) {
      const std::uint32_t p = fb.row(y)[x];
      far += p == kFaces[1] || p == kFaces[3] || p == kFaces[5];
    }
  }
  EXPECT_EQ(0, far);
}

TEST_F(CubeScene, GapsAreBlackBetweenRowsButStickersMeetAlongTheEdges) {
  Draw();
  // Between the first and second column of the top face, and between two rows of the front.
  EXPECT_EQ(kBlack, At({-0.3666f, 1, 0}));
  EXPECT_EQ(kBlack, At({0, 0.3f, 1}));
  // At the edge between top and front, inside a column: the two faces touch.
  for (float x : {-0.7f, 0.0f, 0.7f}) {
    // The three x values fall in the three columns. At 0.97 the point is 0.03 inside the edge, so
    // the face it belongs to is certain.
    EXPECT_EQ(kFaces[0], At({x, 1, 0.97f})) << x;
    EXPECT_EQ(kFaces[2], At({x, 0.97f, 1})) << x;
    // On the edge itself rounding may pick a pixel of either face, so the check asks just that it
    // is not the black of a gap.
    EXPECT_NE(kBlack, At({x, 1, 1})) << x;
  }
}

// A sticker whose first and last corners are transparent black fades across its diagonal.
TEST_F(CubeScene, TransparentCornersFadeAStickerAcrossItsDiagonal) {
  Draw(2);
  ColorVertex quad[4];
  // The same face, row and column that Draw(2) fades, so these corners are those of the faded
  // sticker.
  testing::StickerQuad(2, 1, 1, kFaces[2], quad);
  // Walks from corner i towards corner j: t = 0 is corner i, t = 1 is corner j.
  auto point = [&](int i, int j, float t) {
    return D3DXVECTOR3(quad[i].x + t * (quad[j].x - quad[i].x),
                       quad[i].y + t * (quad[j].y - quad[i].y),
                       quad[i].z + t * (quad[j].z - quad[i].z));
  };
  // Full along the diagonal P2-P3 that the two triangles share, dark towards P1 and P4.
  const std::uint32_t nearFirst = At(point(0, 3, 0.06f)) >> 16 & 0xFF;
  // The shared diagonal is reached at t = 0.5, so at 0.06 colour and alpha are each at 0.12 of
  // their full value. Blended over black that leaves 255 * 0.12 * 0.12, about 4, far under the
  // bound of 40.
  const std::uint32_t nearLast = At(point(3, 0, 0.06f)) >> 16 & 0xFF;
  // Runs along the shared diagonal, whose two ends both have the full colour, so red stays near
  // 255 even this close to a corner.
  const std::uint32_t nearSecond = At(point(1, 2, 0.06f)) >> 16 & 0xFF;
  const std::uint32_t centre = At(point(0, 3, 0.5f)) >> 16 & 0xFF;
  const std::uint32_t halfway = At(point(0, 3, 0.25f)) >> 16 & 0xFF;
  EXPECT_LT(nearFirst, 40u);
  EXPECT_LT(nearLast, 40u);
  EXPECT_GT(nearSecond, 240u);
  EXPECT_GT(centre, 240u);
  // Half-way from P1 to the diagonal colour and alpha are both half: a quarter of the red.
  EXPECT_NEAR(64.0, static_cast<double>(halfway), 12.0);
}

}  // namespace
}  // namespace quorb::d3d9
