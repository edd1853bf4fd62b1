// Fast search's own tables against what they fold: every entry of the symmetry-reduced
// phase-1 tables is the byte table's entry, and every entry of the corner-layer table is the
// distance a plain walk over all corner permutations and up-edge places finds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "solver/arrangement.h"
#include "solver/corner_layer_table.h"
#include "solver/symmetry_tables.h"
#include "solver_test_support.h"

namespace quorb::solver {
namespace {

class FastSearchTablesTest : public test::BuiltTablesTest {};

TEST_F(FastSearchTablesTest, SymmetryReducedPhase1EntriesAreTheByteTablesEntries) {
  const PruningTables& bytes = tables().pruningTables;
  const SymmetryTables& folded = tables().symmetryTables;
  ASSERT_TRUE(folded.exists());
  for (std::uint32_t twist = 0; twist < kCornerTwists; ++twist) {
    for (std::uint32_t location = 0; location < kMiddleEdgeLocations; ++location) {
      ASSERT_EQ(SymmetryTables::nibble(folded.twistLocation.get(),
                                       folded.twistLocationIndex(twist, location)),
                bytes.TwistLocationTable.at(static_cast<std::int32_t>(twist),
                                            static_cast<std::int32_t>(location)))
          << "twist " << twist << ", location " << location;
    }
    for (std::uint32_t flip = 0; flip < kEdgeFlips; ++flip) {
      ASSERT_EQ(SymmetryTables::nibble(folded.twistFlip.get(), folded.twistFlipIndex(twist, flip)),
                bytes.TwistFlipTable.at(static_cast<std::int32_t>(twist),
                                        static_cast<std::int32_t>(flip)))
          << "twist " << twist << ", flip " << flip;
    }
  }
  for (std::uint32_t flip = 0; flip < kEdgeFlips; ++flip) {
    for (std::uint32_t location = 0; location < kMiddleEdgeLocations; ++location) {
      ASSERT_EQ(SymmetryTables::nibble(folded.flipLocation.get(),
                                       folded.flipLocationIndex(flip, location)),
                bytes.FlipLocationTable.at(static_cast<std::int32_t>(flip),
                                           static_cast<std::int32_t>(location)))
          << "flip " << flip << ", location " << location;
    }
  }
  // Folding by 16 (or 8) symmetries leaves at least a 16th (an 8th) of the values as classes.
  EXPECT_GE(folded.twistClassCount16, kCornerTwists / kUpDownSymmetries);
  EXPECT_LT(folded.twistClassCount16, folded.twistClassCount8);
  EXPECT_LT(folded.twistClassCount8, kCornerTwists);
  EXPECT_LT(folded.flipClassCount8, kEdgeFlips);
}

// The distances by a walk over every pair (corner permutation, places of the up edges) under
// the ten phase-2 face turns, with the places worked out from an edge permutation anew.
std::vector<std::uint8_t> cornerLayerDistances(const SuccessorTables& successors,
                                               const std::vector<int>& placesOf) {
  constexpr int kFaceTurns = 10;
  constexpr std::uint8_t kUnreached = 0xFF;
  // The places after each move, from any edge permutation with those places.
  std::vector<int> someEdges(kUpEdgeLayers, -1);
  for (int p = 0; p < kUpDownEdgePermutations; ++p) {
    if (someEdges[static_cast<std::size_t>(placesOf[static_cast<std::size_t>(p)])] < 0)
      someEdges[static_cast<std::size_t>(placesOf[static_cast<std::size_t>(p)])] = p;
  }
  std::vector<std::uint8_t> distance(static_cast<std::size_t>(kCornerPermutations) * kUpEdgeLayers,
                                     kUnreached);
  std::vector<std::size_t> level = {static_cast<std::size_t>(placesOf[0])};
  distance[level[0]] = 0;
  for (std::uint8_t depth = 1; !level.empty(); ++depth) {
    std::vector<std::size_t> nextLevel;
    for (const std::size_t i : level) {
      const auto corners = static_cast<int>(i / kUpEdgeLayers);
      const auto places = static_cast<std::size_t>(i % kUpEdgeLayers);
      for (int m = 0; m < kFaceTurns; ++m) {
        const std::size_t j =
            static_cast<std::size_t>(successors.corners.row(corners)[m]) * kUpEdgeLayers +
            static_cast<std::size_t>(placesOf[successors.upDownEdges.row(someEdges[places])[m]]);
        if (distance[j] != kUnreached) continue;
        distance[j] = depth;
        nextLevel.push_back(j);
      }
    }
    level.swap(nextLevel);
  }
  return distance;
}

TEST_F(FastSearchTablesTest, CornerLayerEntriesAreTheDistancesOfAPlainWalk) {
  const CornerLayerTable& table = tables().cornerLayerTable;
  ASSERT_TRUE(table.exists());
  // The up edges are labels 1..4 of an edge permutation.
  std::vector<int> placesOf(kUpDownEdgePermutations);
  Arrangement edges(8);
  Arrangement up(8, 4);
  for (int p = 0; p < kUpDownEdgePermutations; ++p) {
    edges.arrangementUnrank(p);
    for (int s = 0; s < 8; ++s) up.values[s] = edges.values[s] <= 4 ? 1 : 0;
    placesOf[static_cast<std::size_t>(p)] = up.combinationRank();
    ASSERT_EQ(table.layerOf[static_cast<std::size_t>(p)], placesOf[static_cast<std::size_t>(p)]);
  }
  const std::vector<std::uint8_t> distance = cornerLayerDistances(tables().successors, placesOf);
  std::vector<int> someEdges(kUpEdgeLayers, -1);
  for (int p = 0; p < kUpDownEdgePermutations; ++p)
    if (someEdges[static_cast<std::size_t>(placesOf[static_cast<std::size_t>(p)])] < 0)
      someEdges[static_cast<std::size_t>(placesOf[static_cast<std::size_t>(p)])] = p;
  int largest = 0;
  for (std::uint32_t corners = 0; corners < kCornerPermutations; ++corners) {
    for (std::size_t places = 0; places < kUpEdgeLayers; ++places) {
      const std::uint8_t expected = distance[corners * kUpEdgeLayers + places];
      ASSERT_LT(expected, 0xFF) << "corners " << corners << ", places " << places;
      const auto upDown = static_cast<std::uint32_t>(someEdges[places]);
      ASSERT_EQ(table.at(table.index(corners, upDown)), expected)
          << "corners " << corners << ", places " << places;
      largest = std::max<int>(largest, expected);
    }
  }
  EXPECT_LT(largest, 15);  // four bits
  EXPECT_LT(table.classCount, kCornerPermutations / 8);
}

}  // namespace
}  // namespace quorb::solver
