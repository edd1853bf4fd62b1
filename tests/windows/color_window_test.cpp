// The Color Options window end to end: opened by the Colors command, clicked at and closed
// through the program's messages on the headless backend, its colour chooser answered by the
// script's dialog lines.
#include "windows/color_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/cube_file.h"
#include "model/cube_model.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/headless/headless_backend.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "program_session.h"
#include "script.h"
#include "secondary_window_test.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "state/window_names.h"
#include "window_classes.h"
#include "windows/secondary_windows.h"
#include "windows/teacher_window.h"

namespace quorb {
namespace {

using testing::CountColor;
using testing::CountLines;
using testing::ProgramSession;
using testing::WindowPicture;

constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kRed = 0xFF0000;

// A point well inside row `row` of the grid, at client x `x`.
std::string RowPoint(int x, int row) {
  return std::to_string(x) + " " + std::to_string(kColorHeadingHeight + kColorRowHeight * row + 10);
}

std::string ClickColors(const std::string& point) {
  return "target Color Options; mouse left down " + point + "; mouse left up " + point +
         "; target main";
}


platform::HWND ColorWindow() {
  return platform::FindWindow(nullptr, kColorWindowTitle);
}


struct Point {
  int x;
  int y;
};

// The middle of the pixels close to `rgb` in the main window: with a solved cube in the start
// view, the middle of a face's colour is inside its centre sticker.
Point MiddleOf(const ProgramSession::Picture& picture, std::uint32_t rgb) {
  long long sumX = 0;
  long long sumY = 0;
  long long count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (CountColor(picture, x, y, x + 1, y + 1, rgb, 8) == 0) continue;
      sumX += x;
      sumY += y;
      ++count;
    }
  }
  EXPECT_GT(count, 0);
  if (count == 0) return {0, 0};
  return {static_cast<int>(sumX / count), static_cast<int>(sumY / count)};
}

std::array<int, kColorCount> ColorCounts(const std::string& cube) {
  std::array<int, kColorCount> counts{};
  for (std::size_t at = 0; at + 1 < cube.size(); at += 3) {
    const int index = std::stoi(cube.substr(at, 2), nullptr, 16);
    if (index >= 0 && index < kColorCount) ++counts[static_cast<std::size_t>(index)];
  }
  return counts;
}

class ColorWindowTest : public testing::SecondaryWindowTest {
 protected:
  ColorWindowTest() : SecondaryWindowTest("clock virtual") {}
  std::vector<platform::headless::DialogRecord> Dialogs() {
    return platform::headless::Install().dialogs();
  }
};

TEST_F(ColorWindowTest, ColorsOpensOneWindowAndOpensItAgainAfterItIsClosed) {
  program.Run("command 40008; command 40008");
  EXPECT_EQ(CountLines(program.Run("windows"), kColorWindowTitle), 1);
  const platform::HWND window = ColorWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(g_colorWindow, window);

  program.Run("target Color Options; close; target main");
  EXPECT_EQ(CountLines(program.Run("windows"), kColorWindowTitle), 0);
  EXPECT_EQ(g_colorWindow, nullptr);

  program.Run("command 40008");
  EXPECT_EQ(CountLines(program.Run("windows"), kColorWindowTitle), 1);
  EXPECT_NE(ColorWindow(), nullptr);
}

TEST_F(ColorWindowTest, EachRowShowsItsColourAndTheHeadingBandIsBlueWithoutASelection) {
  program.Run("command 40008");
  const ProgramSession::Picture picture = WindowPicture(ColorWindow());
  // The client area ends a little above the last row's grid line.
  ASSERT_GE(picture.height, kColorHeadingHeight + kColorRowHeight * (kColorCount - 1) + 47);
  for (int row = 0; row < kColorCount; ++row) {
    const std::uint32_t rgb = kDefaultFaceColors[static_cast<std::size_t>(row)] & 0xFFFFFFu;
    const int top = kColorHeadingHeight + kColorRowHeight * row;
    // The swatch fills the Color cell between the grid lines.
    EXPECT_EQ(CountColor(picture, 2, top + 1, 48, top + 48, rgb, 0), 46 * 47) << "row " << row;
    // No row is selected: the Face to Blue cells show no blue band.
    EXPECT_EQ(CountColor(picture, 51, top + 1, 99, top + 15, kBlue, 0), 0) << "row " << row;
  }
  // The band sits in the heading band instead, from the Face column to the Blue one.
  EXPECT_GT(CountColor(picture, 51, 0, 300, 16, kBlue, 0), 200);
  EXPECT_EQ(CountColor(picture, 0, 0, 50, 16, kBlue, 0), 0);
}

