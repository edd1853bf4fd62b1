// The Multi Views window end to end: opened by the Multi Angles command and closed through the
// program's messages on the headless backend; its pictures are read from the window's pixels at
// the sticker centres that the template layout puts them at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/cube_model.h"
#include "platform/gdi.h"
#include "platform/headless/headless_backend.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "program_session.h"
#include "secondary_window_test.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "state/window_names.h"
#include "support/device_profiles.h"
#include "template_bitmap/template_layout.h"
#include "view/d3d9/device.h"
#include "view/scene.h"
#include "window_classes.h"
#include "windows/color_window.h"
#include "windows/multi_view_window.h"
#include "windows/secondary_windows.h"

namespace quorb {
namespace {

using testing::CountLines;
using testing::ProgramSession;
using testing::WindowPicture;
namespace layout = assets;

constexpr const char* kMultiAngles = "command 40010";
constexpr const char* kColors = "command 40008";
constexpr const char* kCloseMultiViews = "target Multi Views; close; target main";
constexpr int kPictureWidth = layout::kTemplateWidth;  // the views stand side by side

// Default colours as the window shows them (0xRRGGBB).
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kOrange = 0xFF8000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kBlack = 0x000000;

// One face as a picture shows it, sticker (a, b) at 3a + b, a and b as the template layout
// numbers them.
using FaceGrid = std::array<std::uint32_t, 9>;

constexpr std::size_t Cell(int a, int b) {
  return static_cast<std::size_t>(3 * a + b);
}

// What the four views show.
struct AllViews {
  std::array<FaceGrid, kMultiViewCount * kMultiViewSlots> grids{};

  FaceGrid& Grid(int view, int slot) {
    return grids[static_cast<std::size_t>(kMultiViewSlots * view + slot)];
  }
  const FaceGrid& Grid(int view, int slot) const {
    return grids[static_cast<std::size_t>(kMultiViewSlots * view + slot)];
  }
  std::uint32_t At(int view, int slot, int a, int b) const { return Grid(view, slot)[Cell(a, b)]; }
};

// The centre of template sticker (a, b) of `slot`: each visible face is a parallelogram of the
// layout's corner points, b running along its upper edge and a down its other edge.
layout::TemplatePoint StickerCentre(int slot, int a, int b) {
  layout::TemplatePoint origin = layout::kRhombusLeft;
  layout::TemplatePoint along{};
  layout::TemplatePoint down{0.0, layout::kEdgeHeight};
  if (slot == 0) {
    along = {layout::kRhombusTop.x - origin.x, layout::kRhombusTop.y - origin.y};
    down = {layout::kRhombusFront.x - origin.x, layout::kRhombusFront.y - origin.y};
  } else if (slot == 1) {
    along = {layout::kRhombusFront.x - origin.x, layout::kRhombusFront.y - origin.y};
  } else {
    origin = layout::kRhombusFront;
    along = {layout::kRhombusRight.x - origin.x, layout::kRhombusRight.y - origin.y};
  }
  const double s = (b + 0.5) / 3.0;
  const double t = (a + 0.5) / 3.0;
  return {origin.x + s * along.x + t * down.x, origin.y + s * along.y + t * down.y};
}


platform::HWND MultiViewWindow() {
  return platform::FindWindow(nullptr, kMultiViewTitle);
}


// Every sticker's colour in the four views, read at the sticker centres; a sticker whose centre
// lies outside the client area reads as a colour no sticker has.
AllViews ReadViews(const ProgramSession::Picture& picture) {
  AllViews views{};
  for (int v = 0; v < kMultiViewCount; ++v) {
    for (int slot = 0; slot < 3; ++slot) {
      for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
          const layout::TemplatePoint centre = StickerCentre(slot, a, b);
          const int x = kPictureWidth * v + static_cast<int>(centre.x);
          const int y = static_cast<int>(centre.y);
          std::uint32_t colour = 0xDEAD00;
          if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) {
            colour = picture.At(x, y) & 0xFFFFFFu;
          }
          views.Grid(v, slot)[Cell(a, b)] = colour;
        }
      }
    }
  }
  return views;
}

