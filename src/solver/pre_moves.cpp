#include "solver/pre_moves.h"

#include <algorithm>
#include <vector>

#include "solver/search_direction.h"

namespace quorb::solver {
namespace {

void addLongerTails(std::vector<PreMoveTail>& tails, const PreMoveTail& before) {
  if (before.length == kMostPreMoves) return;
  for (int move = 0; move < kFaceTurnCount; ++move) {
    const int face = move / kTurnAmounts;
    if (before.length == 0) {
      if (move % kTurnAmounts != 0 || face == kFaceU || face == kFaceD) continue;
    } else if (!followsAllowed(face, before.moves[before.length - 1] / kTurnAmounts)) {
      continue;
    }
    const int turnedFace = kQuarterAboutUpDown.toView[static_cast<std::size_t>(face)];
    PreMoveTail tail = before;
    tail.length = before.length + 1;
    tail.moves[before.length] = static_cast<std::int8_t>(move);
    tail.cube = composedPieces(before.cube, pieceCubeOf(faceTurnCube(move)));
    tail.turned = composedPieces(
        before.turned, pieceCubeOf(faceTurnCube(turnedFace * kTurnAmounts + move % kTurnAmounts)));
    tail.key = tailKeyOf(tail.cube);
    tail.turnedKey = tailKeyOf(tail.turned);
    tails.push_back(tail);
    addLongerTails(tails, tail);
  }
}

}  // namespace

std::span<const PreMoveTail> preMoveTails(int length) {
  static const std::vector<PreMoveTail> kTails = [] {
    std::vector<PreMoveTail> tails;
    tails.reserve(kPreMoveTailCount);
    const PieceCube solved = pieceCubeOf(solvedCube());
    const PreMoveTail empty{0, {}, solved, solved, tailKeyOf(solved), tailKeyOf(solved)};
    tails.push_back(empty);
    addLongerTails(tails, empty);
    std::stable_sort(tails.begin(), tails.end(), [](const PreMoveTail& a, const PreMoveTail& b) {
      return a.length < b.length;
    });
    return tails;
  }();
  const auto first = std::partition_point(kTails.begin(), kTails.end(),
                                          [&](const PreMoveTail& t) { return t.length < length; });
  const auto last = std::partition_point(first, kTails.end(),
                                         [&](const PreMoveTail& t) { return t.length <= length; });
  return {first, last};
}

}  // namespace quorb::solver