// "0" leaves far less ink in its cell than "255" or "128": a row's values are in the right
// columns when the long numbers are where the table has them.
TEST_F(ColorWindowTest, TheComponentValuesStandUnderRedGreenAndBlue) {
  program.Run("command 40008");
  const ProgramSession::Picture picture = WindowPicture(ColorWindow());
  struct Case {
    const char* name;
    int row;
    std::array<bool, 3> threeDigits;  // red, green, blue
  };
  const Case cases[] = {
      {"Top 0 0 255", 0, {false, false, true}},
      {"Bottom 255 255 255", 1, {true, true, true}},
      {"Front 255 0 0", 2, {true, false, false}},
      {"Back 255 128 0", 3, {true, true, false}},
  };
  for (const Case& c : cases) {
    const int top = kColorHeadingHeight + kColorRowHeight * c.row;
    for (int component = 0; component < 3; ++component) {
      const int left = 150 + 50 * component + 1;
      const int ink = CountColor(picture, left, top + 1, left + 48, top + 48, 0x000000, 60);
      if (c.threeDigits[static_cast<std::size_t>(component)]) {
        EXPECT_GT(ink, 50) << c.name << " component " << component;
      } else {
        EXPECT_GT(ink, 5) << c.name << " component " << component;
        EXPECT_LT(ink, 50) << c.name << " component " << component;
      }
    }
  }
}

TEST_F(ColorWindowTest, TheFirstClickSelectsARowAndTheSecondOpensTheChooserAtItsColour) {
  program.Run("command 40008");
  program.Run(ClickColors(RowPoint(20, 2)));
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_EQ(g_paintColor, 2);
  ProgramSession::Picture picture = WindowPicture(ColorWindow());
  const int top = kColorHeadingHeight + 2 * kColorRowHeight;
  EXPECT_GT(CountColor(picture, 51, top + 1, 300, top + 48, kBlue, 0), 5000);
  EXPECT_EQ(CountColor(picture, 51, 0, 300, 16, kBlue, 0), 0);

  // Another row moves the selection without a chooser.
  program.Run(ClickColors(RowPoint(280, 4)));
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_EQ(g_paintColor, 4);

  program.Run("dialog cancel; " + ClickColors(RowPoint(120, 4)));
  const std::vector<platform::headless::DialogRecord> dialogs = Dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].kind, platform::DialogKind::kChooseColor);
  EXPECT_EQ(dialogs[0].initialColor, platform::RGB(0, 255, 0));  // Left's green
  EXPECT_FALSE(dialogs[0].accepted);
  EXPECT_EQ(g_paintColor, 4);
}

TEST_F(ColorWindowTest, CancellingTheChooserChangesNothing) {
  program.Run("command 40008");
  const ProgramSession::Picture mainBefore = program.MainPicture();
  const ProgramSession::Picture windowBefore = WindowPicture(ColorWindow());
  program.Run(ClickColors(RowPoint(20, 2)) + "; dialog cancel; " + ClickColors(RowPoint(20, 2)));
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(program.MainPicture().pixels, mainBefore.pixels);
  const ProgramSession::Picture windowAfter = WindowPicture(ColorWindow());
  const int top = kColorHeadingHeight + 2 * kColorRowHeight;
  EXPECT_EQ(CountColor(windowAfter, 2, top + 1, 48, top + 48, kRed, 0), 46 * 47);
  EXPECT_EQ(CountColor(windowAfter, 0, 0, windowAfter.width, windowAfter.height, kRed, 0),
            CountColor(windowBefore, 0, 0, windowBefore.width, windowBefore.height, kRed, 0));
}

