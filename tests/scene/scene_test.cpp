#include "view/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/cube_model.h"
#include "model/sticker_id.h"
#include "scene_device.h"
#include "state/gesture_state.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/d3d9/d3d9.h"
#include "view/sticker_geometry.h"

namespace quorb {
namespace {

using d3d9::D3DXMATRIX;
using d3d9::D3DXVECTOR3;
using scene_test::PixelPosition;
using scene_test::ProjectToPixel;
using scene_test::SceneDevice;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr float kHalfPi = 1.5707964f;

// Large enough that the 0.0666 gaps between stickers are three to four pixels wide.
constexpr int kFrameSize = 256;

struct Rgb {
  int r, g, b;
};
Rgb Channels(std::uint32_t pixel) {
  return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
          static_cast<int>(pixel & 0xFF)};
}

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// The three faces the default camera sees.
constexpr int kVisibleFaces[] = {kFaceU, kFaceL, kFaceF};

D3DXVECTOR3 ToVector(const Vec3i& v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

// Where the model (not the renderer's geometry) puts the middle of a sticker: on the face's
// plane, about two thirds of the way out to its cubie along the face.
D3DXVECTOR3 StickerCentre(int face, int row, int col) {
  const FaceFrame& frame = kFaceFrames[static_cast<std::size_t>(face)];
  return ToVector(frame.outward) +
         ToVector(frame.rowDir) * (0.6833f * static_cast<float>(row - 1)) +
         ToVector(frame.colDir) * (0.6833f * static_cast<float>(col - 1));
}

// A point of a face given by its coordinates on the world axes that the face's rows and
// columns run along (whichever way they count).
D3DXVECTOR3 FacePoint(int face, float rowAxis, float columnAxis) {
  const FaceFrame& frame = kFaceFrames[static_cast<std::size_t>(face)];
  Vec3i rowAxisDir = frame.rowDir, columnAxisDir = frame.colDir;
  for (int& v : rowAxisDir) v = v < 0 ? -v : v;
  for (int& v : columnAxisDir) v = v < 0 ? -v : v;
  return ToVector(frame.outward) + ToVector(rowAxisDir) * rowAxis +
         ToVector(columnAxisDir) * columnAxis;
}

class SceneTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(device_.ok()); }

  std::uint32_t PixelAt(const D3DXVECTOR3& point) const {
    const PixelPosition p = ProjectToPixel(point);
    return device_.Pixel(p.x, p.y);
  }
  std::uint32_t StickerPixel(int face, int row, int col) const {
    return PixelAt(StickerCentre(face, row, col));
  }
  std::vector<std::uint32_t> Frame() const {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kFrameSize; ++y) {
      for (int x = 0; x < kFrameSize; ++x) pixels.push_back(device_.Pixel(x, y));
    }
    return pixels;
  }

  SceneDevice device_{kFrameSize, kFrameSize};
};

TEST_F(SceneTest, DefaultViewShowsBlueOnTopGreenOnTheLeftAndRedOnTheRight) {
  RenderFrame();
  EXPECT_EQ(Hex(StickerPixel(kFaceU, 1, 1)), Hex(0xFF0000FFu));
  EXPECT_EQ(Hex(StickerPixel(kFaceL, 1, 1)), Hex(0xFF00FF00u));
  EXPECT_EQ(Hex(StickerPixel(kFaceF, 1, 1)), Hex(0xFFFF0000u));
  // As a person sees the frame: the blue face above the middle, green left of it, red right.
  const int w = kFrameSize;
  EXPECT_EQ(Hex(device_.Pixel(w / 2, w * 3 / 10)), Hex(0xFF0000FFu));
  EXPECT_EQ(Hex(device_.Pixel(w * 3 / 10, w * 6 / 10)), Hex(0xFF00FF00u));
  EXPECT_EQ(Hex(device_.Pixel(w * 7 / 10, w * 6 / 10)), Hex(0xFFFF0000u));
  // The corners of the frame are background.
  EXPECT_EQ(Hex(device_.Pixel(2, 2)), Hex(kBlack));
  EXPECT_EQ(Hex(device_.Pixel(w - 3, w - 3)), Hex(kBlack));
}

