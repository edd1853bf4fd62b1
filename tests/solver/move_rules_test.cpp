// The move set's costs in the three metrics and the rules of which move may follow which.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/move_costs.h"
#include "solver/move_succession.h"
#include "solver/move_tables.h"

namespace quorb::solver {
namespace {

// The move numbering: faces F L U B R D, each clockwise, half, counter-clockwise, then the
// slice pairs of the three axes.
const char* const kNames[kMoveCount] = {
    "F",    "F2",    "F'",   "L",    "L2",    "L'",   "U",    "U2",    "U'",
    "B",    "B2",    "B'",   "R",    "R2",    "R'",   "D",    "D2",    "D'",
    "F B'", "F2 B2", "F' B", "R L'", "R2 L2", "R' L", "U D'", "U2 D2", "U' D",
};

// Looks the name up in kNames, so a test can speak of "F B'" instead of 18. An unknown name
// records a failure without ending the test and returns 0, which is a valid index but also the
// number of F, so later failures in the same test may only follow from this one.
int moveNamed(const std::string& name) {
  for (int m = 0; m < kMoveCount; ++m) {
    if (name == kNames[m]) return m;
  }
  ADD_FAILURE() << "no move is named " << name;
  return 0;
}

// The order counts as well as the set, because the phase-2 number is an index: number 0 is F2
// (move 1) and number 2 is U (move 6). The expected list has 15 names and must grow along with
// kPhase2MoveCount, since the loop indexes it up to that count.
TEST(MoveCostTest, Phase2MovesAreTheHalfTurnsAndTheUpDownTurns) {
  const std::vector<std::string> expected = {"F2",    "L2",    "U",    "U2",    "U'",
                                             "B2",    "R2",    "D",    "D2",    "D'",
                                             "F2 B2", "R2 L2", "U D'", "U2 D2", "U' D"};
  for (int i = 0; i < kPhase2MoveCount; ++i) {
    EXPECT_EQ(kNames[kPhase2Moves[static_cast<std::size_t>(i)]],
              expected[static_cast<std::size_t>(i)])
        << "phase-2 move " << i;
  }
}

// The expected cost of each kind of move in one metric. A pair is a single entry of the move set
// that turns two opposite faces.
struct MetricCase {
  const char* name;
  std::int32_t metric;
  int quarter;
  int half;
  int pairOfQuarters;
  int pairOfHalves;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MetricCase.
void PrintTo(const MetricCase& metricCase, std::ostream* os) {
  *os << metricCase.name;
}

// The instantiated tests run under the suite name Metrics/MoveCostTest, so they can stand beside
// the plain TESTs of MoveCostTest.
class MoveCostTest : public testing::TestWithParam<MetricCase> {};

TEST_P(MoveCostTest, EveryMoveCostsWhatItsKindCosts) {
  const MetricCase& c = GetParam();
  ASSERT_TRUE(isSupportedMetric(c.metric));
  const MoveCostTable table = buildMoveCostTable(c.metric);
  for (int m = 0; m < kMoveCount; ++m) {
    const std::string name = kNames[m];
    // The kind is read off the name: a blank marks a pair, a 2 marks half turns. "R2 L2" has both
    // and must cost pairOfHalves, 4 in metric 1; "U D'" has only the blank and costs 2 there.
    const bool pair = name.find(' ') != std::string::npos;
    const bool half = name.find('2') != std::string::npos;
    const int expected =
        pair ? (half ? c.pairOfHalves : c.pairOfQuarters) : (half ? c.half : c.quarter);
    EXPECT_EQ(table[m], expected) << name;
  }
  // The table repeats the costs from kPhase2CostOffset on, indexed by phase-2 number. For U, entry
  // kPhase2CostOffset + 2 must equal entry 6.
  for (int i = 0; i < kPhase2MoveCount; ++i) {
    const int move = kPhase2Moves[static_cast<std::size_t>(i)];
    EXPECT_EQ(table[kPhase2CostOffset + i], table[move]) << "phase-2 move " << kNames[move];
  }
}

INSTANTIATE_TEST_SUITE_P(Metrics, MoveCostTest,
                         testing::Values(MetricCase{"QuarterTurns", 1, 1, 2, 2, 4},
                                         MetricCase{"FaceTurns", 2, 1, 1, 2, 2},
                                         MetricCase{"SliceTurns", 3, 1, 1, 1, 1}),
                         [](const testing::TestParamInfo<MetricCase>& caseInfo) {
                           // This becomes part of the test's name, so each case needs its own,
                           // made of letters, digits and underscores.
                           return caseInfo.param.name;
                         });

TEST(MoveCostTest, OnlyTheThreeMetricsAreSupported) {
  EXPECT_FALSE(isSupportedMetric(0));
  EXPECT_FALSE(isSupportedMetric(4));
  EXPECT_FALSE(isSupportedMetric(-2));
}

// A sequence of moves made from the start state, and whether the next move may follow it.
struct SuccessionCase {
  const char* name;
  // Made in this order; every one of them must itself be allowed.
  std::vector<std::string> before;
  std::string next;
  bool allowed;
};

void PrintTo(const SuccessionCase& successionCase, std::ostream* os) {
  *os << successionCase.name;
}

class MoveSuccessionTest : public testing::TestWithParam<SuccessionCase> {};

TEST_P(MoveSuccessionTest, AllowsOnlyTheMovesItsRulesAllow) {
  const MoveSuccessionTable table = buildMoveSuccessionTable();
  int state = kStartState;
  for (const std::string& move : GetParam().before) {
    state = table.after(moveNamed(move), state);
    // State 0 means refused, and it refuses whatever follows. Without this stop, a mistake in the
    // moves before would let a case that expects a refusal pass for the wrong reason.
    ASSERT_NE(state, 0) << move << " was refused on the way";
  }
  EXPECT_EQ(table.after(moveNamed(GetParam().next), state) != 0, GetParam().allowed);
}

// The face that must come first on an axis is F, U or R; R comes before L although L has the lower
// number. Two opposite turns that equal a slice pair are refused even in the right order, as the
// pair is a move of its own: F then B' is refused, F then B2 is not.
INSTANTIATE_TEST_SUITE_P(
    Rules, MoveSuccessionTest,
    testing::Values(SuccessionCase{"SameQuarterTurnTwice", {"F"}, "F", false},
                    SuccessionCase{"SameFaceQuarterThenHalf", {"F"}, "F2", false},
                    SuccessionCase{"SameFaceHalfThenPrime", {"R2"}, "R'", false},
                    SuccessionCase{"OtherAxisAfterAFace", {"F"}, "R", true},
                    SuccessionCase{"FirstFaceThenSecondFace", {"F"}, "B", true},
                    SuccessionCase{"SecondFaceThenFirstFace", {"B"}, "F", false},
                    SuccessionCase{"SecondFaceThenFirstFaceHalf", {"B2"}, "F2", false},
                    SuccessionCase{"FThenBPrimeIsTheSlicePairFBPrime", {"F"}, "B'", false},
                    SuccessionCase{"F2ThenB2IsTheSlicePairF2B2", {"F2"}, "B2", false},
                    SuccessionCase{"FPrimeThenBIsTheSlicePairFPrimeB", {"F'"}, "B", false},
                    SuccessionCase{"FThenB2IsNoSlicePair", {"F"}, "B2", true},
                    SuccessionCase{"F2ThenBPrimeIsNoSlicePair", {"F2"}, "B'", true},
                    SuccessionCase{"RThenLAllowed", {"R"}, "L", true},
                    SuccessionCase{"RThenLPrimeIsTheSlicePairRLPrime", {"R"}, "L'", false},
                    SuccessionCase{"LThenRForbidden", {"L"}, "R", false},
                    SuccessionCase{"UThenDAllowed", {"U"}, "D", true},
                    SuccessionCase{"UThenDPrimeIsTheSlicePairUDPrime", {"U"}, "D'", false},
                    SuccessionCase{"DThenUForbidden", {"D"}, "U", false},
                    SuccessionCase{"ClosedAxisTakesNoFirstFace", {"F", "B"}, "F2", false},
                    SuccessionCase{"ClosedAxisTakesNoSecondFace", {"F", "B"}, "B'", false},
                    SuccessionCase{"ClosedAxisTakesNoSlicePair", {"U2", "D"}, "U2 D2", false},
                    SuccessionCase{"ClosedAxisLetsOtherAxesGo", {"F", "B"}, "U", true},
                    SuccessionCase{"ClosedAxisLetsOtherSlicePairsGo", {"R", "L2"}, "F2 B2", true},
                    SuccessionCase{"SlicePairClosesItsAxisForFaces", {"F B'"}, "F", false},
                    SuccessionCase{"SlicePairClosesItsAxisForSecondFaces", {"R2 L2"}, "L2", false},
                    SuccessionCase{"SlicePairClosesItsAxisForPairs", {"U D'"}, "U' D", false},
                    SuccessionCase{"SlicePairLetsOtherAxesGo", {"U D'"}, "R L'", true},
                    SuccessionCase{"FaceThenSlicePairOnItsAxis", {"D"}, "U2 D2", false},
                    SuccessionCase{"FaceThenSlicePairOnAnotherAxis", {"D"}, "F B'", true},
                    SuccessionCase{"AxisOpensAgainAfterAnotherAxis", {"F", "B", "U"}, "F", true},
                    SuccessionCase{"SecondFaceAfterAnotherAxisFace", {"B", "R"}, "F", true}),
    [](const testing::TestParamInfo<SuccessionCase>& caseInfo) { return caseInfo.param.name; });

// Each face turn leads to its own state, since what may follow depends on the amount too: B' may
// follow F2 but not F. B', move 11, gives state 13. The three slice pairs of an axis share one
// state, because each closes the axis completely: "R2 L2", move 22, gives 20 + (22 - 18) / 3 = 21.
TEST(MoveSuccessionTest, StartStateAllowsEveryMoveAndRecordsIt) {
  const MoveSuccessionTable table = buildMoveSuccessionTable();
  for (int m = 0; m < kFaceTurnCount; ++m)
    EXPECT_EQ(table.after(m, kStartState), 2 + m) << kNames[m];
  for (int m = kFaceTurnCount; m < kMoveCount; ++m) {
    EXPECT_EQ(table.after(m, kStartState), 20 + (m - kFaceTurnCount) / 3) << kNames[m];
  }
}

// Once refused, a sequence stays refused, so callers may chain lookups and test only the last
// state. The phase-2 rows are covered too.
TEST(MoveSuccessionTest, DeadStateAllowsNothing) {
  const MoveSuccessionTable table = buildMoveSuccessionTable();
  for (int row = 0; row < kSuccessionRows; ++row)
    EXPECT_EQ(table.after(row, 0), 0) << "row " << row;
}

// Phase 2 looks up rows by its own numbers, placed after the rows of the full move set: row
// kMoveCount + 2 must match row 6, both U, in every state, the dead one included.
TEST(MoveSuccessionTest, Phase2RowsCopyTheRowsOfTheirMoves) {
  const MoveSuccessionTable table = buildMoveSuccessionTable();
  for (int i = 0; i < kPhase2MoveCount; ++i) {
    const int move = kPhase2Moves[static_cast<std::size_t>(i)];
    for (int s = 0; s < kSuccessionStates; ++s) {
      EXPECT_EQ(table.after(kMoveCount + i, s), table.after(move, s))
          << "phase-2 move " << kNames[move] << " in state " << s;
    }
  }
}

// Of two turns on one axis at most one order is allowed, so the search never tries the same
// cube twice by turning opposite faces in both orders.
TEST(MoveSuccessionTest, TwoTurnsOfOppositeFacesAreAllowedInOneOrderAtMost) {
  const MoveSuccessionTable table = buildMoveSuccessionTable();
  for (int a = 0; a < kFaceTurnCount; ++a) {
    for (int b = 0; b < kFaceTurnCount; ++b) {
      if (a / 3 == b / 3) continue;
      // Dividing by 3 gives the face, and faces three apart are opposite: F is 0 and B is 3, both
      // axis 0; L and R give 1, U and D give 2.
      const bool sameAxis = (a / 3) % 3 == (b / 3) % 3;
      // The inner lookup makes a first, then b. If a were refused, the outer lookup would start
      // from state 0 and give 0 again.
      const bool ab = table.after(b, table.after(a, kStartState)) != 0;
      const bool ba = table.after(a, table.after(b, kStartState)) != 0;
      if (sameAxis) {
        // Both orders may be refused: F then B' is a slice pair, and B' then F has the second face
        // first.
        EXPECT_FALSE(ab && ba) << kNames[a] << " and " << kNames[b];
      } else {
        // Turns on different axes do not commute, so refusing either order would lose cubes.
        EXPECT_TRUE(ab && ba) << kNames[a] << " and " << kNames[b];
      }
    }
  }
}

}  // namespace
}  // namespace quorb::solver
