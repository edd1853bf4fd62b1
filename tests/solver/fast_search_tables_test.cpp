// Fast search's own tables against what they fold: every entry of the symmetry-reduced
// phase-1 tables is the byte table's entry, and every entry of the two layer tables is the
// distance a plain walk over all 2.8 million pairs finds; phase 2 on symmetry classes follows
// the plain permutations move for move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "solver/arrangement.h"
#include "solver/layer_table.h"
#include "solver/near_subgroup.h"
#include "solver/phase2_symmetry.h"
#include "solver/piece_cube.h"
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

// The distances by a plain walk over every pair (whole permutation, places of the placed
// permutation's pieces 1..4) under the ten phase-2 face turns.
std::vector<std::uint8_t> walkedDistances(const MoveTable<std::uint16_t>& whole,
                                          const MoveTable<std::uint16_t>& placed,
                                          const std::vector<int>& placesOf,
                                          const std::vector<int>& someWithPlaces) {
  constexpr int kFaceTurns = 10;
  constexpr std::uint8_t kUnreached = 0xFF;
  std::vector<std::uint8_t> distance(static_cast<std::size_t>(kCornerPermutations) * kLayerPlaces,
                                     kUnreached);
  std::vector<std::size_t> level = {static_cast<std::size_t>(placesOf[0])};
  distance[level[0]] = 0;
  for (std::uint8_t depth = 1; !level.empty(); ++depth) {
    std::vector<std::size_t> nextLevel;
    for (const std::size_t i : level) {
      const auto first = static_cast<int>(i / kLayerPlaces);
      const auto places = i % kLayerPlaces;
      for (int m = 0; m < kFaceTurns; ++m) {
        const std::size_t j =
            static_cast<std::size_t>(whole.row(first)[m]) * kLayerPlaces +
            static_cast<std::size_t>(placesOf[placed.row(someWithPlaces[places])[m]]);
        if (distance[j] != kUnreached) continue;
        distance[j] = depth;
        nextLevel.push_back(j);
      }
    }
    level.swap(nextLevel);
  }
  return distance;
}

TEST_F(FastSearchTablesTest, LayerTableEntriesAreTheDistancesOfAPlainWalk) {
  struct Case {
    const char* name;
    const LayerTable& table;
    const MoveTable<std::uint16_t>& whole;
    const MoveTable<std::uint16_t>& placed;
  };
  const SuccessorTables& next = tables().successors;
  const Case cases[] = {
      {"corners whole, up edges placed", tables().cornerLayerTable, next.corners, next.upDownEdges},
      {"edges whole, up corners placed", tables().edgeLayerTable, next.upDownEdges, next.corners},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.table.exists());
    // The up pieces are labels 1..4 of a permutation of eight.
    std::vector<int> placesOf(kCornerPermutations);
    std::vector<int> someWithPlaces(kLayerPlaces, -1);
    Arrangement pieces(8);
    Arrangement up(8, 4);
    for (int p = 0; p < kCornerPermutations; ++p) {
      pieces.arrangementUnrank(p);
      for (int s = 0; s < 8; ++s) up.values[s] = pieces.values[s] <= 4 ? 1 : 0;
      const int places = up.combinationRank();
      placesOf[static_cast<std::size_t>(p)] = places;
      if (someWithPlaces[static_cast<std::size_t>(places)] < 0)
        someWithPlaces[static_cast<std::size_t>(places)] = p;
      ASSERT_EQ(c.table.placesOf[static_cast<std::size_t>(p)], places) << "permutation " << p;
    }
    const std::vector<std::uint8_t> distance =
        walkedDistances(c.whole, c.placed, placesOf, someWithPlaces);
    int largest = 0;
    for (std::uint32_t first = 0; first < kCornerPermutations; ++first) {
      for (std::size_t places = 0; places < kLayerPlaces; ++places) {
        const std::uint8_t expected = distance[first * kLayerPlaces + places];
        ASSERT_LT(expected, 0xFF) << "first " << first << ", places " << places;
        const auto second = static_cast<std::uint32_t>(someWithPlaces[places]);
        ASSERT_EQ(c.table.at(c.table.index(c.table.classOf(first), second)), expected)
            << "first " << first << ", places " << places;
        largest = std::max<int>(largest, expected);
      }
    }
    EXPECT_LT(largest, 15);  // four bits
    EXPECT_LT(c.table.classCount, kCornerPermutations / 8);
  }
}

