/*
 * Splits the composition of a tail with a fixed cube into shares that can be looked up. Each tail
 * position lands on one position of the composed cube and contributes there independently of the
 * others, so the constructor can tabulate groups of four. tailKeyOf packs a tail into the indexes
 * of those tables; the lookup then adds the twist shares, ORs the flip and middle-edge shares, and
 * ranks the merged middle-edge set through the shared location table.
 */
#include "solver/start_coordinates.h"

#include <array>

#include "solver/arrangement.h"

namespace quorb::solver {
namespace {

constexpr int kCornerTwists = 3;
constexpr int kMiddleEdges = 4;
constexpr std::uint8_t kFirstMiddleEdge = 8;  // cubies 8..11 belong to the middle layer
constexpr int kAllPlaces = 1 << kEdgeCount;

// The location coordinate of every set of positions with four members, as
// phase1CoordinatesOf ranks them: the first position counts highest.
const std::array<std::uint16_t, kAllPlaces>& locationsOfPlaces() {
  static const std::array<std::uint16_t, kAllPlaces> kLocations = [] {
    std::array<std::uint16_t, kAllPlaces> locations{};
    for (std::uint32_t places = 0; places < kAllPlaces; ++places) {
      if (__builtin_popcount(places) != kMiddleEdges) continue;
      int left = kMiddleEdges;
      std::int32_t location = 0;
      for (int p = 0; p < kEdgeCount; ++p) {
        if ((places >> p & 1u) == 0) continue;
        // Positions 0, 1, 2 and 3 give 330 + 120 + 36 + 8 = 494, the highest of the 495 locations.
        location += binomial(kEdgeCount - 1 - p, left);
        --left;
      }
      locations[places] = static_cast<std::uint16_t>(location);
    }
    return locations;
  }();
  return kLocations;
}

}  // namespace

TailKey tailKeyOf(const PieceCube& tail) {
  TailKey key{};
  // Running downwards leaves the group's first position as the lowest digit: twists 1, 2, 0, 0
  // pack to 1 + 2 * 3 = 7.
  for (int q = kCornerCount - 1; q >= 0; --q) {
    std::uint8_t& digits = key.twistDigits[q / 4];
    digits = static_cast<std::uint8_t>(digits * kCornerTwists + tail.cornerTwist[q]);
  }
  for (int q = 0; q < kEdgeCount; ++q) {
    key.flipBits[q / 4] =
        static_cast<std::uint8_t>(key.flipBits[q / 4] | tail.edgeFlip[q] << q % 4);
    if (tail.edgeCubie[q] >= kFirstMiddleEdge)
      key.middleBits[q / 4] = static_cast<std::uint8_t>(key.middleBits[q / 4] | 1u << q % 4);
  }
  return key;
}

StartCoordinates::StartCoordinates(const PieceCube& cube)
    : locations_(locationsOfPlaces().data()), twist_(), flip_(), middle_() {
  // Where the cube takes each position of the tail: the tail's piece at q ends at cornerAt[q].
  int cornerAt[kCornerCount];
  int edgeAt[kEdgeCount];
  // Inverting needs every cubie present exactly once; a missing one would leave its entry
  // uninitialised.
  for (int p = 0; p < kCornerCount; ++p) cornerAt[cube.cornerCubie[p]] = p;
  for (int p = 0; p < kEdgeCount; ++p) edgeAt[cube.edgeCubie[p]] = p;
  // The last corner's twist and the last edge's flip are not part of the coordinates.
  int twistWeight[kCornerCount];
  // Weights from position 7 down to 0 are 0, 1, 3, 9 and so on up to 729.
  for (int p = kCornerCount - 1, weight = 0; p >= 0; --p) {
    twistWeight[p] = weight;
    weight = weight == 0 ? 1 : weight * kCornerTwists;
  }
  for (int g = 0; g < 2; ++g) {
    for (int digits = 0; digits < kGroupTwists; ++digits) {
      int value = 0;
      for (int j = 0, rest = digits; j < kGroup; ++j, rest /= kCornerTwists) {
        const int p = cornerAt[g * kGroup + j];
        // Reducing modulo 3 before weighting keeps digits from carrying, so the two groups' shares
        // simply add, to at most 2186.
        value += twistWeight[p] * ((rest % kCornerTwists + cube.cornerTwist[p]) % kCornerTwists);
      }
      twist_[g][digits] = static_cast<std::uint16_t>(value);
    }
  }
  for (int g = 0; g < 3; ++g) {
    // The same index is read twice: as the group's flips for flip_, and as its middle-edge places
    // for middle_.
    for (int bits = 0; bits < kGroupBits; ++bits) {
      std::uint32_t flip = 0;
      std::uint32_t middle = 0;
      for (int j = 0; j < kGroup; ++j) {
        const int p = edgeAt[g * kGroup + j];
        const std::uint32_t flipped = static_cast<std::uint32_t>(bits >> j & 1) ^ cube.edgeFlip[p];
        // Position 0 gets bit 10 and position 10 bit 0; position 11 would need a negative shift.
        if (p + 1 < kEdgeCount) flip |= flipped << (kEdgeCount - 2 - p);
        if ((bits >> j & 1) != 0) middle |= 1u << p;
      }
      flip_[g][bits] = static_cast<std::uint16_t>(flip);
      middle_[g][bits] = static_cast<std::uint16_t>(middle);
    }
  }
}

}  // namespace quorb::solver
