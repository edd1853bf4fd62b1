// Two more phase-2 pruning tables for fast search, each pairing one permutation of the cube,
// read whole, with the places of four pieces of the other kind: for a cube in the phase-2
// subgroup, the least number of phase-2 face turns that solves the first and brings the four
// up pieces of the second into the up layer (in any order). The corner table pairs the
// corners with the up edges' places, the edge table the up and down edges with the up
// corners' places. The two classic phase-2 tables pair a permutation with the four middle
// edges only; these bound many phase-2 searches higher.
//
// Each table is folded by the 16 symmetries that keep the U-D axis (symmetry_tables.h): one
// row per class of the whole permutation, the places carried by the same symmetry.
//
// | member           | what                                                  | entries   |
// |------------------|-------------------------------------------------------|-----------|
// | placesOf         | second permutation -> places (of 70) of pieces 1..4   | 40320     |
// | classes          | first permutation -> class * 16 + s                   | 40320     |
// | placesConjugates | [s * 70 + places]: the places seen through symmetry s | 16 x 70   |
// | distances        | classes x places, four bits an entry                  | 2768 x 70 |
// | middleConjugates | [s * 24 + middle]: the middle edges through s         | 16 x 24   |
// | middleDistances  | classes x middle edges, a byte an entry               | 2768 x 24 |
//
// s carries a permutation to its class's first.
#pragma once

#include <cstdint>
#include <memory>

#include "solver/build_context.h"
#include "solver/coordinates.h"
#include "solver/move_tables.h"
#include "solver/pruning_tables.h"

namespace quorb::solver {

inline constexpr std::int32_t kLayerPlaces = 70;  // binomial(8, 4)

inline constexpr std::int32_t kMiddlePermutations = 24;  // the middle edges' order in phase 2
// The phase-2 moves that are face turns come first in kPhase2Moves: F2 L2 U U2 U' B2 R2 D D2
// D'; the rest are slice pairs.
inline constexpr int kPhase2FaceTurnCount = 10;

struct LayerTable {
  std::unique_ptr<std::uint8_t[]> placesOf;
  std::unique_ptr<std::uint16_t[]> classes;
  std::unique_ptr<std::uint8_t[]> placesConjugates;
  std::unique_ptr<std::uint8_t[]> distances;  // nibbles, low nibble the even index
  std::int32_t classCount = 0;
  // The classic phase-2 table of the middle edges with the whole permutation, folded the same
  // way: a row of 24 per class, 66 KB where the byte table takes 945 KB, so that phase 2
  // reads it from the core's own cache.
  std::unique_ptr<std::uint8_t[]> middleConjugates;  // [s * 24 + middle]
  std::unique_ptr<std::uint8_t[]> middleDistances;   // [class * 24 + middle]

  bool exists() const { return distances != nullptr && middleDistances != nullptr; }
  // The class entry of a whole permutation, which both lookups below start from.
  std::uint32_t classOf(std::uint32_t whole) const { return classes[whole]; }
  std::size_t index(std::uint32_t classEntry, std::uint32_t placed) const {
    return static_cast<std::size_t>(classEntry >> 4) * kLayerPlaces +
           placesConjugates[(classEntry & 15u) * kLayerPlaces + placesOf[placed]];
  }
  std::int32_t at(std::size_t i) const { return (distances[i >> 1] >> ((i & 1u) * 4u)) & 0xF; }
  std::size_t middleIndex(std::uint32_t classEntry, std::uint32_t middle) const {
    return static_cast<std::size_t>(classEntry >> 4) * kMiddlePermutations +
           middleConjugates[(classEntry & 15u) * kMiddlePermutations + middle];
  }
  std::int32_t middleAt(std::size_t i) const { return middleDistances[i]; }
};

// The phase-2 face turn i (an index into the first ten of kPhase2Moves) seen through
// symmetry s as the layer tables number the symmetries; -1 if it is none of them.
int phase2MoveThroughSymmetry(int s, int i);

// Builds the table of `whole` (read whole) and `placed` (its pieces 1..4 by place), both
// permutations of 8 pieces with their phase-2 successors, and folds `middleWhole` (the
// classic table of the middle edges, whose successors are `middle`, with `whole`).
// kOutOfMemory when memory runs out, kStopped when stopped, kUnsupported if a symmetry does
// not act on a coordinate as expected or a distance does not fit in four bits.
TableBuildStatus buildLayerTable(LayerTable& table, const MoveTable<std::uint16_t>& whole,
                                 const MoveTable<std::uint16_t>& placed,
                                 const MoveTable<std::uint16_t>& middle,
                                 const PruningTable& middleWhole, const BuildContext& context);

}  // namespace quorb::solver
