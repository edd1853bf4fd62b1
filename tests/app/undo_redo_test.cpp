// Edit, Undo and Redo end to end through the script lines: each kind of change (key turns, a
// drag, Mix, a painted sticker, a colour, the Teacher's example) taken back to the exact cube
// before it and played again, the items' texts and graying, the undone steps a new change
// drops, and what an undo does to a playback and while a slice is dragged.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/kernel.h"
#include "program_session.h"
#include "secondary_window_test.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"

namespace quorb {
namespace {

constexpr const char* kUndo = "command 40045";
constexpr const char* kRedo = "command 40046";
// A press in the start view that lands on a sticker (a centre), and a drag from it that turns
// a slice.
constexpr const char* kStickerPress = "mouse left down 262 240";
constexpr const char* kDrag =
    "mouse left down 262 240; mouse left move 280 236; mouse left move 320 226; "
    "mouse left up 320 226";
// In the Arrow style: the hover over a sticker that is no centre (the cursor rests there for two
// moves, as the hover picks with the previous one) and the click that plays its arrow's turn;
// then back to the Drag style.
constexpr const char* kArrowClick =
    "command 40037; mouse move 280 260; mouse move 280 260; mouse left down 280 260; "
    "mouse left up 280 260; command 40036";
// Color Options: a click on the Back row (orange, colour 3) selects it for painting; a second
// click opens the row's colour chooser.
constexpr const char* kClickBackRow = "mouse left down 20 192; mouse left up 20 192";

// Closes the Color Options and Teacher windows that a test leaves open.
class UndoRedoTest : public testing::SecondaryWindowTest {
 protected:
  UndoRedoTest() : SecondaryWindowTest("clock virtual") {}
  std::string Cube() { return program.Print("cube"); }
  std::string Item(unsigned id) { return program.Print("menu-state " + std::to_string(id)); }
  void ExpectItems(const std::string& undo, const std::string& redo) {
    EXPECT_EQ(Item(40045), undo.empty() ? "40045 unchecked grayed \"Undo\""
                                        : "40045 unchecked enabled \"Undo " + undo + "\"");
    EXPECT_EQ(Item(40046), redo.empty() ? "40046 unchecked grayed \"Redo\""
                                        : "40046 unchecked enabled \"Redo " + redo + "\"");
  }
};

// The step's name in what menu-state prints of an Edit item: "Undo R'" gives R'; a grayed
// item's bare "Undo" gives nothing.
std::string NameOf(const std::string& item) {
  const std::size_t open = item.find('"');
  const std::size_t blank = item.find(' ', open);
  if (open == std::string::npos || blank == std::string::npos) return "";
  return item.substr(blank + 1, item.size() - blank - 2);
}

TEST_F(UndoRedoTest, TheItemsStartGrayedAndGrayedTheyTakeNoClick) {
  ExpectItems("", "");
  program.Run("key 1");
  const std::string cube = Cube();
  program.Run(std::string(kRedo) + "; " + kUndo + "; " + kUndo);
  EXPECT_NE(Cube(), cube);
  ExpectItems("", "F");
}

// Each key's turn is named in face notation, taken back to the exact cube and played again.
TEST_F(UndoRedoTest, AKeyTurnIsUndoneAndRedoneByName) {
  struct Case {
    const char* keys;
    const char* name;
  };
  const Case cases[] = {
      {"key 1", "F"},  {"key 6", "R'"}, {"shift-key 6", "R"}, {"key u", "U"},
      {"key U", "U'"}, {"key b", "B"},  {"key 9", "D'"},      {"key l", "L"},
      {"key 2", "S"},  {"key 5", "M"},  {"key 8", "E'"},      {"shift-key 8", "E"},
  };
  program.Run("command 40006");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string before = Cube();
    program.Run(c.keys);
    const std::string after = Cube();
    ASSERT_NE(after, before);
    ExpectItems(c.name, "");
    program.Run(kUndo);
    EXPECT_EQ(Cube(), before);
    ExpectItems("Mix", c.name);
    program.Run(kRedo);
    EXPECT_EQ(Cube(), after);
    ExpectItems(c.name, "");
    program.Run(kUndo);
  }
}

// Steps come back in the reverse order of their making, and go forward again in theirs.
TEST_F(UndoRedoTest, UndoWalksBackOverEveryStepAndRedoForward) {
  const std::string solved = Cube();
  program.Run("command 40006");
  const std::string mixed = Cube();
  program.Run("key 1");
  const std::string one = Cube();
  program.Run("key 7");
  const std::string two = Cube();
  struct Position {
    const std::string& cube;
    const char* undo;
    const char* redo;
  };
  const Position positions[] = {
      {two, "U", ""}, {one, "F", "U"}, {mixed, "Mix", "F"}, {solved, "", "Mix"}};
  for (std::size_t i = 1; i < std::size(positions); ++i) {
    program.Run(kUndo);
    EXPECT_EQ(Cube(), positions[i].cube) << i;
    ExpectItems(positions[i].undo, positions[i].redo);
  }
  for (std::size_t i = std::size(positions) - 1; i-- > 0;) {
    program.Run(kRedo);
    EXPECT_EQ(Cube(), positions[i].cube) << i;
    ExpectItems(positions[i].undo, positions[i].redo);
  }
}

TEST_F(UndoRedoTest, ANewChangeAfterAnUndoDropsTheRedoSteps) {
  program.Run("key 1; key 7; " + std::string(kUndo));
  ExpectItems("F", "U");
  program.Run("key 4");
  ExpectItems("L", "");
  // A whole-cube change drops them too.
  program.Run(std::string(kUndo) + "; command 40006");
  ExpectItems("Mix", "");
  // Reset of a solved cube changes nothing: no step, and the undone ones stay.
  program.Run(std::string(kUndo) + "; " + kUndo + "; command 40005");
  ExpectItems("", "F");
}

// A turn by the mouse is one step, named by the turn it made: the key of that name makes the
// same cube.
TEST_F(UndoRedoTest, AMouseTurnIsOneStepThatItsNameReplays) {
  struct Gesture {
    const char* name;
    std::string lines;
  };
  const Gesture gestures[] = {
      {"a drag", kDrag},
      {"an Arrow click", kArrowClick},
  };
  struct KeyOfName {
    const char* name;
    const char* key;
  };
  const KeyOfName keys[] = {
      {"F", "key f"},  {"F'", "key F"},       {"B", "key b"}, {"B'", "key B"},
      {"R", "key r"},  {"R'", "key R"},       {"L", "key l"}, {"L'", "key L"},
      {"U", "key u"},  {"U'", "key U"},       {"D", "key d"}, {"D'", "key D"},
      {"S", "key 2"},  {"S'", "shift-key 2"}, {"M", "key 5"}, {"M'", "shift-key 5"},
      {"E'", "key 8"}, {"E", "shift-key 8"},
  };
  for (const Gesture& gesture : gestures) {
    SCOPED_TRACE(gesture.name);
    program.Run("command 40006");
    const std::string before = Cube();
    program.Run(gesture.lines);
    const std::string turned = Cube();
    ASSERT_NE(turned, before);
    const std::string name = NameOf(Item(40045));
    ExpectItems(name, "");
    program.Run(kUndo);
    EXPECT_EQ(Cube(), before);
    ExpectItems("Mix", name);
    program.Run(kRedo);
    EXPECT_EQ(Cube(), turned);
    program.Run(kUndo);
    bool found = false;
    for (const KeyOfName& k : keys) {
      if (name != k.name) continue;
      found = true;
      program.Run(k.key);
      EXPECT_EQ(Cube(), turned) << k.name;
    }
    EXPECT_TRUE(found) << name;
  }
}

// A whole-cube change is put back at once: one frame, not an animation.
TEST_F(UndoRedoTest, MixAndResetAreUndoneAtOnceToTheExactCubeBeforeThem) {
  struct Case {
    const char* command;
    const char* name;
  };
  const Case cases[] = {{"command 40006", "Mix"}, {"command 40005", "Reset"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.Run("command 40006; key 3; key 5");
    const std::string before = Cube();
    program.Run(c.command);
    const std::string changed = Cube();
    ASSERT_NE(changed, before);
    ExpectItems(c.name, "");
    int frames = program.FramesShown();
    program.Run(kUndo);
    EXPECT_EQ(program.FramesShown() - frames, 1);
    EXPECT_EQ(Cube(), before);
    ExpectItems("M", c.name);
    frames = program.FramesShown();
    program.Run(kRedo);
    EXPECT_EQ(program.FramesShown() - frames, 1);
    EXPECT_EQ(Cube(), changed);
  }
}

// Open Cube replaces the stickers and the colours; Undo puts both back.
TEST_F(UndoRedoTest, OpenCubeIsUndoneToTheStickersAndColoursBeforeIt) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "quorb-undo-redo-open-cube.qbf";
  std::filesystem::remove(file);
  program.Run("command 40006; command 40008; target Color Options; " + std::string(kClickBackRow) +
              "; dialog color 1a2b3c; " + kClickBackRow + "; target main; dialog save " +
              file.string() + "; command 40019");
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string saved = Cube();
  const FaceColorTable savedColors = g_faceColors;
  program.Run(std::string(kUndo) + "; key 1");
  const std::string before = Cube();
  const FaceColorTable beforeColors = g_faceColors;
  ASSERT_NE(beforeColors, savedColors);
  program.Run("dialog open " + file.string() + "; command 40018");
  std::filesystem::remove(file);
  ASSERT_EQ(Cube(), saved);
  ASSERT_EQ(g_faceColors, savedColors);
  ExpectItems("Open Cube", "");
  program.Run(kUndo);
  EXPECT_EQ(Cube(), before);
  EXPECT_EQ(g_faceColors, beforeColors);
  ExpectItems("F", "Open Cube");
  program.Run(kRedo);
  EXPECT_EQ(Cube(), saved);
  EXPECT_EQ(g_faceColors, savedColors);
}

// A turn is played back like any turn, at the current Turn Speed: its rotated frames, then
// the turned cube.
TEST_F(UndoRedoTest, AnUndoneTurnIsAnimatedAtTheTurnSpeed) {
  struct Case {
    unsigned speed;
    int frames;
  };
  const Case cases[] = {{40040, 32}, {40041, 16}, {40042, 8}, {40043, 0}};
  for (const Case& c : cases) {
    program.Run("command " + std::to_string(c.speed) + "; key 1");
    const int frames = program.FramesShown();
    const platform::DWORD start = platform::GetTickCount();
    program.Run(kUndo);
    EXPECT_EQ(program.FramesShown() - frames, c.frames + 1) << c.speed;
    EXPECT_EQ(platform::GetTickCount() - start, 15u * static_cast<unsigned>(c.frames)) << c.speed;
  }
}

TEST_F(UndoRedoTest, APaintedStickerIsUndoneAndRedone) {
  program.Run("command 40008; target Color Options; " + std::string(kClickBackRow) +
              "; target main");
  ASSERT_EQ(g_paintColor, 3);
  const std::string before = Cube();
  program.Run(std::string(kStickerPress) + "; mouse left up 262 240");
  const std::string painted = Cube();
  int differing = 0;
  for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != painted[i] ? 1 : 0;
  EXPECT_EQ(differing, 1) << "one sticker's byte, one hex digit" << painted;
  ExpectItems("Paint", "");
  program.Run(kUndo);
  EXPECT_EQ(Cube(), before);
  ExpectItems("", "Paint");
  program.Run(kRedo);
  EXPECT_EQ(Cube(), painted);
}

TEST_F(UndoRedoTest, AColourChosenInColorOptionsIsUndoneAndRedone) {
  const FaceColorTable start = g_faceColors;
  program.Run("command 40008; target Color Options; " + std::string(kClickBackRow) +
              "; dialog color 1a2b3c; " + kClickBackRow + "; target main");
  ASSERT_EQ(g_faceColors[3], 0xFF1A2B3Cu);
  ExpectItems("Colors", "");
  program.Run(kUndo);
  EXPECT_EQ(g_faceColors, start);
  ExpectItems("", "Colors");
  program.Run(kRedo);
  EXPECT_EQ(g_faceColors[3], 0xFF1A2B3Cu);
  // A chooser that gives the same colour changes nothing and is no step.
  program.Run(std::string(kUndo) + "; target Color Options; dialog color ff8000; " + kClickBackRow +
              "; target main");
  ExpectItems("", "Colors");
}

TEST_F(UndoRedoTest, TheTeachersExampleIsUndoneToTheCubeBeforeIt) {
  program.Run("command 40006");
  const std::string mixed = Cube();
  program.Run("command 40009");
  ASSERT_NE(Cube(), mixed);
  ExpectItems("Example", "");
  program.Run(kUndo);
  EXPECT_EQ(Cube(), mixed);
}

// Undo ends a step-by-step playback as a turn does, and takes back the move played.
TEST_F(UndoRedoTest, UndoEndsAPlaybackAndTakesBackItsMove) {
  program.Run("wait-ready; key 1; key 7; key 6");
  const std::string before = Cube();
  program.Run("key s");
  ASSERT_NE(g_solutionPos, 0);
  ASSERT_NE(program.Print("title"), "Quorb Cube");
  program.Run(kUndo);
  EXPECT_EQ(g_solutionPos, 0);
  EXPECT_EQ(program.Print("title"), "Quorb Cube");
  EXPECT_EQ(Cube(), before);
  const std::string redo = NameOf(Item(40046));
  EXPECT_NE(redo, "");
  ExpectItems("R'", redo);
}

TEST_F(UndoRedoTest, UndoAndRedoDuringASliceDragDoNothing) {
  program.Run("key 1; key 7; " + std::string(kUndo));
  const std::string before = Cube();
  program.Run("mouse left down 262 240; mouse left move 280 236");
  program.Run(std::string(kUndo) + "; " + kRedo);
  EXPECT_EQ(Cube(), before);
  ExpectItems("F", "U");
  program.Run("mouse left up 280 236");
}

}  // namespace
}  // namespace quorb
