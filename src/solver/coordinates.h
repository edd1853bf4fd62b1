// Coordinates: small integers that each number one aspect of a cube. The search and the
// tables never look at cubies, only at these numbers.
//
// | coordinate                | numbers                                     | range (complete) |
// |---------------------------|---------------------------------------------|------------------|
// | CornerTwist               | twists of corners, last one implied         | 2187 = 3^7       |
// | EdgeFlip                  | flips of edges, last one implied            | 2048 = 2^11      |
// | MiddleEdgeLocation        | which 4 positions hold the middle edges     | 495 = C(12,4)    |
// | CornerPermutation         | permutation of the corners                  | 40320 = 8!       |
// | Up/Down/MiddleSliceEdgePosition | places and order of one layer's edges | 11880 = 12!/8!   |
// | Up/DownEdgeLayerPosition  | the same among the 8 up and down positions  | 1680 = 8!/4!     |
// | UpDownEdgePermutation     | permutation of the 8 up and down edges      | 40320 = 8!       |
// | MiddleEdgePermutation     | permutation of the 4 middle edges           | 24 = 4!          |
//
// Masks describe partly known cubes (bits set for unknown pieces); the numbering then runs
// over the known part. Every mask is 0 for a complete cube.
#pragma once

#include <cstdint>

#include "solver/arrangement.h"
#include "solver/cubie_input.h"
#include "solver/solver_types.h"

namespace quorb::solver {

inline constexpr std::int32_t kCornerTwists = 2187;             // 3^7
inline constexpr std::int32_t kEdgeFlips = 2048;                // 2^11
inline constexpr std::int32_t kMiddleEdgeLocations = 495;       // binomial(12, 4)
inline constexpr std::int32_t kCornerPermutations = 40320;      // 8!
inline constexpr std::int32_t kSliceEdgePositions = 11880;      // 12 * 11 * 10 * 9
inline constexpr std::int32_t kEdgeLayerPositions = 1680;       // 8 * 7 * 6 * 5
inline constexpr std::int32_t kUpDownEdgePermutations = 40320;  // 8!
inline constexpr std::int32_t kMiddleEdgePermutations = 24;     // 4!
// The largest counts under any mask, which size the rows of the move tables.
inline constexpr std::int32_t kMaxCornerTwists = 20412;  // 3^6 * binomial(8, 6)
inline constexpr std::int32_t kMaxEdgeFlips = 126720;    // 2^8 * binomial(12, 8)

enum SliceLayer : int { kUpLayer = 0, kDownLayer = 1, kMiddleLayer = 2 };

struct CubeCoordinates {
  std::uint32_t cornerMask;  // bit c: corner c+1 orientation unknown; bit 8+c: unplaced
  std::uint32_t edgeMask;    // bit c: edge c+1 orientation unknown; bit 12+c: unplaced
  std::uint16_t cornerUnplacedBits;
  std::uint16_t edgeUnplacedBits;  // bits 0..3 up, 4..7 down, 8..11 middle edges
  std::uint16_t CornerTwist;
  std::int32_t EdgeFlip;
  std::uint16_t MiddleEdgeLocation;
  std::uint16_t CornerPermutation;
  std::uint16_t MiddleSliceEdgePosition;
  std::uint16_t UpSliceEdgePosition;
  std::uint16_t DownSliceEdgePosition;
  std::int32_t maxLength;  // the first solution must cost less than this
  std::int32_t resumeLength;
  std::int32_t minDepth;  // the search starts no shallower than this
  std::int32_t resumeMoves[kMaxLength];
};

// Arrangements set up for each coordinate under its mask (values cleared).
Arrangement cornerTwistArrangement(std::uint32_t cornerMask);
Arrangement edgeFlipArrangement(std::uint32_t edgeMask);
Arrangement middleEdgeLocationArrangement(std::uint32_t edgeUnplacedBits);
Arrangement cornerPermutationArrangement(std::uint32_t cornerUnplacedBits);
Arrangement sliceEdgeArrangement(SliceLayer layer, std::uint32_t edgeUnplacedBits);

// Get (values -> number) and set (number -> values) on an arrangement from above. Twist and
// flip values are orientations 1.. per position (0 unknown); location values are 1 where a
// middle edge sits; permutation and slice values are labels.
std::int32_t cornerTwistGet(const Arrangement& a);
void cornerTwistSet(Arrangement& a, std::int32_t x);
std::int32_t edgeFlipGet(const Arrangement& a);
void edgeFlipSet(Arrangement& a, std::int32_t x);
inline std::int32_t middleEdgeLocationGet(const Arrangement& a) {
  return a.combinationRank();
}
inline void middleEdgeLocationSet(Arrangement& a, std::int32_t x) {
  a.combinationUnrank(x);
}
inline std::int32_t permutationGet(const Arrangement& a) {
  return a.arrangementRank();
}
inline void permutationSet(Arrangement& a, std::int32_t x) {
  a.arrangementUnrank(x);
}

// How many numbers each coordinate has under its mask.
std::int32_t cornerTwistCount(std::uint32_t cornerMask);
std::int32_t edgeFlipCount(std::uint32_t edgeMask);
std::int32_t middleEdgeLocationCount(std::uint32_t edgeUnplacedBits);
std::int32_t cornerPermutationCount(std::uint32_t cornerUnplacedBits);
std::int32_t sliceEdgeCount(SliceLayer layer, std::uint32_t edgeUnplacedBits);

// The goal sets: the numbers that count as solved under a mask (one member, the solved
// cube's number, when the mask is empty).
std::int32_t cornerTwistGoalCount(std::uint32_t cornerMask);
std::int32_t cornerTwistGoal(std::uint32_t cornerMask, std::int32_t i);
std::int32_t edgeFlipGoalCount(std::uint32_t edgeMask);
std::int32_t edgeFlipGoal(std::uint32_t edgeMask, std::int32_t i);
std::int32_t middleEdgeLocationGoalCount(std::uint32_t edgeUnplacedBits);
std::int32_t middleEdgeLocationGoal(std::uint32_t edgeUnplacedBits, std::int32_t i);
inline std::int32_t permutationGoalCount() {
  return 1;
}
std::int32_t cornerPermutationGoal(std::uint32_t cornerUnplacedBits);
std::int32_t sliceEdgeGoal(SliceLayer layer, std::uint32_t edgeUnplacedBits);
// Phase-2 coordinates are built for complete layers only.
inline constexpr std::int32_t kUpDownEdgePermutationGoal = 0;
inline constexpr std::int32_t kMiddleEdgePermutationGoal = 0;

// Phase-2 conversions of complete layers.
std::int32_t edgeLayerPosition(std::int32_t sliceEdgePosition);  // up or down, 11880 -> 1680
std::int32_t middleEdgePermutation(std::int32_t middleSliceEdgePosition);  // 11880 -> 24
bool isPhase2Ready(std::int32_t sliceEdgePosition);  // no edge of the layer in the middle
std::int32_t upDownEdgePermutation(std::int32_t upLayerPosition, std::int32_t downLayerPosition);

// Fills the record from a parsed cube: masks, the seven phase-1 coordinates and the search
// fields (maxLength 30, no resume prefix).
void computeCoordinates(const ParsedCube& cube, CubeCoordinates& coordinates);

}  // namespace quorb::solver
