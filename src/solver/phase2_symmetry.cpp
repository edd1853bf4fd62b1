/*
 * Builds the tables that let phase 2 turn a permutation by looking up only the least member of its
 * symmetry class. It composes the symmetries from what they do to the phase-2 moves, finds the
 * first of each class, and derives the class moves and up-piece places from those firsts. The
 * firsts are scratch data, freed on return. A class entry holds the symmetry in its low four bits
 * and the class above them.
 */
#include "solver/phase2_symmetry.h"

namespace quorb::solver {
namespace {

constexpr std::int32_t kPermutations = kCornerPermutations;  // 8!, also the up and down edges'

// The first (least) permutation of each class, which the class entries are counted from.
struct ClassFirsts {
  // Null when the allocation failed, so it is tested before the firsts are used. The largest
  // permutation, 40319, fits in 16 bits.
  std::unique_ptr<std::uint16_t[]> of;
  std::size_t count;
};

ClassFirsts classFirsts(const LayerTable& table, const BuildContext& context) {
  ClassFirsts firsts{context.allocate<std::uint16_t>(static_cast<std::size_t>(table.classCount)),
                     static_cast<std::size_t>(table.classCount)};
  if (!firsts.of) return firsts;
  // Walking down makes the least permutation the last one written: if 9 and 5 share a class, 9 is
  // stored and then replaced by 5. The shift drops the symmetry.
  for (std::int32_t w = kPermutations - 1; w >= 0; --w)
    firsts.of[table.classOf(static_cast<std::uint32_t>(w)) >> 4] = static_cast<std::uint16_t>(w);
  return firsts;
}

std::unique_ptr<std::uint16_t[]> classMoves(const LayerTable& table, const ClassFirsts& firsts,
                                            const MoveTable<std::uint16_t>& next,
                                            const BuildContext& context) {
  auto moves = context.allocate<std::uint16_t>(firsts.count * kPhase2FaceTurnCount);
  if (!moves) return moves;
  for (std::size_t c = 0; c < firsts.count; ++c) {
    // One row per class is enough, as the reader first maps the move through its entry's symmetry.
    // Class 3 with move 2 fills slot 3 * 10 + 2 = 32; a stored 37 means class 2, symmetry 5.
    const std::uint16_t* row = next.row(firsts.of[c]);
    for (int i = 0; i < kPhase2FaceTurnCount; ++i)
      moves[c * kPhase2FaceTurnCount + static_cast<std::size_t>(i)] =
          static_cast<std::uint16_t>(table.classOf(row[i]));
  }
  return moves;
}

std::unique_ptr<std::uint8_t[]> placesOfFirsts(const LayerTable& placing, const ClassFirsts& firsts,
                                               const BuildContext& context) {
  auto places = context.allocate<std::uint8_t>(firsts.count);
  if (!places) return places;
  for (std::size_t c = 0; c < firsts.count; ++c) places[c] = placing.placesOf[firsts.of[c]];
  return places;
}

// Fills moved, product and relative; false if the symmetries' moves do not form a group the
// way the class entries need (each product found once, each symmetry with an inverse).
bool composeSymmetries(Phase2Symmetry& symmetry) {
  for (int s = 0; s < kUpDownSymmetries; ++s) {
    for (int i = 0; i < kPhase2FaceTurnCount; ++i) {
      const int moved = phase2MoveThroughSymmetry(s, i);
      // Tested before the cast to a byte, which would turn -1 into 255.
      if (moved < 0) return false;
      symmetry.moved[s][i] = static_cast<std::uint8_t>(moved);
    }
  }
  // A symmetry is known by what it does to the ten moves: no two of the 16 do the same.
  std::uint8_t inverse[kUpDownSymmetries] = {};
  for (int t = 0; t < kUpDownSymmetries; ++t) {
    for (int s = 0; s < kUpDownSymmetries; ++s) {
      int found = -1;
      for (int r = 0; r < kUpDownSymmetries; ++r) {
        bool same = true;
        for (int i = 0; i < kPhase2FaceTurnCount && same; ++i)
          same = symmetry.moved[r][i] == symmetry.moved[t][symmetry.moved[s][i]];
        if (!same) continue;
        // A second match means two symmetries act alike, which would leave the product ambiguous.
        if (found >= 0) return false;
        found = r;
      }
      if (found < 0) return false;
      symmetry.product[t][s] = static_cast<std::uint8_t>(found);
      // Symmetry 0 is taken as the one that changes nothing, so here t undoes s.
      if (found == 0) inverse[s] = static_cast<std::uint8_t>(t);
    }
  }
  // Needs the inverses complete, since the t that undoes b can turn up in any pass of the loop
  // above.
  for (int a = 0; a < kUpDownSymmetries; ++a) {
    for (int b = 0; b < kUpDownSymmetries; ++b)
      symmetry.relative[a][b] = symmetry.product[a][inverse[b]];
  }
  return true;
}

}  // namespace

TableBuildStatus buildPhase2Symmetry(Phase2Symmetry& symmetry, const LayerTable& cornerLayer,
                                     const LayerTable& edgeLayer,
                                     const MoveTable<std::uint16_t>& corners,
                                     const MoveTable<std::uint16_t>& upDownEdges,
                                     const BuildContext& context) {
  if (!composeSymmetries(symmetry)) return TableBuildStatus::kUnsupported;
  if (context.stopped()) return TableBuildStatus::kStopped;
  const ClassFirsts cornerFirsts = classFirsts(cornerLayer, context);
  const ClassFirsts edgeFirsts = classFirsts(edgeLayer, context);
  if (!cornerFirsts.of || !edgeFirsts.of) return TableBuildStatus::kOutOfMemory;
  symmetry.cornerMoves = classMoves(cornerLayer, cornerFirsts, corners, context);
  symmetry.edgeMoves = classMoves(edgeLayer, edgeFirsts, upDownEdges, context);
  // The tables are crossed: the corner table is read at the edge firsts and the edge table at the
  // corner firsts, since each takes its places from the other kind of piece.
  symmetry.upEdgePlaces = placesOfFirsts(cornerLayer, edgeFirsts, context);
  symmetry.upCornerPlaces = placesOfFirsts(edgeLayer, cornerFirsts, context);
  if (!symmetry.cornerMoves || !symmetry.edgeMoves || !symmetry.upEdgePlaces ||
      !symmetry.upCornerPlaces)
    return TableBuildStatus::kOutOfMemory;
  return TableBuildStatus::kBuilt;
}

}  // namespace quorb::solver
