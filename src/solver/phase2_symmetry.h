// Fast search's phase 2 on symmetry classes. A permutation of the corners or of the up and
// down edges is held as its class in the layer tables with the symmetry s that carries it to
// the class's first (layer_table.h), so that a move is looked up for the class's first only:
// 2768 rows of moves where the plain move tables have 40320. With the folded pruning tables
// this keeps every read of phase 2 within some 450 KB, in the core's own cache, where the
// plain tables take some 4 MB.
//
// The permutation w with class entry (c, s) turned by the phase-2 move i: s carries w * i to
// first(c) * moved[s][i], whose entry (c', t) is moves[c][moved[s][i]]; w * i is then
// (c', product[t][s]).
#pragma once

#include <cstdint>
#include <memory>

#include "solver/build_context.h"
#include "solver/layer_table.h"
#include "solver/symmetry_tables.h"

namespace quorb::solver {

struct Phase2Symmetry {
  std::unique_ptr<std::uint16_t[]> cornerMoves;  // [class * 10 + i] -> class * 16 + t
  std::unique_ptr<std::uint16_t[]> edgeMoves;
  // The places the corner table reads for the up edges of an edge class's first, and the
  // places the edge table reads for the up corners of a corner class's first.
  std::unique_ptr<std::uint8_t[]> upEdgePlaces;
  std::unique_ptr<std::uint8_t[]> upCornerPlaces;
  std::uint8_t moved[kUpDownSymmetries][kPhase2FaceTurnCount] = {};
  std::uint8_t product[kUpDownSymmetries][kUpDownSymmetries] = {};  // t after s
  // relative[a][b] = product[a][inverse of b]: what carries the other permutation's class
  // first to this one's view.
  std::uint8_t relative[kUpDownSymmetries][kUpDownSymmetries] = {};

  bool exists() const { return cornerMoves != nullptr && upCornerPlaces != nullptr; }

  // Class entry of a permutation turned by phase-2 move i.
  std::uint32_t cornersAfter(std::uint32_t entry, int i) const {
    return turned(cornerMoves.get(), entry, i);
  }
  std::uint32_t edgesAfter(std::uint32_t entry, int i) const {
    return turned(edgeMoves.get(), entry, i);
  }

 private:
  std::uint32_t turned(const std::uint16_t* moves, std::uint32_t entry, int i) const {
    const std::uint32_t s = entry & 15u;
    const std::uint32_t e = moves[(entry >> 4) * kPhase2FaceTurnCount + moved[s][i]];
    return (e & ~15u) | product[e & 15u][s];
  }
};

// Builds the class moves from the two layer tables and the plain phase-2 move tables of the
// corners and of the up and down edges. kUnsupported if the symmetries do not compose as the
// tables need.
TableBuildStatus buildPhase2Symmetry(Phase2Symmetry& symmetry, const LayerTable& cornerLayer,
                                     const LayerTable& edgeLayer,
                                     const MoveTable<std::uint16_t>& corners,
                                     const MoveTable<std::uint16_t>& upDownEdges,
                                     const BuildContext& context);

}  // namespace quorb::solver
