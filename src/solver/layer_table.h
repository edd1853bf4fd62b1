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
// | member            | what                                                    | entries      |
// |-------------------|---------------------------------------------------------|--------------|
// | placesOf          | second permutation -> which 4 of the 8 places hold its pieces 1..4 | 40320
// | | classes           | first permutation -> class * 16 + s (s carries it to its class's first) |
// 40320 | | placesConjugates  | [s * 70 + places]: the places seen through symmetry s   | 16 x 70 |
// | distances         | classes x places, four bits an entry                    | 2768 x 70    |
#pragma once

#include <cstdint>
#include <memory>

#include "solver/build_context.h"
#include "solver/coordinates.h"
#include "solver/move_tables.h"

namespace quorb::solver {

inline constexpr std::int32_t kLayerPlaces = 70;  // binomial(8, 4)

struct LayerTable {
  std::unique_ptr<std::uint8_t[]> placesOf;
  std::unique_ptr<std::uint16_t[]> classes;
  std::unique_ptr<std::uint8_t[]> placesConjugates;
  std::unique_ptr<std::uint8_t[]> distances;  // nibbles, low nibble the even index
  std::int32_t classCount = 0;

  bool exists() const { return distances != nullptr; }
  std::size_t index(std::uint32_t whole, std::uint32_t placed) const {
    const std::uint32_t e = classes[whole];
    return static_cast<std::size_t>(e >> 4) * kLayerPlaces +
           placesConjugates[(e & 15u) * kLayerPlaces + placesOf[placed]];
  }
  std::int32_t at(std::size_t i) const { return (distances[i >> 1] >> ((i & 1u) * 4u)) & 0xF; }
};

// Builds the table of `whole` (read whole) and `placed` (its pieces 1..4 by place), both
// permutations of 8 pieces with their phase-2 successors. kOutOfMemory when memory runs out,
// kStopped when stopped, kUnsupported if a symmetry does not act on a coordinate as expected
// or a distance does not fit in four bits.
TableBuildStatus buildLayerTable(LayerTable& table, const MoveTable<std::uint16_t>& whole,
                                 const MoveTable<std::uint16_t>& placed,
                                 const BuildContext& context);

}  // namespace quorb::solver
