// The cost of each move in one turn metric. Entry m (0..26) is move m; entry 27 + i the
// phase-2 move i (the same value as its move's entry).
//
// | metric           | quarter turn | half turn | slice pair of quarters | slice pair of halves |
// |------------------|--------------|-----------|------------------------|----------------------|
// | 1 quarter turns  | 1            | 2         | 2                      | 4                    |
// | 2 face turns     | 1            | 1         | 2                      | 2                    |
// | 3 slice turns    | 1            | 1         | 1                      | 1                    |
#pragma once

#include <array>
#include <cstdint>

#include "solver/solver_types.h"

namespace quorb::solver {

enum Metric : std::int32_t { kQuarterTurnMetric = 1, kFaceTurnMetric = 2, kSliceTurnMetric = 3 };

inline constexpr int kPhase2CostOffset = kMoveCount;  // phase-2 move i is entry 27 + i

struct MoveCostTable {
  std::array<std::uint8_t, kMoveCount + kPhase2MoveCount> cost{};

  std::uint8_t operator[](int entry) const { return cost[static_cast<std::size_t>(entry)]; }
};

bool isSupportedMetric(std::int32_t metric);
// Builds the table for a metric of the enum above.
MoveCostTable buildMoveCostTable(std::int32_t metric);

}  // namespace quorb::solver