// Each visible sticker shows g_faceColors[the colour index stored for it], whatever the table
// holds, in both rotate-side styles (the Arrow style's inner box stays under the stickers).
TEST_F(SceneTest, EveryVisibleStickerShowsTheTableColourOfItsIndex) {
  g_faceColors = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u,
                  0xFFD0E0F0u, 0xFF11AA22u, 0xFF33CC44u};
  for (int i = 0; i < kStickerCount; ++i) {
    CubeModel[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>((i * 5 + i / 7) % kColorCount);
  }
  for (const int style : {kDragSideStyle, kArrowSideStyle}) {
    g_arrowStyle = style;
    RenderFrame();
    for (const int face : kVisibleFaces) {
      for (int row = 0; row < kFaceSize; ++row) {
        for (int col = 0; col < kFaceSize; ++col) {
          const std::uint8_t index =
              CubeModel[static_cast<std::size_t>(StickerIndex(face, row, col))];
          EXPECT_EQ(Hex(StickerPixel(face, row, col)), Hex(g_faceColors[index]))
              << "style " << style << ", face " << face << " row " << row << " col " << col;
        }
      }
    }
  }
}

// Gaps lie between rows and between columns: 0.0666 wide, from -0.3999 to -0.3333 and from
// 0.2667 to 0.3333 along each axis of a face.
TEST_F(SceneTest, GapsBetweenStickersAreBlack) {
  constexpr float kGapMiddles[] = {-0.3666f, 0.3f};
  constexpr float kStickerMiddles[] = {-0.7f, -0.0333f, 0.6667f};
  for (const int style : {kDragSideStyle, kArrowSideStyle}) {
    g_arrowStyle = style;
    RenderFrame();
    for (const int face : kVisibleFaces) {
      for (const float gap : kGapMiddles) {
        for (const float along : kStickerMiddles) {
          EXPECT_EQ(Hex(PixelAt(FacePoint(face, gap, along))), Hex(kBlack))
              << "between rows: style " << style << ", face " << face << " at " << gap << ", "
              << along;
          EXPECT_EQ(Hex(PixelAt(FacePoint(face, along, gap))), Hex(kBlack))
              << "between columns: style " << style << ", face " << face << " at " << along << ", "
              << gap;
        }
      }
    }
  }
}

// Along all four edges of each visible face the stickers run up to the edge: a point 0.04 in
// from an edge (about two pixels, well inside where a 0.0666 gap would be) has the face's
// colour, and so has the point on an edge that two visible faces share.
TEST_F(SceneTest, StickersReachTheCubesEdgesWithoutGaps) {
  RenderFrame();
  constexpr float kInside = 1.0f - 0.04f;
  constexpr float kStickerMiddles[] = {-0.7f, -0.0333f, 0.6667f};
  for (const int face : kVisibleFaces) {
    const std::uint32_t color = g_faceColors[static_cast<std::size_t>(face)];
    for (const float along : kStickerMiddles) {
      for (const float edge : {-kInside, kInside}) {
        EXPECT_EQ(Hex(PixelAt(FacePoint(face, edge, along))), Hex(color))
            << "face " << face << " near the row edge at " << edge << ", " << along;
        EXPECT_EQ(Hex(PixelAt(FacePoint(face, along, edge))), Hex(color))
            << "face " << face << " near the column edge at " << along << ", " << edge;
      }
    }
  }
  // The edges shared by two visible faces: the pixel on the edge is one face or the other.
  struct SharedEdge {
    int a, b;
    D3DXVECTOR3 fixed;  // the two coordinates that are 1 on the edge; the third is replaced
    int freeAxis;
  };
  const SharedEdge kEdges[] = {{kFaceU, kFaceF, {0, 1, 1}, 0},
                               {kFaceU, kFaceL, {1, 1, 0}, 2},
                               {kFaceL, kFaceF, {1, 0, 1}, 1}};
  for (const SharedEdge& e : kEdges) {
    for (const float along : kStickerMiddles) {
      D3DXVECTOR3 p = e.fixed;
      (e.freeAxis == 0 ? p.x : e.freeAxis == 1 ? p.y : p.z) = along;
      const std::uint32_t pixel = PixelAt(p);
      EXPECT_TRUE(pixel == g_faceColors[static_cast<std::size_t>(e.a)] ||
                  pixel == g_faceColors[static_cast<std::size_t>(e.b)])
          << "edge of faces " << e.a << " and " << e.b << " at " << along << ": " << Hex(pixel);
    }
  }
}

