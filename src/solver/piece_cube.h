// A complete cube held as bytes, for fast search's hot paths: composing cubes, reading the
// phase-1 coordinates of one cube done after another without composing them, and turning
// the pieces of a cube in the phase-2 subgroup's way along a phase-1 path to read its
// phase-2 coordinates at the end. The numbering is computeCoordinates' for complete cubes.
#pragma once

#include <cstdint>

#include "solver/cubie_input.h"
#include "solver/solver_types.h"

namespace quorb::solver {

// At each position the cubie (from 0) and its turn (0 as named).
struct PieceCube {
  std::uint8_t cornerCubie[kCornerCount];
  std::uint8_t cornerTwist[kCornerCount];
  std::uint8_t edgeCubie[kEdgeCount];
  std::uint8_t edgeFlip[kEdgeCount];
};

// The input must be complete (isCompletelyKnown).
PieceCube pieceCubeOf(const ParsedCube& cube);
ParsedCube parsedCubeOf(const PieceCube& cube);

// The cube after `first` and then `second`.
PieceCube composedPieces(const PieceCube& first, const PieceCube& second);

struct Phase1Coordinates {
  std::uint16_t twist;
  std::uint16_t flip;
  std::uint16_t location;
};

// Of `first` and then `second`, without the composed cube.
Phase1Coordinates phase1CoordinatesOf(const PieceCube& first, const PieceCube& second);

// Only where the pieces are, which is all the permutation coordinates need.
struct PiecePlaces {
  std::uint8_t corners[kCornerCount];
  std::uint8_t edges[kEdgeCount];
};

PiecePlaces placesOf(const PieceCube& cube);

// The places of a cube whose places are `first` and then `second` done.
PiecePlaces placesAfter(const PiecePlaces& first, const PieceCube& second);

// The places after face turn `move` (0..17).
PiecePlaces turnedPlaces(const PiecePlaces& places, int move);

// The places of the same cube with face turn `move` done before it: the pieces are renamed.
PiecePlaces placesAfterTurnBefore(const PiecePlaces& places, int move);

// The phase-2 coordinates of a cube in the phase-2 subgroup (its up and down edges in the up
// and down layers): the corners' permutation, the up and down edges' and the middle edges'.
// Apart, so that a search asks for the up and down edges only when the others allow it.
std::uint16_t cornerPermutationOf(const PiecePlaces& places);
std::uint16_t upDownEdgePermutationOf(const PiecePlaces& places);
std::uint16_t middleEdgePermutationOf(const PiecePlaces& places);

}  // namespace quorb::solver
