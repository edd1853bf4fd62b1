/*
 * Checks reading move notation into steps, writing steps back as notation, and what the steps do
 * to a cube. Parsed steps name slices of the cube as it stood at the start, so a rotation changes
 * which slice a later face letter means. Table tests compare steps through the compact text of
 * Describe. The others apply steps to a cube whose stickers all differ, where equal cubes mean
 * equal permutations.
 */
#include "model/move_notation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/cube_model.h"
#include "model/slice_turn.h"
#include "model_test_support.h"

namespace quorb {
namespace {

// "3-" slice 3 by -pi/2, "6+" slice 6 by +pi/2, "3-2" twice; "X-" the whole cube about x by
// -pi/2.
std::string Describe(const std::vector<NotationStep>& steps) {
  // Joins the steps with single blanks, so a mismatch in a table row prints as readable text. A
  // minus stands for reverse, and a final 2 for a half turn.
  std::string text;
  for (const NotationStep& step : steps) {
    if (!text.empty()) text += ' ';
    if (step.kind == NotationStep::Kind::kSliceTurn) {
      text += std::to_string(step.turn.slice);
      text += step.turn.reverse ? '-' : '+';
    } else {
      text += "XYZ"[step.rotation.axis];
      text += step.rotation.reverse ? '-' : '+';
    }
    if (step.quarters == 2) text += '2';
  }
  return text;
}

// A notation text and the steps expected from it, in Describe's form. Three quarters come out as
// one the other way, so "R3" gives "3+" where "R" gives "3-". A repeated group is read anew each
// time: in "(x U)2" the first U means slice 2, the old front, and the second means slice 8, the
// old bottom.
struct ParseCase {
  const char* name;
  const char* text;
  const char* steps;
};

// The face turns follow the digit keys' slices (1 F, 3 B', 4 L, 6 R', 7 U, 9 D'): clockwise
// as seen from the face; the rotations resolve the later face names.
const ParseCase kParseCases[] = {
    {"each face clockwise", "U D F B L R", "6+ 8- 2+ 0- 5+ 3-"},
    {"each face anticlockwise", "U' D' F' B' L' R'", "6- 8+ 2- 0+ 5- 3+"},
    {"half turns both ways", "R2 R2' R'2", "3-2 3+2 3+2"},
    {"three quarters is the inverse", "R3 R3'", "3+ 3-"},
    {"middle slices as L, D and F", "M E S M' E' S'", "4+ 7- 1+ 4- 7+ 1-"},
    {"wide turns with w or in lowercase", "Uw u' Rw2 r", "6+ 7+ 6- 7- 3-2 4-2 3- 4-"},
    {"x as R", "x", "X-"},
    {"y as U", "y", "Y+"},
    {"z as F", "z", "Z+"},
    {"a rotation back", "x'", "X+"},
    {"a half rotation", "y2", "Y+2"},
    {"capital X", "X", "X-"},
    {"capital Y", "Y'", "Y-"},
    {"capital Z", "Z2", "Z+2"},
    {"after x the top is the old front", "x U", "X- 2+"},
    {"after y the right is the old back", "y R", "Y+ 0-"},
    {"after z the top is the old left", "z U", "Z+ 5+"},
    {"after x2 the top is the old bottom", "x2 U", "X-2 8-"},
    {"rotations compose", "x y U R", "X- Z+ 2+ 6+"},
    {"a middle slice after a rotation", "y M", "Y+ 1+"},
    {"no blanks needed", "RUR'U'", "3- 6+ 3+ 6-"},
    {"tabs and line breaks are blanks", "R\tU\r\nF", "3- 6+ 2+"},
    {"typographic primes", "R\u2019 U\u2032", "3+ 6-"},
    {"a repeated group", "(R U)2", "3- 6+ 3- 6+"},
    {"a group without a count plays once", "(R) U", "3- 6+"},
    {"nested groups", "((R)2 U)2", "3- 3- 6+ 3- 3- 6+"},
    {"rotations inside a repeated group carry on", "(x U)2", "X- 2+ X- 8-"},
    {"an empty group", "()3 R", "3-"},
    {"nothing", "  ", ""},
};

TEST(MoveNotation, ReadsEachMoveIntoSliceTurnsAndRotations) {
  for (const ParseCase& c : kParseCases) {
    const NotationParse parse = ParseMoveNotation(c.text);
    EXPECT_EQ(parse.error, "") << c.name;
    EXPECT_EQ(Describe(parse.steps), c.steps) << c.name << ": " << c.text;
  }
}

struct ErrorCase {
  const char* name;
  const char* text;
  const char* error;
};

const ErrorCase kErrorCases[] = {
    {"an unknown letter", "R U Q", "Unknown move 'Q' at character 5"},
    {"a turn amount that is none", "R U4", "Unknown move 'U4' at character 3"},
    {"two primes", "R U''", "Unknown move 'U''' at character 3"},
    {"two digits", "F22", "Unknown move 'F22' at character 1"},
    {"w after a lowercase letter", "uw", "Unknown move 'w' at character 2"},
    {"a prime on its own", "R '", "Unknown move ''' at character 3"},
    {"a digit on its own", "R 2", "Unknown move '2' at character 3"},
    {"characters counted, not bytes", "R\u2019 Q", "Unknown move 'Q' at character 4"},
    {"a character of several bytes quoted whole", "R \u00e9", "Unknown move '\u00e9' at character 3"},
    {"a closing bracket too many", "R U) F", "Unmatched ')' at character 4"},
    {"an unclosed bracket", "(R U", "Unclosed '(' at character 1"},
    {"the innermost unclosed bracket", "R ((U) F", "Unclosed '(' at character 3"},
    {"a zero count", "(R)0", "Repeat count '0' at character 4 is out of range: 1 to 99"},
    {"a count too large", "(R)100", "Repeat count '100' at character 4 is out of range: 1 to 99"},
    {"a count of many digits",
     "(R)99999999999999999999999",
     "Repeat count '99999999999999999999999' at character 4 is out of range: 1 to 99"},
    {"brackets too deep", "((((((((( R )))))))))", "Brackets nested deeper than 8 at character 9"},
    {"too many turns from counts", "((R U)99)99", "More than 10000 turns at character 9"},
    {"counts multiplied through every level",
     "((((((((R)99)99)99)99)99)99)99)99",
     "More than 10000 turns at character 16"},
    {"the first mistake is named", "Q (", "Unknown move 'Q' at character 1"},
};

TEST(MoveNotation, NamesTheFirstMistakeAndReadsNothing) {
  for (const ErrorCase& c : kErrorCases) {
    const NotationParse parse = ParseMoveNotation(c.text);
    EXPECT_EQ(parse.error, c.error) << c.name;
    // Moves read before the mistake must be dropped as well, so a caller cannot play half a
    // sequence.
    EXPECT_TRUE(parse.steps.empty()) << c.name;
  }
}

TEST(MoveNotation, TakesSequencesUpToTheTurnLimit) {
  // 5 * 50 * 40 is exactly 10000 quarter turns, which is still allowed; one more R is refused at
  // its own position. Each R is a step of one quarter, so the number of steps equals the number of
  // turns here.
  const NotationParse limit = ParseMoveNotation("((R R R R R)50)40");
  EXPECT_EQ(limit.error, "");
  EXPECT_EQ(limit.steps.size(), kMaxNotationQuarters);
  const NotationParse over = ParseMoveNotation("((R R R R R)50)40 R");
  EXPECT_EQ(over.error, "More than 10000 turns at character 19");
  // A wide half turn is four quarter turns.
  EXPECT_EQ(ParseMoveNotation("((Uw2)50)50").error, "");
  EXPECT_EQ(ParseMoveNotation("((Uw2)50)50 R").error, "More than 10000 turns at character 13");
}

// A quarter turn of every slice of the axis, as often as the step says: the whole cube turned on
// its stickers.
void Rotate(CubeStickers& cube, const NotationStep& step) {
  for (int slice = 0; slice < kSliceCount; ++slice) {
    // The three slices on the axis hold different stickers, so the order in which they turn does
    // not matter. Turning all of them by the same angle moves the cube as a whole.
    if (kSlices[static_cast<std::size_t>(slice)].axis != step.rotation.axis) continue;
    // ApplySliceTurn takes no direction, so the wanted one is reached by repeating the slice's
    // elementary turn as often as ElementaryTurnCount says. A half turn doubles that count.
    const int turns = ElementaryTurnCount(SliceTurn{slice, step.rotation.reverse});
    for (int i = 0; i < turns * step.quarters; ++i) ApplySliceTurn(cube, slice);
  }
}

void Turn(CubeStickers& cube, const NotationStep& step) {
  const int turns = ElementaryTurnCount(step.turn) * step.quarters;
  for (int i = 0; i < turns; ++i) ApplySliceTurn(cube, step.turn.slice);
}

void Apply(CubeStickers& cube, const NotationStep& step) {
  if (step.kind == NotationStep::Kind::kSliceTurn) {
    Turn(cube, step);
  } else {
    Rotate(cube, step);
  }
}

// Applies each move on its own, read in the start orientation, with the rotations turning the
// stickers: the cube as a person holding it would see it after the moves.
CubeStickers HeldCube(const std::string& text) {
  // Parsing word by word gives each move a fresh parser, so an earlier rotation does not change
  // the meaning of a later letter; the stickers have already been turned instead. The text must
  // not contain a group with blanks inside, because its pieces would not parse alone.
  CubeStickers cube = test::LabelledCube();
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const NotationParse parse = ParseMoveNotation(word);
    EXPECT_EQ(parse.error, "") << word;
    for (const NotationStep& step : parse.steps) Apply(cube, step);
  }
  return cube;
}

// The program's way: the stickers take only the slice turns, the rotations turn the view; the
// view's last rotation is the one nearest the cube, so the picture is the stickers turned by the
// rotations from the last back to the first.
CubeStickers ViewedCube(const std::string& text) {
  CubeStickers cube = test::LabelledCube();
  const NotationParse parse = ParseMoveNotation(text);
  EXPECT_EQ(parse.error, "") << text;
  std::vector<NotationStep> rotations;
  // Parses the text in one go, so the slice turns already allow for the rotations before them and
  // can be applied straight away, while the rotations wait for the end.
  for (const NotationStep& step : parse.steps) {
    if (step.kind == NotationStep::Kind::kSliceTurn) {
      Turn(cube, step);
    } else {
      rotations.push_back(step);
    }
  }
  for (auto it = rotations.rbegin(); it != rotations.rend(); ++it) Rotate(cube, *it);
  return cube;
}

TEST(MoveNotation, FaceNamesAfterRotationsMeanTheFacesInTheNewOrientation) {
  // For "x U", HeldCube turns the whole cube and then slice 6, while ViewedCube turns slice 2, the
  // old front, and rotates afterwards. Both must show the same stickers. The longer rows mix
  // rotations with wide, middle and half turns.
  const char* const kSequences[] = {
      "x U",
      "y R",
      "z F'",
      "x y R",
      "R U x",
      "x2 F' y' L2 z M E S u r' x' B",
      "y' Rw z2 D' x E y z' b2 L",
      "z y x U D F B L R M E S",
  };
  for (const char* text : kSequences) {
    EXPECT_EQ(ViewedCube(text), HeldCube(text)) << text;
  }
}

TEST(MoveNotation, KnownIdentitiesHold) {
  const CubeStickers solved = test::LabelledCube();
  // This sequence has order six. The fifth repetition must still differ, which rules out steps
  // that do nothing at all.
  EXPECT_EQ(ViewedCube("(R U R' U')6"), solved);
  EXPECT_NE(ViewedCube("(R U R' U')5"), solved);
  // A rotation is the three slices of its axis: x as R, M' and L'.
  EXPECT_EQ(HeldCube("x"), HeldCube("R M' L'"));
  // E turns the same way as D, so following U takes both E and D inverted.
  EXPECT_EQ(HeldCube("y"), HeldCube("U E' D'"));
  EXPECT_EQ(HeldCube("z"), HeldCube("F S B'"));
  EXPECT_EQ(HeldCube("Rw"), HeldCube("R M'"));
}

// Builds a slice turn; the rotation part keeps its default, since the kind decides which part is
// used.
NotationStep Slice(int slice, bool reverse, int quarters = 1) {
  return NotationStep{NotationStep::Kind::kSliceTurn, SliceTurn{slice, reverse}, CubeRotation{},
                      quarters};
}

// The counterpart for whole-cube rotations, with the slice turn left at its default.
NotationStep Rotation(int axis, bool reverse, int quarters = 1) {
  return NotationStep{NotationStep::Kind::kCubeRotation, SliceTurn{}, CubeRotation{axis, reverse},
                      quarters};
}

// Steps and the notation expected for them, the reverse direction of ParseCase.
struct FormatCase {
  const char* name;
  std::vector<NotationStep> steps;
  const char* text;
};

TEST(MoveNotation, WritesStepsInNotation) {
  // Letters depend on the rotations written before them. After x the old top is at the back, so a
  // y turn, clockwise seen from the old top, is anticlockwise seen from the front and is written
  // z'. Neighbouring equal quarters are not merged into a half turn, and slice numbers outside 0
  // to 8 produce no text.
  const FormatCase kCases[] = {
      {"each face clockwise",
       {Slice(6, false), Slice(8, true), Slice(2, false), Slice(0, true), Slice(5, false),
        Slice(3, true)},
       "U D F B L R"},
      {"each face anticlockwise",
       {Slice(6, true), Slice(8, false), Slice(2, true), Slice(0, false), Slice(5, true),
        Slice(3, false)},
       "U' D' F' B' L' R'"},
      {"middle slices",
       {Slice(4, false), Slice(7, true), Slice(1, false), Slice(4, true), Slice(7, false),
        Slice(1, true)},
       "M E S M' E' S'"},
      {"half turns whichever way", {Slice(3, true, 2), Slice(3, false, 2)}, "R2 R2"},
      {"equal quarters stay apart", {Slice(6, false), Slice(6, false)}, "U U"},
      {"x as R", {Rotation(kAxisX, true)}, "x"},
      {"y back", {Rotation(kAxisY, true)}, "y'"},
      {"z as F", {Rotation(kAxisZ, false)}, "z"},
      {"a rotation after x", {Rotation(kAxisX, true), Rotation(kAxisY, false)}, "x z'"},
      {"the old front after x is on top", {Rotation(kAxisX, true), Slice(2, false)}, "x U"},
      {"the old back after y is on the right", {Rotation(kAxisY, false), Slice(0, true)}, "y R"},
      {"the old bottom after x2 is on top", {Rotation(kAxisX, true, 2), Slice(8, true)}, "x2 U"},
      {"a middle slice after y", {Rotation(kAxisY, false), Slice(1, false)}, "y M"},
      {"a slice outside the cube is left out", {Slice(9, false), Slice(-1, true)}, ""},
      {"nothing", {}, ""},
  };
  for (const FormatCase& c : kCases) EXPECT_EQ(FormatMoveNotation(c.steps), c.text) << c.name;
}

TEST(MoveNotation, WrittenStepsReadBackTheSame) {
  // The fixed seed makes the sequence repeatable. Its 600 steps come to at most 1200 quarter
  // turns, well under the parser's limit of 10000.
  std::mt19937 generator(12);
  std::vector<NotationStep> steps;
  for (int i = 0; i < 600; ++i) {
    const bool reverse = generator() % 2 == 0;
    const int quarters = generator() % 4 == 0 ? 2 : 1;
    if (generator() % 5 == 0) {
      steps.push_back(Rotation(static_cast<int>(generator() % 3), reverse, quarters));
    } else {
      steps.push_back(Slice(static_cast<int>(generator() % kSliceCount), reverse, quarters));
    }
  }
  const std::string text = FormatMoveNotation(steps);
  const NotationParse parse = ParseMoveNotation(text);
  ASSERT_EQ(parse.error, "") << text;
  // Each step is written as one move and read back as one step, which is what allows the
  // comparison by index below.
  ASSERT_EQ(parse.steps.size(), steps.size()) << text;
  // One cube takes the original steps and the other the steps read back. Their final comparison
  // also covers half turns whose direction changed, since turning by a half either way gives the
  // same stickers.
  CubeStickers written = test::LabelledCube();
  CubeStickers read = test::LabelledCube();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const NotationStep& a = steps[i];
    const NotationStep& b = parse.steps[i];
    ASSERT_EQ(b.kind, a.kind) << i;
    EXPECT_EQ(b.quarters, a.quarters) << i;
    // A half turn's direction is not written.
    const bool sameWay = a.quarters == 2 || (a.kind == NotationStep::Kind::kSliceTurn
                                                 ? b.turn.reverse == a.turn.reverse
                                                 : b.rotation.reverse == a.rotation.reverse);
    if (a.kind == NotationStep::Kind::kSliceTurn) {
      EXPECT_EQ(b.turn.slice, a.turn.slice) << i;
    } else {
      EXPECT_EQ(b.rotation.axis, a.rotation.axis) << i;
    }
    EXPECT_TRUE(sameWay) << i;
    Apply(written, a);
    Apply(read, b);
  }
  EXPECT_EQ(read, written);
}

}  // namespace
}  // namespace quorb
