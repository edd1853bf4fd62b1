// Moves typed in notation (Edit, Enter Moves), copied and pasted through the clipboard, and
// Options, Scramble, end to end through the script lines: the menu commands, the text entry's
// answer and the clipboard, as a person gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/cube_model.h"
#include "platform/kernel.h"
#include "program_session.h"
#include "state/program_objects.h"
#include "support/cube_turns.h"
#include "support/facelet_tokens.h"
#include "title_log.h"

namespace quorb {
namespace {

using testing::ProgramSession;

constexpr const char* kEnterMoves = "command 40047";
constexpr const char* kCopyMoves = "command 40048";
constexpr const char* kPasteMoves = "command 40049";
constexpr const char* kScramble = "command 40050";
constexpr const char* kReset = "command 40005";
constexpr const char* kMix = "command 40006";
constexpr const char* kUndo = "command 40045";
constexpr const char* kTwoAxisStyle = "command 40026";

std::string SolvedCube() {
  std::string text;
  for (int i = 0; i < kStickerCount; ++i) {
    if (i > 0) text += ' ';
    text.append("0").append(std::to_string(i % kFaceCount));
  }
  return text;
}

// How many pixels of the two pictures differ by more than a shade in some channel.
int DifferentPixels(const ProgramSession::Picture& a, const ProgramSession::Picture& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  int count = 0;
  for (int y = 0; y < std::min(a.height, b.height); ++y) {
    for (int x = 0; x < std::min(a.width, b.width); ++x) {
      const std::uint32_t p = a.At(x, y);
      const std::uint32_t q = b.At(x, y);
      const bool differs = std::abs(testing::Red(p) - testing::Red(q)) > 40 ||
                           std::abs(testing::Green(p) - testing::Green(q)) > 40 ||
                           std::abs(testing::Blue(p) - testing::Blue(q)) > 40;
      count += differs ? 1 : 0;
    }
  }
  return count;
}

class TypedMovesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.Start()) << program.Errors();
    program.Run("clock virtual");
  }
  void TearDown() override { platform::SetClockMode(platform::ClockMode::kReal); }
  std::string Cube() { return program.Print("cube"); }
  void Enter(const std::string& moves) {
    program.Run(std::string("dialog text ").append(moves).append("; ").append(kEnterMoves));
  }

  ProgramSession program;
};

TEST_F(TypedMovesTest, TheSexyMoveSixTimesComesBackToTheSolvedCube) {
  Enter("(R U R' U')5");
  EXPECT_NE(Cube(), SolvedCube());
  Enter("R U R' U'");
  EXPECT_EQ(Cube(), SolvedCube());
}

TEST_F(TypedMovesTest, TypedTurnsAreTheTurnsTheFaceNamesSay) {
  program.Run(kMix);
  const std::string before = test::FaceletTokens(CubeModel);
  Enter("R U2 F' B D L' R");
  EXPECT_EQ(test::FaceletTokens(CubeModel), test::applyTurns(before, "R U2 F' B D L' R"));
}

TEST_F(TypedMovesTest, EachTypedMoveIsOneStepOfTheHistory) {
  Enter("R U2 x M");
  EXPECT_EQ(program.Print("menu-state 40045"), "40045 unchecked enabled \"Undo M\"");
  program.Run(kUndo);
  program.Run(kUndo);
  EXPECT_EQ(program.Print("menu-state 40045"), "40045 unchecked enabled \"Undo R\"");
  program.Run(kUndo);
  EXPECT_EQ(Cube(), SolvedCube()) << "the rotation is no step of the cube";
}

// The typed rotation against the same turns by keys and the right button's view rotation: in
// the 2-Axis style a drag 90 pixels to the right turns the view by -90 degrees about x, as x
// (the way R turns) does. Choosing the Turn Style puts the view back to its start.
TEST_F(TypedMovesTest, ARotationTurnsTheViewAsTheRightButtonDoes) {
  // The 2-Axis style turns by the motion since the last mouse move handled.
  constexpr const char* kRightDrag90 =
      "mouse move 100 200; mouse right down 100 200; mouse right move 190 200; "
      "mouse right up 190 200";
  constexpr const char* kDownDrag30 =
      "mouse move 100 200; mouse right down 100 200; mouse right move 100 230; "
      "mouse right up 100 230";
  program.Run(kTwoAxisStyle);
  Enter("R U x");
  const std::string typedCube = Cube();
  const ProgramSession::Picture typed = program.MainPicture();
  program.Run(kDownDrag30);
  const ProgramSession::Picture typedThenDragged = program.MainPicture();

  program.Run(kTwoAxisStyle);
  program.Run(kReset);
  program.Run("key r; key u");
  const ProgramSession::Picture unturned = program.MainPicture();
  program.Run(kRightDrag90);
  EXPECT_EQ(Cube(), typedCube);
  const ProgramSession::Picture turned = program.MainPicture();
  const int pixels = typed.width * typed.height;
  EXPECT_LT(DifferentPixels(typed, turned), pixels / 200);
  EXPECT_GT(DifferentPixels(typed, unturned), pixels / 20) << "x turned the view";

  // The right button turns on from where the typed rotation left the view.
  program.Run(kDownDrag30);
  const ProgramSession::Picture dragged = program.MainPicture();
  EXPECT_LT(DifferentPixels(typedThenDragged, dragged), pixels / 200);
  EXPECT_GT(DifferentPixels(dragged, turned), pixels / 20);
}

