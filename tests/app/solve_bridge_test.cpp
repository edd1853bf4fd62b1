// The solver in the main window end to end: the table build's progress in the menu and title,
// Solve and Step Solve through their menu commands, the playback of solution tokens with
// animated turns, and the boxes of cubes the solver refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "interaction/animated_turn.h"
#include "interaction/solve_bridge.h"
#include "model/cube_model.h"
#include "model/slice_turn.h"
#include "platform/headless/headless_backend.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "program_session.h"
#include "solver/two_phase_solver.h"
#include "state/gesture_state.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "title_log.h"
#include "view/d3d9/d3dx_math.h"

namespace {

namespace platform = quorb::platform;
using quorb::testing::ProgramSession;
using quorb::testing::TitleLog;

// Sticker (face f, row r, column c) of the model's layout.
constexpr std::size_t Sticker(int face, int row, int column) {
  return static_cast<std::size_t>(face + 6 * column + 18 * row);
}

bool EveryFaceUniform() {
  for (int face = 0; face < 6; ++face) {
    for (int i = 0; i < 9; ++i) {
      if (quorb::CubeModel[Sticker(face, i / 3, i % 3)] != quorb::CubeModel[Sticker(face, 1, 1)]) {
        return false;
      }
    }
  }
  return true;
}

int TokenCount(const std::string& solution) {
  int count = 0;
  bool inToken = false;
  for (const char c : solution) {
    if (c != ' ' && !inToken) ++count;
    inToken = c != ' ';
  }
  return count;
}

class SolveBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.Start()) << program.Errors(); }
  void TearDown() override { platform::SetClockMode(platform::ClockMode::kReal); }
  std::vector<std::string> Titles() const { return titles.Titles(quorb::g_mainWindow); }
  // Ready to solve, on the virtual clock, with the titles of the build forgotten.
  void Ready() {
    program.Run("wait-ready; clock virtual");
    titles.Clear();
  }

  TitleLog titles;  // outlives the program's windows
  ProgramSession program;
};

TEST_F(SolveBridgeTest, LoadingShowsRisingPercentagesThenEnablesBothSolveItems) {
  program.Run("wait-ready");
  const std::vector<std::string> seen = Titles();
  ASSERT_FALSE(seen.empty());
  const std::string prefix = "Quorb Cube: Loading Solve - ";
  int last = 0;
  int loading = 0;
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
    const std::string& title = seen[i];
    if (title.rfind(prefix, 0) != 0) continue;
    ++loading;
    // Two characters of percentage, a blank before a single digit, then '%'.
    ASSERT_EQ(title.size(), prefix.size() + 3) << title;
    EXPECT_EQ(title.back(), '%') << title;
    const std::string field = title.substr(prefix.size(), 2);
    const int percent = field[0] == ' ' ? field[1] - '0' : std::stoi(field);
    EXPECT_TRUE(field[0] == ' ' ? percent < 10 : percent >= 10) << title;
    EXPECT_GE(percent, last) << title;
    EXPECT_LT(percent, 100) << title;
    last = percent;
  }
  EXPECT_GT(loading, 0);
  EXPECT_EQ(seen.back(), "Quorb Cube");
  EXPECT_EQ(program.Print("menu-state 40007"), "40007 unchecked enabled \"Solve\"");
  EXPECT_EQ(program.Print("menu-state 40020"), "40020 unchecked enabled \"Step Solve\"");
  EXPECT_TRUE(quorb::SolverReady());
}