// The top slice turned by a quarter about y (+z towards +x): the Front face's top row now
// shows the Right face's colour and the Left face's top stickers show the Front's; the model
// itself is untouched.
TEST_F(SceneTest, TurningSliceIsDrawnWithItsOwnMatrix) {
  MarkTurningSlice(6);
  g_turnState = kTurnFirstAxis;
  D3DXMATRIX rotation;
  d3d9::D3DXMatrixRotationY(&rotation, kHalfPi);
  d3d9::D3DXMatrixMultiply(&g_turningSliceMatrix, &rotation, &ViewState.world);
  RenderFrame();

  const std::uint32_t red = g_faceColors[kFaceF], green = g_faceColors[kFaceL];
  const std::uint32_t yellow = g_faceColors[kFaceR], blue = g_faceColors[kFaceU];
  for (int i = 0; i < kFaceSize; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Hex(StickerPixel(kFaceF, 0, i)), Hex(yellow));  // Front's top row: from Right
    EXPECT_EQ(Hex(StickerPixel(kFaceF, 1, i)), Hex(red));
    EXPECT_EQ(Hex(StickerPixel(kFaceF, 2, i)), Hex(red));
    EXPECT_EQ(Hex(StickerPixel(kFaceL, i, 0)), Hex(red));  // Left's column 0 is its top row
    EXPECT_EQ(Hex(StickerPixel(kFaceL, i, 1)), Hex(green));
    EXPECT_EQ(Hex(StickerPixel(kFaceL, i, 2)), Hex(green));
    for (int j = 0; j < kFaceSize; ++j) EXPECT_EQ(Hex(StickerPixel(kFaceU, i, j)), Hex(blue));
  }
  EXPECT_EQ(CubeModel, SolvedCube());
}

TEST_F(SceneTest, FlaggedStickersStayAtRestWhileNoTurnIsUnderWay) {
  MarkTurningSlice(6);
  g_turnState = kTurnIdle;
  D3DXMATRIX rotation;
  d3d9::D3DXMatrixRotationY(&rotation, kHalfPi);
  g_turningSliceMatrix = rotation;
  RenderFrame();
  for (int col = 0; col < kFaceSize; ++col) {
    EXPECT_EQ(Hex(StickerPixel(kFaceF, 0, col)), Hex(g_faceColors[kFaceF])) << col;
  }
}

// g_turningSliceMatrix already ends with the world matrix; the renderer must not apply the
// world a second time. A turning slice whose own rotation is zero looks like no turn at all.
TEST_F(SceneTest, TurningSliceMatrixAlreadyHoldsTheCubesOrientation) {
  d3d9::D3DXMatrixRotationYawPitchRoll(&ViewState.world, 0.4f, 0.3f, 0.2f);
  g_device->SetTransform(d3d9::D3DTS_WORLD, &ViewState.world);
  RenderFrame();
  const std::vector<std::uint32_t> atRest = Frame();

  MarkTurningSlice(2);
  g_turnState = kTurnFirstAxis;
  g_turningSliceMatrix = ViewState.world;
  RenderFrame();
  EXPECT_TRUE(Frame() == atRest);
}

// The largest colour channel, which for the test's colours over black is the fade's strength.
int Brightness(std::uint32_t pixel) {
  const Rgb c = Channels(pixel);
  return std::max({c.r, c.g, c.b});
}

D3DXVECTOR3 TowardsCentre(const StickerQuad& quad, std::size_t corner, float share) {
  const D3DXVECTOR3 centre = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
  return quad[corner] + (centre - quad[corner]) * share;
}

// In the Drag style the dragged sticker fades from its colour to transparent black across
// the diagonal P1-P4 (the corners as built, whichever way the face is drawn); the Arrow style
// never fades a sticker.
TEST_F(SceneTest, DraggedStickerFadesAcrossOneDiagonalInTheDragStyleOnly) {
  struct Case {
    int face, row, col;
  };
  const Case kCases[] = {
      {kFaceF, 1, 1}, {kFaceU, 1, 1}, {kFaceL, 1, 1}, {kFaceU, 0, 2}, {kFaceF, 2, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "face " << c.face << " row " << c.row << " col " << c.col);
    const StickerQuad quad = BuildStickerQuad(c.face, c.row, c.col);
    g_pickedSticker = MakeStickerId(c.face, c.row, c.col);

    g_arrowStyle = kDragSideStyle;
    RenderFrame();
    EXPECT_LT(Brightness(PixelAt(TowardsCentre(quad, 0, 0.2f))), 128);
    EXPECT_LT(Brightness(PixelAt(TowardsCentre(quad, 3, 0.2f))), 128);
    EXPECT_GT(Brightness(PixelAt(TowardsCentre(quad, 1, 0.2f))), 192);
    EXPECT_GT(Brightness(PixelAt(TowardsCentre(quad, 2, 0.2f))), 192);

    g_arrowStyle = kArrowSideStyle;
    RenderFrame();
    const std::uint32_t full = g_faceColors[static_cast<std::size_t>(c.face)];
    for (std::size_t corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(Hex(PixelAt(TowardsCentre(quad, corner, 0.2f))), Hex(full)) << corner;
    }
  }
}

