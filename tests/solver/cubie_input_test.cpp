// Reading the cube text into cubies and checking that the cubies form a reachable cube: the
// parsed arrays, and every message line with its exact text.
#include "solver/cubie_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "solver_test_support.h"

namespace quorb::solver {
namespace {

using test::CubeBuffers;
using Lines = std::vector<std::string>;

// Feeds cube texts to parseCubies and hands the resulting ParsedCube to checkCubies, comparing
// return values, message lines and parsed arrays with fixed expectations. A table of InputCase
// rows covers the two calls together: the check runs on the cube that the parse has just filled,
// and is skipped where the row expects the parse to fail. The plain tests go through the parse
// helper, which keeps only the arrays, and look at single entries or compare two parses with
// sameParsedCube. A second table damages an already parsed cube by hand to reach values that no
// text here produces. Positions are counted from 0 but cubies and orientations from 1, so 0 is
// free to mean unknown.
constexpr int kNotChecked = -1;

// One row of the table: a cube text and what both steps must give for it. In both result fields 0
// means accepted and 1 means refused or not solvable as it stands.
struct InputCase {
  // Becomes the last part of the gtest name through the generator at the end of the table, so it
  // must be unique among the rows and hold only letters, digits and underscores.
  const char* name;
  CubeBuffers buffers;
  std::int32_t parseResult;
  Lines parseMessages;
  std::int32_t checkResult;  // kNotChecked when the parse fails
  // Compared as a whole list, so the order and number of lines count as well as their text.
  Lines checkMessages;
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of InputCase. Without it a failure would show the row as raw bytes.
void PrintTo(const InputCase& inputCase, std::ostream* os) {
  *os << inputCase.name;
}

// The rows run under the suite name "Cubes/CubieInputTest", which keeps them apart from the plain
// TEST cases below that use CubieInputTest as their suite name without this fixture.
class CubieInputTest : public testing::TestWithParam<InputCase> {};

TEST_P(CubieInputTest, ParsesAndChecksWithItsMessages) {
  const InputCase& c = GetParam();
  ParsedCube cube{};
  MessageSink parseMessages;
  // EXPECT rather than ASSERT, so that a wrong result still lets the messages be compared, and
  // they usually tell more about the cause.
  EXPECT_EQ(parseCubies(c.buffers.edges, c.buffers.corners, cube, parseMessages), c.parseResult);
  EXPECT_EQ(parseMessages, c.parseMessages);
  // The sentinel lies outside the results 0 and 1, so it cannot be mistaken for an expected one.
  // After a refused parse there is no complete set of cubies for checkCubies to judge.
  if (c.checkResult == kNotChecked) return;
  // A fresh sink keeps the lines of the check apart from those of the parse, so each list is
  // matched against its own step.
  MessageSink checkMessages;
  EXPECT_EQ(checkCubies(cube, checkMessages), c.checkResult);
  EXPECT_EQ(checkMessages, c.checkMessages);
}

// The newline is part of each expected line, because the strings are compared whole.
const std::string kFlip = "Flip any edge cubie!\n";
const std::string kSwap = "Swap any two edge cubies or any two corner cubies!\n";
// Asked for when the corner orientations, each counted as its number less 1, leave 1 modulo 3; a
// remainder of 2 asks for the clockwise twist. "FRU" in the first field is orientation 2 and
// leaves 1. Adding "FUL" in field 3, orientation 3, makes 1 + 2 = 3, which leaves 0 and reports
// nothing.
const std::string kTwistCounter = "Twist any corner cubie counter-clockwise!\n";
const std::string kTwistClockwise = "Twist any corner cubie clockwise!\n";
const std::string kLastEdge = "Specify position of last edge cubie!\n";
const std::string kLastCorner = "Specify position of last corner cubie!\n";
const std::string kBadEdgeFormat = "Bad edge format. (Mail me the input please.)\n";
const std::string kBadCornerFormat = "Bad corner format. (Mail me the input please.)\n";

// Each row gives name, text, parse result and lines, then check result and lines. Rows start from
// the solved cube and change a few fields. One exchange of two edges or of two corners makes the
// parities differ and asks for a swap; one of each makes them agree again, so the result is 0.
// Lines come in a fixed order: swap, flip, twist, or last corner, last edge, then flip or twist.
// In a prefix "-" is a flipped edge or a corner at orientation 3, "+" a corner at orientation 2,
// and "@" an unknown orientation.
INSTANTIATE_TEST_SUITE_P(
    Cubes, CubieInputTest,
    testing::Values(
        InputCase{"SolvedCube", CubeBuffers(), 0, {}, 0, {}},
        InputCase{"BangInEveryField", CubeBuffers::everyField("!", "!"), 0, {}, 0, {}},
        InputCase{"EdgeFlippedInPlace", CubeBuffers().edge(0, "FU"), 0, {}, 1, {kFlip}},
        InputCase{"LastEdgeFlippedInPlace", CubeBuffers().edge(11, "LB"), 0, {}, 1, {kFlip}},
        InputCase{"TwoEdgesFlipped", CubeBuffers().edge(0, "FU").edge(5, "RD"), 0, {}, 0, {}},
        InputCase{
            "CornerAtOrientationTwo", CubeBuffers().corner(0, "FRU"), 0, {}, 1, {kTwistCounter}},
        InputCase{"CornerAtOrientationThree",
                  CubeBuffers().corner(0, "RUF"),
                  0,
                  {},
                  1,
                  {kTwistClockwise}},
        InputCase{"TwoCornersTwistedBackToZero",
                  CubeBuffers().corner(0, "FRU").corner(3, "FUL"),
                  0,
                  {},
                  0,
                  {}},
        InputCase{"TwoCornersExchanged",
                  CubeBuffers().corner(0, "URB").corner(1, "UFR"),
                  0,
                  {},
                  1,
                  {kSwap}},
        InputCase{
            "TwoEdgesExchanged", CubeBuffers().edge(4, "DR").edge(5, "DF"), 0, {}, 1, {kSwap}},
        InputCase{"TwoCornersAndTwoEdgesExchanged",
                  CubeBuffers().corner(0, "URB").corner(1, "UFR").edge(4, "DR").edge(5, "DF"),
                  0,
                  {},
                  0,
                  {}},
        InputCase{"SwapFlipAndTwistAllReportedInOrder",
                  CubeBuffers().corner(0, "URB").corner(1, "UFR").edge(0, "FU").corner(2, "BLU"),
                  0,
                  {},
                  1,
                  {kSwap, kFlip, kTwistCounter}},
        InputCase{
            "EdgeNamedTwice", CubeBuffers().edge(1, "UF"), 1, {kBadEdgeFormat}, kNotChecked, {}},
        InputCase{"EdgeNamedThreeTimesIsReportedOnce",
                  CubeBuffers().edge(1, "UF").edge(2, "UF"),
                  1,
                  {kBadEdgeFormat},
                  kNotChecked,
                  {}},
        InputCase{"CornerNamedTwice",
                  CubeBuffers().corner(7, "UFR"),
                  1,
                  {kBadCornerFormat},
                  kNotChecked,
                  {}},
        // The name of the flipped cubie is the same cubie, so the format fails as well.
        InputCase{"EdgeNamedTwiceInBothOrientations",
                  CubeBuffers().edge(1, "FU"),
                  1,
                  {kBadEdgeFormat},
                  kNotChecked,
                  {}},
        InputCase{"TwoLettersNamingNoEdge",
                  CubeBuffers().edge(3, "XY"),
                  1,
                  {"Improper edge cubie: XY\n"},
                  kNotChecked,
                  {}},
        InputCase{"ThreeLettersNamingNoCorner",
                  CubeBuffers().corner(2, "UFB"),
                  1,
                  {"Improper corner cubie: UFB\n"},
                  kNotChecked,
                  {}},
        InputCase{"EdgeAndCornerBothImproper",
                  CubeBuffers().corner(1, "ABC").edge(9, "UU"),
                  1,
                  {"Improper edge cubie: UU\n", "Improper corner cubie: ABC\n"},
                  kNotChecked,
                  {}},
        InputCase{"CornerNameInAnEdgeField",
                  CubeBuffers().edge(0, "UFR"),
                  1,
                  {"Improper edge cubie: UFR\n"},
                  kNotChecked,
                  {}},
        InputCase{"FourLettersInACornerField",
                  CubeBuffers().corner(7, "DBRU"),
                  1,
                  {"Improper corner cubie: DBRU\n"},
                  kNotChecked,
                  {}},
        InputCase{"EmptyEdgeField",
                  CubeBuffers().edge(6, ""),
                  1,
                  {"Improper edge cubie: \n"},
                  kNotChecked,
                  {}},
        InputCase{"EmptyCornerField",
                  CubeBuffers().corner(4, ""),
                  1,
                  {"Improper corner cubie: \n"},
                  kNotChecked,
                  {}},
        InputCase{"UrfReadsLikeUfr", CubeBuffers().corner(0, "URF"), 0, {}, 0, {}},
        InputCase{"OneUnknownEdge", CubeBuffers().edge(7, "?"), 0, {}, 1, {kLastEdge}},
        InputCase{"OneUnknownCorner", CubeBuffers().corner(5, "?"), 0, {}, 1, {kLastCorner}},
        InputCase{"OneUnknownOfEachKind",
                  CubeBuffers().corner(5, "?").edge(2, "?"),
                  0,
                  {},
                  1,
                  {kLastCorner, kLastEdge}},
        // With two unknown edges the parity cannot be told, so nothing is reported.
        InputCase{"TwoUnknownEdges", CubeBuffers().edge(0, "?").edge(11, "?"), 0, {}, 0, {}},
        InputCase{"TwoUnknownCornersBesideExchangedEdges",
                  CubeBuffers().corner(0, "?").corner(1, "?").edge(4, "DR").edge(5, "DF"),
                  0,
                  {},
                  0,
                  {}},
        InputCase{"UnknownFlippedEdge", CubeBuffers().edge(7, "-?"), 0, {}, 1, {kLastEdge, kFlip}},
        InputCase{"UnknownEdgeOfUnknownOrientation",
                  CubeBuffers().edge(7, "@?").edge(0, "FU"),
                  0,
                  {},
                  1,
                  {kLastEdge}},
        InputCase{"UnknownCornerTurnedOnce",
                  CubeBuffers().corner(3, "+?"),
                  0,
                  {},
                  1,
                  {kLastCorner, kTwistCounter}},
        InputCase{"UnknownCornerTurnedTwice",
                  CubeBuffers().corner(3, "-?"),
                  0,
                  {},
                  1,
                  {kLastCorner, kTwistClockwise}},
        InputCase{"BangMinusIsTheHomeEdgeFlipped", CubeBuffers().edge(3, "-!"), 0, {}, 1, {kFlip}},
        InputCase{"BangPlusIsTheHomeCornerTurnedOnce",
                  CubeBuffers().corner(6, "+!"),
                  0,
                  {},
                  1,
                  {kTwistCounter}},
        InputCase{"BangMinusIsTheHomeCornerTurnedTwice",
                  CubeBuffers().corner(6, "-!"),
                  0,
                  {},
                  1,
                  {kTwistClockwise}},
        // An unknown orientation anywhere skips the flip or twist test.
        InputCase{"UnknownEdgeOrientationSkipsTheFlipTest",
                  CubeBuffers().edge(0, "FU").edge(1, "@!"),
                  0,
                  {},
                  0,
                  {}},
        InputCase{"UnknownCornerOrientationSkipsTheTwistTest",
                  CubeBuffers().corner(0, "FRU").corner(1, "@!"),
                  0,
                  {},
                  0,
                  {}},
        // A field filled to its last byte is read to the field's end and no further.
        InputCase{
            "FlippedPrefixFillingAnEdgeField", CubeBuffers().edge(0, "-UF"), 0, {}, 1, {kFlip}},
        InputCase{"TurnedPrefixFillingACornerField",
                  CubeBuffers().corner(0, "+UFR"),
                  0,
                  {},
                  1,
                  {kTwistCounter}},
        InputCase{"TwiceTurnedPrefixFillingACornerField",
                  CubeBuffers().corner(0, "-UFR"),
                  0,
                  {},
                  1,
                  {kTwistClockwise}}),
    [](const testing::TestParamInfo<InputCase>& caseInfo) { return caseInfo.param.name; });

// Every array of the parsed cube, for comparing two parses.
testing::AssertionResult sameParsedCube(const ParsedCube& a, const ParsedCube& b) {
  // Stops at the first differing index, edges before corners. The text prints only cubie and
  // orientation, so when those pairs look equal the difference lies in the unplaced or
  // orientation-unknown arrays.
  for (int i = 0; i < kEdgeCount; ++i) {
    if (a.edgeCubie[i] != b.edgeCubie[i] || a.edgeOrient[i] != b.edgeOrient[i] ||
        a.edgeUnplaced[i] != b.edgeUnplaced[i] ||
        a.edgeOrientUnknown[i] != b.edgeOrientUnknown[i]) {
      return testing::AssertionFailure()
             << "edge arrays differ at " << i << ": cubie " << a.edgeCubie[i] << " vs "
             << b.edgeCubie[i] << ", orient " << a.edgeOrient[i] << " vs " << b.edgeOrient[i];
    }
  }
  for (int i = 0; i < kCornerCount; ++i) {
    if (a.cornerCubie[i] != b.cornerCubie[i] || a.cornerOrient[i] != b.cornerOrient[i] ||
        a.cornerUnplaced[i] != b.cornerUnplaced[i] ||
        a.cornerOrientUnknown[i] != b.cornerOrientUnknown[i]) {
      return testing::AssertionFailure()
             << "corner arrays differ at " << i << ": cubie " << a.cornerCubie[i] << " vs "
             << b.cornerCubie[i] << ", orient " << a.cornerOrient[i] << " vs " << b.cornerOrient[i];
    }
  }
  return testing::AssertionSuccess();
}

// Returns the arrays alone and drops the result and the messages, so that tests can also look at
// what a refused text leaves behind.
ParsedCube parse(const CubeBuffers& buffers) {
  // Start from garbage so that a field the parser forgets to write shows.
  ParsedCube cube;
  // The pattern matches none of the small numbers the tests expect. It is the same in every call,
  // so two parses that both skip an element still compare equal; the tests with fixed values are
  // what reveal it. Filling by memset requires ParsedCube to stay trivially copyable.
  std::memset(&cube, 0x5A, sizeof cube);
  MessageSink messages;
  parseCubies(buffers.edges, buffers.corners, cube, messages);
  return cube;
}

TEST(CubieInputTest, SolvedCubeParsesWithEveryCubieAtHome) {
  const ParsedCube cube = parse(CubeBuffers());
  for (int p = 0; p < kEdgeCount; ++p) {
    // Position p counts from 0 and the cubie number from 1, so the edge at home in position 0 is
    // cubie 1.
    EXPECT_EQ(cube.edgeCubie[p], p + 1) << "edge " << p;
    EXPECT_EQ(cube.edgeOrient[p], 1) << "edge " << p;
    EXPECT_EQ(cube.edgeUnplaced[p], 0) << "edge " << p;
    EXPECT_EQ(cube.edgeOrientUnknown[p], 0) << "edge " << p;
  }
  for (int p = 0; p < kCornerCount; ++p) {
    EXPECT_EQ(cube.cornerCubie[p], p + 1) << "corner " << p;
    EXPECT_EQ(cube.cornerOrient[p], 1) << "corner " << p;
    EXPECT_EQ(cube.cornerUnplaced[p], 0) << "corner " << p;
    EXPECT_EQ(cube.cornerOrientUnknown[p], 0) << "corner " << p;
  }
  // With no cubie and no orientation left open, the cube must count as completely known.
  EXPECT_TRUE(isCompletelyKnown(cube));
}

// The table row for this text shows only that it is accepted. Comparing the arrays shows that "!"
// means the position's own cubie in its home orientation.
TEST(CubieInputTest, BangInEveryFieldGivesTheSolvedCubesArrays) {
  EXPECT_TRUE(sameParsedCube(parse(CubeBuffers::everyField("!", "!")), parse(CubeBuffers())));
}

// Tries 8 positions, 8 cubies and 3 rotations, 192 pairs of parses. Away from its home position
// the cubie is named twice, since its own field still holds it, and the parse reports a bad
// format. The test therefore relies on the array entries being written even then.
TEST(CubieInputTest, EveryCornerNameReadsTheSameWithItsLastTwoLettersExchanged) {
  const char* const names[] = {"UFR", "URB", "UBL", "ULF", "DRF", "DFL", "DLB", "DBR"};
  for (int position = 0; position < kCornerCount; ++position) {
    for (int cubie = 0; cubie < kCornerCount; ++cubie) {
      const char* home = names[cubie];
      // The three rotations of the name: orientation 1, 2 and 3 of that cubie.
      for (int rotation = 0; rotation < 3; ++rotation) {
        std::string name;
        // For home "UFR" and rotation 1 the indices run 1, 2, 0 and give "FRU". The exchanged form
        // is "FUR", and both must read as cubie 1 at orientation 2.
        for (int i = 0; i < 3; ++i) name += home[(i + rotation) % 3];
        const std::string exchanged{name[0], name[2], name[1]};
        SCOPED_TRACE(name + " vs " + exchanged + " at corner position " + std::to_string(position));
        const ParsedCube plain = parse(CubeBuffers().corner(position, name));
        EXPECT_TRUE(sameParsedCube(plain, parse(CubeBuffers().corner(position, exchanged))));
        EXPECT_EQ(plain.cornerCubie[position], cubie + 1);
        // The orientation is the place, in the cubie's own name, of the token's first letter.
        EXPECT_EQ(plain.cornerOrient[position], rotation + 1);
      }
    }
  }
}

// Every name goes into field 3, whose home cubie is UL. For the other eleven the cubie is then
// named twice, which the parse helper ignores, so only the entry at position 3 is looked at. "UR"
// must give cubie 2 at orientation 1, and "RU" cubie 2 at orientation 2.
TEST(CubieInputTest, EdgeNamesGiveTheCubieAndWhetherItIsFlipped) {
  const char* const names[] = {"UF", "UR", "UB", "UL", "DF", "DR",
                               "DB", "DL", "FR", "FL", "BR", "BL"};
  for (int cubie = 0; cubie < kEdgeCount; ++cubie) {
    const std::string name = names[cubie];
    // Braces build the string from the two letters; parentheses would pick the constructor that
    // takes a count and a fill character.
    const std::string flipped{name[1], name[0]};
    const ParsedCube plain = parse(CubeBuffers().edge(3, name));
    const ParsedCube turned = parse(CubeBuffers().edge(3, flipped));
    EXPECT_EQ(plain.edgeCubie[3], cubie + 1) << name;
    EXPECT_EQ(plain.edgeOrient[3], 1) << name;
    EXPECT_EQ(turned.edgeCubie[3], cubie + 1) << flipped;
    EXPECT_EQ(turned.edgeOrient[3], 2) << flipped;
  }
}

TEST(CubieInputTest, ImproperFieldDoesNotStopTheOtherFieldsFromBeingRead) {
  // Fields 4 and 5 are exchanged so that the expected 6 and 5 can come only from their texts: a
  // parser falling back to the home cubies would give 5 and 6.
  const ParsedCube cube = parse(CubeBuffers().edge(3, "XY").edge(4, "DR").edge(5, "DF"));
  EXPECT_EQ(cube.edgeCubie[3], 0);
  EXPECT_EQ(cube.edgeCubie[4], 6);
  EXPECT_EQ(cube.edgeCubie[5], 5);
  // The last edge field, which shows that reading went on to the end.
  EXPECT_EQ(cube.edgeCubie[11], 12);
  // The improper position is left unknown and takes the cubie named nowhere.
  EXPECT_EQ(cube.edgeUnplaced[3], 1);
  // The improper text gives no orientation either, unlike a plain "?", which counts as orientation
  // 1.
  EXPECT_EQ(cube.edgeOrientUnknown[3], 1);
}

TEST(CubieInputTest, FieldFilledToItsEndIsNotReadIntoTheNextField) {
  // "UFR" fills the first edge field: read alone it is no edge, and the field after it still
  // reads as UR.
  ParsedCube cube{};
  MessageSink messages;
  const CubeBuffers buffers = CubeBuffers().edge(0, "UFR");
  // Checks the layout the test depends on: edge fields are three bytes apart with no terminator
  // after a full one, so the byte behind "UFR" is already the first letter of the next field's
  // "UR".
  ASSERT_EQ(buffers.edges[3], 'U');
  EXPECT_EQ(parseCubies(buffers.edges, buffers.corners, cube, messages), 1);
  EXPECT_EQ(messages, Lines{"Improper edge cubie: UFR\n"});
  EXPECT_EQ(cube.edgeCubie[1], 2);
  // The same for the last corner field, which ends the buffer.
  messages.clear();
  // Corner fields are four bytes wide, so "DBRU" fills its field in the same way.
  const CubeBuffers last = CubeBuffers().corner(7, "DBRU");
  EXPECT_EQ(parseCubies(last.edges, last.corners, cube, messages), 1);
  EXPECT_EQ(messages, Lines{"Improper corner cubie: DBRU\n"});
}

TEST(CubieInputTest, UnknownMarkersLeaveTheirPositionUnknownAndTheCubieUnplaced) {
  // Both unknown edges stand where the missing cubies belong, UB in position 2 and DB in position
  // 6, so the same index serves for the position and for the cubie.
  const ParsedCube cube = parse(CubeBuffers().edge(2, "?").edge(6, "@?").corner(1, "@!"));
  EXPECT_EQ(cube.edgeCubie[2], 0);
  EXPECT_EQ(cube.edgeOrient[2], 1);
  EXPECT_EQ(cube.edgeCubie[6], 0);
  // "@" withholds the orientation, stored as 0, while a bare "?" withholds only the cubie and
  // keeps orientation 1.
  EXPECT_EQ(cube.edgeOrient[6], 0);
  // The unnamed cubies UB and DB are taken by the two unknown positions in order: UB by the
  // "?" (orientation known), DB by the "@?".
  EXPECT_EQ(cube.edgeUnplaced[2], 1);
  EXPECT_EQ(cube.edgeUnplaced[6], 1);
  EXPECT_EQ(cube.edgeOrientUnknown[2], 0);
  EXPECT_EQ(cube.edgeOrientUnknown[6], 1);
  // "@!" still names the home cubie, URB with number 2, so the corner is placed and only its
  // orientation is open.
  EXPECT_EQ(cube.cornerCubie[1], 2);
  EXPECT_EQ(cube.cornerOrient[1], 0);
  EXPECT_EQ(cube.cornerOrientUnknown[1], 1);
  EXPECT_EQ(cube.cornerUnplaced[1], 0);
  // A single unknown cubie or orientation is enough to make this false; here there are both.
  EXPECT_FALSE(isCompletelyKnown(cube));
}

// Describes one overwritten entry of a parsed cube. Each row sets either corner or edge to a
// position from 0 and leaves the other at -1.
struct BadCubiesCase {
  const char* name;
  int corner;  // position changed, or -1
  int edge;
  // Put in place of the cubie number; the orientation stays as parsed.
  std::int32_t value;
};

void PrintTo(const BadCubiesCase& badCase, std::ostream* os) {
  *os << badCase.name;
}

class BadCubiesTest : public testing::TestWithParam<BadCubiesCase> {};

// The parser never writes such values; checkCubies still refuses them before anything else.
TEST_P(BadCubiesTest, AreRefusedAtOnceWithoutFurtherMessages) {
  // The starting cube has a flipped edge and a twisted corner, so a check that went on past the
  // bad number would add flip and twist lines. The single expected line thus proves the early
  // return.
  ParsedCube cube = parse(CubeBuffers().edge(0, "FU").corner(0, "FRU"));
  if (GetParam().corner >= 0) cube.cornerCubie[GetParam().corner] = GetParam().value;
  if (GetParam().edge >= 0) cube.edgeCubie[GetParam().edge] = GetParam().value;
  MessageSink messages;
  EXPECT_EQ(checkCubies(cube, messages), 1);
  EXPECT_EQ(messages, Lines{"Bad cubies.\n"});
}

// Corner numbers end at 8 and edge numbers at 12, so 9 and 13 are the first values too large, and
// -1 lies just below the 0 that means unknown. The repeats copy a number from the far end: corner
// 7 gets cubie 1, already at position 0, and edge 0 gets cubie 12, already at position 11.
INSTANTIATE_TEST_SUITE_P(OutOfRangeOrRepeated, BadCubiesTest,
                         testing::Values(BadCubiesCase{"CornerNumberNine", 3, -1, 9},
                                         BadCubiesCase{"NegativeCorner", 0, -1, -1},
                                         BadCubiesCase{"RepeatedCorner", 7, -1, 1},
                                         BadCubiesCase{"EdgeNumberThirteen", -1, 11, 13},
                                         BadCubiesCase{"RepeatedEdge", -1, 0, 12}),
                         [](const testing::TestParamInfo<BadCubiesCase>& caseInfo) {
                           return caseInfo.param.name;
                         });

}  // namespace
}  // namespace quorb::solver
