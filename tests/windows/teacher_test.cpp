// The Teacher window end to end: opened by Learn to Solve, driven by clicks on its buttons and
// its scroll bar, closed by its close box, with the main window's commands and keys alongside,
// through the program's messages on the headless backend.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "model/cube_model.h"
#include "model/slice_turn.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "program_session.h"
#include "secondary_window_test.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "state/window_names.h"
#include "title_log.h"
#include "tutorial/tutorial_data.h"
#include "window_classes.h"
#include "windows/secondary_windows.h"

namespace quorb {
namespace {

using testing::ProgramSession;
using testing::RgbOf;
using testing::WindowPicture;
using Picture = ProgramSession::Picture;
using testing::TitleLog;

constexpr const char* kTitle = "Quorb Cube Teacher";
constexpr std::size_t kEmpty = 6;

// Where a person clicks: the middle of each button (its rectangle is x, y, width, height =
// 2, 330, 68, 34 and so on) and the ends of the scroll bar at 283, 0, 17, 240.
struct Point {
  int x;
  int y;
};
constexpr Point kPrevious{36, 347};
constexpr Point kRedo{100, 347};
constexpr Point kNext{158, 347};
constexpr Point kShowExample{244, 347};
constexpr Point kScrollDownArrow{291, 232};
constexpr Point kScrollUpArrow{291, 8};
constexpr Point kScrollTroughLow{291, 221};

// How far a step's text scrolls: its lines beyond the 14 shown.
int LinesOf(int step) {
  return tutorial::StepLineCounts[static_cast<std::size_t>(step)];
}

// A right-button drag on the main window that turns the whole cube in either turn style. The
// 2-Axis style turns by the motion since the last mouse move, so the cursor leaves from the
// same corner every time.
constexpr const char* kTurnTheView =
    "target main; mouse move 10 10; mouse right down 100 100; mouse right move 130 110; "
    "mouse right move 170 140; mouse right up 170 140";

platform::HWND Teacher() {
  return platform::FindWindow(nullptr, kTitle);
}

platform::HWND TeacherControl(int id) {
  return platform::GetDlgItem(Teacher(), id);
}

int ScrollPosition() {
  platform::SCROLLINFO info;
  info.fMask = platform::SIF_ALL;
  EXPECT_TRUE(platform::GetScrollInfo(TeacherControl(5), platform::SB_CTL, &info));
  return info.nPos;
}

std::string Click(Point at) {
  return "mouse left down " + std::to_string(at.x) + " " + std::to_string(at.y) +
         "; mouse left up " + std::to_string(at.x) + " " + std::to_string(at.y);
}

std::string Repeat(const std::string& lines, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) {
    if (i > 0) script += "; ";
    script += lines;
  }
  return script;
}

// The model's sticker bytes as the cube line prints them.
std::string CubeLine(const CubeStickers& cube) {
  std::string text;
  char hex[4];
  for (std::size_t i = 0; i < cube.size(); ++i) {
    std::snprintf(hex, sizeof hex, "%02X", cube[i]);
    if (i > 0) text += ' ';
    text += hex;
  }
  return text;
}

std::uint8_t StickerOfCubeLine(const std::string& line, std::size_t sticker) {
  return static_cast<std::uint8_t>(std::stoi(line.substr(sticker * 3, 2), nullptr, 16));
}

Picture TeacherPicture() {
  return WindowPicture(Teacher());
}

// An animated turn (slice, reverse) ends as one or three elementary turns: three where the
// elementary turn goes the other way round.
void AnimatedTurn(CubeStickers& cube, int slice, bool reverse) {
  const bool thrice = slice < 3 ? reverse : !reverse;
  for (int i = 0; i < (thrice ? 3 : 1); ++i) ApplySliceTurn(cube, slice);
}

std::uint32_t FaceRgb(int color) {
  return g_faceColors[static_cast<std::size_t>(color)] & 0xFFFFFFu;
}

bool IsIdentity(const Matrix4& m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
    }
  }
  return true;
}

// A base ahead of the fixture's, so that the log outlives the program's windows.
struct TitleLogged {
  TitleLog titles;
};

class TeacherTest : public TitleLogged, public testing::SecondaryWindowTest {
 protected:
  // The tables' progress would otherwise take over the title in the middle of a test.
  TeacherTest() : SecondaryWindowTest("wait-ready; clock virtual") {}
  // Opens the Teacher and sends the following mouse lines to it.
  void Open() {
    program.Run("command 40009; target " + std::string(kTitle));
    ASSERT_NE(Teacher(), nullptr);
  }
  // Clicks Next or Previous until the Teacher shows the step.
  void GoToStep(int step) {
    const int from = g_teacherStep;
    if (step > from) program.Run(Repeat(Click(kNext), step - from));
    if (step < from) program.Run(Repeat(Click(kPrevious), from - step));
    ASSERT_EQ(g_teacherStep, step);
  }
  std::vector<std::string> Titles() const { return titles.Titles(g_mainWindow); }
};