TEST_F(SceneTest, OnlyTheDraggedStickerFades) {
  g_pickedSticker = MakeStickerId(kFaceF, 1, 1);
  RenderFrame();
  for (int row = 0; row < kFaceSize; ++row) {
    for (int col = 0; col < kFaceSize; ++col) {
      if (row == 1 && col == 1) continue;
      const StickerQuad quad = BuildStickerQuad(kFaceF, row, col);
      EXPECT_EQ(Hex(PixelAt(TowardsCentre(quad, 0, 0.2f))), Hex(g_faceColors[kFaceF]))
          << row << ", " << col;
    }
  }
}

// The inner box is what makes the gaps black in the Arrow style: there it writes depth into
// them, while in the Drag style a gap of the near faces shows the cleared background.
TEST_F(SceneTest, ArrowStyleDrawsTheInnerBoxUnderTheGaps) {
  const PixelPosition gap = ProjectToPixel(FacePoint(kFaceF, -0.3666f, -0.0333f));

  RenderFrame();
  EXPECT_EQ(g_device->DepthAt(gap.x, gap.y), 1.0f);

  g_arrowStyle = kArrowSideStyle;
  RenderFrame();
  EXPECT_LT(g_device->DepthAt(gap.x, gap.y), 1.0f);
  EXPECT_EQ(Hex(device_.Pixel(gap.x, gap.y)), Hex(kBlack));
  // Culling is back at the default for whatever is drawn next.
  std::uint32_t cull = 0;
  g_device->GetRenderState(d3d9::D3DRS_CULLMODE, &cull);
  EXPECT_EQ(cull, static_cast<std::uint32_t>(d3d9::D3DCULL_CCW));
}

// A small double-sided square in the z = 0 plane in the arrow's colour, standing in for the
// arrow mesh of the program's resources.
constexpr char kTestArrowX[] =
    "xof 0303txt 0032\n"
    "Mesh {\n"
    " 4;\n"
    " -0.15;-0.15;0.0;, 0.15;-0.15;0.0;, -0.15;0.15;0.0;, 0.15;0.15;0.0;;\n"
    " 4;\n"
    " 3;0,1,2;, 3;1,3,2;, 3;0,2,1;, 3;1,2,3;;\n"
    " MeshVertexColors {\n"
    "  4;\n"
    "  0;0.8;0.8;0.8;0.902;;, 1;0.8;0.8;0.8;0.902;;, 2;0.8;0.8;0.8;0.902;;,\n"
    "  3;0.8;0.8;0.8;0.902;;;\n"
    " }\n"
    "}\n";

bool LoadTestArrow(SceneDevice& device) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(kTestArrowX);
  return device.LoadArrowMesh({bytes, sizeof kTestArrowX - 1});
}

// Grey (0.8) at alpha 0.902 over the red sticker.
void ExpectArrowOverRed(std::uint32_t pixel) {
  const Rgb c = Channels(pixel);
  EXPECT_NEAR(c.r, 209, 4) << Hex(pixel);
  EXPECT_NEAR(c.g, 184, 4) << Hex(pixel);
  EXPECT_NEAR(c.b, 184, 4) << Hex(pixel);
}

TEST_F(SceneTest, ArrowIsDrawnOnTheHoveredStickerAndTurnsWithTheCube) {
  ASSERT_TRUE(LoadTestArrow(device_));
  const D3DXVECTOR3 inFrontOfF11(0.0f, 0.0f, 1.05f);
  d3d9::D3DXMatrixTranslation(&g_arrowMatrix, inFrontOfF11.x, inFrontOfF11.y, inFrontOfF11.z);
  g_arrowStyle = kArrowSideStyle;
  g_pickedSticker = MakeStickerId(kFaceF, 1, 1);
  RenderFrame();
  ExpectArrowOverRed(PixelAt(inFrontOfF11));

  // Turned with the cube: the arrow's placement comes first, then the cube's orientation.
  d3d9::D3DXMatrixRotationY(&ViewState.world, 0.3f);
  g_device->SetTransform(d3d9::D3DTS_WORLD, &ViewState.world);
  RenderFrame();
  ExpectArrowOverRed(PixelAt(inFrontOfF11));
}