AllViews ReadViews() {
  const platform::HWND window = MultiViewWindow();
  EXPECT_NE(window, nullptr);
  if (window == nullptr) return AllViews{};
  return ReadViews(WindowPicture(window));
}

FaceGrid Uniform(std::uint32_t colour) {
  FaceGrid grid;
  grid.fill(colour);
  return grid;
}

std::string Hex(std::uint32_t rgb) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(6, '0');
  for (int i = 5; i >= 0; --i, rgb >>= 4) text[static_cast<std::size_t>(i)] = kDigits[rgb & 0xF];
  return text;
}

std::string GridText(const FaceGrid& grid) {
  std::string text;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) text += Hex(grid[Cell(a, b)]) + " ";
    if (a < 2) text += "/ ";
  }
  return text;
}

// The face (0..5) whose default colour `rgb` is, or -1.
int FaceOfColour(std::uint32_t rgb) {
  for (int face = 0; face < kFaceCount; ++face) {
    if ((kDefaultFaceColors[static_cast<std::size_t>(face)] & 0xFFFFFFu) == rgb) return face;
  }
  return -1;
}

int Opposite(int face) {
  return face ^ 1;  // U D, F B, L R are pairs 0 1, 2 3, 4 5
}

bool Adjacent(int first, int second) {
  return first >= 0 && second >= 0 && first != second && Opposite(first) != second;
}

// The cube's eight corners as each looks from outside along its diagonal: the face shown on
// top, then the one on the left, then the one on the right. A twisted corner shows the same
// faces in the same cyclic order, started elsewhere.
constexpr std::array<std::array<int, 3>, 8> kCornersSeenFromOutside = {{
    {kFaceU, kFaceL, kFaceF},
    {kFaceU, kFaceF, kFaceR},
    {kFaceU, kFaceR, kFaceB},
    {kFaceU, kFaceB, kFaceL},
    {kFaceD, kFaceL, kFaceB},
    {kFaceD, kFaceB, kFaceR},
    {kFaceD, kFaceR, kFaceF},
    {kFaceD, kFaceF, kFaceL},
}};

bool IsCornerSeenFromOutside(int top, int left, int right) {
  for (const auto& corner : kCornersSeenFromOutside) {
    for (int turn = 0; turn < 3; ++turn) {
      if (corner[static_cast<std::size_t>(turn)] == top &&
          corner[static_cast<std::size_t>((turn + 1) % 3)] == left &&
          corner[static_cast<std::size_t>((turn + 2) % 3)] == right) {
        return true;
      }
    }
  }
  return false;
}

class MultiViewTest : public testing::SecondaryWindowTest {
 protected:
  MultiViewTest() : SecondaryWindowTest("clock virtual") {}
};

TEST_F(MultiViewTest, OnASolvedCubeEachViewShowsItsCornersThreeFaces) {
  program.Run(kMultiAngles);
  const AllViews views = ReadViews();
  struct Case {
    const char* name;
    std::array<std::uint32_t, 3> topLeftRight;
  };
  const Case cases[kMultiViewCount] = {
      {"view 0: U L F", {kBlue, kGreen, kRed}},
      {"view 1: U R B", {kBlue, kYellow, kOrange}},
      {"view 2: D L B", {kWhite, kGreen, kOrange}},
      {"view 3: D R F", {kWhite, kYellow, kRed}},
  };
  for (int v = 0; v < kMultiViewCount; ++v) {
    for (int slot = 0; slot < 3; ++slot) {
      const std::uint32_t expected = cases[v].topLeftRight[static_cast<std::size_t>(slot)];
      EXPECT_EQ(GridText(views.Grid(v, slot)), GridText(Uniform(expected)))
          << cases[v].name << ", slot " << slot;
    }
  }
  // Around and between the stickers the pictures keep the template's black.
  const ProgramSession::Picture picture = WindowPicture(MultiViewWindow());
  for (int v = 0; v < kMultiViewCount; ++v) {
    const int left = kPictureWidth * v;
    EXPECT_EQ(picture.At(left + 4, 4) & 0xFFFFFFu, kBlack) << cases[v].name;
    const int frontX = left + static_cast<int>(layout::kRhombusFront.x);
    const int frontY = static_cast<int>(layout::kRhombusFront.y);
    EXPECT_EQ(picture.At(frontX, frontY) & 0xFFFFFFu, kBlack) << cases[v].name << " front corner";
  }
}

