// The main menu end to end: every item's start state, the check marks and graying that each
// command leaves, and what the commands change, all through menu clicks sent to the window.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/cube_model.h"
#include "model/facelet_text.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "program_session.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"

namespace {

using quorb::testing::ProgramSession;

// Every test gets a fresh fixture, so a program session of its own, and drives it with script
// lines in which "command" plus an item's id stands for a click on that item. Results are read in
// two ways: as text that the session prints (menu-state, title, cube, messages) and directly from
// the program's globals, which live in the same process as the test. Tests that count frames or
// milliseconds switch to the virtual clock first. Tests that solve send wait-ready first, because
// Solve and Step Solve are not ready until the solver's tables are built.
class MainMenuTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no commands go to a program
  // that did not start.
  void SetUp() override { ASSERT_TRUE(program.Start()) << program.Errors(); }
  ProgramSession program;
};

struct ItemState {
  unsigned id;
  // The whole line is compared: id, check mark, enabled or grayed, and the quoted label. The id
  // matters, since two items in different groups are both labelled "Drag".
  const char* expected;  // what menu-state prints
};

TEST_F(MainMenuTest, EveryItemStartsAsTheMenuResourceSays) {
  const ItemState items[] = {
      {40018, "40018 unchecked enabled \"Open Cube\""},
      {40019, "40019 unchecked enabled \"Save Cube As\""},
      {40011, "40011 unchecked enabled \"Exit\""},
      {40045, "40045 unchecked grayed \"Undo\""},
      {40046, "40046 unchecked grayed \"Redo\""},
      {40005, "40005 unchecked enabled \"Reset\""},
      {40006, "40006 unchecked enabled \"Mix\""},
      {40029, "40029 checked enabled \"Under 2 Seconds\""},
      {40030, "40030 unchecked enabled \"Under 10 Seconds\""},
      {40031, "40031 unchecked enabled \"Under 10 Minutes\""},
      {40038, "40038 unchecked grayed \"----------OR----------\""},
      {40032, "40032 checked enabled \"Under 20 Moves\""},
      {40033, "40033 unchecked enabled \"Under 15 Moves\""},
      {40034, "40034 unchecked enabled \"Under 10 Moves\""},
      {40035, "40035 unchecked enabled \"Best Solution\""},
      {40044, "40044 unchecked enabled \"Exact Classic Search\""},
      {40009, "40009 unchecked enabled \"Learn to Solve\""},
      {40039, "40039 unchecked enabled \"Step Examples\""},
      {40008, "40008 unchecked enabled \"Colors\""},
      {40010, "40010 unchecked enabled \"Multi Angles\""},
      {40022, "40022 unchecked enabled \"Resize Buffer\""},
      {40012, "40012 unchecked enabled \"Display Axis\""},
      {40036, "40036 checked enabled \"Drag\""},
      {40037, "40037 unchecked enabled \"Arrow\""},
      {40026, "40026 unchecked enabled \"2-Axis\""},
      {40027, "40027 checked enabled \"Drag\""},
      {40023, "40023 unchecked enabled \"Start Timer\""},
      {40024, "40024 unchecked enabled \"Pause Timer\""},
      {40025, "40025 unchecked enabled \"Clear Timer\""},
      {40040, "40040 unchecked enabled \"Slow\""},
      {40041, "40041 checked enabled \"Normal\""},
      {40042, "40042 unchecked enabled \"Fast\""},
      {40043, "40043 unchecked enabled \"Instant\""},
      {40021, "40021 unchecked enabled \"About\""},
  };
  for (const ItemState& item : items) {
    EXPECT_EQ(program.Print("menu-state " + std::to_string(item.id)), item.expected);
  }
  // Solve and Step Solve show the table build until it ends, then read as below.
  program.Run("wait-ready");
  EXPECT_EQ(program.Print("menu-state 40007"), "40007 unchecked enabled \"Solve\"");
  EXPECT_EQ(program.Print("menu-state 40020"), "40020 unchecked enabled \"Step Solve\"");
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
}

TEST_F(MainMenuTest, MenuBarHoldsFileEditOptionsAndHelpInOrder) {
  const quorb::platform::HMENU bar = quorb::platform::GetMenu(quorb::g_mainWindow);
  // Fatal, because the loop below reads positions 0 to 3; the exact count also rules out a fifth
  // menu that the loop would not see.
  ASSERT_EQ(quorb::platform::GetMenuItemCount(bar), 4);
  const char* names[] = {"File", "Edit", "Options", "Help"};
  for (unsigned i = 0; i < 4; ++i) {
    EXPECT_EQ(quorb::platform::MenuTextShown(
                  quorb::platform::GetMenuItemText(bar, i, quorb::platform::MF_BYPOSITION)),
              names[i]);
  }
}