TEST_F(SceneTest, ArrowIsShownOnlyInTheArrowStyleOverASticker) {
  ASSERT_TRUE(LoadTestArrow(device_));
  const D3DXVECTOR3 inFrontOfF11(0.0f, 0.0f, 1.05f);
  d3d9::D3DXMatrixTranslation(&g_arrowMatrix, inFrontOfF11.x, inFrontOfF11.y, inFrontOfF11.z);

  g_arrowStyle = kArrowSideStyle;
  g_pickedSticker = kNoSticker;
  RenderFrame();
  EXPECT_EQ(Hex(PixelAt(inFrontOfF11)), Hex(g_faceColors[kFaceF]));

  g_arrowStyle = kDragSideStyle;
  g_pickedSticker = MakeStickerId(kFaceU, 0, 0);
  RenderFrame();
  EXPECT_EQ(Hex(PixelAt(inFrontOfF11)), Hex(g_faceColors[kFaceF]));
}

// --- the axis display ---

enum AxisColor { kNotAxis = -1, kAxisBlue, kAxisGreen, kAxisRed };

// Strokes are drawn in full colour and letters blended by their coverage, both over black.
AxisColor ClassifyAxisPixel(std::uint32_t pixel) {
  const Rgb c = Channels(pixel);
  if (c.b >= 80 && c.r * 4 <= c.b && c.g * 4 <= c.b) return kAxisBlue;
  if (c.g >= 80 && c.r * 4 <= c.g && c.b * 4 <= c.g) return kAxisGreen;
  if (c.r >= 80 && c.g * 4 <= c.r && c.b * 4 <= c.r) return kAxisRed;
  return kNotAxis;
}

struct ScreenPoint {
  float x, y;
};

ScreenPoint Project(const D3DXVECTOR3& point) {
  D3DXVECTOR3 screen;
  d3d9::D3DXVec3Project(&screen, &point, &g_viewport, &g_projection, &g_view, &ViewState.world);
  return {screen.x, screen.y};
}

// The display's origin in the cube's space: the point 0.2 in front of the camera that appears
// at (-0.867347, -0.794872) of normalised device coordinates.
D3DXVECTOR3 AxisOrigin() {
  const D3DXVECTOR3 inView(-0.867347f / g_projection.m[0][0] * 0.2f,
                           -0.794872f / g_projection.m[1][1] * 0.2f, 0.2f);
  D3DXMATRIX worldView, cubeFromView;
  d3d9::D3DXMatrixMultiply(&worldView, &ViewState.world, &g_view);
  d3d9::D3DXMatrixInverse(&cubeFromView, nullptr, &worldView);
  D3DXVECTOR3 origin;
  d3d9::D3DXVec3TransformCoord(&origin, &inView, &cubeFromView);
  return origin;
}

