// The six directions fast search looks at a cube from: the cube itself and its inverse, each
// seen along the U-D axis, the F-B axis and the R-L axis. Phase 2 always ends with the U-D
// axis free, so turning the cube over before the search lets phase 1 aim at another axis's
// subgroup; a solution found that way is carried back by renaming its faces, and, for the
// inverse, by reversing it and undoing each turn.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "solver/cubie_input.h"
#include "solver/solver_types.h"

namespace quorb::solver {

inline constexpr int kDirectionCount = 6;  // 2 (cube, inverse) x 3 axes
inline constexpr std::uint32_t kAllDirections = (1u << kDirectionCount) - 1u;

// Faces in move order (F L U B R D): a face turn is move 3 * face + amount, amount 0 a
// clockwise quarter turn, 1 a half turn, 2 a counter-clockwise quarter turn.
inline constexpr int kTurnAmounts = 3;
inline constexpr std::array<char, kFaceCount> kFaceLetters = {'F', 'L', 'U', 'B', 'R', 'D'};
inline constexpr int kFaceU = 2;
inline constexpr int kFaceD = 5;
// Faces 3..5 (B R D) face 0..2 (F L U) across the cube.
inline constexpr int kOppositeOffset = 3;

// Whether a turn of `face` may follow one of `lastFace` in fast search's sequences: never the
// same face twice, and an opposite pair, whose turns commute, in one order only.
inline bool followsAllowed(int face, int lastFace) {
  return face != lastFace && face != lastFace - kOppositeOffset;
}

struct SearchDirection {
  bool inverse;                                 // search the inverse cube
  std::array<std::uint8_t, kFaceCount> toView;  // face f of the cube is face toView[f] in view
};

// Direction 0 is the cube as given; 1 and 2 turn U to F and to R; 3..5 the same for the inverse.
extern const std::array<SearchDirection, kDirectionCount> kSearchDirections;

// A quarter turn of the whole cube about the U-D axis (F goes to L): it keeps the phase-1
// subgroup, so the cube turned so is exactly as far from it, but its edge flips are counted
// against the R-L axis instead, and the twist-flip table gives a second bound.
extern const SearchDirection kQuarterAboutUpDown;

// The complete cube as it looks from a direction (inverted first, then turned). The input
// must be complete (isCompletelyKnown).
ParsedCube cubeInDirection(const ParsedCube& cube, const SearchDirection& direction);

// The solved cube, complete.
const ParsedCube& solvedCube();

// The cube after `first` and then `second`, both complete.
ParsedCube composedCube(const ParsedCube& first, const ParsedCube& second);

// The solved cube after face turn `move` (0..17).
const ParsedCube& faceTurnCube(int move);

// Rewrites in place a solution of the cube seen from `direction` (face turns 0..17) into a
// solution of the cube as given.
void solutionFromDirection(std::span<std::int32_t> moves, const SearchDirection& direction);

}  // namespace quorb::solver