TEST_F(ColorWindowTest, AChosenColourIsShownInTheGridAndTheThreeDViewAtOnce) {
  program.Run("command 40008");
  const ProgramSession::Picture before = program.MainPicture();
  const int redBefore = CountColor(before, 0, 0, before.width, before.height, kRed, 8);
  ASSERT_GT(redBefore, 1000);  // the Front face
  program.Run(ClickColors(RowPoint(20, 2)) + "; dialog color 1a2b3c; " +
              ClickColors(RowPoint(20, 2)));
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_TRUE(Dialogs()[0].accepted);
  EXPECT_EQ(g_faceColors[kFaceF], 0xFF1A2B3Cu);  // opaque, as every chosen colour

  const ProgramSession::Picture after = program.MainPicture();
  EXPECT_EQ(CountColor(after, 0, 0, after.width, after.height, kRed, 8), 0);
  EXPECT_EQ(CountColor(after, 0, 0, after.width, after.height, 0x1A2B3C, 8), redBefore);
  const ProgramSession::Picture window = WindowPicture(ColorWindow());
  const int top = kColorHeadingHeight + 2 * kColorRowHeight;
  EXPECT_EQ(CountColor(window, 2, top + 1, 48, top + 48, 0x1A2B3C, 0), 46 * 47);
}

// In both rotate-side styles a click with a row selected paints the sticker under the cursor,
// centre or not, and turns nothing.
TEST_F(ColorWindowTest, AClickPaintsInTheArrowStyleAsInTheDragStyle) {
  program.Run("command 40005");
  const std::string solved = program.Print("cube");
  const ProgramSession::Picture picture = program.MainPicture();
  const Point centre = MiddleOf(picture, kRed);
  // The face's top edge above its middle, across the dark lines between the stickers.
  int top = 0;
  while (top < centre.y &&
         CountColor(picture, centre.x, top, centre.x + 1, top + 1, kRed, 8) == 0) {
    ++top;
  }
  const Point edge{centre.x, top + (centre.y - top) / 3};
  struct Case {
    const char* name;
    Point at;
    int row;
    std::size_t sticker;
  };
  const Case cases[] = {
      {"the front centre, Top's blue", centre, 0, StickerIndex(kFaceF, 1, 1)},
      {"the front's top edge, Back's orange", edge, 3, StickerIndex(kFaceF, 0, 1)},
  };
  for (const Case& c : cases) {
    for (const char* style : {"40036", "40037"}) {
      SCOPED_TRACE(std::string(c.name) + (style == std::string("40036") ? ", Drag" : ", Arrow"));
      program.Run(std::string("command 40005; command ") + style + "; command 40008");
      const std::string at = std::to_string(c.at.x) + " " + std::to_string(c.at.y);
      program.Run(ClickColors(RowPoint(20, c.row)) + "; mouse move " + at + "; mouse left down " +
                  at + "; mouse left up " + at);
      std::string painted = solved;
      char color[3];
      std::snprintf(color, sizeof color, "%02x", c.row);
      painted.replace(3 * c.sticker, 2, color);
      EXPECT_EQ(program.Print("cube"), painted);
      program.Run("target Color Options; close; target main");
    }
  }
}