TEST_F(SolveBridgeTest, EachReportSetsTheSolveItemAndTheTitle) {
  Ready();
  struct Case {
    int percent;
    const char* item;
  };
  const Case cases[] = {{0, "Solve -  0%"}, {7, "Solve -  7%"}, {10, "Solve - 10%"},
                        {53, "Solve - 53%"}, {99, "Solve - 99%"}};
  for (const Case& c : cases) {
    quorb::ReportLoadProgress(c.percent);
    EXPECT_EQ(program.Print("menu-state 40007"),
              std::string("40007 unchecked grayed \"") + c.item + "\"")
        << c.percent;
    EXPECT_EQ(program.Print("title"), std::string("Quorb Cube: Loading ") + c.item) << c.percent;
  }
  EXPECT_EQ(std::strlen("Solve -  7%"), 11u);
  quorb::ReportLoadProgress(100);
  EXPECT_EQ(program.Print("menu-state 40007"), "40007 unchecked enabled \"Solve\"");
  EXPECT_EQ(program.Print("menu-state 40020"), "40020 unchecked enabled \"Step Solve\"");
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
}

TEST_F(SolveBridgeTest, WhileTheStopwatchRunsOnlyTheLastReportIsShown) {
  Ready();
  quorb::ReportLoadProgress(30);
  program.Run("command 40006; command 40023; wait 2000");
  EXPECT_EQ(program.Print("title"), "Quorb Cube - 0:02");
  quorb::ReportLoadProgress(40);
  EXPECT_EQ(program.Print("menu-state 40007"), "40007 unchecked grayed \"Solve - 30%\"");
  EXPECT_EQ(program.Print("title"), "Quorb Cube - 0:02");
  // Otherwise Solve would stay grayed for the rest of the run.
  quorb::ReportLoadProgress(100);
  EXPECT_EQ(program.Print("menu-state 40007"), "40007 unchecked enabled \"Solve\"");
  EXPECT_EQ(program.Print("menu-state 40020"), "40020 unchecked enabled \"Step Solve\"");
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
}

// The builder's failure report, sent as the builder sends it: a box naming each cause, the
// title back to the program's name and Solve grayed; a stopped or finished build tells nothing.
TEST_F(SolveBridgeTest, EachBuildFailureReportShowsItsOwnBox) {
  struct Case {
    const char* name;
    quorb::solver::BuildResult result;
    const char* box;  // empty for none
  };
  const Case cases[] = {
      {"out of memory", quorb::solver::BuildResult::kOutOfMemory,
       "Error\tNot enough memory for the solver's tables."},
      {"unsupported options", quorb::solver::BuildResult::kUnsupported,
       "Error\tThe solver does not support its options."},
      {"stopped", quorb::solver::BuildResult::kStopped, ""},
      {"ready", quorb::solver::BuildResult::kReady, ""},
  };
  Ready();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quorb::ReportLoadProgress(50);
    platform::headless::Install().clearRecords();
    platform::SendMessage(quorb::g_mainWindow, quorb::kTableBuildFailedMessage,
                          static_cast<platform::WPARAM>(c.result), 0);
    EXPECT_EQ(program.Print("messages"), c.box);
    const bool failed = c.box[0] != '\0';
    EXPECT_EQ(program.Print("title"), failed ? "Quorb Cube" : "Quorb Cube: Loading Solve - 50%");
    EXPECT_EQ(program.Print("menu-state 40007"), failed ? "40007 unchecked grayed \"Solve\""
                                                        : "40007 unchecked grayed \"Solve - 50%\"");
  }
}

// The stopwatch owns the title while it runs, against a failure report as against the loading
// reports.
TEST_F(SolveBridgeTest, ABuildFailureLeavesTheRunningStopwatchInTheTitle) {
  Ready();
  quorb::ReportLoadProgress(50);
  program.Run("command 40006; command 40023; wait 2000");
  platform::SendMessage(quorb::g_mainWindow, quorb::kTableBuildFailedMessage,
                        static_cast<platform::WPARAM>(quorb::solver::BuildResult::kOutOfMemory), 0);
  EXPECT_EQ(program.Print("messages"), "Error\tNot enough memory for the solver's tables.");
  EXPECT_EQ(program.Print("title"), "Quorb Cube - 0:02");
  EXPECT_EQ(program.Print("menu-state 40007"), "40007 unchecked grayed \"Solve\"");
  program.Run("wait 1000");
  EXPECT_EQ(program.Print("title"), "Quorb Cube - 0:03");
  program.Run("command 40024");
}

