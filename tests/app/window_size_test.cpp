// The main window's size as the user drags it: the frame stays square, the cursor follows the
// side that had to move, the picture is stretched until the drag ends and a back buffer of the
// new client size is made, and a failed re-creation leaves a running program without a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "program_session.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "state/window_names.h"
#include "support/device_profiles.h"
#include "view/d3d9/device.h"

namespace {

using quorb::g_device;
using quorb::g_frameHeight;
using quorb::g_frameWidth;
using quorb::g_mainWindow;
using quorb::testing::ProgramSession;
namespace platform = quorb::platform;
namespace d3d9 = quorb::d3d9;

platform::RECT WindowRect() {
  platform::RECT rect;
  platform::GetWindowRect(g_mainWindow, &rect);
  return rect;
}

platform::RECT ClientRect() {
  platform::RECT rect;
  platform::GetClientRect(g_mainWindow, &rect);
  return rect;
}

platform::POINT Cursor() {
  platform::POINT point;
  platform::GetCursorPos(&point);
  return point;
}

class WindowSizeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.Start()) << program.Errors(); }
  ProgramSession program;
};

TEST_F(WindowSizeTest, StartsWithTheCreationSizeAndABackBufferOfItsClientArea) {
  const platform::RECT outer = WindowRect();
  EXPECT_EQ(outer.right - outer.left, 400);
  EXPECT_EQ(outer.bottom - outer.top, 424);
  const platform::RECT client = ClientRect();
  // The frame and menu take exactly 8 and 46 pixels, which the size record relies on.
  EXPECT_EQ(client.right, 392);
  EXPECT_EQ(client.bottom, 378);
  EXPECT_EQ(g_frameWidth, 400);
  EXPECT_EQ(g_frameHeight, 424);
  ASSERT_NE(g_device, nullptr);
  EXPECT_EQ(g_device->PresentParameters().BackBufferWidth, 392u);
  EXPECT_EQ(g_device->PresentParameters().BackBufferHeight, 378u);
}

// Where a person's hand is while dragging: on the dragged edge of the proposed rectangle (the
// middle of it for a side), as the window system puts the cursor for a drag.
platform::POINT Hand(const platform::RECT& proposed, platform::WPARAM edge) {
  const bool left = edge == platform::WMSZ_LEFT || edge == platform::WMSZ_TOPLEFT ||
                    edge == platform::WMSZ_BOTTOMLEFT;
  const bool right = edge == platform::WMSZ_RIGHT || edge == platform::WMSZ_TOPRIGHT ||
                     edge == platform::WMSZ_BOTTOMRIGHT;
  const bool top = edge == platform::WMSZ_TOP || edge == platform::WMSZ_TOPLEFT ||
                   edge == platform::WMSZ_TOPRIGHT;
  const bool bottom = edge == platform::WMSZ_BOTTOM || edge == platform::WMSZ_BOTTOMLEFT ||
                      edge == platform::WMSZ_BOTTOMRIGHT;
  platform::POINT hand;
  hand.x = left ? proposed.left : right ? proposed.right - 1 : (proposed.left + proposed.right) / 2;
  hand.y = top ? proposed.top : bottom ? proposed.bottom - 1 : (proposed.top + proposed.bottom) / 2;
  return hand;
}

struct SizingCase {
  const char* name;
  int clientWidth;  // what the user aims at (size W H)
  int clientHeight;
  platform::WPARAM edge;  // the edge such a drag takes
  int side;               // the square outer size that results
  int cursorDx;           // how far the cursor is moved from the hand
  int cursorDy;
};