TEST_F(TeacherTest, LearnToSolveOpensOneTeacherAndTitlesTheMainWindow) {
  Open();
  EXPECT_TRUE(platform::IsWindowVisible(Teacher()));
  EXPECT_EQ(g_teacherWindow, Teacher());
  EXPECT_TRUE(g_teacherOpen);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  platform::RECT outer;
  platform::GetWindowRect(Teacher(), &outer);
  EXPECT_EQ(outer.right - outer.left, 306);
  EXPECT_EQ(outer.bottom - outer.top, 390);

  struct Expected {
    int id;
    const char* className;
    const char* text;
    platform::RECT rect;
  };
  for (const Expected& control : {
           Expected{1, "Button", "Previous Step", {2, 330, 70, 364}},
           Expected{2, "Button", "Redo Step", {73, 330, 128, 364}},
           Expected{3, "Button", "Next Step", {131, 330, 186, 364}},
           Expected{4, "Button", "Show Example Solution", {189, 330, 299, 364}},
           Expected{5, "ScrollBar", "", {283, 0, 300, 240}},
       }) {
    SCOPED_TRACE(control.text);
    const platform::HWND child = TeacherControl(control.id);
    ASSERT_NE(child, nullptr);
    char name[32] = {};
    platform::GetClassName(child, name, sizeof name);
    EXPECT_STREQ(name, control.className);
    EXPECT_EQ(platform::GetWindowTextString(child), control.text);
    platform::RECT rect;
    platform::GetWindowRect(child, &rect);
    platform::POINT topLeft{rect.left, rect.top};
    platform::ScreenToClient(Teacher(), &topLeft);
    EXPECT_EQ(topLeft.x, control.rect.left);
    EXPECT_EQ(topLeft.y, control.rect.top);
    EXPECT_EQ(rect.right - rect.left, control.rect.right - control.rect.left);
    EXPECT_EQ(rect.bottom - rect.top, control.rect.bottom - control.rect.top);
    const auto style = platform::GetWindowLongPtr(child, platform::GWL_STYLE);
    EXPECT_NE(style & (control.id == 5 ? platform::SBS_VERT : platform::BS_MULTILINE), 0);
  }

  // Again while open: the same window; neither the cube nor the title changes.
  program.Run("command 40039");
  GoToStep(4);
  program.Run(Click(kShowExample));
  const CubeStickers played = CubeModel;
  program.Run("command 40009");
  EXPECT_EQ(Teacher(), g_teacherWindow);
  EXPECT_EQ(CubeModel, played);
  EXPECT_EQ(program.Print("title"), "Quorb Cube - Us',Us',B");
  const std::string windows = program.Print("windows");
  EXPECT_EQ(windows.find(kTitle), windows.rfind(kTitle)) << windows;
}

TEST_F(TeacherTest, PreviousIsDisabledAtTheFirstStepAndNextAtTheLast) {
  Open();
  EXPECT_FALSE(platform::IsWindowEnabled(TeacherControl(1)));
  EXPECT_TRUE(platform::IsWindowEnabled(TeacherControl(3)));
  // A click on the disabled button does nothing.
  program.Run(Click(kPrevious));
  EXPECT_EQ(g_teacherStep, 0);

  GoToStep(1);
  EXPECT_TRUE(platform::IsWindowEnabled(TeacherControl(1)));
  program.Run(Repeat(Click(kNext), 17));
  ASSERT_EQ(g_teacherStep, 18);
  EXPECT_TRUE(platform::IsWindowEnabled(TeacherControl(1)));
  EXPECT_FALSE(platform::IsWindowEnabled(TeacherControl(3)));
  program.Run(Click(kNext));
  EXPECT_EQ(g_teacherStep, 18);

  program.Run(Click(kPrevious));
  EXPECT_EQ(g_teacherStep, 17);
  EXPECT_TRUE(platform::IsWindowEnabled(TeacherControl(3)));
}