TEST_F(SolveBridgeTest, SolveOnAMixedCubeLeavesEveryFaceUniform) {
  Ready();
  program.Run("command 40006");
  ASSERT_FALSE(EveryFaceUniform());
  program.Run("command 40007");
  EXPECT_TRUE(EveryFaceUniform());
  const std::vector<std::string> seen = Titles();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "Quorb Cube - Finding Solution");
  EXPECT_EQ(seen[1].rfind("Quorb Cube - ", 0), 0u);
  EXPECT_GT(TokenCount(seen[1].substr(13)), 0) << seen[1];
  EXPECT_EQ(seen[2], "Quorb Cube");
  EXPECT_EQ(quorb::g_solutionPos, 0);
  EXPECT_EQ(quorb::g_solver.SolutionText[0], '\0');
  EXPECT_EQ(program.Print("messages"), "");
}

TEST_F(SolveBridgeTest, StepSolvePlaysOneMovePerPressWithTheWholeSolutionInTheTitle) {
  Ready();
  program.Run("command 40006");
  program.Run("command 40020");
  const std::string title = program.Print("title");
  ASSERT_EQ(title.rfind("Quorb Cube - ", 0), 0u);
  const std::string solution = title.substr(13);
  const int moves = TokenCount(solution);
  ASSERT_GT(moves, 1) << solution;
  EXPECT_GT(quorb::g_solutionPos, 0);
  for (int step = 2; step <= moves; ++step) {
    const quorb::CubeStickers before = quorb::CubeModel;
    titles.Clear();
    program.Run("command 40020");
    EXPECT_NE(quorb::CubeModel, before) << "step " << step;
    if (step < moves) {
      // No new search while the playback runs: the title keeps the whole solution.
      EXPECT_TRUE(Titles().empty()) << "step " << step;
      EXPECT_EQ(program.Print("title"), title) << "step " << step;
      EXPECT_FALSE(EveryFaceUniform()) << "step " << step;
    }
  }
  EXPECT_TRUE(EveryFaceUniform());
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  EXPECT_EQ(quorb::g_solutionPos, 0);
  // The step after the last move starts over: on a solved cube it finds nothing to do.
  titles.Clear();
  const quorb::CubeStickers solved = quorb::CubeModel;
  program.Run("command 40020");
  EXPECT_EQ(quorb::CubeModel, solved);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Quorb Cube - Finding Solution", "Quorb Cube - ",
                                                "Quorb Cube"}));
}

TEST_F(SolveBridgeTest, ADigitKeyBetweenTwoStepsMakesTheNextStepSearchAgain) {
  Ready();
  program.Run("command 40006; command 40020; key 1");
  EXPECT_EQ(quorb::g_solutionPos, 0);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  const quorb::CubeStickers turned = quorb::CubeModel;
  titles.Clear();
  program.Run("command 40020");
  const std::vector<std::string> seen = Titles();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "Quorb Cube - Finding Solution");
  EXPECT_EQ(seen[1].rfind("Quorb Cube - ", 0), 0u);
  EXPECT_GT(TokenCount(seen[1].substr(13)), 1) << seen[1];
  EXPECT_NE(quorb::CubeModel, turned);
  EXPECT_GT(quorb::g_solutionPos, 0);
}

TEST_F(SolveBridgeTest, MixOrResetDuringAPlaybackAbandonsIt) {
  Ready();
  for (const char* command : {"command 40006", "command 40005"}) {
    program.Run("command 40006; command 40020");
    ASSERT_GT(quorb::g_solutionPos, 0) << command;
    program.Run(command);
    EXPECT_EQ(quorb::g_solutionPos, 0) << command;
    EXPECT_EQ(quorb::g_solver.SolutionText[0], '\0') << command;
    EXPECT_EQ(program.Print("title"), "Quorb Cube") << command;
  }
}

