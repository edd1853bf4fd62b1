// Escape and the close box while the program is busy on its thread, end to end: given by the
// script's while-busy line in the middle of a search or of a solution played at once, as a
// person's key or click would come then.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "program_session.h"
#include "solver/two_phase_solver.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "title_log.h"

namespace {

namespace platform = quorb::platform;
using quorb::testing::ProgramSession;
using quorb::testing::TitleLog;

constexpr const char* kMix = "command 40006";
constexpr const char* kSolve = "command 40007";
constexpr const char* kStepSolve = "command 40020";
// Options, Solve Parameters: "Under 10 Minutes" and "Best Solution".
constexpr const char* kLongestSearch = "command 40031; command 40035";
constexpr const char* kSolvedTitle = "Quorb Cube";
constexpr const char* kSolutionPrefix = "Quorb Cube - ";

// Sticker (face f, row r, column c) of the model's layout.
constexpr std::size_t Sticker(int face, int row, int column) {
  return static_cast<std::size_t>(face + 6 * column + 18 * row);
}

bool Solved() {
  for (int face = 0; face < 6; ++face) {
    for (int i = 0; i < 9; ++i) {
      if (quorb::CubeModel[Sticker(face, i / 3, i % 3)] != quorb::CubeModel[Sticker(face, 1, 1)]) {
        return false;
      }
    }
  }
  return true;
}

// Where each move of a solution text starts, and where the text ends.
std::vector<int> MoveStarts(const std::string& solution) {
  std::vector<int> starts;
  for (std::size_t i = 0; i < solution.size(); ++i) {
    if (solution[i] != ' ' && (i == 0 || solution[i - 1] == ' ')) {
      starts.push_back(static_cast<int>(i));
    }
  }
  return starts;
}

class BusyInterruptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.Start()) << program.Errors();
    program.Run("wait-ready; clock virtual");
    program.Run(kMix);
    ASSERT_FALSE(Solved());
    titles.Clear();
  }
  void TearDown() override { platform::SetClockMode(platform::ClockMode::kReal); }

  TitleLog titles;  // outlives the program's windows
  ProgramSession program;
};

// Without Escape this search would run for ten minutes; the test's time limit is far shorter.
TEST_F(BusyInterruptTest, EscapeDuringTheLongestSearchPlaysTheBestSolutionFoundSoFar) {
  program.Run(kLongestSearch);
  program.Run(std::string("while-busy 1000 press Esc; ") + kSolve);
  EXPECT_EQ(program.Errors(), "");
  EXPECT_TRUE(Solved());
  const std::vector<std::string> seen = titles.Titles(quorb::g_mainWindow);
  bool showedSolution = false;
  for (const std::string& title : seen) {
    if (title.starts_with(kSolutionPrefix) && title != "Quorb Cube - Finding Solution") {
      showedSolution = true;
    }
  }
  EXPECT_TRUE(showedSolution) << "no solution reached the title";
  EXPECT_EQ(program.Print("title"), kSolvedTitle);
  // The program goes on taking input afterwards: Escape was only a key.
  program.Run("key 7");
  EXPECT_FALSE(Solved());
}

TEST_F(BusyInterruptTest, EscapeDuringASolutionPlayedAtOnceStopsAfterTheTurnUnderWay) {
  // Step Solve first, so that Solve plays the rest at once without searching again.
  program.Run(kStepSolve);
  const std::string solution = quorb::g_solver.SolutionText;
  const std::vector<int> starts = MoveStarts(solution);
  ASSERT_GE(starts.size(), 4u) << solution;
  ASSERT_EQ(quorb::g_solutionPos, starts[1]);

  // A turn takes 16 frames 15 ms apart: 100 ms of the program's clock are inside the first.
  program.Run(std::string("while-busy 100 press Esc; ") + kSolve);
  EXPECT_EQ(program.Errors(), "");
  EXPECT_EQ(quorb::g_solutionPos, starts[2]) << "not stopped after one turn of " << solution;
  EXPECT_FALSE(Solved());
  EXPECT_EQ(program.Print("title"), kSolutionPrefix + solution);

  // Step Solve goes on with the very next move, one at a time, to the solved cube.
  for (std::size_t move = 3; move < starts.size(); ++move) {
    program.Run(kStepSolve);
    EXPECT_EQ(quorb::g_solutionPos, starts[move]);
  }
  program.Run(kStepSolve);
  EXPECT_TRUE(Solved());
  EXPECT_EQ(program.Print("title"), kSolvedTitle);
}

TEST_F(BusyInterruptTest, EscapeTypedBeforeASolveDoesNotStopIt) {
  program.Run(std::string("press Esc; ") + kSolve);
  EXPECT_TRUE(Solved());
  EXPECT_EQ(program.Print("title"), kSolvedTitle);
}

TEST_F(BusyInterruptTest, TheCloseBoxDuringTheLongestSearchEndsTheProgram) {
  program.Run(kLongestSearch);
  program.Run(std::string("while-busy 300 close; ") + kSolve);
  EXPECT_EQ(program.Errors(), "");
  EXPECT_TRUE(program.Ended());
  // Ended before the solution was played.
  EXPECT_FALSE(Solved());
}

// A line whose time does not come while the program is busy is given once the next line is done.
TEST_F(BusyInterruptTest, AWhileBusyLineWithoutABusyStretchIsGivenAfterTheNextLine) {
  const std::string mixed = program.Print("cube");
  EXPECT_EQ(program.Run("while-busy 5000 key 7; title"), std::string(kSolvedTitle) + "\n");
  EXPECT_NE(program.Print("cube"), mixed);
  // Three more quarter turns of the top layer bring the mixed cube back.
  program.Run("key 7; key 7; key 7");
  EXPECT_EQ(program.Print("cube"), mixed);
}

// A run that ends with a line still waiting gives it before the end; the next run in the
// process starts without it.
TEST(WhileBusyRunsTest, ALineStillWaitingAtTheEndIsGivenAndGoesWithItsRun) {
  {
    ProgramSession first;
    ASSERT_TRUE(first.Start()) << first.Errors();
    first.Run("clock virtual; while-busy 100 key 7");
    first.Finish();
    EXPECT_FALSE(Solved()) << "the waiting key was not given before the end";
  }
  ProgramSession second;
  ASSERT_TRUE(second.Start()) << second.Errors();
  // A turn keeps the program busy; no line of the first run may arrive meanwhile.
  second.Run("clock virtual; key 7; key 7; key 7; key 7");
  EXPECT_TRUE(Solved());
  platform::SetClockMode(platform::ClockMode::kReal);
}

}  // namespace
