// Coordinates: their values for cubes worked out by hand, the set-then-get round trip over
// every number, and the phase-2 conversions against the cubies they stand for.
#include "solver/coordinates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "solver_test_support.h"
#include "support/cube_turns.h"

namespace quorb::solver {
namespace {

using test::coordinatesOf;
using test::turnedCube;

// A slice position is its combination rank times 24 plus the order of its four edges. Combination
// ranks fall as the slots lie further back. The up edges fill positions 0 to 3, the last
// combination: 494 * 24 = 11856. The down edges fill 4 to 7, the last of the 70 combinations
// within the final eight positions: 69 * 24 = 1656. The middle edges fill 8 to 11, which is
// combination 0.
TEST(CoordinatesTest, SolvedCubeHasTheDocumentedValues) {
  const CubeCoordinates c = coordinatesOf(quorb::test::kSolvedCube);
  EXPECT_EQ(c.cornerMask, 0u);
  EXPECT_EQ(c.edgeMask, 0u);
  EXPECT_EQ(c.cornerUnplacedBits, 0u);
  EXPECT_EQ(c.edgeUnplacedBits, 0u);
  EXPECT_EQ(c.CornerTwist, 0);
  EXPECT_EQ(c.EdgeFlip, 0);
  EXPECT_EQ(c.MiddleEdgeLocation, 0);
  EXPECT_EQ(c.CornerPermutation, 0);
  EXPECT_EQ(c.UpSliceEdgePosition, 11856);
  EXPECT_EQ(c.DownSliceEdgePosition, 1656);
  EXPECT_EQ(c.MiddleSliceEdgePosition, 0);
  EXPECT_EQ(c.maxLength, 30);
  EXPECT_EQ(c.resumeLength, 0);
  EXPECT_EQ(c.minDepth, 0);
  // An unused resume move reads -1, and the check covers the whole length, not just the first
  // entry.
  for (int i = 0; i < kMaxLength; ++i) EXPECT_EQ(c.resumeMoves[i], -1) << "resume move " << i;
}

TEST(CoordinatesTest, SolvedCubesPhase2CoordinatesAreTheDocumentedValues) {
  // The conversion renumbers a layer among the first eight positions alone. Up edges in the first
  // four are the last of 70 combinations, 69 * 24 = 1656; down edges in the last four are the
  // first, so the down layer's 1656 becomes 0.
  EXPECT_EQ(edgeLayerPosition(11856), 1656);  // up edges
  EXPECT_EQ(edgeLayerPosition(1656), 0);      // down edges
  EXPECT_EQ(middleEdgePermutation(0), 0);
  // Takes the two converted layer positions, up first and then down, not the twelve-position
  // numbers.
  EXPECT_EQ(upDownEdgePermutation(1656, 0), 0);
  EXPECT_TRUE(isPhase2Ready(11856));
  EXPECT_TRUE(isPhase2Ready(1656));
  // Number 0 puts the layer's edges into the middle positions.
  EXPECT_FALSE(isPhase2Ready(0));
}

// Pairs a cube in text form with one coordinate field and the value expected there. Exactly one of
// the two member pointers is set, since the coordinates are stored in two widths.
struct CubeCase {
  const char* name;
  const char* cube;  // 20-token text form
  std::int32_t CubeCoordinates::*field32;
  std::uint16_t CubeCoordinates::*field16;
  std::int32_t expected;
};

void PrintTo(const CubeCase& cubeCase, std::ostream* os) {
  *os << cubeCase.name;
}

// Reads the field through whichever pointer is set and widens it to 32 bits. A case with both
// pointers null would dereference a null member pointer.
std::int32_t valueOf(const CubeCase& cubeCase, const CubeCoordinates& c) {
  return cubeCase.field32 != nullptr ? c.*cubeCase.field32 : c.*cubeCase.field16;
}

class CubeCoordinateTest : public testing::TestWithParam<CubeCase> {};

// The cube goes from its text through the same parsing and coordinate calculation for every case,
// so a failure names one field of one cube.
TEST_P(CubeCoordinateTest, MatchesTheValueWorkedOutByHand) {
  EXPECT_EQ(valueOf(GetParam(), coordinatesOf(GetParam().cube)), GetParam().expected);
}

// The text lists the twelve edge positions and then the eight corner positions, each token naming
// the cubie found there. Here the middle edges sit in the up positions and the up edges in the
// middle ones, both in order, while the down edges and the corners stay at home.
constexpr const char* kSwappedUpAndMiddleLayers =
    "FR FL BR BL DF DR DB DL UF UR UB UL UFR URB UBL ULF DRF DFL DLB DBR";

// Twist is a base-3 number over the first seven corners, UFR the leading digit: 1 * 729 + 2 * 27 =
// 783. Flip is a binary number over the first eleven edges, so UF weighs 1024 and UR 512. A
// reversed corner order is the last permutation, 8! - 1 = 40319, and one inversion at the first
// corner weighs 7! = 5040. In a slice position an exchange of the first two labels adds 3! = 6 to
// the order part, while the combination part stays at 11856.
INSTANTIATE_TEST_SUITE_P(
    HandWorked, CubeCoordinateTest,
    testing::Values(
        // UFR twisted to orientation 2, ULF to 3: 1 * 3^6 + 2 * 3^3.
        CubeCase{"TwistOfTwoCorners",
                 "UF UR UB UL DF DR DB DL FR FL BR BL FRU URB UBL FUL DRF DFL DLB DBR", nullptr,
                 &CubeCoordinates::CornerTwist, 783},
        // The last corner's twist is implied, so DBR contributes nothing.
        CubeCase{"TwistOfLastCornerIsImplied",
                 "UF UR UB UL DF DR DB DL FR FL BR BL FRU URB UBL ULF DRF DFL DLB RDB", nullptr,
                 &CubeCoordinates::CornerTwist, 729},
        CubeCase{"FlipOfUfAndUr",
                 "FU RU UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR",
                 &CubeCoordinates::EdgeFlip, nullptr, 1024 + 512},
        CubeCase{"FlipOfLastEdgeIsImplied",
                 "FU UR UB UL DF DR DB DL FR FL BR LB UFR URB UBL ULF DRF DFL DLB DBR",
                 &CubeCoordinates::EdgeFlip, nullptr, 1024},
        CubeCase{"MiddleEdgesInTheUpPositions", kSwappedUpAndMiddleLayers, nullptr,
                 &CubeCoordinates::MiddleEdgeLocation, 494},
        CubeCase{"UpEdgesInOrderInTheMiddlePositions", kSwappedUpAndMiddleLayers, nullptr,
                 &CubeCoordinates::UpSliceEdgePosition, 0},
        CubeCase{"MiddleEdgesInOrderInTheUpPositions", kSwappedUpAndMiddleLayers, nullptr,
                 &CubeCoordinates::MiddleSliceEdgePosition, 11856},
        CubeCase{"DownEdgesUntouchedBySwappingTheOtherLayers", kSwappedUpAndMiddleLayers, nullptr,
                 &CubeCoordinates::DownSliceEdgePosition, 1656},
        CubeCase{"CornersInReverseOrder",
                 "UF UR UB UL DF DR DB DL FR FL BR BL DBR DLB DFL DRF ULF UBL URB UFR", nullptr,
                 &CubeCoordinates::CornerPermutation, 40319},
        // UFR and URB exchanged (one inversion) together with UF and UR.
        CubeCase{"FirstTwoCornersExchanged",
                 "UR UF UB UL DF DR DB DL FR FL BR BL URB UFR UBL ULF DRF DFL DLB DBR", nullptr,
                 &CubeCoordinates::CornerPermutation, 5040},
        // Up edges UR UF ...: the first two labels exchanged in the order part.
        CubeCase{"FirstTwoUpEdgesExchanged",
                 "UR UF UB UL DF DR DB DL FR FL BR BL URB UFR UBL ULF DRF DFL DLB DBR", nullptr,
                 &CubeCoordinates::UpSliceEdgePosition, 11856 + 6}),
    [](const testing::TestParamInfo<CubeCase>& caseInfo) { return caseInfo.param.name; });

// One coordinate's numbering with empty masks.
struct CoordinateCase {
  const char* name;
  // The number of values, so the coordinate runs from 0 to count - 1.
  std::int32_t count;
  // Makes a new, empty arrangement for each number, with the mask already bound in.
  std::function<Arrangement()> arrangement;
  // Must write every slot the number determines, because get reads the number back from the slots
  // alone.
  std::function<void(Arrangement&, std::int32_t)> set;
  std::function<std::int32_t(const Arrangement&)> get;
  // What every arrangement that set writes must satisfy, beyond the round trip.
  std::function<testing::AssertionResult(const Arrangement&, std::int32_t)> invariant;
};

// Without this overload a failing case would be printed as raw bytes, function objects included.
void PrintTo(const CoordinateCase& coordinateCase, std::ostream* os) {
  *os << coordinateCase.name;
}

// Orientations 1..base at every slot, the first n - 1 read as the number's digits (first slot
// most significant) and the total a multiple of base.
testing::AssertionResult orientationDigits(const Arrangement& a, std::int32_t x,
                                           std::int32_t base) {
  // For twist number 1 the seven digits are 0 0 0 0 0 0 1. Their sum needs 2 more to be a multiple
  // of 3, so the last slot must hold orientation 3.
  std::int32_t number = 0;
  std::int32_t total = 0;
  for (int i = 0; i < a.n; ++i) {
    // Orientations are stored one higher than their digit, which keeps 0 free to mean unknown;
    // with empty masks no slot may hold it.
    if (a.values[i] < 1 || a.values[i] > base) {
      return testing::AssertionFailure() << "slot " << i << " holds " << a.values[i];
    }
    // The total includes the last slot although the number does not. That is how a wrongly derived
    // last orientation is caught, since the round trip alone would miss it.
    total += a.values[i] - 1;
    if (i < a.n - 1) number = number * base + (a.values[i] - 1);
  }
  if (number != x) return testing::AssertionFailure() << "digits read " << number;
  if (total % base != 0) return testing::AssertionFailure() << "total " << total;
  return testing::AssertionSuccess();
}

// The occupied slots hold the labels 1..k, each once.
testing::AssertionResult labelsOneToK(const Arrangement& a, std::int32_t k) {
  std::vector<std::int32_t> labels;
  for (int i = 0; i < a.n; ++i) {
    if (a.values[i] != 0) labels.push_back(a.values[i]);
  }
  // After sorting, label i + 1 must be at index i: labels 1, 1, 3 fail at index 1.
  std::sort(labels.begin(), labels.end());
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(labels.size()); ++i) {
    if (labels[static_cast<std::size_t>(i)] != i + 1) {
      return testing::AssertionFailure() << "labels are not 1.." << labels.size();
    }
  }
  // Checked last, since a run of 1 to 3 without a gap passes the loop even when four labels are
  // wanted.
  if (static_cast<std::int32_t>(labels.size()) != k) {
    return testing::AssertionFailure() << labels.size() << " occupied slots";
  }
  return testing::AssertionSuccess();
}

// Exactly k slots marked with 1, the rest empty.
testing::AssertionResult markedSlots(const Arrangement& a, std::int32_t k) {
  std::int32_t marked = 0;
  for (int i = 0; i < a.n; ++i) {
    if (a.values[i] != 0 && a.values[i] != 1) {
      return testing::AssertionFailure() << "slot " << i << " holds " << a.values[i];
    }
    // The values are known to be 0 or 1 here, so their sum is the number of marks.
    marked += a.values[i];
  }
  if (marked != k) return testing::AssertionFailure() << marked << " marked slots";
  return testing::AssertionSuccess();
}

class CoordinateRoundTripTest : public testing::TestWithParam<CoordinateCase> {};

// Runs through the whole range of one coordinate. Getting each number back shows that no two
// numbers share an arrangement, and the invariant shows that the arrangement is one the cube can
// have, which a consistent error in both set and get could otherwise hide.
TEST_P(CoordinateRoundTripTest, SetThenGetGivesEveryNumberBack) {
  const CoordinateCase& c = GetParam();
  for (std::int32_t x = 0; x < c.count; ++x) {
    // A new arrangement each time, so that slots which set fails to write are not covered by
    // values left from the number before.
    Arrangement a = c.arrangement();
    c.set(a, x);
    ASSERT_EQ(c.get(a), x) << c.name;
    ASSERT_TRUE(c.invariant(a, x)) << c.name << " number " << x;
  }
}

// Fixes the mask at 0, so that the three slice layers differ in the cases below by the layer
// alone.
Arrangement sliceArrangement(SliceLayer layer) {
  return sliceEdgeArrangement(layer, 0);
}

// The counts follow from the rules of the coordinates: 3^7 = 2187 and 2^11 = 2048 because the last
// orientation is implied, binomial(12, 4) = 495, 8! = 40320, and 12 * 11 * 10 * 9 = 11880 for four
// labelled edges in twelve positions. The three slice layers and the corners share one pair of set
// and get functions, so they differ only in the arrangement passed in.
INSTANTIATE_TEST_SUITE_P(
    EmptyMasks, CoordinateRoundTripTest,
    testing::Values(
        CoordinateCase{
            "CornerTwist", 2187, [] { return cornerTwistArrangement(0); }, cornerTwistSet,
            cornerTwistGet,
            [](const Arrangement& a, std::int32_t x) { return orientationDigits(a, x, 3); }},
        CoordinateCase{
            "EdgeFlip", 2048, [] { return edgeFlipArrangement(0); }, edgeFlipSet, edgeFlipGet,
            [](const Arrangement& a, std::int32_t x) { return orientationDigits(a, x, 2); }},
        CoordinateCase{"MiddleEdgeLocation", 495, [] { return middleEdgeLocationArrangement(0); },
                       middleEdgeLocationSet, middleEdgeLocationGet,
                       [](const Arrangement& a, std::int32_t) { return markedSlots(a, 4); }},
        CoordinateCase{"CornerPermutation", 40320, [] { return cornerPermutationArrangement(0); },
                       permutationSet, permutationGet,
                       [](const Arrangement& a, std::int32_t) { return labelsOneToK(a, 8); }},
        CoordinateCase{"UpSliceEdgePosition", 11880, [] { return sliceArrangement(kUpLayer); },
                       permutationSet, permutationGet,
                       [](const Arrangement& a, std::int32_t) { return labelsOneToK(a, 4); }},
        CoordinateCase{"DownSliceEdgePosition", 11880, [] { return sliceArrangement(kDownLayer); },
                       permutationSet, permutationGet,
                       [](const Arrangement& a, std::int32_t) { return labelsOneToK(a, 4); }},
        CoordinateCase{"MiddleSliceEdgePosition", 11880,
                       [] { return sliceArrangement(kMiddleLayer); }, permutationSet,
                       permutationGet,
                       [](const Arrangement& a, std::int32_t) { return labelsOneToK(a, 4); }}),
    [](const testing::TestParamInfo<CoordinateCase>& caseInfo) { return caseInfo.param.name; });

// Unknown orientations: the known ones are the digits, the positions that hold them numbered
// as a combination on top.
testing::AssertionResult knownOrientations(const Arrangement& a, std::int32_t base) {
  std::int32_t known = 0;
  for (int i = 0; i < a.n; ++i) {
    // Values from 1 to base are known orientations and 0 is an unknown one, so only the upper
    // limit is checked here.
    if (a.values[i] > base)
      return testing::AssertionFailure() << "slot " << i << " holds " << a.values[i];
    if (a.values[i] != 0) ++known;
  }
  // The mask fixes how many orientations are known, but set decides where they are, so the count
  // is compared with k and not with given slots.
  if (known != a.k) return testing::AssertionFailure() << known << " known orientations";
  return testing::AssertionSuccess();
}

// Once an orientation is unknown, the last known one is no longer implied and all known ones count
// as digits: six corners give 3^6 = 729, times the 28 ways to place them, 20412. Unplaced cubies
// shorten the other counts: 8! / 2! = 20160 for six labelled corners, 12 * 11 * 10 = 1320 for
// three labelled edges, and binomial(12, 3) = 220 for three marked positions.
INSTANTIATE_TEST_SUITE_P(
    PartlyKnownCubes, CoordinateRoundTripTest,
    testing::Values(
        // Two corners of unknown orientation: the largest twist count, 3^6 * binomial(8, 6).
        CoordinateCase{"CornerTwistTwoUnknown", 20412, [] { return cornerTwistArrangement(0b11u); },
                       cornerTwistSet, cornerTwistGet,
                       [](const Arrangement& a, std::int32_t) { return knownOrientations(a, 3); }},
        // Four edges of unknown orientation: the largest flip count, 2^8 * binomial(12, 8).
        CoordinateCase{"EdgeFlipFourUnknown", 126720, [] { return edgeFlipArrangement(0b1111u); },
                       edgeFlipSet, edgeFlipGet,
                       [](const Arrangement& a, std::int32_t) { return knownOrientations(a, 2); }},
        CoordinateCase{"CornerPermutationTwoUnplaced", 20160,
                       [] { return cornerPermutationArrangement(0b101u); }, permutationSet,
                       permutationGet,
                       [](const Arrangement& a, std::int32_t) { return labelsOneToK(a, 6); }},
        CoordinateCase{"UpSliceEdgePositionOneUnplaced", 1320,
                       [] { return sliceEdgeArrangement(kUpLayer, 0b0100u); }, permutationSet,
                       permutationGet,
                       [](const Arrangement& a, std::int32_t) { return labelsOneToK(a, 3); }},
        CoordinateCase{"MiddleEdgeLocationOneUnplaced", 220,
                       [] { return middleEdgeLocationArrangement(0x800u); }, middleEdgeLocationSet,
                       middleEdgeLocationGet,
                       [](const Arrangement& a, std::int32_t) { return markedSlots(a, 3); }}),
    [](const testing::TestParamInfo<CoordinateCase>& caseInfo) { return caseInfo.param.name; });

// Ties the count functions to the constants, so the two cannot drift apart when one of them is
// changed.
TEST(CoordinatesTest, CountsWithEmptyMasksAreTheFullRanges) {
  EXPECT_EQ(cornerTwistCount(0), kCornerTwists);
  EXPECT_EQ(edgeFlipCount(0), kEdgeFlips);
  EXPECT_EQ(middleEdgeLocationCount(0), kMiddleEdgeLocations);
  EXPECT_EQ(cornerPermutationCount(0), kCornerPermutations);
  EXPECT_EQ(sliceEdgeCount(kUpLayer, 0), kSliceEdgePositions);
  EXPECT_EQ(sliceEdgeCount(kDownLayer, 0), kSliceEdgePositions);
  EXPECT_EQ(sliceEdgeCount(kMiddleLayer, 0), kSliceEdgePositions);
}

// The move tables' rows are as long as the largest count under any mask; a larger count would
// run past a row.
TEST(CoordinatesTest, LargestCountsUnderAnyMaskAreTheRowLengths) {
  std::int32_t largestTwists = 0;
  // The largest count is not at the empty mask. One unknown corner gives 3^7 * 8 = 17496, two give
  // 3^6 * 28 = 20412 and three give 3^5 * 56 = 13608, so the peak has to be searched for.
  for (std::uint32_t mask = 0; mask < (1u << 16); ++mask) {
    largestTwists = std::max(largestTwists, cornerTwistCount(mask));
  }
  EXPECT_EQ(largestTwists, kMaxCornerTwists);
  std::int32_t largestFlips = 0;
  // The same shape for flips: three unknown edges give 2^9 * 220 = 112640, four give 2^8 * 495 =
  // 126720 and five give 2^7 * 792 = 101376. The peak does not fit 16 bits, so a flip number needs
  // the wider field.
  for (std::uint32_t bits = 0; bits < (1u << 12); ++bits) {
    largestFlips = std::max(largestFlips, edgeFlipCount(bits));
  }
  EXPECT_EQ(largestFlips, kMaxEdgeFlips);
  EXPECT_EQ(cornerTwistCount(0xFFu), 1);  // no orientation known
  // Six unknown edges: 2^6 digit values for the six known ones, times binomial(12, 6) = 924 ways
  // to place them.
  EXPECT_EQ(edgeFlipCount(0x3Fu), 64 * 924);
}

TEST(CoordinatesTest, GoalsWithEmptyMasksAreTheSolvedCubesValues) {
  // The goals are compared with the coordinates computed from a solved cube, not with written
  // numbers, so the goal functions and the coordinate calculation must agree on the numbering. A
  // search that took a different goal would not end at the solved cube.
  const CubeCoordinates solved = coordinatesOf(quorb::test::kSolvedCube);
  EXPECT_EQ(cornerTwistGoalCount(0), 1);
  EXPECT_EQ(cornerTwistGoal(0, 0), solved.CornerTwist);
  EXPECT_EQ(edgeFlipGoalCount(0), 1);
  EXPECT_EQ(edgeFlipGoal(0, 0), solved.EdgeFlip);
  EXPECT_EQ(middleEdgeLocationGoalCount(0), 1);
  EXPECT_EQ(middleEdgeLocationGoal(0, 0), solved.MiddleEdgeLocation);
  EXPECT_EQ(cornerPermutationGoal(0), solved.CornerPermutation);
  EXPECT_EQ(sliceEdgeGoal(kUpLayer, 0), solved.UpSliceEdgePosition);
  EXPECT_EQ(sliceEdgeGoal(kDownLayer, 0), solved.DownSliceEdgePosition);
  EXPECT_EQ(sliceEdgeGoal(kMiddleLayer, 0), solved.MiddleSliceEdgePosition);
}

TEST(CoordinatesTest, UnplacedMiddleEdgesMayEndOnAnyMiddlePosition) {
  // FR and FL unplaced: the two known middle edges take two of the four middle positions.
  const std::uint32_t bits = 0x300u;
  ASSERT_EQ(middleEdgeLocationGoalCount(bits), 6);
  std::vector<std::int32_t> goals;
  // The second argument picks one goal and runs from 0 to the goal count less one.
  for (std::int32_t i = 0; i < 6; ++i) goals.push_back(middleEdgeLocationGoal(bits, i));
  std::vector<std::int32_t> expected;
  for (int first = 8; first < 12; ++first) {
    for (int second = first + 1; second < 12; ++second) {
      // The mask leaves two middle edges, so the arrangement has k = 2 and its ranks are those of
      // pairs out of twelve positions. Marking every pair among positions 8 to 11 gives
      // binomial(4, 2) = 6 numbers.
      Arrangement a = middleEdgeLocationArrangement(bits);
      a.values[first] = a.values[second] = 1;
      expected.push_back(a.combinationRank());
    }
  }
  // Both lists are sorted because the order in which the goals are handed out does not matter
  // here, only that the same six appear.
  std::sort(goals.begin(), goals.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(goals, expected);
}

// The phase-2 coordinates worked out directly from the cubies of cubes in the phase-2
// subgroup: the up and down edges among the eight up-and-down positions, and the middle edges
// among the middle positions.
struct Phase2Cubies {
  // Four labelled up edges in eight positions: 0 to 8 * 7 * 6 * 5 - 1 = 1679, and the same range
  // for the down edges.
  std::int32_t upLayer;
  std::int32_t downLayer;
  // The order of all eight up and down edges together, 0 to 40319.
  std::int32_t upDown;
  // The order of the four middle edges, 0 to 23.
  std::int32_t middle;
};

// Precondition: the up and down edges occupy the first eight positions. Otherwise up and down
// would find fewer than four occupied slots and a middle edge would enter upDown, and the ranks
// would mean nothing.
Phase2Cubies phase2CoordinatesOfCubies(const ParsedCube& cube) {
  Arrangement up(8, 4);
  Arrangement down(8, 4);
  Arrangement upDown(8);
  for (int p = 0; p < 8; ++p) {
    const std::int32_t cubie = cube.edgeCubie[p];
    // Edge cubies are numbered from 1: 1 to 4 are the up edges, 5 to 8 the down edges and 9 to 12
    // the middle ones. Those of the other layer become 0, an empty slot.
    up.values[p] = cubie <= 4 ? cubie : 0;
    down.values[p] = cubie >= 5 && cubie <= 8 ? cubie - 4 : 0;
    upDown.values[p] = cubie;
  }
  Arrangement middle(4);
  // Brings the labels 9 to 12 down to 1 to 4, as in the other arrangements.
  for (int p = 0; p < 4; ++p) middle.values[p] = cube.edgeCubie[8 + p] - 8;
  return {up.arrangementRank(), down.arrangementRank(), upDown.arrangementRank(),
          middle.arrangementRank()};
}

TEST(CoordinatesTest, Phase2ConversionsAgreeWithTheCubiesInThePhase2Subgroup) {
  // Side faces turn by half turns only, while U and D turn freely. Such moves keep the middle
  // edges in the middle layer, which is what the conversions require.
  const char* const scrambles[] = {
      "U",
      "D2",
      "F2",
      "R2 U",
      "L2 D' B2",
      "U F2 D' R2 B2 U2 L2 D",
      "B2 R2 U' F2 L2 D2 U R2",
      "D L2 U' F2 U2 B2 D' R2 L2 U",
  };
  for (const char* scramble : scrambles) {
    SCOPED_TRACE(scramble);
    const test::CubeBuffers buffers = test::buffersOf(turnedCube(scramble));
    ParsedCube cube{};
    MessageSink messages;
    // The return value 0 means the cube was accepted; the coordinates are computed from the parsed
    // cube, so the test stops here otherwise.
    ASSERT_EQ(parseCubies(buffers.edges, buffers.corners, cube, messages), 0);
    CubeCoordinates c{};
    computeCoordinates(cube, c);
    // Worked out from the cubies without the twelve-position numbers, so it is an independent
    // check of the conversions.
    const Phase2Cubies expected = phase2CoordinatesOfCubies(cube);
    EXPECT_TRUE(isPhase2Ready(c.UpSliceEdgePosition));
    EXPECT_TRUE(isPhase2Ready(c.DownSliceEdgePosition));
    EXPECT_EQ(edgeLayerPosition(c.UpSliceEdgePosition), expected.upLayer);
    EXPECT_EQ(edgeLayerPosition(c.DownSliceEdgePosition), expected.downLayer);
    // Fed with the expected layer positions, not the converted ones, so an error in
    // edgeLayerPosition does not also fail this check.
    EXPECT_EQ(upDownEdgePermutation(expected.upLayer, expected.downLayer), expected.upDown);
    EXPECT_EQ(middleEdgePermutation(c.MiddleSliceEdgePosition), expected.middle);
  }
}

TEST(CoordinatesTest, LayersWithAnEdgeInTheMiddleAreNotPhase2Ready) {
  // R carries UR into BR and DR into FR; F carries UF into FR and DF into FL.
  for (const char* turn : {"R", "F", "L'", "B"}) {
    const CubeCoordinates c = coordinatesOf(turnedCube(turn));
    EXPECT_FALSE(isPhase2Ready(c.UpSliceEdgePosition)) << turn;
    EXPECT_FALSE(isPhase2Ready(c.DownSliceEdgePosition)) << turn;
  }
}

}  // namespace
}  // namespace quorb::solver
