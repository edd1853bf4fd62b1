// The numeric helpers and the three ranking schemes that every coordinate is built from.
#include "solver/arrangement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace quorb::solver {
namespace {

// The helper has already been called when the case is built, so the test body only compares two
// numbers.
struct HelperCase {
  const char* name;
  std::int32_t actual;
  std::int32_t expected;
};

// GoogleTest finds this overload through the type's namespace and prints the name in place of the
// raw bytes.
void PrintTo(const HelperCase& helperCase, std::ostream* os) {
  *os << helperCase.name;
}

class NumericHelperTest : public testing::TestWithParam<HelperCase> {};

TEST_P(NumericHelperTest, GivesItsValue) {
  EXPECT_EQ(GetParam().actual, GetParam().expected) << GetParam().name;
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. 12! = 479001600 is the largest factorial that fits 32 signed bits. A negative
// argument to factorial, or a lower index of zero or less in binomial, gives 1, while choosing
// more than there are gives 0. knownCount counts the clear bits from the first to the last
// position, both included: 0x300 over 8 to 11 has bits 8 and 9 set, which leaves 2.
INSTANTIATE_TEST_SUITE_P(
    EdgeValues, NumericHelperTest,
    testing::Values(HelperCase{"factorialOfZero", factorial(0), 1},
                    HelperCase{"factorialOfOne", factorial(1), 1},
                    HelperCase{"factorialOfNegative", factorial(-3), 1},
                    HelperCase{"factorialOfFour", factorial(4), 24},
                    HelperCase{"factorialOfEight", factorial(8), 40320},
                    HelperCase{"factorialOfTwelve", factorial(12), 479001600},
                    HelperCase{"binomialBelowItsLowerIndex", binomial(2, 3), 0},
                    HelperCase{"binomialZeroOfNothing", binomial(0, 0), 1},
                    HelperCase{"binomialOfNothingChosen", binomial(5, 0), 1},
                    HelperCase{"binomialOfNegativeChosen", binomial(5, -1), 1},
                    HelperCase{"binomialZeroOfOne", binomial(0, 1), 0},
                    HelperCase{"binomialAll", binomial(7, 7), 1},
                    HelperCase{"binomialOne", binomial(9, 1), 9},
                    HelperCase{"binomialMiddleEdgeLocations", binomial(12, 4), 495},
                    HelperCase{"binomialTwelveOfEight", binomial(12, 8), 495},
                    HelperCase{"binomialSixOfEight", binomial(8, 6), 28},
                    HelperCase{"binomialSixOfTwelve", binomial(12, 6), 924},
                    HelperCase{"fallingOfNothing", falling(5, 0), 1},
                    HelperCase{"fallingSliceEdgePositions", falling(12, 4), 11880},
                    HelperCase{"fallingEdgeLayerPositions", falling(8, 4), 1680},
                    HelperCase{"fallingFull", falling(8, 8), 40320},
                    HelperCase{"knownCountEmptyMask", knownCount(0, 0, 11), 12},
                    HelperCase{"knownCountFullRange", knownCount(0xFFFu, 0, 11), 0},
                    HelperCase{"knownCountTwoOfFour", knownCount(0b1010u, 0, 3), 2},
                    HelperCase{"knownCountHighRange", knownCount(0x300u, 8, 11), 2},
                    HelperCase{"knownCountIgnoresOtherBits", knownCount(0xF0Fu, 4, 7), 4}),
    [](const testing::TestParamInfo<HelperCase>& caseInfo) { return caseInfo.param.name; });

// The occupied slots of an arrangement, in slot order.
std::vector<std::int32_t> occupied(const Arrangement& a) {
  std::vector<std::int32_t> labels;
  for (int i = 0; i < a.n; ++i) {
    // Zero marks an empty slot, so labels start at 1.
    if (a.values[i] != 0) labels.push_back(a.values[i]);
  }
  return labels;
}

TEST(ArrangementTest, InitialisationStoresTheThreeCounts) {
  // The number of arrangements is the product of the other two: 495 * 24 = 11880.
  const Arrangement a(12, 4);
  EXPECT_EQ(a.kFactorial, 24);
  EXPECT_EQ(a.combinations, 495);
  EXPECT_EQ(a.arrangements, 11880);
  // With one argument every slot is occupied, so k equals n and there is a single combination.
  const Arrangement full(8);
  EXPECT_EQ(full.k, 8);
  EXPECT_EQ(full.kFactorial, 40320);
  EXPECT_EQ(full.combinations, 1);
  EXPECT_EQ(full.arrangements, 40320);
}

TEST(ArrangementTest, CombinationRanksRunFromSlotsAtTheEndToSlotsAtTheStart) {
  Arrangement a(7, 3);
  a.values[4] = a.values[5] = a.values[6] = 1;
  EXPECT_EQ(a.combinationRank(), 0);
  // Without emptying the slots first, six would be marked while the arrangement is made for three.
  a.clear();
  a.values[0] = a.values[1] = a.values[2] = 1;
  // The last rank, 35 - 1 = 34.
  EXPECT_EQ(a.combinationRank(), binomial(7, 3) - 1);
}

// Every (n, k) with n up to 7: unranking every combination rank marks exactly k slots, no two
// ranks mark the same slots, and ranking gives the rank back.
TEST(ArrangementTest, CombinationUnrankThenRankIsTheIdentityForEverySmallArrangement) {
  for (std::int32_t n = 1; n <= 7; ++n) {
    // Both ends count: k = 0 and k = n each have exactly one combination, rank 0.
    for (std::int32_t k = 0; k <= n; ++k) {
      std::set<std::vector<std::int32_t>> seen;
      for (std::int32_t rank = 0; rank < binomial(n, k); ++rank) {
        Arrangement a(n, k);
        a.combinationUnrank(rank);
        // Copies the n slots in use, which serve both for counting the marks and as the key for
        // telling ranks apart.
        const std::vector<std::int32_t> slots(a.values, a.values + n);
        ASSERT_EQ(std::count(slots.begin(), slots.end(), 1), k)
            << "n " << n << " k " << k << " rank " << rank;
        ASSERT_EQ(a.combinationRank(), rank) << "n " << n << " k " << k;
        seen.insert(slots);
      }
      // As many distinct patterns as ranks means that the numbering reaches every choice of k
      // slots out of n.
      EXPECT_EQ(static_cast<std::int32_t>(seen.size()), binomial(n, k)) << "n " << n << " k " << k;
    }
  }
}

TEST(ArrangementTest, OrderRankOfNoOrOneOccupiedSlotIsZero) {
  Arrangement none(6, 0);
  EXPECT_EQ(none.orderRank(), 0);
  for (int slot = 0; slot < 6; ++slot) {
    Arrangement one(6, 1);
    // The value is 5 rather than 1 because the order rank depends on how values compare with each
    // other, not on their size.
    one.values[slot] = 5;
    EXPECT_EQ(one.orderRank(), 0) << "slot " << slot;
  }
}

TEST(ArrangementTest, OrderRankIsZeroForIncreasingValuesAndLastForDecreasing) {
  // Slots 1 and 4 stay empty throughout, so the ranking must skip them, and the values have gaps
  // to show that they need not be 1 to k.
  Arrangement a(6, 4);
  a.values[0] = 2;
  a.values[2] = 5;
  a.values[3] = 7;
  a.values[5] = 9;
  EXPECT_EQ(a.orderRank(), 0);
  a.values[0] = 9;
  a.values[2] = 7;
  a.values[3] = 5;
  a.values[5] = 2;
  // The last of 4! = 24 orders: 9 has three smaller values after it, 7 has two and 5 has one, so 3
  // * 6 + 2 * 2 + 1 * 1 = 23.
  EXPECT_EQ(a.orderRank(), 23);
  // A Lehmer code: the first value counts the smaller ones after it, times 3!.
  a.values[0] = 5;
  a.values[2] = 2;
  a.values[3] = 7;
  a.values[5] = 9;
  // Only 5 has a smaller value after it, the 2; the other three values add nothing.
  EXPECT_EQ(a.orderRank(), 1 * 6);
}

// Every (n, k) with n up to 6, every rank: the occupied slots hold the labels 1..k, ranking
// gives the rank back, and the combination part of the rank is the combination of the slots.
TEST(ArrangementTest, ArrangementUnrankThenRankIsTheIdentityForEverySmallArrangement) {
  for (std::int32_t n = 1; n <= 6; ++n) {
    for (std::int32_t k = 0; k <= n; ++k) {
      const Arrangement prototype(n, k);
      ASSERT_EQ(prototype.arrangements, falling(n, k));
      std::set<std::vector<std::int32_t>> seen;
      for (std::int32_t rank = 0; rank < prototype.arrangements; ++rank) {
        // The prototype itself is never unranked, so each copy starts with empty slots and the
        // counts already worked out.
        Arrangement a = prototype;
        a.arrangementUnrank(rank);
        std::vector<std::int32_t> labels = occupied(a);
        ASSERT_EQ(static_cast<std::int32_t>(labels.size()), k) << "n " << n << " k " << k;
        seen.insert(std::vector<std::int32_t>(a.values, a.values + n));
        // Sorting removes the order, so a repeated or missing label shows up as a mismatch at its
        // place.
        std::sort(labels.begin(), labels.end());
        for (std::int32_t i = 0; i < k; ++i) {
          ASSERT_EQ(labels[static_cast<std::size_t>(i)], i + 1)
              << "n " << n << " k " << k << " rank " << rank;
        }
        ASSERT_EQ(a.arrangementRank(), rank) << "n " << n << " k " << k;
        // An arrangement's rank is its combination rank times k! plus its order rank. For n = 4
        // and k = 2, rank 5 splits into combination 5 / 2 = 2 and order 5 % 2 = 1. Other code may
        // take a rank apart by division, so neither part may change its weight.
        ASSERT_EQ(a.combinationRank(), rank / a.kFactorial) << "n " << n << " k " << k;
        ASSERT_EQ(a.orderRank(), rank % a.kFactorial) << "n " << n << " k " << k;
      }
      EXPECT_EQ(static_cast<std::int32_t>(seen.size()), prototype.arrangements)
          << "n " << n << " k " << k;
    }
  }
}

TEST(ArrangementTest, OrderUnrankWritesLabelsOnlyIntoOccupiedSlots) {
  for (std::int32_t rank = 0; rank < 6; ++rank) {
    Arrangement a(5, 3);
    // Any nonzero value marks a slot as occupied; orderUnrank then replaces the marks with the
    // labels 1 to 3 in the order that the rank stands for, leaving the choice of slots as it is.
    a.values[0] = a.values[2] = a.values[4] = 1;
    a.orderUnrank(rank);
    EXPECT_EQ(a.values[1], 0);
    EXPECT_EQ(a.values[3], 0);
    EXPECT_EQ(a.orderRank(), rank);
  }
}

}  // namespace
}  // namespace quorb::solver
