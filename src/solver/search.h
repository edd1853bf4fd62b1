// The two-phase search: an iterative-deepening search over the 27 moves into the subgroup
// where corners and edges are oriented and the middle edges are in their layer (phase 1),
// and for each phase-1 end a second iterative-deepening search over the 15 moves of that
// subgroup (phase 2). Every shorter solution found rewrites the SolutionText, until the time
// limit, the move target or the length bound stops the search.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "solver/coordinates.h"
#include "solver/solver_tables.h"
#include "solver/solver_types.h"

namespace quorb::solver {

// Counted in 64 bits: at tens of millions of nodes a second, 32 bits wrap within minutes.
struct SearchStatistics {
  std::uint64_t phase2Starts = 0;   // phase-1 ends handed to phase 2
  std::uint64_t tries = 0;          // phase-1 ends reached
  std::uint64_t phase1Entries = 0;  // phase-1 children tested against the pruning tables
  std::uint64_t phase2Entries = 0;  // phase-2 roots and children tested
  std::uint64_t phase1Cuts = 0;     // phase-1 children cut by a pruning table
  std::uint64_t phase2Cuts = 0;     // phase-2 roots and children cut
  std::int32_t best = kMaxLength;   // cost of the last solution written (30 when none)
  bool interrupted = false;         // SIGINT stopped the search
};

struct SearchLimits {
  std::uint32_t timeLimitMs = 2000;
  std::int32_t targetLength = 20;  // stop deepening once a solution is shorter; 0 never
  bool handleInterrupt = true;     // SIGINT stops the search and prints its continuation key
  // Asked where the clock is read; true ends the search as the time limit does. Null: never.
  std::function<bool()> stopPoll;
};

// Runs one whole search for the cube of `coordinates`; writes `solutionText` for every
// solution found (leaves it as it was when none is) and returns the statistics.
SearchStatistics runSearch(const SolverTables& tables, const CubeCoordinates& coordinates,
                           const SearchLimits& limits, char (&solutionText)[kSolutionTextSize],
                           const SolverStreams& streams);

}  // namespace quorb::solver
