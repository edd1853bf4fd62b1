// The transformation tables: spot values from the solved cube, every row a permutation undone
// by its inverse move, and every entry the coordinate of the cube that the independent
// applier turns.
#include "solver/move_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "solver/random_cube.h"
#include "solver/coordinates.h"
#include "solver/solution_text.h"
#include "solver_test_support.h"
#include "support/cube_turns.h"

namespace quorb::solver {
namespace {

using test::BuiltTablesTest;
using test::coordinatesOf;

// Reads the built tables through moves() as const references, so the tests change nothing and can
// run in any order. One group looks at the numbers alone: everyMoveTable wraps the move tables in
// a common view, and the permutation and inverse tests walk those views. The other group compares
// two paths to the same result: turning the cube's text and then computing its coordinates,
// against computing the coordinates first and then looking up the move. Phase1Values and
// Phase2Values are the records in which the two paths meet. The last tests compare the conversion
// and merge tables with the coordinate functions they stand in for.
class MoveTablesTest : public BuiltTablesTest {};

// Phase-2 rows: F2 L2 U U2 U' B2 R2 D D2 D' "F2 B2" "R2 L2" "U D'" "U2 D2" "U' D".
enum Phase2Row : int { kF2 = 0, kL2 = 1, kU = 2, kB2 = 5, kR2 = 6, kD = 7 };
// Rows of the phase-1 tables, three to a face in the order clockwise, half, counter-clockwise, so
// R as the fifth face starts at 3 * 4 = 12. They do not fit the phase-2 tables: U is row 6 here
// but row 2 there.
enum Move : int { kF = 0, kR = 12, kUMove = 6, kDMove = 15 };

struct SpotValue {
  const char* name;
  std::int32_t actual;
  std::int32_t expected;
};

TEST_F(MoveTablesTest, SpotValuesFromTheSolvedCube) {
  const TransformationTables& t = moves();
  const SliceEdgeTables& s = t.sliceEdgeTables;
  // Column 0 is the solved cube in most tables, but its up edges stand at 11856 and its down edges
  // at 1656, so those columns are used for the slice-edge tables.
  const SpotValue values[] = {
      {"twistMoves[F][0]", t.twistMoves.at(kF, 0), 804},
      {"flipMoves[F][0]", t.flipMoves.at(kF, 0), 1094},
      {"locationMoves[F][0]", t.locationMoves.at(kF, 0), 365},
      {"cornerPermutationMoves[F][0]", t.cornerPermutationMoves.at(kF, 0), 16008},
      {"up positions[F][11856]", s.positions.at(SliceEdgeTables::kUpRows + kF, 11856), 7809},
      {"down positions[F][1656]", s.positions.at(SliceEdgeTables::kDownRows + kF, 1656), 801},
      {"middle positions[F][0]", s.positions.at(SliceEdgeTables::kMiddleRows + kF, 0), 8766},
      {"twistMoves[R][0]", t.twistMoves.at(kR, 0), 1710},
      {"locationMoves[R][0]", t.locationMoves.at(kR, 0), 231},
      {"cornerPermutationMoves[R][0]", t.cornerPermutationMoves.at(kR, 0), 20325},
      {"cornerPermutationMoves[U][0]", t.cornerPermutationMoves.at(kUMove, 0), 5880},
      {"cornerPermutationMoves[D][0]", t.cornerPermutationMoves.at(kDMove, 0), 9},
      {"udEdgePermutationMoves[U][0]", t.udEdgePermutationMoves.at(kU, 0), 5880},
      {"udEdgePermutationMoves[F2][0]", t.udEdgePermutationMoves.at(kF2, 0), 21024},
      {"udEdgePermutationMoves[D][0]", t.udEdgePermutationMoves.at(kD, 0), 18},
      {"middleEdgePermutationMoves[F2][0]", t.middleEdgePermutationMoves.at(kF2, 0), 6},
      {"middleEdgePermutationMoves[R2][0]", t.middleEdgePermutationMoves.at(kR2, 0), 14},
      {"up conversion[11856]", s.upConversion.at(0, 11856), 1656},
      {"down conversion[1656]", s.downConversion.at(0, 1656), 0},
      {"middle conversion[0]", s.middleConversion.at(0, 0), 0},
      {"up phase2Ready[11856]", s.upReady.at(0, 11856), 1},
      {"down phase2Ready[1656]", s.downReady.at(0, 1656), 1},
      {"layerMerge[1656][0]", s.layerMerge.at(1656, 0), 0},
  };
  // EXPECT rather than ASSERT lets one run list all the wrong values, which helps to tell a single
  // bad row from a shifted numbering.
  for (const SpotValue& value : values) EXPECT_EQ(value.actual, value.expected) << value.name;
  // A turn of U or D moves no middle-layer edge, so both rows must be the identity over all 24
  // orders.
  for (std::int32_t i = 0; i < kMiddleEdgePermutations; ++i) {
    EXPECT_EQ(t.middleEdgePermutationMoves.at(kU, i), i) << "U keeps the middle edges";
    EXPECT_EQ(t.middleEdgePermutationMoves.at(kD, i), i) << "D keeps the middle edges";
  }
}

TEST_F(MoveTablesTest, FilledCountsAndMasksAreThoseOfCompleteCubes) {
  const TransformationTables& t = moves();
  // The counts follow from the cube: 3^7 = 2187 twists and 2^11 = 2048 flips, as the last corner
  // and edge are fixed by the rest; 495 ways to choose 4 of 12 places; 8! = 40320; 4! = 24; 12 *
  // 11 * 10 * 9 = 11880 and 8 * 7 * 6 * 5 = 1680 ordered placings of four edges.
  EXPECT_EQ(t.twistMoves.count, 2187);
  EXPECT_EQ(t.flipMoves.count, 2048);
  EXPECT_EQ(t.locationMoves.count, 495);
  EXPECT_EQ(t.cornerPermutationMoves.count, 40320);
  EXPECT_EQ(t.udEdgePermutationMoves.count, 40320);
  EXPECT_EQ(t.middleEdgePermutationMoves.count, 24);
  EXPECT_EQ(t.sliceEdgeTables.positions.count, 11880);
  EXPECT_EQ(t.sliceEdgeTables.layerMerge.count, 1680);
  // Or-ing the masks makes one comparison enough: the result is zero only if each of the five is
  // zero.
  EXPECT_EQ(t.twistMoves.mask | t.flipMoves.mask | t.locationMoves.mask |
                t.cornerPermutationMoves.mask | t.sliceEdgeTables.mask,
            0u);
  EXPECT_EQ(t.phase2Moves, kPhase2Moves);
}

// One move table as the tests walk it: rows, filled count and entry look-up.
struct TableView {
  const char* name;
  int rows;
  std::int32_t count;
  std::function<std::int32_t(int row, std::int32_t i)> at;
};

// The look-ups capture the tables by reference, so the views must not outlive t. A new move table
// added here is picked up by both the permutation test and the inverse test.
std::vector<TableView> everyMoveTable(const TransformationTables& t) {
  const SliceEdgeTables& s = t.sliceEdgeTables;
  // The up, down and middle slices share one positions table in separate blocks of rows. Adding
  // the block's first row lets callers number the moves from 0, as in the other tables.
  const auto positions = [&s](int first) {
    return [&s, first](int row, std::int32_t i) -> std::int32_t {
      return s.positions.at(first + row, i);
    };
  };
  return {
      {"twistMoves", kMoveCount, t.twistMoves.count,
       [&t](int row, std::int32_t i) -> std::int32_t { return t.twistMoves.at(row, i); }},
      {"flipMoves", kMoveCount, t.flipMoves.count,
       [&t](int row, std::int32_t i) -> std::int32_t { return t.flipMoves.at(row, i); }},
      {"locationMoves", kMoveCount, t.locationMoves.count,
       [&t](int row, std::int32_t i) -> std::int32_t { return t.locationMoves.at(row, i); }},
      {"cornerPermutationMoves", kMoveCount, t.cornerPermutationMoves.count,
       [&t](int row, std::int32_t i) -> std::int32_t {
         return t.cornerPermutationMoves.at(row, i);
       }},
      {"up positions", kMoveCount, s.positions.count, positions(SliceEdgeTables::kUpRows)},
      {"down positions", kMoveCount, s.positions.count, positions(SliceEdgeTables::kDownRows)},
      {"middle positions", kMoveCount, s.positions.count, positions(SliceEdgeTables::kMiddleRows)},
      {"udEdgePermutationMoves", kPhase2MoveCount, t.udEdgePermutationMoves.count,
       [&t](int row, std::int32_t i) -> std::int32_t {
         return t.udEdgePermutationMoves.at(row, i);
       }},
      {"middleEdgePermutationMoves", kPhase2MoveCount, t.middleEdgePermutationMoves.count,
       [&t](int row, std::int32_t i) -> std::int32_t {
         return t.middleEdgePermutationMoves.at(row, i);
       }},
  };
}

TEST_F(MoveTablesTest, EveryRowIsAPermutationOfItsNumbers) {
  for (const TableView& table : everyMoveTable(moves())) {
    for (int row = 0; row < table.rows; ++row) {
      std::vector<bool> seen(static_cast<std::size_t>(table.count), false);
      std::int32_t distinct = 0;
      for (std::int32_t i = 0; i < table.count; ++i) {
        const std::int32_t next = table.at(row, i);
        // Both bounds must stop the test at once, because next is used as an index into seen just
        // below.
        ASSERT_GE(next, 0) << table.name << " row " << row << " entry " << i;
        ASSERT_LT(next, table.count) << table.name << " row " << row << " entry " << i;
        if (!seen[static_cast<std::size_t>(next)]) ++distinct;
        seen[static_cast<std::size_t>(next)] = true;
      }
      // With all entries in range, count distinct values among count entries leave no number
      // missed or repeated, which makes the row a permutation.
      EXPECT_EQ(distinct, table.count) << table.name << " row " << row;
    }
  }
}

// Pairs of rows that undo each other (a row paired with itself is its own inverse).
struct InversePair {
  int row;
  int inverse;
};

// Builds the pairs from the row layout: R is face 4 and gives {12, 14} and {13, 13}, while the
// paired turns follow the 18 face turns, so "R L'" gives {21, 23}. The order of rows within each
// group of three must stay as it is for this to hold.
std::vector<InversePair> phase1Inverses() {
  std::vector<InversePair> pairs;
  for (int face = 0; face < kFaceCount; ++face) {
    pairs.push_back({3 * face, 3 * face + 2});      // clockwise, counter-clockwise
    pairs.push_back({3 * face + 1, 3 * face + 1});  // half turn
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int first = kFaceTurnCount + 3 * axis;  // "F B'", "R L'", "U D'"
    pairs.push_back({first, first + 2});          // undone by "F' B", "R' L", "U' D"
    pairs.push_back({first + 1, first + 1});      // "F2 B2", "R2 L2", "U2 D2"
  }
  return pairs;
}

// Indexed by phase-2 row, not by phase-1 move: U in row 2 pairs with U' in row 4, and half turns
// undo themselves.
const std::vector<InversePair> kPhase2Inverses = {{0, 0},   {1, 1},   {2, 4},   {3, 3},
                                                  {5, 5},   {6, 6},   {7, 9},   {8, 8},
                                                  {10, 10}, {11, 11}, {12, 14}, {13, 13}};

TEST_F(MoveTablesTest, EveryMoveIsUndoneByItsInverseMove) {
  for (const TableView& table : everyMoveTable(moves())) {
    // The number of rows tells the two numberings apart, so this choice relies on phase-1 and
    // phase-2 tables having different row counts.
    const std::vector<InversePair> pairs =
        table.rows == kMoveCount ? phase1Inverses() : kPhase2Inverses;
    for (const InversePair& pair : pairs) {
      for (std::int32_t i = 0; i < table.count; ++i) {
        // F takes twist 0 to 804, so row 2, F', must take 804 back to 0. One direction per pair is
        // enough: on a finite set, a map that undoes a permutation is also undone by it.
        ASSERT_EQ(table.at(pair.inverse, table.at(pair.row, i)), i)
            << table.name << ": row " << pair.inverse << " after row " << pair.row << " from " << i;
      }
    }
  }
}

TEST_F(MoveTablesTest, ExactlyThePhase2MovesKeepTheSolvedCubesPhase1Coordinates) {
  const TransformationTables& t = moves();
  for (int m = 0; m < kMoveCount; ++m) {
    // All three must stay 0, the solved cube's value. F already fails on twist, which becomes 804,
    // while U passes.
    const bool keeps =
        t.twistMoves.at(m, 0) == 0 && t.flipMoves.at(m, 0) == 0 && t.locationMoves.at(m, 0) == 0;
    const bool phase2 =
        std::find(kPhase2Moves.begin(), kPhase2Moves.end(), m) != kPhase2Moves.end();
    // Comparing the two flags catches both kinds of error, a phase-2 move left out of the list and
    // a listed move that leaves the subgroup.
    EXPECT_EQ(keeps, phase2) << kMoveNames[m];
  }
}

// The seven phase-1 coordinates of a cube, in one comparable record.
struct Phase1Values {
  std::int32_t twist, flip, location, corners, up, down, middle;
  bool operator==(const Phase1Values&) const = default;
};

// Lets GoogleTest print the coordinates by name when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Phase1Values& v) {
  return os << "twist " << v.twist << ", flip " << v.flip << ", location " << v.location
            << ", corners " << v.corners << ", up " << v.up << ", down " << v.down << ", middle "
            << v.middle;
}

// The values are matched to the fields by position and all have the same type, so a changed field
// order would still compile. Keep this, the struct and afterMove in step.
Phase1Values phase1Values(const CubeCoordinates& c) {
  return {c.CornerTwist,
          c.EdgeFlip,
          c.MiddleEdgeLocation,
          c.CornerPermutation,
          c.UpSliceEdgePosition,
          c.DownSliceEdgePosition,
          c.MiddleSliceEdgePosition};
}

// Each coordinate is moved on its own, from its old value and the move alone; no look-up needs
// another coordinate.
Phase1Values afterMove(const TransformationTables& t, int m, const Phase1Values& v) {
  const SliceEdgeTables& s = t.sliceEdgeTables;
  return {t.twistMoves.at(m, v.twist),
          t.flipMoves.at(m, v.flip),
          t.locationMoves.at(m, v.location),
          t.cornerPermutationMoves.at(m, v.corners),
          s.positions.at(SliceEdgeTables::kUpRows + m, v.up),
          s.positions.at(SliceEdgeTables::kDownRows + m, v.down),
          s.positions.at(SliceEdgeTables::kMiddleRows + m, v.middle)};
}

TEST_F(MoveTablesTest, EveryMoveTurnsTheCoordinatesAsTheIndependentApplierTurnsTheCube) {
  cubetext::RandomCubeGenerator generator(2024);
  for (int n = 0; n < 40; ++n) {
    // The solved cube goes first, so a basic error shows up on the simplest case.
    const std::string cube = n == 0 ? std::string(quorb::test::kSolvedCube) : generator.nextText();
    const Phase1Values before = phase1Values(coordinatesOf(cube));
    for (int m = 0; m < kMoveCount; ++m) {
      const std::string turned = quorb::test::applyTurns(cube, kMoveNames[m]);
      ASSERT_EQ(afterMove(moves(), m, before), phase1Values(coordinatesOf(turned)))
          << kMoveNames[m] << " on " << cube;
    }
  }
}

// The phase-2 coordinates straight from the cubies, with no table: the eight up and down
// edges over their positions, the four middle edges over theirs.
struct Phase2Values {
  std::int32_t corners, upDown, middle;
  bool operator==(const Phase2Values&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Phase2Values& v) {
  return os << "corners " << v.corners << ", up-down edges " << v.upDown << ", middle edges "
            << v.middle;
}

// Meant for cubes of the phase-2 subgroup only, where the up and down edges fill positions 0 to 7
// and the middle edges 8 to 11.
Phase2Values phase2ValuesOfCubies(const std::string& cubeText) {
  const test::CubeBuffers buffers = test::buffersOf(cubeText);
  ParsedCube cube{};
  MessageSink messages;
  // A fatal ASSERT cannot be used in a function that returns a value, so a parse error is recorded
  // and the function goes on.
  EXPECT_EQ(parseCubies(buffers.edges, buffers.corners, cube, messages), 0);
  Arrangement corners(8);
  corners.copyFrom(cube.cornerCubie);
  Arrangement upDown(8);
  upDown.copyFrom(cube.edgeCubie);
  Arrangement middle(4);
  // Middle edges are numbered 8 to 11, but a rank over four needs 0 to 3: edge 10 becomes 2. An up
  // or down edge here would give a negative number.
  for (int p = 0; p < 4; ++p) middle.values[p] = cube.edgeCubie[8 + p] - 8;
  return {corners.arrangementRank(), upDown.arrangementRank(), middle.arrangementRank()};
}

// The same through the tables, as a phase-1 end hands a cube to phase 2.
Phase2Values phase2ValuesThroughTables(const TransformationTables& t, const CubeCoordinates& c) {
  const SliceEdgeTables& s = t.sliceEdgeTables;
  EXPECT_EQ(s.upReady.at(0, c.UpSliceEdgePosition), 1);
  EXPECT_EQ(s.downReady.at(0, c.DownSliceEdgePosition), 1);
  // For the solved cube, up 11856 converts to 1656 and down 1656 to 0, and layerMerge at (1656, 0)
  // gives 0, the rank of eight edges in order.
  return {c.CornerPermutation,
          s.layerMerge.at(s.upConversion.at(0, c.UpSliceEdgePosition),
                          s.downConversion.at(0, c.DownSliceEdgePosition)),
          s.middleConversion.at(0, c.MiddleSliceEdgePosition)};
}

// Random cubes of the phase-2 subgroup: sequences of its ten face turns.
std::vector<std::string> phase2Cubes(int count) {
  const char* const turns[] = {"U", "U2", "U'", "D", "D2", "D'", "F2", "B2", "R2", "L2"};
  // The standard fixes the numbers mt19937 gives for a seed, and taking the remainder avoids
  // library-specific distributions, so the same cubes come up on every platform.
  std::mt19937 random(7);
  std::vector<std::string> cubes{std::string(quorb::test::kSolvedCube)};
  for (int n = 1; n < count; ++n) {
    std::string sequence;
    for (int i = 0; i < 25; ++i) sequence += std::string(turns[random() % 10]) + " ";
    cubes.push_back(test::turnedCube(sequence));
  }
  return cubes;
}

TEST_F(MoveTablesTest, Phase2MovesTurnThePhase2CoordinatesAsTheApplierTurnsTheCube) {
  const TransformationTables& t = moves();
  for (const std::string& cube : phase2Cubes(30)) {
    const Phase2Values before = phase2ValuesOfCubies(cube);
    // Checked before any move, so that an error in the conversions is not mistaken for one in the
    // move tables.
    ASSERT_EQ(phase2ValuesThroughTables(t, coordinatesOf(cube)), before) << cube;
    for (int i = 0; i < kPhase2MoveCount; ++i) {
      // Two numberings meet here: corners use the full phase-1 table and need the move number,
      // while the two edge tables use the phase-2 row. For U, i is 2 and move is 6.
      const int move = t.phase2Moves[static_cast<std::size_t>(i)];
      const Phase2Values after{t.cornerPermutationMoves.at(move, before.corners),
                               t.udEdgePermutationMoves.at(i, before.upDown),
                               t.middleEdgePermutationMoves.at(i, before.middle)};
      const std::string turned = quorb::test::applyTurns(cube, kMoveNames[move]);
      ASSERT_EQ(after, phase2ValuesOfCubies(turned)) << kMoveNames[move] << " on " << cube;
    }
  }
}

TEST_F(MoveTablesTest, ConversionsHoldTheCoordinatesFunctionsForEveryPosition) {
  const SliceEdgeTables& s = moves().sliceEdgeTables;
  for (std::int32_t i = 0; i < kSliceEdgePositions; ++i) {
    ASSERT_EQ(s.upConversion.at(0, i), edgeLayerPosition(i)) << i;
    ASSERT_EQ(s.downConversion.at(0, i), edgeLayerPosition(i)) << i;
    ASSERT_EQ(s.middleConversion.at(0, i), middleEdgePermutation(i)) << i;
    // The flag is stored as a number, so it is turned into a bool before the comparison.
    ASSERT_EQ(s.upReady.at(0, i) != 0, isPhase2Ready(i)) << i;
    ASSERT_EQ(s.downReady.at(0, i) != 0, isPhase2Ready(i)) << i;
  }
}

// layerMerge is filled by a fast path of its own; it must agree with the general merge of
// the coordinates for every pair, consistent or not.
TEST_F(MoveTablesTest, LayerMergeAgreesWithTheGeneralMergeOfTwoLayerPositions) {
  const MoveTable<std::uint16_t>& merge = moves().sliceEdgeTables.layerMerge;
  // Takes every 11th up position with all down positions, 153 * 1680 = 257040 pairs. As 11 shares
  // no factor with 1680, the chosen positions do not fall into step with the numbering.
  for (std::int32_t up = 0; up < kEdgeLayerPositions; up += 11) {
    for (std::int32_t down = 0; down < kEdgeLayerPositions; ++down) {
      ASSERT_EQ(merge.at(up, down), upDownEdgePermutation(up, down))
          << "up " << up << ", down " << down;
    }
  }
}

}  // namespace
}  // namespace quorb::solver