// Each step's example: the base cube of its kind, then its own stickers.
TEST_F(TeacherTest, EachStepSetsUpItsExampleCube) {
  struct Case {
    const char* name;
    int step;
    std::size_t sticker;
    std::uint8_t color;
  };
  const Case cases[] = {
      {"step 0 keeps the top centre", 0, 24, 0},
      {"step 0 applies none of its own pairs", 0, 8, kEmpty},
      {"step 1 has the top cross", 1, 6, 0},
      {"step 1 keeps the front centre", 1, 26, 2},
      {"step 2 gets the cross sides from step 0's pairs", 2, 8, 2},
      {"step 2 leaves the front centre empty", 2, 26, kEmpty},
      {"step 3 starts from an empty cube", 3, 26, kEmpty},
      {"step 4's later pair for sticker 32 wins", 4, 32, 3},
      {"step 10 keeps the front's top row", 10, 2, 2},
      {"step 10 leaves the front's middle row empty", 10, 20, kEmpty},
      {"step 14 keeps the front's middle row", 14, 20, 2},
      {"step 14 sets a bottom corner", 14, 1, 1},
      {"step 16 is solved but for its pairs", 16, 19, 1},
      {"step 16's pair on the bottom edge", 16, 7, 5},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoToStep(c.step);
    const std::string cube = program.Print("cube");
    EXPECT_EQ(StickerOfCubeLine(cube, c.sticker), c.color) << cube;
  }
}