// In the Drag style too the right button turns on from the typed rotation: a press and a move
// back onto the press point leave the view as the rotation left it.
TEST_F(TypedMovesTest, TheTrackballKeepsTheTypedRotation) {
  const ProgramSession::Picture start = program.MainPicture();
  Enter("y");
  const ProgramSession::Picture rotated = program.MainPicture();
  const int pixels = rotated.width * rotated.height;
  EXPECT_GT(DifferentPixels(start, rotated), pixels / 20);
  program.Run("mouse right down 150 150; mouse right move 180 170; mouse right move 150 150; "
              "mouse right up 150 150");
  EXPECT_LT(DifferentPixels(program.MainPicture(), rotated), pixels / 200);
  EXPECT_EQ(Cube(), SolvedCube());
}

TEST_F(TypedMovesTest, ABadSequenceIsNamedAndChangesNothing) {
  struct Case {
    const char* moves;
    const char* message;
  };
  const Case kCases[] = {
      {"R U Q", "Enter Moves\tUnknown move 'Q' at character 5"},
      {"(R U R' U'", "Enter Moves\tUnclosed '(' at character 1"},
      {"R U) F", "Enter Moves\tUnmatched ')' at character 4"},
  };
  program.Run(kMix);
  const std::string before = Cube();
  const std::string undo = program.Print("menu-state 40045");
  for (const Case& c : kCases) {
    Enter(c.moves);
    const std::string messages = program.Run("messages");
    EXPECT_EQ(messages.substr(messages.rfind('\n', messages.size() - 2) + 1),
              std::string(c.message).append("\n"))
        << c.moves;
    EXPECT_EQ(Cube(), before) << c.moves;
    EXPECT_EQ(program.Print("menu-state 40045"), undo) << c.moves;
  }
}

TEST_F(TypedMovesTest, ACancelledEntryPlaysNothing) {
  program.Run(std::string("dialog cancel; ").append(kEnterMoves));
  EXPECT_EQ(Cube(), SolvedCube());
  EXPECT_EQ(program.Run("messages"), "");
}

TEST_F(TypedMovesTest, CopyThenResetThenPasteGivesBackTheCube) {
  program.Run(kMix);
  program.Run("key r; key u; key 1; shift-key 3");
  Enter("M2 E' S");
  program.Run(kCopyMoves);
  // Only the turns since Mix, as the notation names them: Shift+3 turns B.
  EXPECT_EQ(program.Print("clipboard"), "R U F B M2 E' S");
  const std::string turned = Cube();
  program.Run(kReset);
  ASSERT_EQ(Cube(), SolvedCube());
  program.Run(kPasteMoves);
  const std::string pasted = Cube();
  // The same turns from the solved cube: the cube Mix started from is no part of them.
  program.Run(kReset);
  program.Run("key r; key u; key 1; shift-key 3");
  Enter("M2 E' S");
  EXPECT_EQ(pasted, Cube());
  EXPECT_NE(pasted, turned);
}

TEST_F(TypedMovesTest, PastedMovesWithAMistakeAreNamedAndChangeNothing) {
  program.Run(std::string("clipboard set R Q; ").append(kPasteMoves));
  EXPECT_EQ(program.Run("messages"), "Paste Moves\tUnknown move 'Q' at character 3\n");
  EXPECT_EQ(Cube(), SolvedCube());
  program.Run(std::string("clipboard set (R U R' U')6; ").append(kPasteMoves));
  EXPECT_EQ(Cube(), SolvedCube());
}

// The shortcut keys reach the same commands: Ctrl+M asks for moves, Ctrl+C copies them, Ctrl+V
// pastes them.
TEST_F(TypedMovesTest, TheShortcutKeysEnterCopyAndPasteMoves) {
  program.Run("dialog text R U' M2; ctrl-key m");
  const std::string turned = Cube();
  EXPECT_NE(turned, SolvedCube());
  program.Run("ctrl-key c");
  EXPECT_EQ(program.Print("clipboard"), "R U' M2");
  program.Run(kReset);
  program.Run("ctrl-key v");
  EXPECT_EQ(Cube(), turned);
}

