// Fast search: the two-phase search run on the same tables as the classic search, but aimed
// at a short enough solution soon rather than at every depth in order. It searches the cube
// from six directions (search_direction.h) interleaved by phase-1 depth, looks only for
// solutions within the target from the start, caps phase 2, and ends at the first solution
// within the target; with no target it keeps improving until the time runs out.
#pragma once

#include <cstdint>
#include <functional>

#include "solver/cubie_input.h"
#include "solver/pre_moves.h"
#include "solver/search_direction.h"
#include "solver/solver_tables.h"
#include "solver/solver_types.h"

namespace quorb::solver {

struct FastSearchLimits {
  std::uint32_t timeLimitMs = 2000;
  std::int32_t targetLength = 20;  // a solution shorter than this ends the search; 0 = none does
  // The directions searched, one bit per entry of kSearchDirections; tests force single ones.
  std::uint32_t directions = kAllDirections;
  // Asked where the clock is read; true ends the search as the time limit does. Null: never.
  std::function<bool()> stopPoll;
  // How many pre-moves a start may have; tests force starts with pre-moves only.
  std::int32_t leastPreMoves = 0;
  std::int32_t mostPreMoves = kMostPreMoves;
};

struct FastSearchStatistics {
  std::uint64_t phase1Nodes = 0;   // phase-1 nodes expanded
  std::uint64_t phase2Starts = 0;  // phase-1 ends whose phase 2 was searched
  std::uint64_t phase2Nodes = 0;   // phase-2 nodes expanded
  std::int32_t best = kMaxLength;  // length of the solution written (30 when none)
  std::int32_t solutions = 0;      // solutions written, each shorter than the one before
  std::int32_t direction = -1;     // the direction of the solution written
  std::int32_t phase1Depth = -1;   // its phase-1 length
  std::int32_t preMoves = 0;       // the pre-moves of its start
  bool targetMissed = false;       // no solution within the target: the one written is longer
  bool widened = false;            // the phase-2 cap was lifted after a pass without a solution
  double milliseconds = 0;
};

// Solves a complete cube (isCompletelyKnown) in the face-turn metric; writes `solutionText`
// for every better solution (leaves it as it was when none is found). When the target is
// not met within the time (or cannot be met), the search still returns the first solution of
// any length it finds at once, so that the caller has a solution to show; targetMissed then
// says so. Without a target the search starts at a bound of 20 and lowers it with each
// solution until the time runs out.
FastSearchStatistics runFastSearch(const SolverTables& tables, const ParsedCube& cube,
                                   const FastSearchLimits& limits,
                                   char (&solutionText)[kSolutionTextSize],
                                   const SolverStreams& streams);

}  // namespace quorb::solver
