// The cube arithmetic fast search's pre-moves rest on: every face-turn cube, and cubes put
// together one after the other, against the independent applier of tests/support.
#include "solver/search_direction.h"

#include <gtest/gtest.h>

#include <string>

#include "solver_test_support.h"

namespace quorb::solver {
namespace {

using test::expectSamePieces;
using test::parsedCube;

std::string moveName(int move) {
  static const char* const kAmounts[] = {"", "2", "'"};
  return std::string(1, kFaceLetters[static_cast<std::size_t>(move / kTurnAmounts)]) +
         kAmounts[move % kTurnAmounts];
}

TEST(FaceTurnCubeTest, EveryFaceTurnIsTheApplierTurningTheSolvedCube) {
  for (int move = 0; move < kFaceTurnCount; ++move)
    expectSamePieces(faceTurnCube(move), parsedCube(test::turnedCube(moveName(move))),
                     moveName(move));
}

// Put together, cubes act as their turns one after the other; the cases mix quarter and half
// turns, twisted corners and flipped edges on both sides.
TEST(ComposedCubeTest, TwoCubesTogetherAreTheirTurnsInOrder) {
  struct Case {
    const char* first;
    const char* second;
  };
  const Case kCases[] = {
      {"R", "U"}, {"F", "F"}, {"R U R' U'", "F2 B L'"}, {"D' L2 F", "B U' R2 D"}, {"", "F L"},
  };
  for (const Case& c : kCases) {
    const std::string both = std::string(c.first) + " " + c.second;
    expectSamePieces(
        composedCube(parsedCube(test::turnedCube(c.first)), parsedCube(test::turnedCube(c.second))),
        parsedCube(test::turnedCube(both)), both);
  }
}

}  // namespace
}  // namespace quorb::solver
