#include "solver/piece_cube.h"

#include <array>

#include "solver/arrangement.h"
#include "solver/search_direction.h"

namespace quorb::solver {
namespace {

constexpr int kCornerTwists = 3;
constexpr int kEdgeFlips = 2;
constexpr std::uint8_t kFirstMiddleEdge = 8;  // cubies 8..11 (FR FL BR BL) belong to the middle
constexpr int kMiddleEdges = 4;
constexpr int kLayerEdges = 8;  // the up and down edges, at positions 0..7 in phase 2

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

// The places each face turn takes the pieces from.
const std::array<PiecePlaces, kFaceTurnCount>& faceTurnPlaces() {
  static const std::array<PiecePlaces, kFaceTurnCount> kPlaces = [] {
    std::array<PiecePlaces, kFaceTurnCount> places{};
    for (int move = 0; move < kFaceTurnCount; ++move)
      places[static_cast<std::size_t>(move)] = placesOf(pieceCubeOf(faceTurnCube(move)));
    return places;
  }();
  return kPlaces;
}

// The places of `first` and then `second` done: position p holds what `first` had where
// `second` takes its piece from.
PiecePlaces composedPlaces(const PiecePlaces& first, const PiecePlaces& second) {
  PiecePlaces out;
  for (int p = 0; p < kCornerCount; ++p) out.corners[p] = first.corners[second.corners[p]];
  for (int p = 0; p < kEdgeCount; ++p) out.edges[p] = first.edges[second.edges[p]];
  return out;
}

// The order rank of n distinct values, as Arrangement::orderRank numbers it: a
// mixed-radix Lehmer code, each value's count of smaller ones after it.
std::uint16_t orderRank(const std::uint8_t* values, int n) {
  std::uint32_t rank = 0;
  for (int i = 0; i + 1 < n; ++i) {
    std::uint32_t smaller = 0;
    for (int j = i + 1; j < n; ++j) smaller += values[j] < values[i] ? 1u : 0u;
    rank = (rank + smaller) * static_cast<std::uint32_t>(n - 1 - i > 1 ? n - 1 - i : 1);
  }
  return static_cast<std::uint16_t>(rank);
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
    out.cornerTwist[p] = static_cast<std::uint8_t>(
        (first.cornerTwist[from] + second.cornerTwist[p]) % kCornerTwists);
  }
  for (int p = 0; p < kEdgeCount; ++p) {
    const int from = second.edgeCubie[p];
    out.edgeCubie[p] = first.edgeCubie[from];
    out.edgeFlip[p] =
        static_cast<std::uint8_t>((first.edgeFlip[from] + second.edgeFlip[p]) % kEdgeFlips);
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

PiecePlaces placesOf(const PieceCube& cube) {
  PiecePlaces out{};
  for (int p = 0; p < kCornerCount; ++p) out.corners[p] = cube.cornerCubie[p];
  for (int p = 0; p < kEdgeCount; ++p) out.edges[p] = cube.edgeCubie[p];
  return out;
}

PiecePlaces placesAfter(const PiecePlaces& first, const PieceCube& second) {
  return composedPlaces(first, placesOf(second));
}

PiecePlaces turnedPlaces(const PiecePlaces& places, int move) {
  return composedPlaces(places, faceTurnPlaces()[static_cast<std::size_t>(move)]);
}

// The piece at p is the one the turn took to where `places` takes it from.
PiecePlaces placesAfterTurnBefore(const PiecePlaces& places, int move) {
  return composedPlaces(faceTurnPlaces()[static_cast<std::size_t>(move)], places);
}

std::uint16_t cornerPermutationOf(const PiecePlaces& places) {
  return orderRank(places.corners, kCornerCount);
}

std::uint16_t upDownEdgePermutationOf(const PiecePlaces& places) {
  return orderRank(places.edges, kLayerEdges);
}

std::uint16_t middleEdgePermutationOf(const PiecePlaces& places) {
  std::uint8_t middle[kMiddleEdges];
  for (int i = 0; i < kMiddleEdges; ++i)
    middle[i] = static_cast<std::uint8_t>(places.edges[kLayerEdges + i] - kFirstMiddleEdge);
  return orderRank(middle, kMiddleEdges);
}

}  // namespace quorb::solver