TEST_F(MultiViewTest, MultiAnglesOpensOneWindowThatKeepsItsContextUntilItCloses) {
  program.Run(std::string(kMultiAngles) + "; " + kMultiAngles);
  EXPECT_EQ(CountLines(program.Run("windows"), kMultiViewTitle), 1);
  const platform::HWND window = MultiViewWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(g_multiViewWindow, window);
  ASSERT_NE(g_multiViewDC, nullptr);
  EXPECT_EQ(platform::WindowFromDC(g_multiViewDC), window);

  // The context is kept across frames: a turn draws through the same one.
  const platform::HDC context = g_multiViewDC;
  program.Run("key 7");
  EXPECT_EQ(g_multiViewDC, context);

  program.Run(kCloseMultiViews);
  EXPECT_EQ(MultiViewWindow(), nullptr);
  EXPECT_EQ(g_multiViewWindow, nullptr);
  EXPECT_EQ(g_multiViewDC, nullptr);
  EXPECT_EQ(platform::WindowFromDC(context), nullptr);  // released, not left behind
  // Frames go on without the window.
  program.Run("key 7; key 7; key 7");
  EXPECT_EQ(CountLines(program.Run("windows"), kMultiViewTitle), 0);
}

// Opening the window again shows the cube as it is by then, at once.
TEST_F(MultiViewTest, AReopenedWindowShowsTheCubeAsItIsNow) {
  program.Run(std::string(kMultiAngles) + "; " + kCloseMultiViews + "; key 7; " + kMultiAngles);
  const platform::HWND window = MultiViewWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(g_multiViewWindow, window);
  EXPECT_EQ(platform::WindowFromDC(g_multiViewDC), window);
  const AllViews views = ReadViews();
  EXPECT_EQ(views.At(0, 2, 0, 1), kYellow);  // Front's upper row, turned in from the right
  EXPECT_EQ(views.At(0, 2, 1, 1), kRed);
  EXPECT_EQ(GridText(views.Grid(0, 0)), GridText(Uniform(kBlue)));
}

// Key 7 turns the top slice clockwise as seen from above: each side face's upper row takes the
// colours of the face to its right. From below (views 2 and 3) a side face's row next to the top
// is the one furthest from the bottom face, at a = 2.
TEST_F(MultiViewTest, ATurnByKeyShowsInEveryViewAtOnce) {
  program.Run(kMultiAngles);
  program.Run("key 7");
  const AllViews views = ReadViews();
  struct Case {
    const char* name;
    std::uint32_t top;
    std::array<std::uint32_t, 2> sides;        // the left and right faces' own colours
    std::array<std::uint32_t, 2> turnedSides;  // what their rows next to the top show now
    int rowNextToTop;
  };
  const Case cases[kMultiViewCount] = {
      {"view 0: U L F", kBlue, {kGreen, kRed}, {kRed, kYellow}, 0},
      {"view 1: U R B", kBlue, {kYellow, kOrange}, {kOrange, kGreen}, 0},
      {"view 2: D L B", kWhite, {kGreen, kOrange}, {kRed, kGreen}, 2},
      {"view 3: D R F", kWhite, {kYellow, kRed}, {kOrange, kYellow}, 2},
  };
  for (int v = 0; v < kMultiViewCount; ++v) {
    const Case& c = cases[v];
    EXPECT_EQ(GridText(views.Grid(v, 0)), GridText(Uniform(c.top))) << c.name;
    for (int side = 0; side < 2; ++side) {
      FaceGrid expected = Uniform(c.sides[static_cast<std::size_t>(side)]);
      for (int b = 0; b < 3; ++b) {
        expected[Cell(c.rowNextToTop, b)] = c.turnedSides[static_cast<std::size_t>(side)];
      }
      EXPECT_EQ(GridText(views.Grid(v, 1 + side)), GridText(expected))
          << c.name << ", slot " << 1 + side;
    }
  }
}