// The whole example cube of every step: the stickers its kind keeps, read off by face, row
// and column (a side face's top row is F row 0, B row 2, L column 0, R column 2), then step
// 0's pairs for kind 2 and the step's own pairs, later pairs winning.
CubeStickers ExpectedExample(int step) {
  const int kind = tutorial::StepExampleKind[static_cast<std::size_t>(step)];
  CubeStickers cube{};
  for (int i = 0; i < kStickerCount; ++i) {
    const StickerCoord s = StickerAt(i);
    const bool centre = s.row == 1 && s.col == 1;
    const bool top = s.face == kFaceU;
    const bool cross = top && (s.row == 1 || s.col == 1);
    int fromTop = 3;  // rows of a side face counted from the top layer; 3 off the sides
    if (s.face == kFaceF) fromTop = s.row;
    if (s.face == kFaceB) fromTop = 2 - s.row;
    if (s.face == kFaceL) fromTop = s.col;
    if (s.face == kFaceR) fromTop = 2 - s.col;
    const bool keeps[7] = {centre,
                           centre || cross,
                           cross,
                           false,
                           centre || top || fromTop == 0,
                           centre || top || fromTop <= 1,
                           true};
    cube[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(keeps[kind] ? s.face : kEmptyColor);
  }
  auto apply = [&](int from) {
    for (const tutorial::StickerPair& pair : tutorial::StepStickerPairs(from)) {
      cube[pair.sticker] = pair.color;
    }
  };
  if (kind == 2) apply(0);
  if (step != 0) apply(step);
  return cube;
}

TEST_F(TeacherTest, EveryStepShowsItsWholeExampleCube) {
  Open();
  // Up through every step and back down, so each is reached from both neighbours.
  for (int step = 0; step <= 18; ++step) {
    GoToStep(step);
    EXPECT_EQ(program.Print("cube"), CubeLine(ExpectedExample(step))) << "step " << step;
  }
  for (int step = 17; step >= 0; --step) {
    GoToStep(step);
    EXPECT_EQ(CubeModel, ExpectedExample(step)) << "step " << step;
  }
}

TEST_F(TeacherTest, BaseCubesLeaveTheRightNumberOfStickersEmpty) {
  struct Case {
    int step;
    int empty;
  };
  // Step 0: all but the six centres. Step 3: all but its three pairs. Step 10: all but the
  // top layer's 21 stickers and the other five centres (its pairs recolour centres). Step 18:
  // solved.
  const Case cases[] = {{0, 48}, {3, 51}, {10, 54 - 21 - 5}, {18, 0}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    GoToStep(c.step);
    int empty = 0;
    for (const std::uint8_t color : CubeModel) empty += color == kEmpty ? 1 : 0;
    EXPECT_EQ(empty, c.empty);
  }
}

TEST_F(TeacherTest, RedoStepRestoresTheExampleAfterTheCubeWasTurned) {
  Open();
  GoToStep(4);
  const CubeStickers example = CubeModel;
  program.Run("target main; key 1; key 5; target " + std::string(kTitle));
  ASSERT_NE(CubeModel, example);
  program.Run(Click(kRedo));
  EXPECT_EQ(CubeModel, example);
  EXPECT_EQ(g_teacherStep, 4);
}

TEST_F(TeacherTest, WithStepExamplesTheExampleIsLoadedForStepSolve) {
  program.Run("command 40039");
  Open();
  GoToStep(4);
  const CubeStickers example = CubeModel;
  program.Run(Click(kShowExample));
  EXPECT_EQ(program.Print("title"), "Quorb Cube - Us',Us',B");
  // Us' is slice 7 forward, B slice 0 reversed.
  CubeStickers expected = example;
  AnimatedTurn(expected, 7, false);
  EXPECT_EQ(program.Print("cube"), CubeLine(expected));

  // The user plays the rest with Step Solve; the title keeps the text until the end.
  program.Run("target main; key s");
  AnimatedTurn(expected, 7, false);
  EXPECT_EQ(CubeModel, expected);
  EXPECT_EQ(program.Print("title"), "Quorb Cube - Us',Us',B");
  program.Run("command 40020");
  AnimatedTurn(expected, 0, true);
  EXPECT_EQ(CubeModel, expected);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  EXPECT_EQ(g_solutionPos, 0);

  // Played out: Step Solve neither searches nor turns any more while the Teacher is open.
  titles.Clear();
  program.Run("key s; command 40020; command 40007");
  EXPECT_EQ(CubeModel, expected);
  EXPECT_TRUE(Titles().empty());
}

TEST_F(TeacherTest, SolvePlaysTheRestOfALoadedExample) {
  program.Run("command 40039");
  Open();
  GoToStep(4);
  CubeStickers expected = CubeModel;
  program.Run(Click(kShowExample) + "; command 40007");
  AnimatedTurn(expected, 7, false);
  AnimatedTurn(expected, 7, false);
  AnimatedTurn(expected, 0, true);
  EXPECT_EQ(CubeModel, expected);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
}

TEST_F(TeacherTest, WithoutStepExamplesEveryMoveIsAnimated) {
  Open();
  GoToStep(4);
  CubeStickers expected = CubeModel;
  const int framesBefore = program.FramesShown();
  program.Run(Click(kShowExample));
  AnimatedTurn(expected, 7, false);
  AnimatedTurn(expected, 7, false);
  AnimatedTurn(expected, 0, true);
  EXPECT_EQ(CubeModel, expected);
  // Sixteen rotated frames and the settled one per move, after the set-up's frame.
  EXPECT_GE(program.FramesShown() - framesBefore, 3 * 17);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  EXPECT_EQ(g_solutionPos, 0);
}

// Every example with moves, played both ways: animated at once, and loaded into the title and
// stepped through with Step Solve, which reads the moves back from their text.
TEST_F(TeacherTest, SteppedExamplesEndWhereTheAnimatedOnesDo) {
  struct Case {
    int step;
    const char* text;
  };
  const Case cases[] = {
      {3, "F"},
      {4, "Us',Us',B"},
      {5, "D',L,Us,L'"},
      {6, "Us',Rs,Rs,D',D',Rs,Rs"},
      {7, "D,D',F',D,F"},
      {8, "D,D,F,D',F',D,D,D',R',D,R"},
      {9, "B,D,B',D',B,D',B',D,D',B',D,B"},
      {10, "Us'"},
      {11, "D,L,D',L',D',L,D',D',L',D,L,D,L'"},
      {12, "D',F',D,F,D,F',D,D,F,D',F',D',F"},
      {13, "L,D',L',D',L,D',D',L',D,L,D,L',D',F',D,F,D,F',D,D,F,D',F',D',F"},
      {14, "D',L',D,L,D,B,D',B',D',D',L',D,L,D,L',D,D,L,D',L',D',L"},
      {15, "B',D',B,D',B',D',D',B,D',D',B',D',B,D',B',D',D',B,D',D',F',D',F,D',F',D',D',F,D',D'"},
      {16, "Rs,D',Rs',D',D',Rs,D',Rs'"},
      {17, "L,B,R',B',R,L',D,R,D',R'"},
  };
  Open();
  std::vector<CubeStickers> animated;
  for (const Case& c : cases) {
    GoToStep(c.step);
    program.Run(Click(kShowExample));
    animated.push_back(CubeModel);
    EXPECT_NE(CubeModel, ExpectedExample(c.step)) << "step " << c.step;
  }

  program.Run("target main; command 40039; target " + std::string(kTitle));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("step " + std::to_string(c.step));
    GoToStep(c.step);
    const int moves = static_cast<int>(tutorial::StepSolutionMoves(c.step).size());
    titles.Clear();
    program.Run(Click(kShowExample));
    const std::vector<std::string> seen = Titles();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "Quorb Cube - " + std::string(c.text));
    // All but the last move, one Step Solve each: the title keeps the whole text meanwhile.
    for (int played = 1; played < moves; ++played) {
      EXPECT_EQ(program.Print("title"), "Quorb Cube - " + std::string(c.text)) << played;
      program.Run("target main; key s; target " + std::string(kTitle));
    }
    EXPECT_EQ(program.Print("title"), "Quorb Cube");
    EXPECT_EQ(g_solutionPos, 0);
    EXPECT_EQ(CubeModel, animated[i]);
    // Played out: one more Step Solve turns nothing.
    program.Run("target main; key s; target " + std::string(kTitle));
    EXPECT_EQ(CubeModel, animated[i]);
  }
}