TEST_F(SolveBridgeTest, RefusedCubesShowTheSolversBoxAndNothingTurns) {
  Ready();
  struct Case {
    const char* name;
    std::size_t first;
    std::size_t second;  // swapped with first; the same: first is painted Empty instead
    const char* box;
  };
  const Case cases[] = {
      // The UF edge turned over in place.
      // The solver's first line, then what is wrong.
      {"flipped edge", Sticker(0, 2, 1), Sticker(2, 0, 1),
       "Error\tA side needs to be rotated... will fix this if someone finds a case, please save "
       "the cube and send it to me\n\n"
       "One edge is flipped: somewhere an edge's two colours are the wrong way round."},
      // A colour that no centre carries names no face.
      {"empty colour on an edge", Sticker(0, 2, 1), Sticker(0, 2, 1),
       "Error\tInvalid Cube configuration\n\n"
       "There are 8 blue stickers; a cube has nine of each colour. There is 1 purple sticker, a "
       "colour that no centre has."},
      {"empty colour on a corner", Sticker(4, 0, 0), Sticker(4, 0, 0),
       "Error\tInvalid Cube configuration\n\n"
       "There are 8 green stickers; a cube has nine of each colour. There is 1 purple sticker, "
       "a colour that no centre has."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quorb::ResetCube();
    quorb::platform::headless::Install().clearRecords();
    if (c.second != c.first) {
      std::swap(quorb::CubeModel[c.first], quorb::CubeModel[c.second]);
    } else {
      quorb::CubeModel[c.first] = 6;
    }
    const quorb::CubeStickers painted = quorb::CubeModel;
    titles.Clear();
    program.Run("command 40007");
    EXPECT_EQ(quorb::CubeModel, painted);
    EXPECT_EQ(program.Print("messages"), c.box);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Quorb Cube - Finding Solution",
                                                  "Quorb Cube - ", "Quorb Cube"}));
    EXPECT_EQ(quorb::g_solver.SolutionText[0], '\0');
  }
}

// The s key reaches Step Solve past the grayed item, so the bridge itself asks whether the
// tables are there; here they are taken away again as if the build had not ended.
TEST_F(SolveBridgeTest, NothingIsSearchedBeforeTheTablesAreReady) {
  Ready();
  quorb::g_solver.release();
  ASSERT_FALSE(quorb::SolverReady());
  quorb::ReportLoadProgress(50);
  program.Run("command 40006");
  const quorb::CubeStickers mixed = quorb::CubeModel;
  titles.Clear();
  program.Run("command 40020");
  quorb::SolveCube();
  quorb::SolveCommand();
  EXPECT_EQ(quorb::CubeModel, mixed);
  EXPECT_TRUE(Titles().empty());
  EXPECT_EQ(program.Print("title"), "Quorb Cube: Loading Solve - 50%");
  EXPECT_EQ(quorb::g_solutionPos, 0);
  EXPECT_EQ(program.Print("messages"), "");
}

TEST_F(SolveBridgeTest, NoSearchWhileTheTeacherWindowIsOpen) {
  Ready();
  program.Run("command 40006");
  const quorb::CubeStickers mixed = quorb::CubeModel;
  quorb::g_teacherOpen = true;
  program.Run("command 40007; command 40020");
  quorb::g_teacherOpen = false;
  EXPECT_EQ(quorb::CubeModel, mixed);
  EXPECT_EQ(quorb::g_solutionPos, 0);
}

// One elementary quarter turn of each slice, applied `count` times, in order.
struct Elementary {
  int slice;
  int count;
};

quorb::CubeStickers Turned(std::initializer_list<Elementary> turns) {
  quorb::CubeStickers cube = quorb::SolvedCube();
  for (const Elementary& turn : turns) {
    for (int i = 0; i < turn.count; ++i) quorb::ApplySliceTurn(cube, turn.slice);
  }
  return cube;
}