float DistanceToSegment(float px, float py, ScreenPoint a, ScreenPoint b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float lengthSq = dx * dx + dy * dy;
  float t = lengthSq > 0.0f ? ((px - a.x) * dx + (py - a.y) * dy) / lengthSq : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

struct AxisPixelCounts {
  int onStroke[3] = {};
  int offStroke[3] = {};  // the letters, right of and below their stroke's end
  int elsewhere = 0;      // axis colours where neither a stroke nor a letter belongs
};

AxisPixelCounts CountAxisPixels(const SceneDevice& device) {
  const D3DXVECTOR3 origin = AxisOrigin();
  const D3DXVECTOR3 directions[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  ScreenPoint start = Project(origin), ends[3];
  for (std::size_t k = 0; k < 3; ++k) ends[k] = Project(origin + directions[k] * 0.01f);

  AxisPixelCounts counts;
  for (int y = 0; y < kFrameSize; ++y) {
    for (int x = 0; x < kFrameSize; ++x) {
      const AxisColor color = ClassifyAxisPixel(device.Pixel(x, y));
      if (color == kNotAxis) continue;
      const auto k = static_cast<std::size_t>(color);
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      if (DistanceToSegment(fx, fy, start, ends[k]) <= 1.0f) {
        ++counts.onStroke[k];
      } else if (fx >= std::floor(ends[k].x) && fy >= std::floor(ends[k].y) &&
                 fx < ends[k].x + 14.0f && fy < ends[k].y + 16.0f) {
        ++counts.offStroke[k];
      } else {
        ++counts.elsewhere;
      }
    }
  }
  return counts;
}

TEST_F(SceneTest, AxisDisplayShowsThreeColouredStrokesWithLettersInTheLowerLeft) {
  // Stickers of the colours the strokes use would confuse the count; the cube is white here.
  g_faceColors.fill(0xFFFFFFFFu);
  const float angles[] = {0.0f, 0.7f, 2.0f};
  for (const float angle : angles) {
    SCOPED_TRACE(testing::Message() << "cube turned by " << angle);
    d3d9::D3DXMatrixRotationYawPitchRoll(&ViewState.world, angle, angle * 0.5f, 0.0f);
    g_device->SetTransform(d3d9::D3DTS_WORLD, &ViewState.world);

    g_showAxis = false;
    RenderFrame();
    const AxisPixelCounts hidden = CountAxisPixels(device_);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(hidden.onStroke[k] + hidden.offStroke[k], 0);
    EXPECT_EQ(hidden.elsewhere, 0);

    g_showAxis = true;
    RenderFrame();
    const AxisPixelCounts shown = CountAxisPixels(device_);
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_GE(shown.onStroke[k], 3);   // a stroke of several pixels...
      EXPECT_GE(shown.offStroke[k], 4);  // ...and its letter at its end
    }
    EXPECT_EQ(shown.elsewhere, 0);
  }
  // The display's origin, where the three strokes start, stays in the lower left corner.
  const ScreenPoint start = Project(AxisOrigin());
  EXPECT_NEAR(start.x, 0.0663f * kFrameSize, 1.0f);
  EXPECT_NEAR(start.y, 0.8974f * kFrameSize, 1.0f);
}

// --- presenting ---

int g_multiViewDraws = 0;
std::uint32_t g_clientPixelWhenMultiViewsDrawn = 0;
PixelPosition g_probe;
SceneDevice* g_probeDevice = nullptr;

void CountMultiViewDraw() {
  ++g_multiViewDraws;
  g_clientPixelWhenMultiViewsDrawn = g_probeDevice->Pixel(g_probe.x, g_probe.y);
}

class PresentTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    g_multiViewDraws = 0;
    g_clientPixelWhenMultiViewsDrawn = 0;
    g_probe = ProjectToPixel(StickerCentre(kFaceF, 1, 1));
    g_probeDevice = &device_;
    g_drawMultiViews = CountMultiViewDraw;
  }
  void TearDown() override {
    g_drawMultiViews = nullptr;
    g_probeDevice = nullptr;
  }
};

platform::HDC FakeMultiViewDC() {
  return reinterpret_cast<platform::HDC>(static_cast<std::uintptr_t>(0x40));
}

TEST_F(PresentTest, PresentShowsTheLastFrameAgainWithoutDrawingIt) {
  RenderFrame();
  device_.client().Fill(0xFF123456u);
  CubeModel[static_cast<std::size_t>(StickerIndex(kFaceF, 1, 1))] = kFaceR;  // not drawn yet
  PresentAndDrawMultiViews();
  EXPECT_EQ(Hex(StickerPixel(kFaceF, 1, 1)), Hex(g_faceColors[kFaceF]));
  EXPECT_EQ(Hex(device_.Pixel(1, 1)), Hex(kBlack));
}

TEST_F(PresentTest, MultiViewsAreDrawnAfterEachPresentOnlyWhileTheirWindowIsOpen) {
  RenderFrame();
  PresentAndDrawMultiViews();
  EXPECT_EQ(g_multiViewDraws, 0);

  g_multiViewDC = FakeMultiViewDC();
  device_.client().Fill(0xFF123456u);
  RenderFrame();
  EXPECT_EQ(g_multiViewDraws, 1);
  // The 3D view was already on the window when the pictures were drawn.
  EXPECT_EQ(Hex(g_clientPixelWhenMultiViewsDrawn), Hex(g_faceColors[kFaceF]));
  PresentAndDrawMultiViews();
  EXPECT_EQ(g_multiViewDraws, 2);
}

TEST_F(PresentTest, NothingIsDrawnOrPresentedWithoutADevice) {
  g_multiViewDC = FakeMultiViewDC();
  device_.client().Fill(0xFF123456u);
  d3d9::IDirect3DDevice9* device = g_device;
  g_device = nullptr;
  RenderFrame();
  PresentAndDrawMultiViews();
  g_device = device;
  EXPECT_EQ(g_multiViewDraws, 0);
  EXPECT_EQ(Hex(device_.Pixel(kFrameSize / 2, kFrameSize / 2)), Hex(0xFF123456u));
}

}  // namespace
}  // namespace quorb