TEST_F(TeacherTest, ShowExampleSolutionIsGrayedOnTheStepsWithoutOne) {
  Open();
  int withSolution = 0;
  for (int step = 0; step <= 18; ++step) {
    GoToStep(step);
    const bool hasSolution = !tutorial::StepSolutionMoves(step).empty();
    withSolution += hasSolution;
    EXPECT_EQ(platform::IsWindowEnabled(TeacherControl(4)) != 0, hasSolution) << "step " << step;
  }
  EXPECT_GT(withSolution, 0);
  EXPECT_LT(withSolution, 19);
  // Reopened on a step without one, it starts grayed.
  GoToStep(0);
  program.Run("close; target main; command 40009");
  EXPECT_FALSE(platform::IsWindowEnabled(TeacherControl(4)));
}

TEST_F(TeacherTest, AClickOnTheGrayedShowExampleSolutionDoesNothing) {
  for (const bool stepExamples : {false, true}) {
    SCOPED_TRACE(stepExamples ? "Step Examples" : "animated");
    if (stepExamples) program.Run("command 40039");
    Open();
    for (const int step : {0, 1, 2, 18}) {
      GoToStep(step);
      program.Run("target main; key 3; target " + std::string(kTitle));
      const CubeStickers turned = CubeModel;
      const int framesBefore = program.FramesShown();
      program.Run(Click(kShowExample));
      EXPECT_EQ(CubeModel, turned) << "step " << step;
      EXPECT_EQ(program.FramesShown(), framesBefore) << "step " << step;
      EXPECT_EQ(program.Print("title"), "Quorb Cube");
    }
    program.Run("close");
  }
}

// The texts say "key 8 twice": the main window's keys turn the cube while the Teacher has the
// keyboard, as it has when it opens and after a click on one of its buttons.
TEST_F(TeacherTest, KeysTypedInTheTeacherTurnTheCubeAsInTheMainWindow) {
  struct Case {
    const char* name;
    const char* keys;
  };
  const Case cases[] = {
      {"a digit", "key 8"},
      {"a digit twice", "key 8; key 8"},
      {"Shift and a digit", "shift-key 3"},
      {"a face letter", "key R"},
  };
  Open();
  GoToStep(18);
  program.Run("close");
  for (const Case& c : cases) {
    for (const bool afterAButton : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (afterAButton ? ", after Redo Step" : ", on opening"));
      Open();
      const CubeStickers example = CubeModel;
      if (afterAButton) program.Run(Click(kRedo));
      program.Run(c.keys);
      const std::string inTheTeacher = program.Run("cube");
      EXPECT_NE(CubeModel, example);
      program.Run(Click(kRedo));
      ASSERT_EQ(CubeModel, example);
      program.Run("target main; " + std::string(c.keys));
      EXPECT_EQ(inTheTeacher, program.Run("cube"));
      EXPECT_EQ(g_teacherStep, 18);
      program.Run("target " + std::string(kTitle) + "; close");
    }
  }
}

TEST_F(TeacherTest, SpaceStaysTheFocusedButtons) {
  Open();
  GoToStep(4);
  program.Run(Click(kRedo));
  const CubeStickers example = CubeModel;
  program.Run("key 8");
  ASSERT_NE(CubeModel, example);
  // Space presses Redo Step, which has the keyboard after its click.
  program.Run("key  ");
  EXPECT_EQ(CubeModel, example);
}

TEST_F(TeacherTest, ScrollingStopsAtTheStepsLineCount) {
  Open();
  GoToStep(4);
  ASSERT_GT(LinesOf(4), 0);
  program.Run(Click(kScrollDownArrow));
  EXPECT_EQ(ScrollPosition(), 1);
  program.Run(Repeat(Click(kScrollDownArrow), LinesOf(4) + 3));
  EXPECT_EQ(ScrollPosition(), LinesOf(4));
  EXPECT_EQ(g_teacherScroll, LinesOf(4));
  program.Run(Repeat(Click(kScrollUpArrow), LinesOf(4) + 3));
  EXPECT_EQ(ScrollPosition(), 0);
  EXPECT_EQ(g_teacherScroll, 0);

  GoToStep(7);
  ASSERT_GT(LinesOf(7), 10);
  // The trough below the thumb pages by five lines, and no further than the end.
  program.Run(Click(kScrollTroughLow));
  EXPECT_EQ(ScrollPosition(), 5);
  program.Run(Repeat(Click(kScrollDownArrow), LinesOf(7) - 5 - 2));
  ASSERT_EQ(ScrollPosition(), LinesOf(7) - 2);
  program.Run(Click(kScrollTroughLow));
  EXPECT_EQ(ScrollPosition(), LinesOf(7));
  EXPECT_EQ(g_teacherScroll, LinesOf(7));
  // ... and above it back by five.
  program.Run(Click(kScrollUpArrow) + "; " + Click(Point{291, 20}));
  EXPECT_EQ(ScrollPosition(), LinesOf(7) - 1 - 5);
}