// A radio-like group: each choice checks itself alone and sets its value.
struct RadioCase {
  unsigned chosen;
  std::vector<unsigned> group;
  // The unit depends on the test: milliseconds for time limits, moves for targets, rotated frames
  // per key turn for speeds.
  std::int32_t expected;
};

// "checked" or "unchecked", the second word of what menu-state prints.
std::string Mark(ProgramSession& program, unsigned id) {
  // Extraction splits at blanks: "40029 checked enabled ..." puts "40029" in number and "checked"
  // in mark. A line of fewer than two words leaves mark empty, which matches neither expected
  // word.
  std::istringstream words(program.Print("menu-state " + std::to_string(id)));
  std::string number;
  std::string mark;
  words >> number >> mark;
  return mark;
}

// Asks about every item of the group, so it catches a mark left on the previous choice as well as
// one missing from the new choice.
void ExpectOnlyChecked(ProgramSession& program, const std::vector<unsigned>& group,
                       unsigned chosen) {
  for (unsigned id : group) {
    EXPECT_EQ(Mark(program, id), id == chosen ? "checked" : "unchecked")
        << "item " << id << " after choosing " << chosen;
  }
}

TEST_F(MainMenuTest, TimeLimitItemsSetTheSolversTimeLimit) {
  const std::vector<unsigned> group = {40029, 40030, 40031};
  // The 2-second item is already checked at the start, so it comes only after other choices;
  // clicked first, it would pass even if the command did nothing. Ten minutes are 10 * 60 * 1000 =
  // 600000 ms.
  const RadioCase cases[] = {
      {40031, group, 600000},
      {40030, group, 10000},
      {40029, group, 2000},
      {40031, group, 600000},
  };
  for (const RadioCase& c : cases) {
    program.Run("command " + std::to_string(c.chosen));
    EXPECT_EQ(quorb::g_solver.timeLimitMs, c.expected) << "after " << c.chosen;
    ExpectOnlyChecked(program, c.group, c.chosen);
  }
  // The other group is left alone.
  ExpectOnlyChecked(program, {40032, 40033, 40034, 40035}, 40032);
  // 20 is the start value that belongs to the checked item 40032, so a time choice has moved
  // neither the mark nor the solver's target.
  EXPECT_EQ(quorb::g_solver.targetLength, 20);
}

TEST_F(MainMenuTest, MoveTargetItemsSetTheSolversTarget) {
  const std::vector<unsigned> group = {40032, 40033, 40034, 40035};
  // The three numbered items set the number in their label; Best Solution sets 0.
  const RadioCase cases[] = {
      {40035, group, 0},  {40033, group, 15}, {40034, group, 10},
      {40032, group, 20}, {40035, group, 0},
  };
  for (const RadioCase& c : cases) {
    program.Run("command " + std::to_string(c.chosen));
    EXPECT_EQ(quorb::g_solver.targetLength, c.expected) << "after " << c.chosen;
    ExpectOnlyChecked(program, c.group, c.chosen);
  }
  ExpectOnlyChecked(program, {40029, 40030, 40031}, 40029);
  EXPECT_EQ(quorb::g_solver.timeLimitMs, 2000);
}

TEST_F(MainMenuTest, RotateSideStyleItemsSwitchTheStyle) {
  // Drag, 40036, is the style checked at the start, so Arrow has to come first to show a change.
  program.Run("command 40037");
  EXPECT_EQ(quorb::g_arrowStyle, quorb::kArrowSideStyle);
  ExpectOnlyChecked(program, {40036, 40037}, 40037);
  program.Run("command 40037");  // choosing the checked item again keeps it
  ExpectOnlyChecked(program, {40036, 40037}, 40037);
  program.Run("command 40036");
  EXPECT_EQ(quorb::g_arrowStyle, quorb::kDragSideStyle);
  ExpectOnlyChecked(program, {40036, 40037}, 40036);
}

TEST_F(MainMenuTest, TurnStyleItemsSwitchTheStyleAndResetTheView) {
  program.Run("command 40026");
  EXPECT_TRUE(quorb::ViewState.twoAxis);
  ExpectOnlyChecked(program, {40026, 40027}, 40026);
  program.Run("command 40027");
  EXPECT_FALSE(quorb::ViewState.twoAxis);
  ExpectOnlyChecked(program, {40026, 40027}, 40027);
}