// The folded middle-edge rows give every entry of the classic byte table they were made from.
TEST_F(FastSearchTablesTest, FoldedMiddleRowsAgreeWithTheClassicTables) {
  struct Case {
    const char* name;
    const LayerTable& table;
    const PruningTable& classic;
  };
  const PruningTables& pruning = tables().pruningTables;
  const Case cases[] = {
      {"middle edges and corners", tables().cornerLayerTable, pruning.MiddleCornerTable},
      {"middle edges and up and down edges", tables().edgeLayerTable, pruning.MiddleUpDownTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.classic.firstRange(), kMiddlePermutations);
    for (std::uint32_t whole = 0; whole < kCornerPermutations; ++whole) {
      const std::uint32_t e = c.table.classOf(whole);
      for (std::uint32_t middle = 0; middle < kMiddlePermutations; ++middle) {
        ASSERT_EQ(c.table.middleAt(c.table.middleIndex(e, middle)),
                  c.classic.at(static_cast<std::int32_t>(middle), static_cast<std::int32_t>(whole)))
            << "whole " << whole << ", middle " << middle;
      }
    }
  }
}

}  // namespace
}  // namespace quorb::solver

namespace quorb::solver {
namespace {

// Random walks of phase-2 moves, held once as plain permutations and once as class entries:
// after every move both name the same classes and give the same four bounds.
TEST_F(FastSearchTablesTest, ClassEntriesFollowThePlainPermutationsMoveForMove) {
  const SolverTables& t = tables();
  const Phase2Symmetry& symmetry = t.phase2Symmetry;
  const LayerTable& cornerLayer = t.cornerLayerTable;
  const LayerTable& edgeLayer = t.edgeLayerTable;
  ASSERT_TRUE(symmetry.exists());
  std::mt19937 random(7);
  std::uniform_int_distribution<int> anyMove(0, kPhase2FaceTurnCount - 1);
  for (int walk = 0; walk < 200; ++walk) {
    std::uint32_t corners = 0;
    std::uint32_t upDown = 0;
    std::uint32_t middle = 0;
    std::uint32_t cornerEntry = cornerLayer.classOf(0);
    std::uint32_t edgeEntry = edgeLayer.classOf(0);
    for (int step = 0; step < 40; ++step) {
      const int i = anyMove(random);
      corners = t.successors.corners.row(static_cast<int>(corners))[i];
      upDown = t.successors.upDownEdges.row(static_cast<int>(upDown))[i];
      middle = t.successors.middleEdges.row(static_cast<int>(middle))[i];
      cornerEntry = symmetry.cornersAfter(cornerEntry, i);
      edgeEntry = symmetry.edgesAfter(edgeEntry, i);
      SCOPED_TRACE(::testing::Message() << "walk " << walk << ", step " << step);
      ASSERT_EQ(cornerEntry >> 4, cornerLayer.classOf(corners) >> 4);
      ASSERT_EQ(edgeEntry >> 4, edgeLayer.classOf(upDown) >> 4);
      ASSERT_EQ(cornerLayer.middleAt(cornerLayer.middleIndex(cornerEntry, middle)),
                t.pruningTables.MiddleCornerTable.at(static_cast<std::int32_t>(middle),
                                                     static_cast<std::int32_t>(corners)));
      ASSERT_EQ(edgeLayer.middleAt(edgeLayer.middleIndex(edgeEntry, middle)),
                t.pruningTables.MiddleUpDownTable.at(static_cast<std::int32_t>(middle),
                                                     static_cast<std::int32_t>(upDown)));
      const std::uint32_t cs = cornerEntry & 15u;
      const std::uint32_t es = edgeEntry & 15u;
      const std::size_t upEdges =
          cornerLayer.placesConjugates[symmetry.relative[cs][es] * 70u +
                                       symmetry.upEdgePlaces[edgeEntry >> 4]];
      const std::size_t upCorners =
          edgeLayer.placesConjugates[symmetry.relative[es][cs] * 70u +
                                     symmetry.upCornerPlaces[cornerEntry >> 4]];
      ASSERT_EQ(cornerLayer.at((cornerEntry >> 4) * 70u + upEdges),
                cornerLayer.at(cornerLayer.index(cornerLayer.classOf(corners), upDown)));
      ASSERT_EQ(edgeLayer.at((edgeEntry >> 4) * 70u + upCorners),
                edgeLayer.at(edgeLayer.index(edgeLayer.classOf(upDown), corners)));
    }
  }
}

}  // namespace
}  // namespace quorb::solver