TEST_F(SolveBridgeTest, EachTokenPlaysItsTurnsAnimated) {
  Ready();
  // The elementary turn is +pi/2 about z for slices 0..2 and -pi/2 about x or y for 3..8, so a
  // forward turn is one elementary turn on z and three on x and y.
  struct Case {
    const char* text;
    quorb::CubeStickers expected;
    int quarterTurns;
  };
  const Case cases[] = {
      {"U ", Turned({{6, 3}}), 1},   {"U' ", Turned({{6, 1}}), 1}, {"U2 ", Turned({{6, 6}}), 2},
      {"D ", Turned({{8, 1}}), 1},   {"D' ", Turned({{8, 3}}), 1}, {"F ", Turned({{2, 1}}), 1},
      {"B ", Turned({{0, 3}}), 1},   {"L ", Turned({{5, 3}}), 1},  {"R ", Turned({{3, 1}}), 1},
      {"Us ", Turned({{7, 1}}), 1},  {"Rs ", Turned({{4, 3}}), 1}, {"Rs' ", Turned({{4, 1}}), 1},
      {"Fs2", Turned({{1, 6}}), 2},  {"L2", Turned({{5, 6}}), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    quorb::ResetCube();
    std::strcpy(quorb::g_solver.SolutionText, c.text);
    quorb::g_solutionPos = 0;
    const int framesBefore = program.FramesShown();
    const platform::DWORD before = platform::GetTickCount();
    quorb::PlayNextSolutionMove();
    EXPECT_EQ(quorb::CubeModel, c.expected);
    // Each quarter turn: 16 rotated frames 15 ms apart, then the frame of the turned cube.
    EXPECT_EQ(program.FramesShown() - framesBefore, 17 * c.quarterTurns);
    EXPECT_EQ(platform::GetTickCount() - before, 240u * static_cast<unsigned>(c.quarterTurns));
    // The only token: the playback is over.
    EXPECT_EQ(quorb::g_solutionPos, 0);
    EXPECT_EQ(quorb::g_solver.SolutionText[0], '\0');
    EXPECT_EQ(quorb::g_turnState, quorb::kTurnIdle);
  }
}

TEST_F(SolveBridgeTest, TokensAreSeparatedByABlankOrAComma) {
  Ready();
  for (const char* text : {"U R' F2 ", "U,R',F2"}) {
    SCOPED_TRACE(text);
    quorb::ResetCube();
    std::strcpy(quorb::g_solver.SolutionText, text);
    quorb::g_solutionPos = 0;
    quorb::PlayNextSolutionMove();
    EXPECT_EQ(quorb::CubeModel, Turned({{6, 3}}));
    EXPECT_EQ(quorb::g_solutionPos, 2);
    quorb::PlayNextSolutionMove();
    EXPECT_EQ(quorb::CubeModel, Turned({{6, 3}, {3, 3}}));
    EXPECT_EQ(quorb::g_solutionPos, 5);
    quorb::PlayNextSolutionMove();
    EXPECT_EQ(quorb::CubeModel, Turned({{6, 3}, {3, 3}, {2, 2}}));
    EXPECT_EQ(quorb::g_solutionPos, 0);
    EXPECT_EQ(quorb::g_solver.SolutionText[0], '\0');
  }
}

TEST_F(SolveBridgeTest, ATokenNamingNoFaceTurnsNothingAndEndsThePlayback) {
  Ready();
  for (const char* text : {"X ", "U X R", "u2 ", "2 "}) {
    SCOPED_TRACE(text);
    quorb::ResetCube();
    std::strcpy(quorb::g_solver.SolutionText, text);
    quorb::g_solutionPos = text[0] == 'U' ? 2 : 0;
    const int framesBefore = program.FramesShown();
    quorb::PlayNextSolutionMove();
    EXPECT_EQ(quorb::CubeModel, quorb::SolvedCube());
    EXPECT_EQ(program.FramesShown(), framesBefore);
    EXPECT_EQ(quorb::g_solutionPos, 0);
    EXPECT_EQ(quorb::g_solver.SolutionText[0], '\0');
  }
}

TEST_F(SolveBridgeTest, AnimatedTurnsFollowTheirDirectionOnEachAxis) {
  Ready();
  struct Case {
    int slice;
    bool reverse;
    quorb::CubeStickers expected;
  };
  const Case cases[] = {
      {2, false, Turned({{2, 1}})},  // clockwise F
      {2, true, Turned({{2, 3}})},
      {5, false, Turned({{5, 3}})},  // clockwise L
      {6, true, Turned({{6, 1}})},   // counter-clockwise U
      {4, false, Turned({{4, 3}})},
  };
  ASSERT_TRUE(quorb::d3d9::D3DXMatrixIsIdentity(&quorb::ViewState.world));
  // The last rotated frame shows the slice at 15/32 of a half turn, on the side of the turn.
  const float last = 15.0f * 0.09817477f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slice);
    quorb::ResetCube();
    quorb::AnimateSliceTurn(c.slice, c.reverse);
    EXPECT_EQ(quorb::CubeModel, c.expected);
    EXPECT_EQ(quorb::g_turnState, quorb::kTurnIdle);
    const float angle = c.reverse ? -last : last;
    quorb::d3d9::D3DXMATRIX expected;
    if (c.slice / 3 == 0) {
      quorb::d3d9::D3DXMatrixRotationZ(&expected, angle);
    } else if (c.slice / 3 == 1) {
      quorb::d3d9::D3DXMatrixRotationX(&expected, angle);
    } else {
      quorb::d3d9::D3DXMatrixRotationY(&expected, angle);
    }
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        EXPECT_NEAR(quorb::g_turningSliceMatrix.m[row][column], expected.m[row][column], 1e-5f)
            << row << ", " << column;
      }
    }
  }
}