// A key turn shows its rotated frames 15 ms apart, then the turned cube, then the key's redraw.
TEST_F(MainMenuTest, TurnSpeedItemsSetTheFramesOfEveryKeyTurn) {
  const std::vector<unsigned> group = {40040, 40041, 40042, 40043};
  const RadioCase cases[] = {
      {40043, group, 0}, {40040, group, 32}, {40042, group, 8}, {40041, group, 16},
      {40043, group, 0},
  };
  // On the virtual clock the elapsed time is exactly what the animation waits for; on the real
  // clock the time spent drawing would be added and the equality below would fail.
  program.Run("clock virtual");
  for (const RadioCase& c : cases) {
    program.Run("command " + std::to_string(c.chosen));
    ExpectOnlyChecked(program, group, c.chosen);
    // Both start values are taken after the menu command, so that frames or time it may use are
    // not counted as the key's.
    const int framesBefore = program.FramesShown();
    const quorb::platform::DWORD before = quorb::platform::GetTickCount();
    program.Run("key 1");
    // The 2 are the turned cube and the key's redraw. Slow gives 32 + 2 = 34 frames and 32 * 15 =
    // 480 ms; Instant gives 0 + 2 = 2 frames and 0 ms.
    EXPECT_EQ(program.FramesShown() - framesBefore, c.expected + 2) << "after " << c.chosen;
    EXPECT_EQ(quorb::platform::GetTickCount() - before, 15u * static_cast<unsigned>(c.expected))
        << "after " << c.chosen;
  }
  // The clock mode belongs to the platform and not to the session, so it would carry over into
  // later tests. The checks above are EXPECTs, which do not leave the test, so a wrong count still
  // gets here.
  quorb::platform::SetClockMode(quorb::platform::ClockMode::kReal);
}

// Instant: a solution played at once shows one frame per quarter turn, and solves.
TEST_F(MainMenuTest, InstantTurnSpeedShowsASolutionOneFramePerTurn) {
  program.Run("clock virtual; wait-ready; command 40043");
  // Four quarter turns that no shorter sequence undoes.
  program.Run("key 1; key 7; key 6; key 4");
  const int framesBefore = program.FramesShown();
  program.Run("command 40007");
  EXPECT_TRUE(quorb::IsSolved());
  // A key turn at Instant shows two frames because of the key's own redraw; a turn of a played
  // solution shows one, so four turns make four.
  EXPECT_EQ(program.FramesShown() - framesBefore, 4);
  quorb::platform::SetClockMode(quorb::platform::ClockMode::kReal);
}

// The solution that a solver of the given strategy finds for the program's cube, on the
// program's tables and limits.
std::string SolutionOfStrategy(quorb::solver::SearchStrategy strategy) {
  // A separate solver leaves the program's own solution and settings untouched. It borrows the
  // tables already built, so callers must have waited for them.
  quorb::solver::TwoPhaseSolver solver(quorb::g_solver.sharedTables());
  solver.setStreams({nullptr, nullptr});
  solver.setInterruptHandling(false);
  // Both limits affect where a search stops, so they must equal the program's for the two
  // solutions to be comparable.
  solver.timeLimitMs = quorb::g_solver.timeLimitMs;
  solver.targetLength = quorb::g_solver.targetLength;
  solver.searchStrategy = strategy;
  char edgeText[quorb::kFaceletEdgeTextSize];
  char cornerText[quorb::kFaceletCornerTextSize];
  quorb::WriteFaceletText(quorb::CubeModel, edgeText, cornerText);
  solver.solve(edgeText, cornerText);
  return solver.SolutionText;
}

TEST_F(MainMenuTest, ExactClassicSearchMakesSolveUseTheClassicSearch) {
  using quorb::solver::SearchStrategy;
  // Ten turns: the classic search finishes the depth of its first short solution, the fast
  // one stops at its first solution under the target, and here the two differ.
  program.Run("clock virtual; wait-ready; command 40031; command 40043");
  // Kept as a string because each round below ends with Reset and the same ten turns, which gives
  // the next round the same cube to solve.
  const std::string turns = "key 1; key 7; key 6; key 4; key 2; key 9; key 3; key 5; key 8; key 1";
  program.Run(turns);
  const std::string classic = SolutionOfStrategy(SearchStrategy::kClassic);
  const std::string fast = SolutionOfStrategy(SearchStrategy::kFast);
  // If both strategies gave the same text, the rounds below would pass whichever one the menu had
  // selected.
  ASSERT_NE(classic, fast) << "the cube no longer tells the strategies apart";
  // The order counts: the item starts unchecked and each round clicks it once, so the first click
  // turns the classic search on and the second turns it off.
  const struct {
    bool checked;
    const std::string& solution;
  } rounds[] = {{true, classic}, {false, fast}};
  for (const auto& round : rounds) {
    program.Run("command 40044");
    EXPECT_EQ(Mark(program, 40044), round.checked ? "checked" : "unchecked");
    // Step Solve shows the whole solution in the title while it is played.
    program.Run("command 40020");
    EXPECT_EQ(program.Print("title"), "Quorb Cube - " + round.solution) << round.checked;
    program.Run("command 40005; " + turns);
  }
  quorb::platform::SetClockMode(quorb::platform::ClockMode::kReal);
}