// After face turns of every side, the four pictures must still show one real cube: every face
// twice, the two pictures of it half a turn apart (the views are pairs of corners opposite
// through a face's axis), every cubie's visible stickers from faces that meet, and each view's
// near corner in the cyclic order a corner has from outside. A sticker shown in the wrong place
// breaks one of these; the colour counts tie the pictures to the cube model.
TEST_F(MultiViewTest, AfterFaceTurnsThePicturesShowOneConsistentCube) {
  program.Run(kMultiAngles);
  // Face keys only (F, B', L, R', U, D'), so the centres stay where they are.
  for (const char key : std::string("17436914796316")) program.Run(std::string("key ") + key);
  const AllViews views = ReadViews();

  // Where each face is shown: (view, slot), twice.
  struct Shown {
    int face;
    std::array<std::array<int, 2>, 2> at;
  };
  const Shown shown[kFaceCount] = {
      {kFaceU, {{{0, 0}, {1, 0}}}}, {kFaceD, {{{2, 0}, {3, 0}}}}, {kFaceF, {{{0, 2}, {3, 2}}}},
      {kFaceB, {{{1, 2}, {2, 2}}}}, {kFaceL, {{{0, 1}, {2, 1}}}}, {kFaceR, {{{1, 1}, {3, 1}}}},
  };
  const std::string cube = program.Print("cube");
  for (const Shown& s : shown) {
    const FaceGrid& first = views.Grid(s.at[0][0], s.at[0][1]);
    const FaceGrid& second = views.Grid(s.at[1][0], s.at[1][1]);
    FaceGrid halfTurned{};
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) halfTurned[Cell(2 - a, 2 - b)] = first[Cell(a, b)];
    }
    EXPECT_EQ(GridText(second), GridText(halfTurned)) << "face " << s.face;
    EXPECT_EQ(FaceOfColour(first[Cell(1, 1)]), s.face) << "centre of face " << s.face;

    // The same colours as the model's nine stickers of this face.
    std::vector<std::uint32_t> model;
    for (int position = 0; position < 9; ++position) {
      const std::size_t at = 3 * static_cast<std::size_t>(s.face + kFaceCount * position);
      const int index = std::stoi(cube.substr(at, 2), nullptr, 16);
      ASSERT_LT(index, kFaceCount);
      model.push_back(kDefaultFaceColors[static_cast<std::size_t>(index)] & 0xFFFFFFu);
    }
    std::vector<std::uint32_t> pictured(first.begin(), first.end());
    std::sort(model.begin(), model.end());
    std::sort(pictured.begin(), pictured.end());
    EXPECT_EQ(pictured, model) << "face " << s.face;
  }

  for (int v = 0; v < kMultiViewCount; ++v) {
    // The near corner: the rhombus's front corner and the two side faces' upper inner corners.
    const int top = FaceOfColour(views.At(v, 0, 2, 0));
    const int left = FaceOfColour(views.At(v, 1, 0, 2));
    const int right = FaceOfColour(views.At(v, 2, 0, 0));
    EXPECT_TRUE(IsCornerSeenFromOutside(top, left, right))
        << "view " << v << ": " << top << " " << left << " " << right;
    // Stickers meeting across the three visible edges belong to one cubie each.
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(Adjacent(FaceOfColour(views.At(v, 0, k, 0)), FaceOfColour(views.At(v, 1, 0, k))))
          << "view " << v << ", left upper edge " << k;
      EXPECT_TRUE(Adjacent(FaceOfColour(views.At(v, 0, 2, k)), FaceOfColour(views.At(v, 2, 0, k))))
          << "view " << v << ", right upper edge " << k;
      EXPECT_TRUE(Adjacent(FaceOfColour(views.At(v, 1, k, 2)), FaceOfColour(views.At(v, 2, k, 0))))
          << "view " << v << ", front edge " << k;
    }
  }
}

