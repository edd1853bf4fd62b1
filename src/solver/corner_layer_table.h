// A third phase-2 pruning table for fast search: for a cube in the phase-2 subgroup, the least
// number of phase-2 face turns that solves its corners and brings the four up edges into the
// up layer (in any order). It reads the corners whole, where the two classic phase-2 tables
// pair the corners or the up and down edges with the four middle edges only, and bounds many
// phase-2 searches higher than both (about a third of the phase-2 nodes remain).
//
// The table is folded by the 16 symmetries that keep the U-D axis (symmetry_tables.h): one row
// per class of corner permutations, the up edges' places carried by the same symmetry.
//
// | member        | what                                                        | entries    |
// |---------------|-------------------------------------------------------------|------------|
// | layerOf       | UpDownEdgePermutation -> which 4 of the 8 places hold up edges | 40320   |
// | cornerClasses | CornerPermutation -> class * 16 + s (s carries it to its class's first) | 40320
// | | layerConjugates | [s * 70 + places]: the places seen through symmetry s       | 16 x 70    |
// | distances     | corner classes x places, four bits an entry                 | classes x 70 |
#pragma once

#include <cstdint>
#include <memory>

#include "solver/build_context.h"
#include "solver/coordinates.h"
#include "solver/successor_tables.h"

namespace quorb::solver {

inline constexpr std::int32_t kUpEdgeLayers = 70;  // binomial(8, 4)

struct CornerLayerTable {
  std::unique_ptr<std::uint8_t[]> layerOf;
  std::unique_ptr<std::uint16_t[]> cornerClasses;
  std::unique_ptr<std::uint8_t[]> layerConjugates;
  std::unique_ptr<std::uint8_t[]> distances;  // nibbles, low nibble the even index
  std::int32_t classCount = 0;

  bool exists() const { return distances != nullptr; }
  std::size_t index(std::uint32_t corners, std::uint32_t upDown) const {
    const std::uint32_t e = cornerClasses[corners];
    return static_cast<std::size_t>(e >> 4) * kUpEdgeLayers +
           layerConjugates[(e & 15u) * kUpEdgeLayers + layerOf[upDown]];
  }
  std::int32_t at(std::size_t i) const { return (distances[i >> 1] >> ((i & 1u) * 4u)) & 0xF; }
};

// kOutOfMemory when memory runs out, kStopped when stopped, kUnsupported if a symmetry does
// not act on a coordinate as expected or a distance does not fit in four bits.
TableBuildStatus buildCornerLayerTable(CornerLayerTable& table, const SuccessorTables& successors,
                                       const BuildContext& context);

}  // namespace quorb::solver
