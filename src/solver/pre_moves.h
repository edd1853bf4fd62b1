// Pre-moves for fast search: the search also starts from the cube with a few face turns done
// before it (a tail), and a solution found so ends with the tail. A search sets up hundreds
// of such starts a direction, so the tails' cubes are byte cubes (piece_cube.h), whose
// phase-1 coordinates are read off the tail and the cube without composing them.
#pragma once

#include <cstdint>
#include <span>

#include "solver/piece_cube.h"
#include "solver/start_coordinates.h"

namespace quorb::solver {

// At most this many pre-moves.
inline constexpr int kMostPreMoves = 4;

// A tail in solution order, with what a start needs of its cube (the tail done from solved):
// where it leaves the pieces, and its keys (start_coordinates.h), of the cube and of the same
// turned about the U-D axis. The first move after phase 2 is a clockwise quarter turn off
// the U-D axis (its other powers differ from it by a phase-2 move, and U-D turns are phase-2
// moves); each later one follows the one before as in any solution.
struct PreMoveTail {
  int length;
  std::int8_t moves[kMostPreMoves];
  PiecePlaces places;
  TailKey key;
  TailKey turnedKey;
};

// Tails of 0..4 moves: 1, 4, 54, 720 and 9612 (a turn of F, L or U may be followed by 15
// others, one of B, R or D by 12, as opposite faces go in one order only).
inline constexpr int kPreMoveTailCount = 1 + 4 + 54 + 720 + 9612;

// Every tail, by length and within a length in the order of their moves; made once.
std::span<const PreMoveTail> allPreMoveTails();

// The tails of `length` moves (0..kMostPreMoves): a part of allPreMoveTails.
std::span<const PreMoveTail> preMoveTails(int length);

}  // namespace quorb::solver