// Quitting before the tables are built must neither hang nor crash, a build stopped so is no
// failure to tell, and the next run in the same process builds the tables afresh.
TEST(SolveBridgeShutDown, QuittingRightAfterStartUpIsSafe) {
  {
    ProgramSession program;
    ASSERT_TRUE(program.Start()) << program.Errors();
    program.Run("quit");
    EXPECT_TRUE(program.Ended());
    EXPECT_FALSE(quorb::TableBuilderRunning());
    EXPECT_FALSE(quorb::SolverReady());
    EXPECT_TRUE(platform::headless::Install().messageBoxes().empty());
  }
  ProgramSession again;
  ASSERT_TRUE(again.Start()) << again.Errors();
  again.Run("wait-ready");
  EXPECT_TRUE(quorb::SolverReady());
  EXPECT_EQ(again.Print("menu-state 40007"), "40007 unchecked enabled \"Solve\"");
}

// The solver's tables kept to a budget they cannot fit in, so that the build runs out of
// memory as it would on a small machine; the program itself sets none.
class TableMemoryBudget {
 public:
  explicit TableMemoryBudget(std::size_t bytes) { quorb::g_solver.setMemoryBudget(bytes); }
  ~TableMemoryBudget() { quorb::g_solver.setMemoryBudget(std::numeric_limits<std::size_t>::max()); }
  TableMemoryBudget(const TableMemoryBudget&) = delete;
  TableMemoryBudget& operator=(const TableMemoryBudget&) = delete;
};