TEST_F(TeacherTest, DraggingTheThumbScrollsWithinTheRange) {
  Open();
  GoToStep(7);
  // The thumb sits at the top of the trough, under the up arrow; drag it far past the end.
  program.Run("mouse left down 291 20; mouse left move 291 120");
  const int tracked = g_teacherScroll;
  EXPECT_GT(tracked, 0);
  EXPECT_LT(tracked, LinesOf(7));
  EXPECT_EQ(ScrollPosition(), tracked);
  program.Run("mouse left move 291 400; mouse left up 291 400");
  EXPECT_EQ(g_teacherScroll, LinesOf(7));
  EXPECT_EQ(ScrollPosition(), LinesOf(7));
}

// The bar's arrows are drawn in the text colour while they scroll and greyed while not.
TEST_F(TeacherTest, TheScrollBarIsDisabledWhereThereIsNothingToScroll) {
  const std::uint32_t active = RgbOf(platform::GetSysColor(platform::COLOR_BTNTEXT));
  const std::uint32_t grey = RgbOf(platform::GetSysColor(platform::COLOR_GRAYTEXT));
  auto arrowPixels = [](std::uint32_t rgb) {
    const Picture picture = TeacherPicture();
    int count = 0;
    for (int y = 0; y < 17; ++y) {
      for (int x = 283; x < 300; ++x) count += picture.Rgb(x, y) == rgb ? 1 : 0;
    }
    return count;
  };
  Open();
  int withNothing = 0;
  for (int step = 0; step <= 18; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    GoToStep(step);
    if (LinesOf(step) == 0) {
      ++withNothing;
      EXPECT_EQ(arrowPixels(active), 0);
      EXPECT_GT(arrowPixels(grey), 0);
      program.Run(Click(kScrollDownArrow));
      EXPECT_EQ(ScrollPosition(), 0);
    } else {
      EXPECT_GT(arrowPixels(active), 0);
    }
  }
  EXPECT_GT(withNothing, 0);
}

TEST_F(TeacherTest, ChangingTheStepResetsTheScrollAndTheView) {
  for (const bool twoAxis : {false, true}) {
    SCOPED_TRACE(twoAxis ? "2-Axis" : "Drag");
    program.Run(twoAxis ? "command 40026" : "command 40027");
    Open();
    GoToStep(7);
    program.Run(Repeat(Click(kScrollDownArrow), 3));
    ASSERT_EQ(ScrollPosition(), 3);
    program.Run(std::string(kTurnTheView) + "; target " + kTitle);
    ASSERT_FALSE(IsIdentity(ViewState.world));

    // Redo Step and Show Example Solution leave the view and the scroll alone.
    program.Run(Click(kRedo) + "; " + Click(kShowExample));
    EXPECT_FALSE(IsIdentity(ViewState.world));
    EXPECT_EQ(ScrollPosition(), 3);

    program.Run(Click(kNext));
    EXPECT_EQ(ScrollPosition(), 0);
    EXPECT_EQ(g_teacherScroll, 0);
    EXPECT_TRUE(IsIdentity(ViewState.world));
    // The turn style stays what it was.
    EXPECT_EQ(ViewState.twoAxis, twoAxis);
    EXPECT_EQ(program.Print(twoAxis ? "menu-state 40026" : "menu-state 40027").find("unchecked"),
              std::string::npos);

    program.Run(std::string(kTurnTheView) + "; target " + kTitle);
    ASSERT_FALSE(IsIdentity(ViewState.world));
    program.Run(Click(kPrevious));
    EXPECT_TRUE(IsIdentity(ViewState.world));
    program.Run("close");
  }
}

TEST_F(TeacherTest, ClosingResetsTheCubeAndTheTitle) {
  program.Run("command 40039");
  Open();
  GoToStep(4);
  program.Run(Click(kShowExample));
  ASSERT_EQ(program.Print("title"), "Quorb Cube - Us',Us',B");
  program.Run("close");
  EXPECT_EQ(Teacher(), nullptr);
  EXPECT_EQ(program.Print("windows").find(kTitle), std::string::npos);
  EXPECT_FALSE(g_teacherOpen);
  EXPECT_EQ(g_teacherWindow, nullptr);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  EXPECT_EQ(CubeModel, SolvedCube());
  EXPECT_EQ(g_solutionPos, 0);

  // The example is gone with the window: Step Solve searches again, on the solved cube.
  titles.Clear();
  program.Run("target main; key s");
  EXPECT_EQ(CubeModel, SolvedCube());
  const std::vector<std::string> seen = Titles();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "Quorb Cube - Finding Solution");
}