// A selected row paints the sticker pressed in the 3D view; each way of ending the selection
// makes the next press on a sticker start a turn instead.
TEST_F(ColorWindowTest, ClickingTheHeadingBandOrClosingEndsPainting) {
  struct Case {
    const char* name;
    std::string end;
  };
  const Case cases[] = {
      {"heading band", ClickColors("150 5")},
      {"close box", "target Color Options; close; target main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.Run("command 40005; command 40008");
    const std::string solved = program.Print("cube");
    const Point front = MiddleOf(program.MainPicture(), kRed);
    const std::string at = std::to_string(front.x) + " " + std::to_string(front.y);
    program.Run(ClickColors(RowPoint(20, 0)) + "; mouse left down " + at + "; mouse left up " + at);
    std::string painted = solved;
    const std::size_t f11 = 3 * static_cast<std::size_t>(StickerIndex(kFaceF, 1, 1));
    painted.replace(f11, 2, "00");
    ASSERT_EQ(program.Print("cube"), painted);

    program.Run("command 40005; " + c.end);
    EXPECT_EQ(g_paintColor, kNoPaintColor);
    program.Run("mouse left down " + at);
    EXPECT_EQ(program.Print("cube"), solved);
    // The first move decides the direction, the second turns the slice on from there.
    const std::string start = std::to_string(front.x + 15) + " " + std::to_string(front.y);
    const std::string away = std::to_string(front.x + 115) + " " + std::to_string(front.y);
    program.Run("mouse left move " + start + "; mouse left move " + away + "; mouse left up " +
                away);
    const std::string turned = program.Print("cube");
    EXPECT_NE(turned, solved);
    std::array<int, kColorCount> nine{};
    nine.fill(9);
    nine[kEmptyColor] = 0;
    EXPECT_EQ(ColorCounts(turned), nine);
  }
}

// The colour squares the Teacher's legend shows at its steps 0 to 10: one row per pair of
// opposite colours, 28-pixel squares 29 pixels apart from (5, 241). The middle of the square of
// each colour index, in Teacher client pixels.
Point LegendSquare(int color) {
  return {5 + 14 + 29 * (color % 2), 241 + 14 + 29 * (color / 2)};
}

// Whatever changes the colours, every open window that shows them shows the new ones at once,
// without waiting for another reason to repaint.
TEST_F(ColorWindowTest, NewColoursShowAtOnceInColorOptionsAndTheTeachersLegend) {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / "quorb_color_window_test_colours.qbf";
  {
    const ColorTable colors = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u,
                               0xFF304010u, 0xFF605040u, kDefaultFaceColors[kEmptyColor]};
    const CubeFileBytes bytes = EncodeCubeFile(SolvedCube(), colors);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  struct Case {
    const char* name;
    std::string lines;
  };
  const Case cases[] = {
      {"loaded by Open Cube", "dialog open " + file.string() + "; target main; command 40018"},
      {"chosen in Color Options",
       ClickColors(RowPoint(20, 3)) + "; dialog color 1a2b3c; " + ClickColors(RowPoint(20, 3))},
  };
  program.Run("command 40008; command 40009");
  ASSERT_NE(platform::FindWindow(nullptr, kTeacherTitle), nullptr);
  ASSERT_EQ(g_teacherStep, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FaceColorTable before = g_faceColors;
    program.Run(c.lines);
    ASSERT_NE(g_faceColors, before);
    const ProgramSession::Picture options = WindowPicture(ColorWindow());
    const ProgramSession::Picture legend =
        WindowPicture(platform::FindWindow(nullptr, kTeacherTitle));
    for (int color = 0; color < kColorCount; ++color) {
      const std::uint32_t rgb = g_faceColors[static_cast<std::size_t>(color)] & 0xFFFFFFu;
      const int top = kColorHeadingHeight + kColorRowHeight * color;
      EXPECT_EQ(CountColor(options, 2, top + 1, 48, top + 48, rgb, 0), 46 * 47)
          << "Color Options row " << color;
      if (color == kEmptyColor) continue;  // the legend pairs the six faces' colours
      const Point square = LegendSquare(color);
      EXPECT_EQ(legend.Rgb(square.x, square.y), rgb) << "legend colour " << color;
    }
  }
  std::filesystem::remove(file);
}

// The window cannot be made while its class is gone; Colors then works again once it is back.
TEST_F(ColorWindowTest, AFailedCreationLeavesColorsWorking) {
  ASSERT_TRUE(platform::UnregisterClass(kSubWindowClass, g_instance));
  program.Run("command 40008");
  EXPECT_EQ(ColorWindow(), nullptr);
  EXPECT_FALSE(g_colorWindowOpen);
  EXPECT_EQ(g_colorWindow, nullptr);

  ASSERT_TRUE(testing::RegisterSecondaryWindowClass());
  program.Run("command 40008");
  EXPECT_NE(ColorWindow(), nullptr);
  EXPECT_TRUE(g_colorWindowOpen);
}

TEST(DialogColorLine, TakesSixHexDigitsAndRefusesAnythingElse) {
  const script::ParseResult good = script::ParseInlineScript("dialog color 1A2b3C");
  ASSERT_EQ(good.error, "");
  ASSERT_EQ(good.lines.size(), 1u);
  EXPECT_EQ(good.lines[0].kind, script::LineKind::kDialog);
  EXPECT_TRUE(good.lines[0].colorAnswer);
  EXPECT_EQ(good.lines[0].color, 0x1A2B3Cu);
  EXPECT_FALSE(script::ParseInlineScript("dialog cancel").lines.at(0).colorAnswer);
  for (const char* bad : {"dialog color", "dialog color 12345", "dialog color 1234567",
                          "dialog color 12345g", "dialog color -12345", "dialog color 0x1234",
                          "dialog color 123456 7"}) {
    EXPECT_NE(script::ParseInlineScript(bad).error, "") << bad;
  }
}

}  // namespace
}  // namespace quorb
