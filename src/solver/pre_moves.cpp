#include "solver/pre_moves.h"

#include <algorithm>
#include <vector>

#include "solver/arrangement.h"
#include "solver/search_direction.h"

namespace quorb::solver {
namespace {

constexpr int kCornerTwists = 3;
constexpr int kEdgeFlips = 2;
constexpr std::uint8_t kFirstMiddleEdge = 8;  // cubies 8..11 (FR FL BR BL) belong to the middle
constexpr int kMiddleEdges = 4;
constexpr int kFaceU = 2;
constexpr int kFaceD = 5;
constexpr int kOppositeOffset = 3;  // faces 3..5 (B R D) face 0..2 (F L U) across the cube

// binomial(n, k) for the middle edges' places: n < 12, k <= 4.
struct Binomials {
  std::uint16_t of[kEdgeCount][kMiddleEdges + 1];
  Binomials() : of() {
    for (int n = 0; n < kEdgeCount; ++n) {
      for (int k = 0; k <= kMiddleEdges; ++k) of[n][k] = static_cast<std::uint16_t>(binomial(n, k));
    }
  }
};

const Binomials& binomials() {
  static const Binomials kBinomials;
  return kBinomials;
}

bool followsAllowed(int face, int lastFace) {
  return face != lastFace && face != lastFace - kOppositeOffset;
}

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
    tails.push_back(tail);
    addLongerTails(tails, tail);
  }
}

}  // namespace

PieceCube pieceCubeOf(const ParsedCube& cube) {
  PieceCube out{};
  for (int p = 0; p < kCornerCount; ++p) {
    out.cornerCubie[p] = static_cast<std::uint8_t>(cube.cornerCubie[p] - 1);
    out.cornerTwist[p] = static_cast<std::uint8_t>(cube.cornerOrient[p] - 1);
  }
  for (int p = 0; p < kEdgeCount; ++p) {
    out.edgeCubie[p] = static_cast<std::uint8_t>(cube.edgeCubie[p] - 1);
    out.edgeFlip[p] = static_cast<std::uint8_t>(cube.edgeOrient[p] - 1);
  }
  return out;
}

ParsedCube parsedCubeOf(const PieceCube& cube) {
  ParsedCube out = solvedCube();
  for (int p = 0; p < kCornerCount; ++p) {
    out.cornerCubie[p] = cube.cornerCubie[p] + 1;
    out.cornerOrient[p] = cube.cornerTwist[p] + 1;
  }
  for (int p = 0; p < kEdgeCount; ++p) {
    out.edgeCubie[p] = cube.edgeCubie[p] + 1;
    out.edgeOrient[p] = cube.edgeFlip[p] + 1;
  }
  return out;
}

// Position p of first-then-second holds what `first` had where `second` takes its piece
// from, turned by both.
PieceCube composedPieces(const PieceCube& first, const PieceCube& second) {
  PieceCube out{};
  for (int p = 0; p < kCornerCount; ++p) {
    const int from = second.cornerCubie[p];
    out.cornerCubie[p] = first.cornerCubie[from];
    out.cornerTwist[p] =
        static_cast<std::uint8_t>((first.cornerTwist[from] + second.cornerTwist[p]) % kCornerTwists);
  }
  for (int p = 0; p < kEdgeCount; ++p) {
    const int from = second.edgeCubie[p];
    out.edgeCubie[p] = first.edgeCubie[from];
    out.edgeFlip[p] = static_cast<std::uint8_t>((first.edgeFlip[from] + second.edgeFlip[p]) % kEdgeFlips);
  }
  return out;
}

// The twists of the first 7 corners in base 3 and the flips of the first 11 edges in base 2,
// first position highest, and the rank of the middle edges' places among the combinations
// of 4 of 12.
Phase1Coordinates phase1CoordinatesOf(const PieceCube& first, const PieceCube& second) {
  // Sums of two twists, taken mod 3 without dividing.
  static constexpr std::uint8_t kModThree[2 * kCornerTwists - 1] = {0, 1, 2, 0, 1};
  std::uint32_t twist = 0;
  for (int p = 0; p + 1 < kCornerCount; ++p) {
    const int from = second.cornerCubie[p];
    twist = kCornerTwists * twist + kModThree[first.cornerTwist[from] + second.cornerTwist[p]];
  }
  std::uint32_t flip = 0;
  for (int p = 0; p + 1 < kEdgeCount; ++p) {
    const int from = second.edgeCubie[p];
    flip = 2 * flip + static_cast<std::uint32_t>(first.edgeFlip[from] ^ second.edgeFlip[p]);
  }
  // Places after the last middle edges count nothing: their binomials are 0.
  const Binomials& choose = binomials();
  std::uint32_t location = 0;
  int left = kMiddleEdges;
  for (int p = 0; p < kEdgeCount; ++p) {
    const int middle = first.edgeCubie[second.edgeCubie[p]] >= kFirstMiddleEdge ? 1 : 0;
    location += choose.of[kEdgeCount - 1 - p][left] * static_cast<std::uint32_t>(middle);
    left -= middle;
  }
  return {static_cast<std::uint16_t>(twist), static_cast<std::uint16_t>(flip),
          static_cast<std::uint16_t>(location)};
}

std::span<const PreMoveTail> preMoveTails(int length) {
  static const std::vector<PreMoveTail> kTails = [] {
    std::vector<PreMoveTail> tails;
    tails.reserve(kPreMoveTailCount);
    const PieceCube solved = pieceCubeOf(solvedCube());
    const PreMoveTail empty{0, {}, solved, solved};
    tails.push_back(empty);
    addLongerTails(tails, empty);
    std::stable_sort(tails.begin(), tails.end(), [](const PreMoveTail& a, const PreMoveTail& b) {
      return a.length < b.length;
    });
    return tails;
  }();
  const auto first = std::partition_point(
      kTails.begin(), kTails.end(), [&](const PreMoveTail& t) { return t.length < length; });
  const auto last = std::partition_point(
      first, kTails.end(), [&](const PreMoveTail& t) { return t.length <= length; });
  return {first, last};
}

}  // namespace quorb::solver
