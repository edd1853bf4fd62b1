/*
 * Turns the move numbers of both phases into names, appending each to the text buffer and, if
 * there is a stream, to a printed line. One writer carries the write position and the running
 * lengths through phase 1 and then phase 2.
 */
#include "solver/solution_text.h"

#include <cstring>

#include "solver/move_costs.h"

namespace quorb::solver {

// Indexed by move number: 3 * face + amount up to 17, then opposite-face pairs from 18, so 21 is
// "R L'".
const char* const kMoveNames[kMoveCount] = {
    "F",    "F2",    "F'",   "L",    "L2",    "L'",   "U",    "U2",    "U'",
    "B",    "B2",    "B'",   "R",    "R2",    "R'",   "D",    "D2",    "D'",
    "F B'", "F2 B2", "F' B", "R L'", "R2 L2", "R' L", "U D'", "U2 D2", "U' D",
};

// Phase-2 numbers index this list instead: 2 is U here but F' above.
const char* const kPhase2MoveNames[kPhase2MoveCount] = {
    "F2", "L2", "U",     "U2",    "U'",   "B2",    "R2",   "D",
    "D2", "D'", "F2 B2", "R2 L2", "U D'", "U2 D2", "U' D",
};

namespace {

struct SolutionWriter {
  SolutionWriter(char* solutionText, std::FILE* stream) : text(solutionText), out(stream) {}

  char* text;
  std::size_t position = 0;
  std::FILE* out;
  MoveCostTable costs[3] = {buildMoveCostTable(kQuarterTurnMetric),
                            buildMoveCostTable(kFaceTurnMetric),
                            buildMoveCostTable(kSliceTurnMetric)};
  MetricCounts counts;

  // `costEntry` must belong to the same move as `name`; phase-2 entries start at
  // kPhase2CostOffset.
  void add(const char* name, int costEntry) {
    if (out != nullptr) std::fprintf(out, "%s ", name);
    const std::size_t length = std::strlen(name);
    // Copied without its NUL: "U D'" advances `position` by 4, and the blank by 1 more.
    std::memcpy(text + position, name, length);
    position += length;
    text[position++] = ' ';
    counts.quarterTurns += costs[0][costEntry];
    counts.faceTurns += costs[1][costEntry];
    counts.sliceTurns += costs[2][costEntry];
  }
};

}  // namespace

MetricCounts writeSolution(std::span<const std::int32_t> phase1Moves,
                           std::span<const std::int32_t> phase2Moves,
                           char (&solutionText)[kSolutionTextSize], std::FILE* out) {
  SolutionWriter writer(solutionText, out);
  for (std::int32_t move : phase1Moves) writer.add(kMoveNames[move], move);
  // The phase mark goes to the stream only, so the text holds nothing but moves.
  if (out != nullptr) std::fputs(". ", out);
  for (std::int32_t move : phase2Moves)
    writer.add(kPhase2MoveNames[move], kPhase2CostOffset + move);
  // Without moves `position` is still 0, which leaves an empty text.
  solutionText[writer.position] = '\0';
  if (out != nullptr) {
    std::fprintf(out, "(%iq, %if, %is)\n", writer.counts.quarterTurns, writer.counts.faceTurns,
                 writer.counts.sliceTurns);
  }
  return writer.counts;
}

}  // namespace quorb::solver