// Each frame of a turn's animation redraws the pictures; they show the cube model, which
// changes only when the turn is done.
TEST_F(MultiViewTest, DuringATurnThePicturesShowTheCubeAsItWasUntilItEnds) {
  program.Run(kMultiAngles);
  ASSERT_NE(g_drawMultiViews, nullptr);
  static std::vector<std::uint32_t> s_frontUpperRow;  // what view 0 showed at each drawing
  s_frontUpperRow.clear();
  const MultiViewsDrawer draw = g_drawMultiViews;
  static MultiViewsDrawer s_draw = nullptr;
  s_draw = draw;
  g_drawMultiViews = [] {
    s_draw();
    s_frontUpperRow.push_back(ReadViews().At(0, 2, 0, 1));
  };
  program.Run("key 7");
  g_drawMultiViews = draw;
  // The frames before the change show the old row, every drawing from the change on the new.
  const auto firstNew = std::find(s_frontUpperRow.begin(), s_frontUpperRow.end(), kYellow);
  ASSERT_NE(firstNew, s_frontUpperRow.end());
  EXPECT_GE(firstNew - s_frontUpperRow.begin(), 2) << "too few frames showed the cube before it";
  EXPECT_TRUE(std::all_of(s_frontUpperRow.begin(), firstNew,
                          [](std::uint32_t colour) { return colour == kRed; }));
  EXPECT_TRUE(std::all_of(firstNew, s_frontUpperRow.end(),
                          [](std::uint32_t colour) { return colour == kYellow; }));
}

// A repaint (as when the window is uncovered) draws the pictures over the last ones. Erasing
// them first would show the window blank for a moment on the desktop, where every paint
// reaches the screen as it ends.
TEST_F(MultiViewTest, ARepaintDrawsOverThePicturesWithoutBlankingThem) {
  program.Run(kMultiAngles);
  const platform::HWND window = MultiViewWindow();
  ASSERT_NE(window, nullptr);
  static std::vector<std::uint32_t> s_topCentreBefore;  // view 0's top centre, at each drawing
  s_topCentreBefore.clear();
  const MultiViewsDrawer draw = g_drawMultiViews;
  static MultiViewsDrawer s_draw = nullptr;
  s_draw = draw;
  g_drawMultiViews = [] {
    s_topCentreBefore.push_back(ReadViews().At(0, 0, 1, 1));
    s_draw();
  };
  platform::InvalidateRect(window, nullptr, true);
  platform::UpdateWindow(window);
  g_drawMultiViews = draw;
  ASSERT_FALSE(s_topCentreBefore.empty());
  for (std::size_t i = 0; i < s_topCentreBefore.size(); ++i) {
    EXPECT_EQ(Hex(s_topCentreBefore[i]), Hex(kBlue)) << "drawing " << i;
  }
  EXPECT_EQ(ReadViews().At(0, 0, 1, 1), kBlue);
}