TEST(WindowSizing, TheFrameStaysSquareAndTheCursorFollows) {
  const SizingCase cases[] = {
      // Dragging the right edge 100 pixels out: the height follows, the cursor moves down.
      {"right edge", 492, 378, platform::WMSZ_RIGHT, 500, 0, 100},
      // Dragging the bottom edge 100 pixels down: the width follows, the cursor moves right.
      {"bottom edge", 392, 478, platform::WMSZ_BOTTOM, 524, 100, 0},
      // Both by the same amount: the height decides, and nothing is left for the cursor.
      {"corner", 492, 478, platform::WMSZ_BOTTOMRIGHT, 524, 0, 0},
      // Narrower: the height shrinks with it and the cursor moves up.
      {"right edge inwards", 300, 378, platform::WMSZ_RIGHT, 308, 0, -92},
  };
  for (const SizingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSession program;
    ASSERT_TRUE(program.Start()) << program.Errors();
    const platform::RECT start = WindowRect();
    const platform::RECT proposed{start.left, start.top, start.left + c.clientWidth + 8,
                                  start.top + c.clientHeight + 46};
    const platform::POINT hand = Hand(proposed, c.edge);
    program.Run("size " + std::to_string(c.clientWidth) + " " + std::to_string(c.clientHeight));
    const platform::RECT outer = WindowRect();
    EXPECT_EQ(outer.right - outer.left, c.side);
    EXPECT_EQ(outer.bottom - outer.top, c.side);
    EXPECT_EQ(ClientRect().right, c.side - 8);
    EXPECT_EQ(ClientRect().bottom, c.side - 46);
    EXPECT_EQ(g_frameWidth, c.side);
    EXPECT_EQ(g_frameHeight, c.side);
    EXPECT_EQ(Cursor().x, hand.x + c.cursorDx);
    EXPECT_EQ(Cursor().y, hand.y + c.cursorDy);
  }
}

// However large a size is asked for, by a script's size line or by the program itself, a window
// ends at 8192 pixels on a side, frame included, the most a screen shows; its client area and
// pixels end with it. (One side stays small where it can, so that the tree before the limit
// fails these cases without running out of memory.)
TEST(WindowSizing, NoWindowGrowsBeyondWhatAScreenShows) {
  struct Case {
    const char* name;
    platform::HWND (*place)(ProgramSession& program);
    int width;  // the outer size that results
    int height;
  };
  const Case cases[] = {
      {"size line, kept square",
       [](ProgramSession& program) {
         program.Run("size 9000 9000");
         return g_mainWindow;
       },
       8192, 8192},
      {"MoveWindow",
       [](ProgramSession&) {
         platform::MoveWindow(g_mainWindow, 0, 0, 9000, 300, 1);
         return g_mainWindow;
       },
       8192, 300},
      {"SetWindowPos",
       [](ProgramSession&) {
         platform::SetWindowPos(g_mainWindow, nullptr, 0, 0, 300, 2000000000,
                                platform::SWP_NOMOVE | platform::SWP_NOZORDER);
         return g_mainWindow;
       },
       300, 8192},
      {"a window created that large",
       [](ProgramSession&) {
         return platform::CreateWindowEx(0, quorb::kSubWindowClass, "Wide Window",
                                         platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, 0, 0,
                                         40000, 200, nullptr, nullptr, quorb::g_instance, nullptr);
       },
       8192, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSession program;
    ASSERT_TRUE(program.Start()) << program.Errors();
    const platform::HWND window = c.place(program);
    ASSERT_NE(window, nullptr);
    program.Run("wait 0");
    platform::RECT outer;
    platform::GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, c.width);
    EXPECT_EQ(outer.bottom - outer.top, c.height);
    platform::RECT client;
    platform::GetClientRect(window, &client);
    EXPECT_LT(client.right, 8192);
    EXPECT_LT(client.bottom, 8192);
    if (window == g_mainWindow) {
      // The program's size record heard the size that was taken.
      EXPECT_EQ(g_frameWidth, c.width);
      EXPECT_EQ(g_frameHeight, c.height);
    } else {
      platform::DestroyWindow(window);
    }
  }
}

// Dragging a top corner moves the cursor the other way, since the top edge moves.
TEST_F(WindowSizeTest, TopCornersShiftTheCursorUpwards) {
  ASSERT_TRUE(platform::input::Move(g_mainWindow, 100, 300));  // room above the window
  const platform::RECT outer = WindowRect();
  // The top-right corner dragged 100 right and 10 up: the width moved more.
  const platform::RECT proposed{outer.left, outer.top - 10, outer.right + 100, outer.bottom};
  const platform::POINT hand = Hand(proposed, platform::WMSZ_TOPRIGHT);
  ASSERT_TRUE(platform::input::Resize(g_mainWindow, proposed, platform::WMSZ_TOPRIGHT));
  const platform::RECT result = WindowRect();
  EXPECT_EQ(result.right - result.left, 500);
  EXPECT_EQ(result.bottom - result.top, 500);
  EXPECT_EQ(result.top, 290);
  EXPECT_EQ(Cursor().x, hand.x);
  EXPECT_EQ(Cursor().y, hand.y - ((500 - 400) - (434 - 424)));
}

