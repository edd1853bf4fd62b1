// The independent applier is the yardstick for every solution the solver gives, so it is
// checked here against facts of the cube that do not depend on how it is written: turns
// worked out by hand, group orders, and the reachability invariants.
#include "support/cube_turns.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "solver/random_cube.h"

namespace quorb::test {
namespace {

constexpr std::string_view kFaces = "FLUBRD";

// A cube that is far from solved and has no symmetry that could hide a wrong turn.
const std::string kScrambled = applyTurns(kSolvedCube, "R U2 F' L D B2 R' U F2 D' L2 B U'");

int orderOf(std::string_view turns) {
  std::string cube(kSolvedCube);
  for (int order = 1; order <= 2000; ++order) {
    cube = applyTurns(cube, turns);
    if (isSolvedText(cube)) return order;
  }
  return -1;
}

struct SingleTurnCase {
  const char* name;
  const char* turn;
  const char* expected;  // worked out by hand from which way each face turns
};

void PrintTo(const SingleTurnCase& testCase, std::ostream* os) {
  *os << testCase.name;
}

class SingleTurnTest : public testing::TestWithParam<SingleTurnCase> {};

TEST_P(SingleTurnTest, MovesTheCubiesOfOneLayer) {
  EXPECT_EQ(applyTurns(kSolvedCube, GetParam().turn), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, SingleTurnTest,
    testing::Values(
        // U clockwise seen from above carries the front layer to the left.
        SingleTurnCase{"U", "U",
                       "UR UB UL UF DF DR DB DL FR FL BR BL URB UBL ULF UFR DRF DFL DLB DBR"},
        SingleTurnCase{"U2", "U2",
                       "UB UL UF UR DF DR DB DL FR FL BR BL UBL ULF UFR URB DRF DFL DLB DBR"},
        SingleTurnCase{"Uprime", "U'",
                       "UL UF UR UB DF DR DB DL FR FL BR BL ULF UFR URB UBL DRF DFL DLB DBR"},
        // D clockwise seen from below carries the front layer to the right.
        SingleTurnCase{"D", "D",
                       "UF UR UB UL DL DF DR DB FR FL BR BL UFR URB UBL ULF DFL DLB DBR DRF"},
        // R clockwise carries the front of the right layer up, twisting its corners.
        SingleTurnCase{"R", "R",
                       "UF FR UB UL DF BR DB DL DR FL UR BL FDR FRU UBL ULF BRD DFL DLB BUR"},
        // F clockwise carries the top of the front layer to the right, flipping its edges.
        SingleTurnCase{"F", "F",
                       "LF UR UB UL RF DR DB DL FU FD BR BL LFU URB UBL LDF RUF RFD DLB DBR"}),
    [](const testing::TestParamInfo<SingleTurnCase>& caseInfo) { return caseInfo.param.name; });

TEST(CubeTurnsTest, FourQuarterTurnsOfAnyFaceChangeNothing) {
  for (const char face : kFaces) {
    const std::string turn(1, face);
    SCOPED_TRACE(turn);
    std::string cube = kScrambled;
    for (int q = 0; q < 3; ++q) {
      cube = applyTurns(cube, turn);
      EXPECT_NE(cube, kScrambled) << "after " << q + 1 << " quarter turns";
    }
    EXPECT_EQ(applyTurns(cube, turn), kScrambled);
  }
}

TEST(CubeTurnsTest, EveryTurnFollowedByItsInverseChangesNothing) {
  for (const char face : kFaces) {
    for (const std::string amount : {"", "2", "'"}) {
      const std::string turn = face + amount;
      SCOPED_TRACE(turn);
      const std::string turned = applyTurns(kScrambled, turn);
      EXPECT_NE(turned, kScrambled);
      EXPECT_EQ(applyTurns(turned, invertTurns(turn)), kScrambled);
    }
  }
}

TEST(CubeTurnsTest, HalfTurnIsTwoQuarterTurnsAndPrimeIsThree) {
  for (const char face : kFaces) {
    const std::string f(1, face);
    SCOPED_TRACE(f);
    EXPECT_EQ(applyTurns(kScrambled, f + "2"), applyTurns(kScrambled, f + " " + f));
    EXPECT_EQ(applyTurns(kScrambled, f + "'"), applyTurns(kScrambled, f + " " + f + " " + f));
  }
}

TEST(CubeTurnsTest, OppositeFacesCommuteAndAdjacentOnesDoNot) {
  EXPECT_EQ(applyTurns(kScrambled, "U D'"), applyTurns(kScrambled, "D' U"));
  EXPECT_EQ(applyTurns(kScrambled, "R L2"), applyTurns(kScrambled, "L2 R"));
  EXPECT_EQ(applyTurns(kScrambled, "F B"), applyTurns(kScrambled, "B F"));
  EXPECT_NE(applyTurns(kScrambled, "R U"), applyTurns(kScrambled, "U R"));
}

TEST(CubeTurnsTest, ALongSequenceAndItsInverseCancel) {
  const std::string turns = "R U2 F' L D B2 R' U F2 D' L2 B U' R2 D L' F B' U2 R";
  EXPECT_TRUE(isSolvedText(applyTurns(applyTurns(kSolvedCube, turns), invertTurns(turns))));
}

struct OrderCase {
  const char* name;
  const char* turns;
  int order;
};

void PrintTo(const OrderCase& testCase, std::ostream* os) {
  *os << testCase.name;
}

class OrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(OrderTest, RepeatingTheSequenceSolvesFirstAfterItsOrder) {
  EXPECT_EQ(orderOf(GetParam().turns), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    KnownOrders, OrderTest,
    testing::Values(OrderCase{"SexyMove", "R U R' U'", 6}, OrderCase{"RU", "R U", 105},
                    OrderCase{"RUprime", "R U'", 63}, OrderCase{"R2U2", "R2 U2", 6},
                    OrderCase{"SingleQuarterTurn", "F", 4}),
    [](const testing::TestParamInfo<OrderCase>& caseInfo) { return caseInfo.param.name; });

TEST(CubeTurnsTest, SuperflipSequenceFlipsEveryEdgeInPlace) {
  EXPECT_EQ(applyTurns(kSolvedCube, "U R2 F B R B2 R U2 L B2 R U' D' R2 F R' L B2 U2 F2"),
            "FU RU BU LU FD RD BD LD RF LF RB LB UFR URB UBL ULF DRF DFL DLB DBR");
}

// The random cube generator writes corner tokens as rotations of the cubie names and draws
// from the cubes that meet the reachability invariants; turned cubes must agree with both.
TEST(CubeTurnsTest, TurnedCubesAreReachableCubesInTheGeneratorsTokenForm) {
  const std::string turns = "R U2 F' L D B2 R' U F2 D' L2 B U' R2 D L' F B' U2 R";
  std::string cube(kSolvedCube);
  std::size_t start = 0;
  while (start < turns.size()) {
    const std::size_t end = std::min(turns.find(' ', start), turns.size());
    cube = applyTurns(cube, turns.substr(start, end - start));
    start = end + 1;
    cubetext::CubieCube cubies;
    ASSERT_TRUE(cubetext::fromCubeText(cube, cubies)) << cube;
    EXPECT_TRUE(cubetext::isReachable(cubies)) << cube;
    EXPECT_EQ(cubetext::toCubeText(cubies), cube);
  }
}

TEST(CubeTurnsTest, SolvedTextIgnoresBlanksButNotTokens) {
  EXPECT_TRUE(isSolvedText(kSolvedCube));
  EXPECT_TRUE(
      isSolvedText("  UF UR UB UL DF DR DB DL FR FL BR BL\tUFR URB UBL ULF DRF DFL DLB DBR\n"));
  EXPECT_FALSE(isSolvedText("FU UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR"));
  EXPECT_FALSE(isSolvedText("UF UR UB UL DF DR DB DL FR FL BR BL URF URB UBL ULF DRF DFL DLB DBR"));
  EXPECT_FALSE(isSolvedText("UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB"));
}

TEST(CubeTurnsTest, InvertTurnsReversesAndUndoesEachTurn) {
  EXPECT_EQ(invertTurns("R U2 F' B"), "B' F U2 R'");
  EXPECT_EQ(invertTurns(""), "");
}

TEST(CubeTurnsTest, MalformedInputIsRejected) {
  EXPECT_THROW(applyTurns(kSolvedCube, "R X"), std::invalid_argument);
  EXPECT_THROW(applyTurns(kSolvedCube, "R3"), std::invalid_argument);
  EXPECT_THROW(applyTurns(kSolvedCube, "r"), std::invalid_argument);
  EXPECT_THROW(applyTurns("UF UR", "R"), std::invalid_argument);
  EXPECT_THROW(
      applyTurns("UFR UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR", "R"),
      std::invalid_argument);
  EXPECT_THROW(
      applyTurns("XF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR", "R"),
      std::invalid_argument);
}

}  // namespace
}  // namespace quorb::test