TEST_F(TeacherTest, ReopeningShowsTheStepAndScrollWhereTheUserLeftOff) {
  Open();
  GoToStep(7);
  const CubeStickers example = CubeModel;
  program.Run(Repeat(Click(kScrollDownArrow), 4));
  program.Run("close");
  ASSERT_EQ(CubeModel, SolvedCube());

  program.Run("command 40009");
  ASSERT_NE(Teacher(), nullptr);
  EXPECT_EQ(g_teacherStep, 7);
  EXPECT_EQ(ScrollPosition(), 4);
  EXPECT_EQ(CubeModel, example);
  EXPECT_TRUE(platform::IsWindowEnabled(TeacherControl(1)));
  EXPECT_TRUE(platform::IsWindowEnabled(TeacherControl(3)));
}

TEST_F(TeacherTest, SolveNeverSearchesWhileTheTeacherIsOpen) {
  Open();
  GoToStep(16);
  program.Run("target main; command 40006");
  const CubeStickers mixed = CubeModel;
  titles.Clear();
  program.Run("command 40007; command 40020; key s");
  EXPECT_EQ(CubeModel, mixed);
  EXPECT_TRUE(Titles().empty());
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  EXPECT_EQ(g_solutionPos, 0);
}

TEST_F(TeacherTest, ShowExampleSolutionStepsTheFirstMoveWhileTheTablesBuild) {
  // A run of its own, whose tables are (most likely) still being built: the example needs none.
  program.Finish();
  ProgramSession early;
  ASSERT_TRUE(early.Start()) << early.Errors();
  early.Run("clock virtual; command 40039; command 40009; target " + std::string(kTitle));
  early.Run(Repeat(Click(kNext), 4));
  CubeStickers expected = CubeModel;
  early.Run(Click(kShowExample));
  AnimatedTurn(expected, 7, false);
  EXPECT_EQ(CubeModel, expected);
  early.Run("target " + std::string(kTitle) + "; close");
}

TEST_F(TeacherTest, TheLegendShowsTheFaceColours) {
  Open();
  for (const int step : {0, 10}) {
    GoToStep(step);
    const Picture picture = TeacherPicture();
    for (int k = 0; k < 3; ++k) {
      const int y = 241 + 29 * k;
      for (const int x : {5, 19, 32}) {
        EXPECT_EQ(picture.Rgb(x, y + 14), FaceRgb(2 * k)) << step << " " << k;
        EXPECT_EQ(picture.Rgb(x + 29, y + 14), FaceRgb(2 * k + 1)) << step << " " << k;
      }
      EXPECT_EQ(picture.Rgb(19, y), FaceRgb(2 * k));
      EXPECT_EQ(picture.Rgb(19, y + 27), FaceRgb(2 * k));
      // The label beside the pair is drawn in black.
      EXPECT_GT(picture.DarkIn(63, y, 162, y + 28), 0) << step << " " << k;
    }
    // The separator runs across the whole width.
    for (const int x : {0, 150, picture.width - 1}) EXPECT_TRUE(picture.Dark(x, 240)) << x;
  }
  // Step 11 draws diagrams instead: no colour squares.
  program.Run(Click(kNext));
  const Picture formula = TeacherPicture();
  EXPECT_NE(formula.Rgb(19, 255), FaceRgb(0));
}

// A colour chosen in the Color Options window shows in the legend once the Teacher repaints.
TEST_F(TeacherTest, TheLegendTakesUpAColourChosenInColorOptions) {
  Open();
  const int backRowY = 241 + 29 + 14;  // the second pair's row, Back's square right of Front's
  ASSERT_EQ(TeacherPicture().Rgb(48, backRowY), FaceRgb(3));
  // Color Options: a click on the Back row (index 3, 50 pixels high under a 17-pixel heading)
  // selects it, a second one opens the chooser.
  const std::string click = "mouse left down 20 192; mouse left up 20 192";
  program.Run("target main; command 40008; target Color Options; " + click +
              "; dialog color 1a2b3c; " + click + "; close; target " + std::string(kTitle));
  ASSERT_EQ(g_faceColors[3], 0xFF1A2B3Cu);
  program.Run(Click(kNext));
  const Picture picture = TeacherPicture();
  EXPECT_EQ(picture.Rgb(48, backRowY), 0x1A2B3Cu);
  EXPECT_EQ(picture.Rgb(19, backRowY), FaceRgb(2));
}