TEST_F(WindowSizeTest, ASquareProposalIsTakenAsItIs) {
  const platform::RECT outer = WindowRect();
  const platform::RECT proposed{outer.left, outer.top, outer.left + 450, outer.top + 450};
  const platform::POINT hand = Hand(proposed, platform::WMSZ_BOTTOMRIGHT);
  ASSERT_TRUE(platform::input::Resize(g_mainWindow, proposed, platform::WMSZ_BOTTOMRIGHT));
  EXPECT_EQ(WindowRect().right - WindowRect().left, 450);
  EXPECT_EQ(WindowRect().bottom - WindowRect().top, 450);
  EXPECT_EQ(Cursor().x, hand.x);
  EXPECT_EQ(Cursor().y, hand.y);
  // WM_SIZE keeps the record at client + 8 and + 46.
  EXPECT_EQ(g_frameWidth, 450);
  EXPECT_EQ(g_frameHeight, 450);
}

TEST_F(WindowSizeTest, ThePictureIsStretchedDuringADragAndTheBackBufferFollowsAtItsEnd) {
  // The drag under way: the frame has its new size, the hand has not let go.
  platform::SendMessage(g_mainWindow, platform::WM_ENTERSIZEMOVE, 0, 0);
  const platform::RECT outer = WindowRect();
  platform::MoveWindow(g_mainWindow, outer.left, outer.top, 500, 500, 1);
  const platform::RECT client = ClientRect();
  ASSERT_EQ(client.right, 492);
  ASSERT_EQ(client.bottom, 454);
  // The old back buffer, shown over the whole new client area.
  EXPECT_EQ(g_device->PresentParameters().BackBufferWidth, 392u);
  EXPECT_EQ(g_device->PresentParameters().BackBufferHeight, 378u);
  ProgramSession::Picture stretched = program.MainPicture();
  ASSERT_EQ(stretched.width, 492);
  ASSERT_EQ(stretched.height, 454);
  // The top face's middle is blue there, not the window's grey background.
  EXPECT_EQ(quorb::testing::CountColor(stretched, 236, 120, 256, 140, 0x0000FF), 400);

  platform::SendMessage(g_mainWindow, platform::WM_EXITSIZEMOVE, 0, 0);
  ASSERT_NE(g_device, nullptr);
  EXPECT_EQ(g_device->PresentParameters().BackBufferWidth, 492u);
  EXPECT_EQ(g_device->PresentParameters().BackBufferHeight, 454u);
  EXPECT_EQ(quorb::g_viewport.Width, 492u);
  EXPECT_EQ(quorb::g_viewport.Height, 454u);
  EXPECT_NE(quorb::g_font, nullptr);
  EXPECT_NE(quorb::g_line, nullptr);
  EXPECT_NE(quorb::g_arrowMesh, nullptr);
  const ProgramSession::Picture fresh = program.MainPicture();
  EXPECT_EQ(quorb::testing::CountColor(fresh, 236, 120, 256, 140, 0x0000FF), 400);

  // "Resize Buffer" still makes the device again, for the same size.
  program.Run("command 40022");
  ASSERT_NE(g_device, nullptr);
  EXPECT_EQ(g_device->PresentParameters().BackBufferWidth, 492u);
  EXPECT_EQ(g_device->PresentParameters().BackBufferHeight, 454u);
  EXPECT_EQ(program.MainPicture().pixels, fresh.pixels);
}