// A turn takes 16 frames 15 ms apart: Escape 100 ms into the moves stops them after the first.
TEST_F(TypedMovesTest, EscapeStopsTheMovesAfterTheOneUnderWay) {
  program.Run("dialog text (R U)20; while-busy 100 press Esc; " + std::string(kEnterMoves));
  EXPECT_EQ(program.Errors(), "");
  program.Run(kCopyMoves);
  EXPECT_EQ(program.Print("clipboard"), "R");
  EXPECT_EQ(test::FaceletTokens(CubeModel), test::applyTurns(test::kSolvedCube, "R"));
}

TEST_F(TypedMovesTest, TheCloseBoxDuringTheMovesEndsTheProgram) {
  program.Run("dialog text (R U)20; while-busy 100 close; " + std::string(kEnterMoves));
  EXPECT_EQ(program.Errors(), "");
  EXPECT_TRUE(program.Ended());
}

class ScrambleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.Start()) << program.Errors(); }
  void TearDown() override { platform::SetClockMode(platform::ClockMode::kReal); }

  testing::TitleLog titles;  // outlives the program's windows
  ProgramSession program;
};

TEST_F(ScrambleTest, IsGrayedWhileTheTablesLoad) {
  EXPECT_EQ(program.Print("menu-state 40050"), "40050 unchecked grayed \"Scramble\"");
  program.Run("wait-ready");
  EXPECT_EQ(program.Print("menu-state 40050"), "40050 unchecked enabled \"Scramble\"");
}

// The title shows the scramble while it plays; played by the independent applier on the solved
// cube, it gives the program's cube, whatever the cube was before.
TEST_F(ScrambleTest, PlaysTheSequenceOfItsTitleFromTheSolvedCube) {
  program.Run("wait-ready; clock virtual");
  for (const char* start : {"command 40005", "command 40006"}) {
    program.Run(start);
    const std::string before = program.Print("cube");
    titles.Clear();
    program.Run(kScramble);
    const std::vector<std::string> seen = titles.Titles(g_mainWindow);
    ASSERT_EQ(seen.size(), 2u) << start;
    const std::string prefix = "Quorb Cube - ";
    ASSERT_EQ(seen[0].rfind(prefix, 0), 0u) << seen[0];
    const std::string scramble = seen[0].substr(prefix.size());
    EXPECT_EQ(seen[1], "Quorb Cube") << "the title goes back once the turns are played";
    EXPECT_NE(program.Print("cube"), SolvedCube());
    EXPECT_EQ(test::FaceletTokens(CubeModel), test::applyTurns(test::kSolvedCube, scramble))
        << scramble;

    // One step of the history a turn, after the whole-cube change to the solved cube.
    program.Run(kCopyMoves);
    EXPECT_EQ(program.Print("clipboard"), scramble);
    const std::size_t turns = static_cast<std::size_t>(
        std::count(scramble.begin(), scramble.end(), ' ') + 1);
    for (std::size_t i = 0; i < turns; ++i) program.Run(kUndo);
    EXPECT_EQ(program.Print("cube"), SolvedCube()) << start;
    program.Run(kUndo);
    EXPECT_EQ(program.Print("cube"), before) << start;
  }
}

// Escape stops the scramble after the turn under way, as it stops a solution played at once;
// Step Solve plays the rest, to the scrambled cube of the title.
TEST_F(ScrambleTest, EscapeStopsItAndStepSolvePlaysTheRest) {
  program.Run("wait-ready; clock virtual");
  titles.Clear();
  program.Run(std::string("while-busy 100 press Esc; ") + kScramble);
  EXPECT_EQ(program.Errors(), "");
  const std::string title = program.Print("title");
  const std::string prefix = "Quorb Cube - ";
  ASSERT_EQ(title.rfind(prefix, 0), 0u) << title;
  const std::string scramble = title.substr(prefix.size());
  const std::string first = scramble.substr(0, scramble.find(' '));
  EXPECT_EQ(test::FaceletTokens(CubeModel), test::applyTurns(test::kSolvedCube, first));
  for (int move = 0; move < 40 && program.Print("title") != "Quorb Cube"; ++move) {
    program.Run("command 40020");
  }
  EXPECT_EQ(test::FaceletTokens(CubeModel), test::applyTurns(test::kSolvedCube, scramble));
}

// Ctrl+R is Scramble too.
TEST_F(ScrambleTest, DrawsADifferentCubeEachTime) {
  program.Run("wait-ready; clock virtual");
  program.Run(kScramble);
  const std::string first = program.Print("cube");
  EXPECT_NE(first, SolvedCube());
  program.Run("ctrl-key r");
  EXPECT_NE(program.Print("cube"), first);
  EXPECT_NE(program.Print("cube"), SolvedCube());
}

}  // namespace
}  // namespace quorb