// A build that runs out of memory is told once, in a box that names the cause; the title goes
// back to the program's name, Solve and Step Solve stay grayed as at start-up, and neither
// they nor the s key do anything.
TEST(SolveBridgeFailedBuild, RunningOutOfMemoryShowsOneBoxAndLeavesSolveGrayed) {
  struct Case {
    const char* name;
    std::size_t budget;
    const char* lastLoadingTitle;  // shown before the failure; null for none
  };
  constexpr std::size_t kMegabyte = 1024 * 1024;
  const Case cases[] = {
      {"before the first table", 0, nullptr},
      // Room for the move tables but not for the pruning tables.
      {"past the move tables", 30 * kMegabyte, "Quorb Cube: Loading Solve - 50%"},
  };
  const std::string box = "Error\tNot enough memory for the solver's tables.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TableMemoryBudget budget(c.budget);
    TitleLog titles;
    ProgramSession program;
    ASSERT_TRUE(program.Start()) << program.Errors();
    program.Run("wait-ready");
    EXPECT_FALSE(quorb::SolverReady());
    EXPECT_EQ(program.Print("messages"), box);
    EXPECT_EQ(program.Print("title"), "Quorb Cube");
    EXPECT_EQ(program.Print("menu-state 40007"), "40007 unchecked grayed \"Solve\"");
    EXPECT_EQ(program.Print("menu-state 40020"), "40020 unchecked grayed \"Step Solve (S)\"");
    const std::vector<std::string> seen = titles.Titles(quorb::g_mainWindow);
    if (c.lastLoadingTitle != nullptr) {
      ASSERT_GE(seen.size(), 2u);
      EXPECT_EQ(seen[seen.size() - 2], c.lastLoadingTitle);
      EXPECT_EQ(seen.back(), "Quorb Cube");
    }

    program.Run("clock virtual; command 40006; command 40007; command 40020; key s; wait 500");
    EXPECT_EQ(program.Print("messages"), box);
    EXPECT_EQ(program.Print("title"), "Quorb Cube");
    EXPECT_EQ(program.Print("menu-state 40007"), "40007 unchecked grayed \"Solve\"");
    platform::SetClockMode(platform::ClockMode::kReal);
  }
}

}  // namespace

namespace {

// The worker reports to the menu and title while the user mixes, steps, and starts and stops
// the stopwatch, whose flag the worker reads; run under the thread sanitizer in CI.
TEST(SolveBridgeStartUp, TheUserTurnsTheCubeWhileTheTablesBuild) {
  ProgramSession program;
  ASSERT_TRUE(program.Start()) << program.Errors();
  program.Run("clock virtual");
  for (int round = 0; round < 2000 && quorb::TableBuilderRunning(); ++round) {
    program.Run(round % 2 == 0 ? "command 40006; command 40020; command 40023; wait 1000"
                               : "command 40005; command 40024; wait 1");
  }
  program.Run("command 40025; wait-ready");
  EXPECT_TRUE(quorb::SolverReady());
  EXPECT_EQ(program.Print("menu-state 40007"), "40007 unchecked enabled \"Solve\"");
  EXPECT_EQ(program.Print("menu-state 40020"), "40020 unchecked enabled \"Step Solve\"");
  program.Run("command 40006; command 40007");
  EXPECT_TRUE(EveryFaceUniform());
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  platform::SetClockMode(platform::ClockMode::kReal);
}

// A hundred rounds of Mix and Solve at the start limits (2 s, under 20 moves), each ending
// solved. Long, so run on its own: in CI under the address sanitizer.
TEST(SolveBridgeSoak, DISABLED_HundredRoundsOfMixAndSolveEndSolved) {
  ProgramSession program;
  ASSERT_TRUE(program.Start()) << program.Errors();
  program.Run("wait-ready; clock virtual");
  for (int round = 0; round < 100; ++round) {
    program.Run("command 40006; command 40007");
    ASSERT_TRUE(EveryFaceUniform()) << "round " << round;
    ASSERT_EQ(program.Print("title"), "Quorb Cube") << "round " << round;
  }
  EXPECT_EQ(program.Print("messages"), "");
  platform::SetClockMode(platform::ClockMode::kReal);
}

}  // namespace