TEST_F(WindowSizeTest, AFailedResizeBufferKeepsTheProgramWithoutAPictureUntilTheNextOne) {
  const d3d9::InstallationProfile working = d3d9::GetInstallationProfile();
  d3d9::SetInstallationProfile(quorb::test::WithoutDevices(working));
  program.Run("command 40022");
  EXPECT_EQ(g_device, nullptr);
  EXPECT_EQ(program.Print("messages"), "Error, Ending Program\tCannot Create Device");
  ProgramSession::Picture blank = program.MainPicture();
  EXPECT_EQ(quorb::testing::CountColor(blank, 0, 0, blank.width, blank.height, 0x0000FF), 0);

  // Everything that would draw copes without a device.
  program.Run("command 40012; command 40006; command 40005; size 492 378; command 40037");
  EXPECT_FALSE(program.Ended());
  EXPECT_EQ(g_device, nullptr);

  d3d9::SetInstallationProfile(working);
  program.Run("command 40022");
  ASSERT_NE(g_device, nullptr);
  EXPECT_EQ(g_device->PresentParameters().BackBufferWidth, 492u);
  const ProgramSession::Picture back = program.MainPicture();
  EXPECT_GT(quorb::testing::CountColor(back, 0, 0, back.width, back.height, 0x0000FF), 1000);
}

namespace fit {

// The bounding box of the cube's pixels (everything not black) in a picture.
struct Box {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;  // exclusive
  float bottom = 0.0f;
  float width() const { return right - left; }
  float height() const { return bottom - top; }
};

Box CubeBox(const ProgramSession::Picture& picture) {
  int left = picture.width;
  int top = picture.height;
  int right = 0;
  int bottom = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.Rgb(x, y) == 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
          static_cast<float>(bottom)};
}

// A point of one picture of the cube carried to the same place of the cube in another.
struct Carry {
  Box from;
  Box to;
  std::string operator()(float x, float y) const {
    const long tx = std::lround(to.left + (x - from.left) * to.width() / from.width());
    const long ty = std::lround(to.top + (y - from.top) * to.height() / from.height());
    return std::to_string(tx) + " " + std::to_string(ty);
  }
};

// A point of the start window's picture (392 x 378): the front face's middle sticker.
constexpr float kFrontMiddleX = 273.0f;
constexpr float kFrontMiddleY = 225.0f;

struct Gesture {
  const char* name;
  const char* style;  // the menu command that chooses the style first
  const char* button;
  float x;  // start-window pixels, from the front face's middle sticker
  float y;
  float dx;  // and how far the button is dragged
  float dy;
};

constexpr Gesture kGestures[] = {
    {"a slice dragged right", "40036", "left", kFrontMiddleX, kFrontMiddleY, 60.0f, -30.0f},
    {"a slice dragged up", "40036", "left", kFrontMiddleX, kFrontMiddleY, 5.0f, -70.0f},
    {"the cube turned by the trackball", "40027", "right", kFrontMiddleX, kFrontMiddleY, -90.0f,
     40.0f},
    // The Arrow style's click on a corner sticker of the left face, whose half under the cursor
    // chooses the turn.
    {"an Arrow click", "40037", "left", 120.0f, 150.0f, 0.0f, 0.0f},
};

// The cursor comes to the point first: the Arrow style's hover picks where the previous mouse
// message left it, hence two moves.
std::string GestureLines(const Gesture& g, const Carry& carry) {
  const std::string b = g.button;
  const float x = g.x;
  const float y = g.y;
  return "command " + std::string(g.style) + "; mouse move " + carry(x, y) + "; mouse move " +
         carry(x, y) + "; mouse " + b + " down " + carry(x, y) + "; mouse " + b + " move " +
         carry(x + g.dx * 0.25f, y + g.dy * 0.25f) + "; mouse " + b + " move " +
         carry(x + g.dx, y + g.dy) + "; mouse " + b + " up " + carry(x + g.dx, y + g.dy);
}

struct Outcome {
  std::string cube;
  quorb::d3d9::D3DXMATRIX world;
};

// The gesture in a fresh program, after `sizeLines`, at the place of the cube's picture
// where the start window shows those points.
Outcome Play(const Gesture& g, const std::string& sizeLines, const Box& startBox) {
  ProgramSession program;
  EXPECT_TRUE(program.Start()) << program.Errors();
  program.Run("clock virtual");
  if (!sizeLines.empty()) program.Run(sizeLines);
  const Carry carry{startBox, CubeBox(program.MainPicture())};
  program.Run(GestureLines(g, carry) + "; wait 2000");
  return {program.Print("cube"), quorb::ViewState.world};
}

}  // namespace fit

