/*
 * Makes every pre-move tail once, on first use, and hands out views of that one list. Starting
 * from the empty tail, each length extends the tails of the length before by one allowed move,
 * carrying along the cube and its turned twin from which the keys are read. The list is static and
 * never changes afterwards, so the spans stay valid.
 */
#include "solver/pre_moves.h"

#include <vector>

#include "solver/search_direction.h"

namespace quorb::solver {
namespace {

// A tail's cube and the same turned about U-D, kept only while the tails are made.
struct TailCubes {
  PieceCube cube;
  PieceCube turned;
};

PreMoveTail tailOf(const PreMoveTail& before, int move, const TailCubes& cubes) {
  PreMoveTail tail = before;
  if (move >= 0) tail.moves[tail.length++] = static_cast<std::int8_t>(move);
  tail.places = placesOf(cubes.cube);
  tail.key = tailKeyOf(cubes.cube);
  tail.turnedKey = tailKeyOf(cubes.turned);
  return tail;
}

// The tails one move longer than tail i, in the order of their last move.
void addLongerTails(std::vector<PreMoveTail>& tails, std::vector<TailCubes>& cubes,
                    std::size_t i) {
  // Copied, since a reference into the vector would dangle if a push_back below moved its storage.
  const PreMoveTail before = tails[i];
  const TailCubes beforeCubes = cubes[i];
  for (int move = 0; move < kFaceTurnCount; ++move) {
    const int face = move / kTurnAmounts;
    if (before.length == 0) {
      if (move % kTurnAmounts != 0 || face == kFaceU || face == kFaceD) continue;
    } else if (!followsAllowed(face, before.moves[before.length - 1] / kTurnAmounts)) {
      continue;
    }
    // The turned cube gets the same turn amount on the face that the quarter about U-D maps this
    // one to.
    const int turnedFace = kQuarterAboutUpDown.toView[static_cast<std::size_t>(face)];
    const TailCubes after{
        composedPieces(beforeCubes.cube, pieceCubeOf(faceTurnCube(move))),
        composedPieces(beforeCubes.turned,
                       pieceCubeOf(faceTurnCube(turnedFace * kTurnAmounts + move % kTurnAmounts)))};
    // Both vectors grow together, so that index i names the same tail in each.
    tails.push_back(tailOf(before, move, after));
    cubes.push_back(after);
  }
}

// Each length is made from the one before, without sorting.
struct Tails {
  std::vector<PreMoveTail> all;
  // Length k occupies firstOfLength[k] up to firstOfLength[k + 1]: the starts are 0, 1, 5, 59 and
  // 779, and the extra last slot holds the end, 10391.
  std::size_t firstOfLength[kMostPreMoves + 2] = {};
};

const Tails& tails() {
  static const Tails kTails = [] {
    Tails made;
    made.all.reserve(kPreMoveTailCount);
    std::vector<TailCubes> cubes;
    cubes.reserve(kPreMoveTailCount);
    const PieceCube solved = pieceCubeOf(solvedCube());
    cubes.push_back({solved, solved});
    made.all.push_back(tailOf(PreMoveTail{}, -1, cubes.back()));
    made.firstOfLength[1] = 1;
    for (int k = 1; k <= kMostPreMoves; ++k) {
      // The upper bound was set before this pass, so tails added here wait for the next k.
      for (std::size_t i = made.firstOfLength[k - 1]; i < made.firstOfLength[k]; ++i)
        addLongerTails(made.all, cubes, i);
      made.firstOfLength[k + 1] = made.all.size();
    }
    return made;
  }();
  return kTails;
}

}  // namespace

std::span<const PreMoveTail> allPreMoveTails() { return tails().all; }

std::span<const PreMoveTail> preMoveTails(int length) {
  const Tails& made = tails();
  const std::size_t first = made.firstOfLength[length];
  return {made.all.data() + first, made.firstOfLength[length + 1] - first};
}

}  // namespace quorb::solver
