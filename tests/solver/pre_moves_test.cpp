// The byte cubes of fast search's pre-moves against the solver's own cube arithmetic and the
// independent applier of tests/support: composing, the phase-1 coordinates read off two
// cubes, and the tails.
#include "solver/pre_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "solver/coordinates.h"
#include "solver/search_direction.h"
#include "solver/start_coordinates.h"
#include "solver_test_support.h"

namespace quorb::solver {
namespace {

ParsedCube turned(const std::string& moves) {
  return test::parsedCube(test::turnedCube(moves));
}

std::string movesText(const PreMoveTail& tail) {
  static const char* const kAmounts[] = {"", "2", "'"};
  std::string text;
  for (int i = 0; i < tail.length; ++i) {
    const int move = tail.moves[i];
    text += std::string(1, kFaceLetters[static_cast<std::size_t>(move / kTurnAmounts)]) +
            kAmounts[move % kTurnAmounts] + " ";
  }
  return text;
}

using test::expectSamePieces;

struct Pair {
  const char* first;
  const char* second;
};
// Quarter and half turns, twisted corners and flipped edges on both sides, middle edges
// moved out of the middle layer and back.
constexpr Pair kPairs[] = {
    {"", ""},
    {"R", "U"},
    {"F", "F'"},
    {"R U R' U'", "F2 B L'"},
    {"D' L2 F B' R", "B U' R2 D F L"},
    {"F B L R U D F' B' L' R'", "U2 D2 F R' L B'"},
};

TEST(PieceCubeTest, ComposedBytesAreTheTurnsInOrder) {
  for (const Pair& c : kPairs) {
    const std::string both = std::string(c.first) + " " + c.second;
    const PieceCube first = pieceCubeOf(turned(c.first));
    const PieceCube second = pieceCubeOf(turned(c.second));
    expectSamePieces(parsedCubeOf(composedPieces(first, second)), turned(both), both);
  }
}

TEST(PieceCubeTest, Phase1CoordinatesOfTwoCubesAreThoseOfTheComposedCube) {
  for (const Pair& c : kPairs) {
    const std::string both = std::string(c.first) + " " + c.second;
    CubeCoordinates expected{};
    computeCoordinates(turned(both), expected);
    const Phase1Coordinates actual =
        phase1CoordinatesOf(pieceCubeOf(turned(c.first)), pieceCubeOf(turned(c.second)));
    EXPECT_EQ(actual.twist, expected.CornerTwist) << both;
    EXPECT_EQ(actual.flip, expected.EdgeFlip) << both;
    EXPECT_EQ(actual.location, expected.MiddleEdgeLocation) << both;
  }
}

TEST(StartCoordinatesTest, TablesMadeForTheSecondCubeGiveTheCoordinatesOfBoth) {
  for (const Pair& c : kPairs) {
    const PieceCube first = pieceCubeOf(turned(c.first));
    const PieceCube second = pieceCubeOf(turned(c.second));
    const Phase1Coordinates expected = phase1CoordinatesOf(first, second);
    const Phase1Coordinates actual = StartCoordinates(second).of(tailKeyOf(first));
    EXPECT_EQ(actual.twist, expected.twist) << c.first << " | " << c.second;
    EXPECT_EQ(actual.flip, expected.flip) << c.first << " | " << c.second;
    EXPECT_EQ(actual.location, expected.location) << c.first << " | " << c.second;
  }
}

TEST(StartCoordinatesTest, EveryTailsKeyGivesItsStartsCoordinates) {
  // Before a cube whose corners, edges, twists and flips are all moved, as fast search sets
  // up its starts; the turned keys are checked with the tails below.
  const PieceCube cube = pieceCubeOf(turned("D' F L2 B' U R2 F' D L' B2 R U'"));
  const StartCoordinates coordinates(cube);
  for (const PreMoveTail& tail : allPreMoveTails()) {
    const std::string moves = movesText(tail);
    const Phase1Coordinates expected = phase1CoordinatesOf(pieceCubeOf(turned(moves)), cube);
    const Phase1Coordinates actual = coordinates.of(tail.key);
    ASSERT_EQ(actual.twist, expected.twist) << moves;
    ASSERT_EQ(actual.flip, expected.flip) << moves;
    ASSERT_EQ(actual.location, expected.location) << moves;
  }
}

TEST(PreMoveTailTest, TailsAreDistinctAndTheirCubesAreTheirMoves) {
  const std::size_t kCounts[] = {1, 4, 54, 720, 9612};
  // Any cube will do: the turned key before the turned cube must give the coordinates of the
  // whole start turned about U-D, which is where fast search reads the conjugate pair from.
  const ParsedCube cube = turned("L' D2 B R U' F2 D L2");
  const StartCoordinates turnedCoordinates(
      pieceCubeOf(cubeInDirection(cube, kQuarterAboutUpDown)));
  for (int length = 0; length <= kMostPreMoves; ++length) {
    const auto tails = preMoveTails(length);
    ASSERT_EQ(tails.size(), kCounts[length]) << "length " << length;
    std::set<std::string> seen;
    for (const PreMoveTail& tail : tails) {
      ASSERT_EQ(tail.length, length);
      const std::string moves = movesText(tail);
      EXPECT_TRUE(seen.insert(moves).second) << moves;
      const PieceCube tailCube = pieceCubeOf(turned(moves));
      const PiecePlaces places = placesOf(tailCube);
      EXPECT_TRUE(std::equal(std::begin(places.corners), std::end(places.corners),
                             std::begin(tail.places.corners)) &&
                  std::equal(std::begin(places.edges), std::end(places.edges),
                             std::begin(tail.places.edges)))
          << moves;
      const ParsedCube start = parsedCubeOf(composedPieces(tailCube, pieceCubeOf(cube)));
      CubeCoordinates expected{};
      computeCoordinates(cubeInDirection(start, kQuarterAboutUpDown), expected);
      const Phase1Coordinates actual = turnedCoordinates.of(tail.turnedKey);
      EXPECT_EQ(actual.twist, expected.CornerTwist) << moves;
      EXPECT_EQ(actual.flip, expected.EdgeFlip) << moves;
      EXPECT_EQ(actual.location, expected.MiddleEdgeLocation) << moves;
      if (length > 0) {
        // The first move after phase 2: a clockwise quarter turn of F, L, B or R.
        const int first = tail.moves[0];
        EXPECT_EQ(first % kTurnAmounts, 0) << moves;
        EXPECT_NE(first / kTurnAmounts, 2) << moves;
        EXPECT_NE(first / kTurnAmounts, 5) << moves;
      }
    }
  }
}

}  // namespace
}  // namespace quorb::solver