// A maximized window is far wider than tall: the picture follows its size when it is
// maximized, and the cube is drawn whole, centred and unstretched, as sharp as a picture that
// "Resize Buffer" makes for that size; restoring gives back the start picture, pixel for pixel.
TEST_F(WindowSizeTest, AMaximizedWindowShowsTheWholeCubeCentredAndSharp) {
  const ProgramSession::Picture start = program.MainPicture();
  const fit::Box startBox = fit::CubeBox(start);

  program.Run("maximize");
  EXPECT_TRUE(platform::IsZoomed(g_mainWindow));
  const platform::RECT client = ClientRect();
  ASSERT_EQ(client.right, 1912);
  ASSERT_EQ(client.bottom, 1034);
  ASSERT_NE(g_device, nullptr);
  EXPECT_EQ(g_device->PresentParameters().BackBufferWidth, 1912u);
  EXPECT_EQ(g_device->PresentParameters().BackBufferHeight, 1034u);
  const ProgramSession::Picture maximized = program.MainPicture();
  const fit::Box box = fit::CubeBox(maximized);
  // Centred across; as high up as in the start picture, in proportion; nothing cut off.
  EXPECT_NEAR((box.left + box.right) / 2.0f, 1912 / 2.0f, 2.0f);
  EXPECT_NEAR(box.top / 1034.0f, startBox.top / 378.0f, 0.01f);
  EXPECT_NEAR(box.bottom / 1034.0f, startBox.bottom / 378.0f, 0.01f);
  EXPECT_GT(box.top, 0.0f);
  EXPECT_LT(box.bottom, 1034.0f);
  // The cube's shape is the start picture's, not stretched across the wide client.
  EXPECT_NEAR(box.width() / box.height(), startBox.width() / startBox.height(), 0.02f);

  program.Run("command 40022");
  EXPECT_EQ(program.MainPicture().pixels, maximized.pixels);

  program.Run("restore");
  EXPECT_FALSE(platform::IsZoomed(g_mainWindow));
  EXPECT_EQ(WindowRect().right - WindowRect().left, 400);
  EXPECT_EQ(WindowRect().bottom - WindowRect().top, 424);
  EXPECT_EQ(g_device->PresentParameters().BackBufferWidth, 392u);
  EXPECT_EQ(g_device->PresentParameters().BackBufferHeight, 378u);
  EXPECT_EQ(program.MainPicture().pixels, start.pixels);
}

// Picking, the slice drag and the trackball map the cursor as the picture is drawn: the same
// gesture at the same place of the cube's picture does the same in the start window and in a
// maximized one, where the picture is a centred part of the client.
TEST(WindowFit, AGestureOnTheMaximizedPictureDoesWhatItDoesOnTheStartWindow) {
  fit::Box startBox;
  {
    ProgramSession program;
    ASSERT_TRUE(program.Start()) << program.Errors();
    startBox = fit::CubeBox(program.MainPicture());
  }
  const std::string solved = [] {
    ProgramSession program;
    EXPECT_TRUE(program.Start()) << program.Errors();
    return program.Print("cube");
  }();
  for (const fit::Gesture& g : fit::kGestures) {
    SCOPED_TRACE(g.name);
    const fit::Outcome atStart = fit::Play(g, "", startBox);
    const fit::Outcome maximized = fit::Play(g, "maximize", startBox);
    EXPECT_EQ(maximized.cube, atStart.cube);
    const bool slice = std::string(g.button) == "left";
    EXPECT_EQ(atStart.cube != solved, slice) << "the gesture turns a slice, or only the view";
    // The ball's centre lies a few pixels off the picture's (it has always been where the
    // frame's size puts it), a share of the picture that differs with its size; a ball over
    // the whole wide client would turn the cube about half as far.
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(maximized.world.m[r][c], atStart.world.m[r][c], 0.06f) << r << "," << c;
      }
    }
    if (!slice) {
      EXPECT_GT(std::abs(atStart.world.m[0][0] - 1.0f), 0.1f) << "the view turned";
    }
  }
}

}  // namespace