TEST_F(TeacherTest, FormulaStepsDrawTheirDiagrams) {
  Open();
  GoToStep(11);
  const Picture picture = TeacherPicture();
  // Step 11 has ten diagrams: seven at y 250 from x 10, 42 apart, three at y 292.
  auto gridIsBlack = [&](int x, int y) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        const int cx = x + 9 * column;
        const int cy = y + 9 * row;
        if (picture.DarkIn(cx, cy, cx + 8, cy + 8) != 64) return false;
        // The gap right of the cell stays the background.
        if (column < 2 && picture.Dark(cx + 8, cy + 4)) return false;
      }
    }
    return true;
  };
  for (int n = 0; n < 7; ++n) EXPECT_TRUE(gridIsBlack(10 + 42 * n, 250)) << n;
  for (int n = 7; n < 10; ++n) EXPECT_TRUE(gridIsBlack(10 + 42 * (n - 7), 292)) << n;
  EXPECT_FALSE(gridIsBlack(10 + 42 * 3, 292));
  // The first move (code 3: column 0 down) has its arrow under the grid's first column.
  EXPECT_TRUE(picture.Dark(14, 279));
  EXPECT_EQ(picture.DarkIn(10, 236 + 5, 37, 249), 0);
  // The second (code 8: row 2 to the left) has its arrow left of the grid's last row.
  EXPECT_TRUE(picture.Dark(52 - 5, 250 + 18 + 4));

  // Step 17's third diagram (formula move 47) carries a "B"; its first (45) does not.
  program.Run(Repeat(Click(kNext), 6));
  ASSERT_EQ(g_teacherStep, 17);
  const Picture step17 = TeacherPicture();
  // The letter sits at (x + 9, y + 25), its ink below the grid's last row.
  EXPECT_GT(step17.DarkIn(10 + 84 + 9, 278, 10 + 84 + 20, 292), 0);
  EXPECT_EQ(step17.DarkIn(10 + 9, 278, 10 + 20, 292), 0);
  // Step 18 has no diagrams.
  program.Run(Click(kNext));
  EXPECT_EQ(TeacherPicture().DarkIn(0, 245, 300, 325), 0);
}

TEST_F(TeacherTest, TheTextScrollsByWholeLines) {
  Open();
  GoToStep(7);
  const Picture top = TeacherPicture();
  EXPECT_GT(top.DarkIn(0, 0, 283, 240), 0);
  program.Run(Click(kScrollDownArrow));
  const Picture scrolled = TeacherPicture();
  // One line further on, what showed at y + 17 shows at y.
  int differences = 0;
  for (int y = 0; y < 240 - 2 * 17; ++y) {
    for (int x = 0; x < 283; ++x) differences += scrolled.Rgb(x, y) != top.Rgb(x, y + 17) ? 1 : 0;
  }
  EXPECT_EQ(differences, 0);
}

// Another class of the shared name, whose windows refuse to be created, stands in for the real
// one; once the real class is back, Learn to Solve opens the Teacher.
TEST_F(TeacherTest, AFailedCreationLeavesLearnToSolveWorking) {
  program.Run("command 40006");
  const CubeStickers mixed = CubeModel;
  ASSERT_TRUE(platform::UnregisterClass(kSubWindowClass, g_instance));
  ASSERT_TRUE(testing::RegisterRefusingClass(kSubWindowClass));
  program.Run("command 40009");
  EXPECT_EQ(Teacher(), nullptr);
  EXPECT_FALSE(g_teacherOpen);
  EXPECT_EQ(g_teacherWindow, nullptr);
  EXPECT_EQ(CubeModel, mixed);
  // And with no class at all.
  ASSERT_TRUE(platform::UnregisterClass(kSubWindowClass, g_instance));
  program.Run("command 40009");
  EXPECT_EQ(Teacher(), nullptr);
  EXPECT_FALSE(g_teacherOpen);

  ASSERT_TRUE(testing::RegisterSecondaryWindowClass());
  program.Run("command 40009");
  ASSERT_NE(Teacher(), nullptr);
  EXPECT_TRUE(g_teacherOpen);
  EXPECT_EQ(g_teacherWindow, Teacher());
  EXPECT_EQ(CubeModel, ExpectedExample(0));
}

TEST_F(TeacherTest, ACloseBoxClickOnTheTeacherLeavesTheMainWindowRunning) {
  Open();
  program.Run("close; target main; command 40009");
  EXPECT_NE(Teacher(), nullptr);
  EXPECT_TRUE(g_teacherOpen);
  EXPECT_FALSE(program.Ended());
}

}  // namespace
}  // namespace quorb
