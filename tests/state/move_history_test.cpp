// The history on its own: the names of its steps against the face-turn notation of the
// independent applier, the order in which Undo and Redo walk it, the dropping of undone steps
// and the turns since the last whole-cube change.
#include "state/move_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cube_model.h"
#include "model/slice_turn.h"
#include "support/cube_turns.h"
#include "support/facelet_tokens.h"

namespace quorb {
namespace {

// Checks turn names and turn effects on real stickers, then MoveHistory as a list that Undo and
// Redo walk. EveryTurn lists each slice in both directions as quarter and half turns, Apply
// carries one out on a cube, and TurnNamed looks a turn up by its name, so names can be tied to
// what the turns do. The history tests record turns and whole-cube changes, the latter with
// snapshots from SnapshotWith, and compare the walk as a string of step names. Reading that string
// through Names moves the history, so the order of the checks matters. Each test or table case has
// its own MoveHistory.
std::vector<HistoryTurn> EveryTurn() {
  std::vector<HistoryTurn> turns;
  for (int slice = 0; slice < kSliceCount; ++slice) {
    for (const bool half : {false, true}) {
      for (const bool reverse : {false, true}) turns.push_back({slice, reverse, half});
    }
  }
  return turns;
}

// ApplySliceTurn takes no direction, so the direction lies wholly in how often it is repeated. A
// half turn is two repeats whichever way reverse points; a quarter turn takes the count that
// ElementaryTurnCount gives for its direction.
void Apply(CubeStickers& cube, HistoryTurn turn) {
  const int count = turn.half ? 2 : ElementaryTurnCount(SliceTurn{turn.slice, turn.reverse});
  for (int i = 0; i < count; ++i) ApplySliceTurn(cube, turn.slice);
}

// Each sticker holds the number of the face it lies on, so after some turns a value tells which
// face the sticker came from.
CubeStickers SolvedStickers() {
  CubeStickers cube{};
  for (int i = 0; i < kStickerCount; ++i) {
    cube[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(StickerAt(i).face);
  }
  return cube;
}

// The turn that the name stands for; every name stands for one turn (both ways of a half
// turn share theirs).
HistoryTurn TurnNamed(const std::string& name) {
  std::vector<HistoryTurn> found;
  for (const HistoryTurn& turn : EveryTurn()) {
    // Both ways of a half turn have the same name: {3, false, true} and {3, true, true} are both
    // R2. Leaving out the reversed one keeps the match unique.
    if (TurnName(turn) == name && !(turn.half && turn.reverse)) found.push_back(turn);
  }
  EXPECT_EQ(found.size(), 1u) << name;
  // EXPECT_EQ does not end the function, so an unknown name must not reach found[0] of an empty
  // vector.
  return found.empty() ? HistoryTurn{} : found[0];
}

TEST(MoveHistoryNames, FaceTurnsAreNamedAsTheIndependentApplierTurnsThem) {
  for (const HistoryTurn& turn : EveryTurn()) {
    const std::string name = TurnName(turn);
    // The independent applier knows only the six face letters and throws on M, E or S, so the
    // middle slices are left to the next test.
    if (name.find_first_of("MES") != std::string::npos) continue;
    CubeStickers cube = SolvedStickers();
    Apply(cube, turn);
    // Both sides start from a solved cube, one turned by slice number and the other by name, and
    // meet as token text. A name given to the wrong slice or direction would show as different
    // tokens.
    EXPECT_EQ(test::FaceletTokens(cube), test::applyTurns(test::kSolvedCube, name))
        << "slice " << turn.slice << (turn.reverse ? " reverse" : "") << (turn.half ? " half" : "")
        << " named " << name;
  }
}

// A middle slice turned as its named face, with the face beyond turned the other way, turns
// the whole cube: every face stays one colour.
TEST(MoveHistoryNames, MiddleSlicesTurnAsLDownAndFront) {
  struct Case {
    const char* sequence[3];
  };
  // L and R' go the same way round in space, since the two faces are seen from opposite sides. M
  // has to join them: if its name stood for the other direction, the middle slice would end half a
  // turn away from its neighbours and the faces would show stripes.
  const Case cases[] = {
      {{"M", "L", "R'"}},  {{"M'", "L'", "R"}}, {{"E", "D", "U'"}},
      {{"E'", "D'", "U"}}, {{"S", "F", "B'"}},  {{"S'", "F'", "B"}},
  };
  for (const Case& c : cases) {
    CubeStickers cube = SolvedStickers();
    for (const char* name : c.sequence) Apply(cube, TurnNamed(name));
    for (int face = 0; face < kFaceCount; ++face) {
      for (int i = 0; i < kFaceSize * kFaceSize; ++i) {
        // The centre is the reference because the middle slices carry the centres along, so a face
        // may end in another colour than it began with. The index i runs row by row: i = 5 is row
        // 1, column 2.
        EXPECT_EQ(cube[static_cast<std::size_t>(StickerIndex(face, i / 3, i % 3))],
                  cube[static_cast<std::size_t>(StickerIndex(face, 1, 1))])
            << c.sequence[0] << " face " << face << " sticker " << i;
      }
    }
  }
}

TEST(MoveHistoryNames, HalfTurnsAndWholeCubeChanges) {
  EXPECT_EQ(TurnName({3, false, true}), "R2");
  EXPECT_EQ(TurnName({3, true, true}), "R2");
  const struct {
    CubeChange change;
    const char* name;
  } changes[] = {
      {CubeChange::kMix, "Mix"},
      {CubeChange::kReset, "Reset"},
      {CubeChange::kOpenCube, "Open Cube"},
      {CubeChange::kPaint, "Paint"},
      {CubeChange::kExample, "Example"},
      {CubeChange::kColors, "Colors"},
  };
  for (const auto& c : changes) {
    HistoryStep step;
    // The kind makes StepName take the name from change; the step's turn is left at its default.
    step.kind = HistoryStep::Kind::kChange;
    step.change = c.change;
    EXPECT_EQ(StepName(step), c.name);
  }
}

// A drag's snap applies 1 to 3 elementary turns; the turn recorded for it must make the same
// cube.
TEST(MoveHistoryTurns, ElementaryTurnsGiveTheTurnThatMakesTheSameCube) {
  for (int slice = 0; slice < kSliceCount; ++slice) {
    // Four elementary turns would bring the slice back to where it began, so 1 to 3 are all the
    // counts that change the cube.
    for (int count = 1; count <= 3; ++count) {
      CubeStickers snapped = SolvedStickers();
      for (int i = 0; i < count; ++i) ApplySliceTurn(snapped, slice);
      const HistoryTurn turn = TurnOfElementaryTurns(slice, count);
      // Only two elementary turns make a half turn. For 1 and 3 the direction has to tell them
      // apart, which the comparison of the two cubes checks.
      EXPECT_EQ(turn.half, count == 2);
      CubeStickers recorded = SolvedStickers();
      Apply(recorded, turn);
      EXPECT_EQ(recorded, snapped) << "slice " << slice << " count " << count;
    }
  }
}

// Snapshots made here can differ only in sticker 0 and colour 0, which is enough to make two of
// them unequal.
CubeSnapshot SnapshotWith(std::uint8_t firstSticker, std::uint32_t firstColor) {
  CubeSnapshot snapshot{SolvedStickers(), kDefaultFaceColors};
  snapshot.stickers[0] = firstSticker;
  snapshot.colors[0] = firstColor;
  return snapshot;
}

// Walks to the end of the history in the given direction and leaves it there, so a second call the
// same way gives an empty string. Every name is followed by a blank, hence the blank at the end of
// the expected strings.
std::string Names(MoveHistory& history, bool undo) {
  std::string names;
  while (auto step = undo ? history.Undo() : history.Redo()) names += StepName(*step) + " ";
  return names;
}

TEST(MoveHistory, UndoWalksBackAndRedoForwardWithEachChangesCubes) {
  MoveHistory history;
  EXPECT_FALSE(history.UndoStep());
  EXPECT_FALSE(history.RedoStep());
  const CubeSnapshot start = SnapshotWith(0, kDefaultFaceColors[0]);
  const CubeSnapshot painted = SnapshotWith(kEmptyColor, kDefaultFaceColors[0]);
  const CubeSnapshot recoloured = SnapshotWith(kEmptyColor, 0xFF123456u);
  history.RecordTurn({3, true, false});
  history.RecordChange(CubeChange::kPaint, start, painted);
  history.RecordTurn({6, false, true});
  history.RecordChange(CubeChange::kColors, painted, recoloured);
  // UndoStep and RedoStep only look: the three calls that follow see the same step. Undo and Redo
  // return the step and move past it.
  ASSERT_TRUE(history.UndoStep());
  EXPECT_EQ(StepName(*history.UndoStep()), "Colors");
  EXPECT_EQ(history.UndoStep()->before, painted);
  EXPECT_EQ(history.UndoStep()->after, recoloured);

  EXPECT_EQ(history.Undo()->change, CubeChange::kColors);
  EXPECT_EQ(StepName(*history.RedoStep()), "Colors");
  EXPECT_EQ(StepName(*history.UndoStep()), "U2");
  // Colors is already undone at this point, so three of the four steps remain, newest first.
  EXPECT_EQ(Names(history, true), "U2 Paint R ");
  EXPECT_FALSE(history.UndoStep());
  EXPECT_EQ(Names(history, false), "R Paint U2 Colors ");
  // The change snapshots stay with their steps across the walk.
  history.Undo();
  // The comma drops the result of the first Undo, which is U2, and keeps that of the second,
  // Paint. Colors was undone on the line before.
  const std::optional<HistoryStep> paint = (history.Undo(), history.Undo());
  ASSERT_TRUE(paint);
  EXPECT_EQ(paint->before, start);
  EXPECT_EQ(paint->after, painted);
  EXPECT_EQ(history.Redo()->after, painted);
}

TEST(MoveHistory, ANewStepAfterAnUndoDropsTheUndoneStepsAndANoChangeKeepsThem) {
  MoveHistory history;
  const CubeSnapshot start = SnapshotWith(0, kDefaultFaceColors[0]);
  const CubeSnapshot mixed = SnapshotWith(3, kDefaultFaceColors[0]);
  history.RecordChange(CubeChange::kMix, start, mixed);
  history.RecordTurn({2, false, false});
  history.RecordTurn({5, false, false});
  history.Undo();
  history.Undo();
  // The cubes before and after are equal, so nothing is recorded and the two undone turns can
  // still be redone.
  history.RecordChange(CubeChange::kReset, mixed, mixed);
  EXPECT_EQ(StepName(*history.RedoStep()), "F") << "a change of nothing is no step";
  history.RecordTurn({8, true, false});
  EXPECT_FALSE(history.RedoStep());
  // Mix and the new D are left; the undone F and L went when D was recorded.
  EXPECT_EQ(history.Size(), 2u);
  EXPECT_EQ(Names(history, true), "D Mix ");
  // After a whole-cube change has been undone and another made, the new one's cubes are those
  // given, not the dropped one's.
  history.Redo();
  history.Undo();
  const CubeSnapshot opened = SnapshotWith(4, 0xFF000001u);
  // Both Mix and D are undone here, so this step takes the place of the whole history, and its
  // snapshots must not be mixed up with those of Mix.
  history.RecordChange(CubeChange::kOpenCube, start, opened);
  EXPECT_FALSE(history.RedoStep());
  EXPECT_EQ(history.UndoStep()->after, opened);
  EXPECT_EQ(history.Undo()->before, start);
  EXPECT_FALSE(history.UndoStep());
}

// Three cubes for the changes: b differs from a in a sticker, c from b in a colour.
struct Cubes {
  CubeSnapshot a = SnapshotWith(0, kDefaultFaceColors[0]);
  CubeSnapshot b = SnapshotWith(1, kDefaultFaceColors[0]);
  CubeSnapshot c = SnapshotWith(1, 0xFF000002u);
};

TEST(MoveHistory, TurnsSinceResetStartAfterTheLastChangeOfTheStickers) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the cubes are passed in as
    // an argument.
    void (*steps)(MoveHistory&, const Cubes&);
    const char* expected;
  };
  const Case cases[] = {
      {"no change at all",
       [](MoveHistory& h, const Cubes&) {
         h.RecordTurn({3, true, false});
         h.RecordTurn({6, false, true});
       },
       "R U2 "},
      {"after a mix",
       [](MoveHistory& h, const Cubes& cubes) {
         h.RecordTurn({3, true, false});
         // The change from a to b alters a sticker, so the R before it no longer counts and only M
         // and B' remain.
         h.RecordChange(CubeChange::kMix, cubes.a, cubes.b);
         h.RecordTurn({4, false, false});
         h.RecordTurn({0, false, false});
       },
       "M B' "},
      {"a colour change is no break",
       [](MoveHistory& h, const Cubes& cubes) {
         h.RecordChange(CubeChange::kPaint, cubes.a, cubes.b);
         h.RecordTurn({2, false, false});
         // From b to c only a colour differs, so the F before it still counts along with the F'
         // after it. The start is the Paint step, which altered a sticker.
         h.RecordChange(CubeChange::kColors, cubes.b, cubes.c);
         h.RecordTurn({2, true, false});
       },
       "F F' "},
      {"undone turns are left out",
       [](MoveHistory& h, const Cubes& cubes) {
         h.RecordChange(CubeChange::kReset, cubes.a, cubes.b);
         h.RecordTurn({7, true, false});
         h.RecordTurn({8, true, false});
         h.Undo();
       },
       "E "},
      {"an undone reset lets the turns before it count",
       [](MoveHistory& h, const Cubes& cubes) {
         h.RecordTurn({5, false, false});
         h.RecordChange(CubeChange::kReset, cubes.a, cubes.b);
         // With the reset undone, the L before it is again part of the turns that lead to the
         // present cube.
         h.Undo();
       },
       "L "},
      {"just after a reset",
       [](MoveHistory& h, const Cubes& cubes) {
         h.RecordTurn({5, false, false});
         h.RecordChange(CubeChange::kReset, cubes.a, cubes.b);
       },
       ""},
  };
  const Cubes cubes;
  for (const Case& test : cases) {
    MoveHistory history;
    test.steps(history, cubes);
    std::string names;
    // The turns come oldest first, the opposite of the order in which Undo gives them.
    for (const HistoryTurn& turn : history.TurnsSinceReset()) names += TurnName(turn) + " ";
    EXPECT_EQ(names, test.expected) << test.name;
  }
}

TEST(MoveHistory, ClearForgetsEverything) {
  MoveHistory history;
  history.RecordTurn({1, false, false});
  history.RecordTurn({1, false, false});
  // Leaves one step to undo and one to redo, so Clear has to empty both directions.
  history.Undo();
  history.Clear();
  EXPECT_FALSE(history.UndoStep());
  EXPECT_FALSE(history.RedoStep());
  EXPECT_EQ(history.Size(), 0u);
}

}  // namespace
}  // namespace quorb