struct ToggleCase {
  unsigned id;
  // Points at the program's own variable, so each read after a click sees the current value.
  bool* flag;
};

TEST_F(MainMenuTest, DisplayAxisAndStepExamplesToggleTheirCheckMarks) {
  const ToggleCase cases[] = {{40012, &quorb::g_showAxis}, {40039, &quorb::g_stepExamples}};
  for (const ToggleCase& c : cases) {
    const std::string command = "command " + std::to_string(c.id);
    program.Run(command);
    EXPECT_TRUE(*c.flag) << c.id;
    EXPECT_EQ(Mark(program, c.id), "checked") << c.id;
    // Unlike the items of a radio-like group, a second click here takes the mark off again.
    program.Run(command);
    EXPECT_FALSE(*c.flag) << c.id;
    EXPECT_EQ(Mark(program, c.id), "unchecked") << c.id;
  }
}

TEST_F(MainMenuTest, GrayedItemsAndTheLabelDoNothing) {
  // Mixed first, since on a solved cube an unwanted Reset would leave the same text and go
  // unnoticed.
  program.Run("command 40006");
  const std::string cube = program.Print("cube");
  program.Run("command 40038");
  EXPECT_EQ(program.Print("cube"), cube);
  EXPECT_EQ(program.Print("menu-state 40038"), "40038 unchecked grayed \"----------OR----------\"");
  EXPECT_EQ(program.Print("messages"), "");
}

TEST_F(MainMenuTest, ACommandWithoutAMenuItemIsAScriptError) {
  // A grayed item is accepted and does nothing, but an id that the menu lacks makes the script
  // fail, with the script's line in the message.
  EXPECT_NE(program.RunFailing("command 40001").find("line 1: the main menu has no item 40001"),
            std::string::npos);
  EXPECT_NE(program.RunFailing("menu-state 12").find("the main menu has no item 12"),
            std::string::npos);
}

// The stickers of the six faces are interleaved, so sticker i has colour i % 6, written as two
// digits with single blanks between: "00 01 02 03 04 05 00 ...". Sticker 7, for example, reads
// "01".
std::string SolvedCubeText() {
  std::string text;
  for (int i = 0; i < quorb::kStickerCount; ++i) {
    if (i > 0) text += ' ';
    text += '0';
    text += static_cast<char>('0' + i % 6);
  }
  return text;
}

TEST_F(MainMenuTest, MixTurnsTheCubeWithAFrameAfterEachOfItsFiftyTurns) {
  // Shows that the helper's text matches a real solved cube; without this, the inequality after
  // the mix could pass on a mere difference in format.
  EXPECT_EQ(program.Print("cube"), SolvedCubeText());
  const int framesBefore = program.FramesShown();
  program.Run("command 40006");
  // One frame per turn even though the speed is Normal, at which a key turn shows 18.
  EXPECT_EQ(program.FramesShown() - framesBefore, 50);
  EXPECT_NE(program.Print("cube"), SolvedCubeText());
  EXPECT_FALSE(quorb::IsSolved());
  // Every colour still covers nine stickers: the cube was turned, not repainted.
  for (int color = 0; color < 6; ++color) {
    int count = 0;
    for (std::uint8_t sticker : quorb::CubeModel) count += sticker == color ? 1 : 0;
    EXPECT_EQ(count, 9) << "colour " << color;
  }
}

TEST_F(MainMenuTest, ResetSolvesTheCubeAndKeepsColoursAndView) {
  // Mix and 2-Axis both move the program away from its start state, so Reset has a cube to solve
  // and a view setting it could wrongly put back.
  program.Run("command 40006; command 40026");
  const quorb::FaceColorTable colors = quorb::g_faceColors;
  program.Run("command 40005");
  EXPECT_EQ(program.Print("cube"), SolvedCubeText());
  EXPECT_EQ(quorb::g_faceColors, colors);
  EXPECT_TRUE(quorb::ViewState.twoAxis);
}

TEST_F(MainMenuTest, ExitEndsTheProgram) {
  program.Run("command 40011");
  EXPECT_TRUE(program.Ended());
  // Asks the platform whether the handle still names a window, rather than relying on the variable
  // being cleared.
  EXPECT_FALSE(quorb::platform::IsWindow(quorb::g_mainWindow));
  EXPECT_NE(program.RunFailing("title").find("the program has ended"), std::string::npos);
}

}  // namespace