namespace quorb::solver {
namespace {

// Phase-2 coordinates read off the pieces, against the classic route through the slice edge
// tables, on cubes of the phase-2 subgroup: phase-2 turns, and permutations of the last
// layer made with quarter turns of the other faces.
TEST_F(FastSearchTablesTest, Phase2CoordinatesOfThePiecesAreTheClassicOnes) {
  const char* const kCubes[] = {
      "",
      "U",
      "D2 R2 U' F2",
      "F2 L2 B2 R2 U D' F2 U2 L2 D",
      "R2 U R U R' U' R' U' R' U R'",
      "R U R' U' R' F R2 U' R' U' R U R' F'",
      "F R U' R' U' R U R' F' R U R' U' R' F R F'",
      "R U R' U' R' F R2 U' R' U' R U R' F' D2 B2 U' L2 R2 D F2",
  };
  const SliceEdgeTables& slices = tables().transformationTables.sliceEdgeTables;
  for (const char* moves : kCubes) {
    const test::CubeBuffers buffers = test::buffersOf(test::turnedCube(moves));
    ParsedCube cube{};
    MessageSink messages;
    ASSERT_EQ(parseCubies(buffers.edges, buffers.corners, cube, messages), 0) << moves;
    CubeCoordinates c{};
    computeCoordinates(cube, c);
    ASSERT_EQ(c.CornerTwist | c.EdgeFlip | c.MiddleEdgeLocation, 0) << moves;
    const PiecePlaces places = placesOf(pieceCubeOf(cube));
    EXPECT_EQ(cornerPermutationOf(places), c.CornerPermutation) << moves;
    EXPECT_EQ(upDownEdgePermutationOf(places),
              slices.layerMerge.at(slices.upConversion.at(0, c.UpSliceEdgePosition),
                                   slices.downConversion.at(0, c.DownSliceEdgePosition)))
        << moves;
    EXPECT_EQ(middleEdgePermutationOf(places),
              slices.middleConversion.at(0, c.MiddleSliceEdgePosition))
        << moves;
  }
}

}  // namespace
}  // namespace quorb::solver

namespace quorb::solver {
namespace {

bool nearFilterHolds(const SolverTables& t, std::int32_t moves, std::uint32_t twist,
                     std::uint32_t flip, std::uint32_t location) {
  const NearSubgroupFilter* filter = t.nearSubgroup.filterFor(moves);
  if (filter == nullptr) return false;
  const SymmetryTables& symmetry = t.symmetryTables;
  return filter->mayHold(NearSubgroupFilter::hashOf(
      t.nearSubgroup.keyOf(symmetry, twist, symmetry.twistFlipIndex(twist, flip), location)));
}

// A filter may never turn away a cube within its distance: the search would lose solutions.
// Random walks of up to 7 face turns from the subgroup reach cubes of every distance up to 7,
// cubes whose twist some symmetry keeps among them (the walks start at twist 0, which all do).
TEST_F(FastSearchTablesTest, NearSubgroupFiltersHoldEveryCubeWithinTheirDistance) {
  const SolverTables& t = tables();
  ASSERT_TRUE(t.nearSubgroup.exists());
  EXPECT_EQ(t.nearSubgroup.filterFor(NearSubgroup::kNearest - 1), nullptr);
  EXPECT_EQ(t.nearSubgroup.filterFor(NearSubgroup::kFarthest + 1), nullptr);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> anyMove(0, kFaceTurnCount - 1);
  for (int walk = 0; walk < 100000; ++walk) {
    std::uint32_t twist = 0;
    std::uint32_t flip = 0;
    std::uint32_t location = 0;
    for (std::int32_t step = 1; step <= NearSubgroup::kFarthest; ++step) {
      const int move = anyMove(random);
      twist = t.successors.twist.row(static_cast<int>(twist))[move];
      flip = t.successors.flip.row(static_cast<int>(flip))[move];
      location = t.successors.location.row(static_cast<int>(location))[move];
      for (std::int32_t moves = std::max(step, NearSubgroup::kNearest);
           moves <= NearSubgroup::kFarthest; ++moves) {
        ASSERT_TRUE(nearFilterHolds(t, moves, twist, flip, location))
            << "walk " << walk << ", step " << step << ", within " << moves;
      }
    }
  }
}

// And it must turn away most of the others, or it would not pay for its reads: of cubes that
// the twist-flip table alone puts beyond its distance, it holds at most this share (the
// filter within 7 has about 5 bits a key, the one within 6 about 14).
TEST_F(FastSearchTablesTest, NearSubgroupFiltersTurnAwayMostFartherCubes) {
  struct Case {
    std::int32_t moves;
    int mostHeldPercent;
  };
  const Case cases[] = {{6, 1}, {7, 15}};
  const SolverTables& t = tables();
  ASSERT_TRUE(t.nearSubgroup.exists());
  std::mt19937 random(12);
  std::uniform_int_distribution<std::uint32_t> anyTwist(0, kCornerTwists - 1);
  std::uniform_int_distribution<std::uint32_t> anyFlip(0, kEdgeFlips - 1);
  std::uniform_int_distribution<std::uint32_t> anyLocation(0, kMiddleEdgeLocations - 1);
  for (const Case& c : cases) {
    int farther = 0;
    int held = 0;
    while (farther < 100000) {
      const std::uint32_t twist = anyTwist(random);
      const std::uint32_t flip = anyFlip(random);
      const std::uint32_t location = anyLocation(random);
      if (t.pruningTables.TwistFlipTable.at(static_cast<std::int32_t>(twist),
                                            static_cast<std::int32_t>(flip)) <= c.moves)
        continue;
      ++farther;
      held += nearFilterHolds(t, c.moves, twist, flip, location) ? 1 : 0;
    }
    EXPECT_LT(held, farther / 100 * c.mostHeldPercent) << "within " << c.moves;
  }
}

}  // namespace
}  // namespace quorb::solver
