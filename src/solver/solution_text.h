// The solution writer: turns the moves of one solution into the SolutionText that the
// program shows and plays back, and prints the same moves with their length in three metrics.
//
// SolutionText: tokens (a face letter, then nothing, "2" or "'"), each followed by one blank,
// a NUL after the last blank; empty for a solution without moves. A slice pair gives two
// tokens. At most 29 face turns of 3 characters each, so 87 characters and the NUL.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "solver/solver_types.h"

namespace quorb::solver {

extern const char* const kMoveNames[kMoveCount];
extern const char* const kPhase2MoveNames[kPhase2MoveCount];

struct MetricCounts {
  std::int32_t quarterTurns = 0;
  std::int32_t faceTurns = 0;
  std::int32_t sliceTurns = 0;
};

// Writes the text (from its first character) and prints "R F B' . U D' R2 (7q, 6f, 4s)" to
// `out` (null drops the line). Phase-1 moves are move numbers, phase-2 moves phase-2 numbers.
MetricCounts writeSolution(std::span<const std::int32_t> phase1Moves,
                           std::span<const std::int32_t> phase2Moves,
                           char (&solutionText)[kSolutionTextSize], std::FILE* out);

}  // namespace quorb::solver