// A colour chosen in Color Options is in the pictures at once, wherever a sticker of that
// colour is shown; a cancelled chooser changes nothing.
TEST_F(MultiViewTest, APaletteChangeInColorOptionsShowsInThePicturesAtOnce) {
  struct Case {
    const char* name;
    int row;
    std::string answer;
    std::uint32_t shown;
    std::vector<std::array<int, 2>> changedSlots;  // (view, slot)
  };
  const Case cases[] = {
      {"Top chosen", kFaceU, "dialog color 123456", 0x123456, {{0, 0}, {1, 0}}},
      {"Back chosen", kFaceB, "dialog color 00a0b0", 0x00A0B0, {{1, 2}, {2, 2}}},
      {"Empty chosen: no sticker has it", kEmptyColor, "dialog color 654321", 0, {}},
      {"Front cancelled", kFaceF, "dialog cancel", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_faceColors = kDefaultFaceColors;
    program.Run(std::string(kMultiAngles) + "; " + kColors);
    const AllViews before = ReadViews();
    const std::string point =
        "20 " + std::to_string(kColorHeadingHeight + kColorRowHeight * c.row + 25);
    const std::string click = "mouse left down " + point + "; mouse left up " + point;
    program.Run("target Color Options; " + click + "; " + c.answer + "; " + click +
                "; target main");
    const AllViews after = ReadViews();
    for (int v = 0; v < kMultiViewCount; ++v) {
      for (int slot = 0; slot < 3; ++slot) {
        const bool changed = std::find(c.changedSlots.begin(), c.changedSlots.end(),
                                       std::array<int, 2>{v, slot}) != c.changedSlots.end();
        const FaceGrid expected = changed ? Uniform(c.shown) : before.Grid(v, slot);
        EXPECT_EQ(GridText(after.Grid(v, slot)), GridText(expected))
            << "view " << v << " slot " << slot;
      }
    }
    program.Run(std::string(kCloseMultiViews) + "; target Color Options; close; target main");
  }
  g_faceColors = kDefaultFaceColors;
}

// The window cannot be made while its class is gone; Multi Angles then works again once the
// class is back.
TEST_F(MultiViewTest, AFailedCreationLeavesMultiAnglesWorking) {
  ASSERT_TRUE(platform::UnregisterClass(kSubWindowClass, g_instance));
  program.Run(kMultiAngles);
  EXPECT_EQ(MultiViewWindow(), nullptr);
  EXPECT_EQ(g_multiViewWindow, nullptr);
  EXPECT_EQ(g_multiViewDC, nullptr);
  program.Run("key 7");  // a frame with no window to draw into

  ASSERT_TRUE(testing::RegisterSecondaryWindowClass());
  program.Run(kMultiAngles);
  ASSERT_NE(MultiViewWindow(), nullptr);
  EXPECT_EQ(g_multiViewWindow, MultiViewWindow());
  EXPECT_EQ(ReadViews().At(0, 2, 0, 1), kYellow);
}

// After a failed Resize Buffer there is no 3D device and nothing is drawn; the window still
// opens, repaints and closes, and shows the cube again with the next device's first frame.
TEST_F(MultiViewTest, WithoutADeviceTheWindowWaitsForTheNextFrame) {
  const d3d9::InstallationProfile working = d3d9::GetInstallationProfile();
  d3d9::SetInstallationProfile(test::WithoutDevices(working));
  program.Run("command 40022");
  ASSERT_EQ(g_device, nullptr);
  program.Run(std::string(kMultiAngles) + "; key 7");
  const platform::HWND window = MultiViewWindow();
  ASSERT_NE(window, nullptr);
  // Repainted as when it is uncovered on the desktop.
  platform::InvalidateRect(window, nullptr, true);
  platform::UpdateWindow(window);
  program.Run(std::string(kCloseMultiViews) + "; " + kMultiAngles);
  ASSERT_NE(MultiViewWindow(), nullptr);

  d3d9::SetInstallationProfile(working);
  program.Run("command 40022");
  ASSERT_NE(g_device, nullptr);
  EXPECT_EQ(ReadViews().At(0, 2, 0, 1), kYellow);
}

}  // namespace
}  // namespace quorb
