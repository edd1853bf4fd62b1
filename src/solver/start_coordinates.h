// The phase-1 coordinates of a start (a tail of pre-moves done before a fixed cube) read from
// a few small tables made for that cube. A search sets up thousands of starts a direction; the
// tables turn each into some ten reads of the core's nearest cache instead of walking both
// cubes' pieces.
#pragma once

#include <cstdint>

#include "solver/piece_cube.h"

namespace quorb::solver {

// What the coordinates need of a tail's cube, in groups of four positions: the corners'
// twists in base 3 (first position lowest), the edges' flips and which positions hold middle
// edges as bits (first position lowest).
struct TailKey {
  std::uint8_t twistDigits[2];
  std::uint8_t flipBits[3];
  std::uint8_t middleBits[3];
};

TailKey tailKeyOf(const PieceCube& tail);

class StartCoordinates {
 public:
  // `cube` is the one done after every tail.
  explicit StartCoordinates(const PieceCube& cube);

  // Equals phase1CoordinatesOf(tail, cube) for the tail whose key this is.
  Phase1Coordinates of(const TailKey& tail) const {
    const std::uint32_t middle = middle_[0][tail.middleBits[0]] | middle_[1][tail.middleBits[1]] |
                                 middle_[2][tail.middleBits[2]];
    return {
        static_cast<std::uint16_t>(twist_[0][tail.twistDigits[0]] + twist_[1][tail.twistDigits[1]]),
        static_cast<std::uint16_t>(flip_[0][tail.flipBits[0]] | flip_[1][tail.flipBits[1]] |
                                   flip_[2][tail.flipBits[2]]),
        locations_[middle]};
  }

 private:
  static constexpr int kGroup = 4;
  static constexpr int kGroupTwists = 81;  // 3^4
  static constexpr int kGroupBits = 16;

  // The middle-edge location coordinate of each set of four edge positions (bit p: position
  // p), one table for every cube.
  const std::uint16_t* locations_;

  // Each group's share of the coordinate, for every value the tail may have there: the
  // twists and flips land at the positions the cube takes them to, with the cube's own turn
  // added; the middle edges' positions as bits of the composed cube.
  std::uint16_t twist_[2][kGroupTwists];
  std::uint16_t flip_[3][kGroupBits];
  std::uint16_t middle_[3][kGroupBits];
};

}  // namespace quorb::solver
