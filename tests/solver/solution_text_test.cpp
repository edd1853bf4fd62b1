// The solution writer: the SolutionText the program plays back, the printed line and the
// three metric counts.
#include "solver/solution_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "solver/move_tables.h"
#include "solver_test_support.h"

namespace quorb::solver {
namespace {

// What one call of writeSolution left behind: the text up to its NUL, the printed line with its
// line break, and the returned counts.
struct Written {
  std::string text;
  std::string line;
  MetricCounts counts;
};

Written write(const std::vector<std::int32_t>& phase1, const std::vector<std::int32_t>& phase2) {
  char text[kSolutionTextSize];
  // With every byte set to 'x', a NUL found below can only come from writeSolution. A zeroed
  // buffer would hide a missing terminator.
  std::memset(text, 'x', sizeof text);
  test::CapturedStream out;
  Written written;
  written.counts = writeSolution(phase1, phase2, text, out.file());
  // The text ends at its NUL, which must lie inside the buffer.
  const void* nul = std::memchr(text, '\0', sizeof text);
  EXPECT_NE(nul, nullptr) << "no NUL in the solution text";
  // Without a NUL, the constructor that takes only a pointer would read past the array, so the
  // whole buffer is taken by size and the test goes on to its comparisons.
  written.text = nul == nullptr ? std::string(text, sizeof text) : std::string(text);
  written.line = out.text();
  return written;
}

TEST(SolutionTextTest, PhaseMovesBecomeTokensEachFollowedByOneBlank) {
  // Phase 1: R, "F B'"; phase 2: "U D'" (phase-2 move 12), R2 (phase-2 move 6).
  const Written w = write({12, 18}, {12, 6});
  // Quarter, face and slice turns, token by token: R adds 1, 1, 1; F B' adds 2, 2, 1; U D' adds 2,
  // 2, 1; R2 adds 2, 1, 1. The sums are 7, 6 and 4. The "." between the phases belongs to the
  // printed line only.
  EXPECT_EQ(w.text, "R F B' U D' R2 ");
  EXPECT_EQ(w.line, "R F B' . U D' R2 (7q, 6f, 4s)\n");
  EXPECT_EQ(w.counts.quarterTurns, 7);
  EXPECT_EQ(w.counts.faceTurns, 6);
  EXPECT_EQ(w.counts.sliceTurns, 4);
}

TEST(SolutionTextTest, SolutionWithoutMovesIsTheEmptyText) {
  const Written w = write({}, {});
  EXPECT_EQ(w.text, "");
  // The separator is printed even with no move on either side, and no blank comes before it.
  EXPECT_EQ(w.line, ". (0q, 0f, 0s)\n");
}

TEST(SolutionTextTest, SolutionOfPhase1MovesOnlyEndsItsLineWithTheSeparator) {
  const Written w = write({0, 16}, {});
  EXPECT_EQ(w.text, "F D2 ");
  EXPECT_EQ(w.line, "F D2 . (3q, 2f, 2s)\n");
}

TEST(SolutionTextTest, SolutionOfPhase2MovesOnlyStartsItsLineWithTheSeparator) {
  // Phase-2 moves have their own numbering: 4 is U' here, but L2 as a phase-1 move, so reading the
  // wrong table would show.
  const Written w = write({}, {4});
  EXPECT_EQ(w.text, "U' ");
  EXPECT_EQ(w.line, ". U' (1q, 1f, 1s)\n");
}

// The name becomes part of the test's name, where gtest allows no apostrophe or blank; hence
// "FPrime" beside the text "F' ".
struct MoveCase {
  const char* name;
  std::int32_t move;
  const char* text;
  int quarterTurns;
  int faceTurns;
  int sliceTurns;
};

void PrintTo(const MoveCase& moveCase, std::ostream* os) {
  *os << moveCase.name;
}

class SolutionMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(SolutionMoveTest, IsWrittenAndCountedInTheThreeMetrics) {
  const MoveCase& c = GetParam();
  const Written w = write({c.move}, {});
  EXPECT_EQ(w.text, c.text);
  EXPECT_EQ(w.counts.quarterTurns, c.quarterTurns);
  EXPECT_EQ(w.counts.faceTurns, c.faceTurns);
  EXPECT_EQ(w.counts.sliceTurns, c.sliceTurns);
}

// Moves 0 to 17 go face by face in the order F, L, U, B, R, D, each as quarter, half and inverse
// turn: 14 = 3 * 4 + 2 is R'. Moves 18 to 26 turn two opposite faces together, which counts as two
// face turns but one slice turn; F2 B2 is 4, 2, 1.
INSTANTIATE_TEST_SUITE_P(
    Moves, SolutionMoveTest,
    testing::Values(
        MoveCase{"F", 0, "F ", 1, 1, 1}, MoveCase{"F2", 1, "F2 ", 2, 1, 1},
        MoveCase{"FPrime", 2, "F' ", 1, 1, 1}, MoveCase{"L", 3, "L ", 1, 1, 1},
        MoveCase{"L2", 4, "L2 ", 2, 1, 1}, MoveCase{"LPrime", 5, "L' ", 1, 1, 1},
        MoveCase{"U", 6, "U ", 1, 1, 1}, MoveCase{"U2", 7, "U2 ", 2, 1, 1},
        MoveCase{"UPrime", 8, "U' ", 1, 1, 1}, MoveCase{"B", 9, "B ", 1, 1, 1},
        MoveCase{"B2", 10, "B2 ", 2, 1, 1}, MoveCase{"BPrime", 11, "B' ", 1, 1, 1},
        MoveCase{"R", 12, "R ", 1, 1, 1}, MoveCase{"R2", 13, "R2 ", 2, 1, 1},
        MoveCase{"RPrime", 14, "R' ", 1, 1, 1}, MoveCase{"D", 15, "D ", 1, 1, 1},
        MoveCase{"D2", 16, "D2 ", 2, 1, 1}, MoveCase{"DPrime", 17, "D' ", 1, 1, 1},
        MoveCase{"FBPrime", 18, "F B' ", 2, 2, 1}, MoveCase{"F2B2", 19, "F2 B2 ", 4, 2, 1},
        MoveCase{"FPrimeB", 20, "F' B ", 2, 2, 1}, MoveCase{"RLPrime", 21, "R L' ", 2, 2, 1},
        MoveCase{"R2L2", 22, "R2 L2 ", 4, 2, 1}, MoveCase{"RPrimeL", 23, "R' L ", 2, 2, 1},
        MoveCase{"UDPrime", 24, "U D' ", 2, 2, 1}, MoveCase{"U2D2", 25, "U2 D2 ", 4, 2, 1},
        MoveCase{"UPrimeD", 26, "U' D ", 2, 2, 1}),
    [](const testing::TestParamInfo<MoveCase>& caseInfo) { return caseInfo.param.name; });

TEST(SolutionTextTest, EveryPhase2MoveIsWrittenAndCountedLikeItsMove) {
  for (std::int32_t i = 0; i < kPhase2MoveCount; ++i) {
    // Translates the phase-2 index into the 27-move numbering, so both calls should write the same
    // turn.
    const std::int32_t move = kPhase2Moves[static_cast<std::size_t>(i)];
    const Written asPhase2 = write({}, {i});
    const Written asPhase1 = write({move}, {});
    EXPECT_EQ(asPhase2.text, asPhase1.text) << "phase-2 move " << i;
    EXPECT_EQ(asPhase2.counts.quarterTurns, asPhase1.counts.quarterTurns) << asPhase1.text;
    EXPECT_EQ(asPhase2.counts.faceTurns, asPhase1.counts.faceTurns) << asPhase1.text;
    EXPECT_EQ(asPhase2.counts.sliceTurns, asPhase1.counts.sliceTurns) << asPhase1.text;
    EXPECT_STREQ(kPhase2MoveNames[i], kMoveNames[move]);
  }
}

TEST(SolutionTextTest, ShorterSolutionOverwritesTheTextFromItsStart) {
  char text[kSolutionTextSize];
  writeSolution(std::vector<std::int32_t>{19, 22, 25, 0, 3}, std::vector<std::int32_t>{13, 14},
                text, nullptr);
  // Phase-2 moves 13 and 14 are the pairs U2 D2 and U' D, which phase 1 numbers 25 and 26.
  ASSERT_STREQ(text, "F2 B2 R2 L2 U2 D2 F L U2 D2 U' D ");
  writeSolution(std::vector<std::int32_t>{6}, std::vector<std::int32_t>{}, text, nullptr);
  // The comparison stops at the first NUL, so what remains of the longer text behind it does not
  // matter.
  EXPECT_STREQ(text, "U ");
  writeSolution(std::vector<std::int32_t>{}, std::vector<std::int32_t>{}, text, nullptr);
  EXPECT_STREQ(text, "");
}

TEST(SolutionTextTest, LongestSolutionsFitTheBuffer) {
  // 29 face turns, each written with three characters: 87 characters before the NUL.
  const Written quarterTurns = write(std::vector<std::int32_t>(29, 14), {});
  EXPECT_EQ(quarterTurns.text.size(), 87u);
  EXPECT_EQ(quarterTurns.counts.faceTurns, 29);
  // Fourteen slice pairs of half turns, six characters each, and one face turn: also 29 face
  // turns.
  std::vector<std::int32_t> pairs(14, 19);
  // Move 8 is U', three characters: 14 * 6 + 3 = 87 characters, 14 * 2 + 1 = 29 face turns and 14
  // + 1 = 15 slice turns.
  pairs.push_back(8);
  const Written slicePairs = write(pairs, {});
  EXPECT_EQ(slicePairs.text.size(), 87u);
  EXPECT_EQ(slicePairs.counts.faceTurns, 29);
  EXPECT_EQ(slicePairs.counts.sliceTurns, 15);
  EXPECT_EQ(slicePairs.counts.quarterTurns, 14 * 4 + 1);
}

}  // namespace
}  // namespace quorb::solver
