/*
 * Turns a metric number into a flat cost array indexed by move or by phase-2 move. The move
 * entries are filled first, since the phase-2 entries are copied from them.
 */
#include "solver/move_costs.h"

#include "solver/move_tables.h"

namespace quorb::solver {
namespace {

struct MetricCosts {
  std::uint8_t quarter;
  std::uint8_t half;
  std::uint8_t pairOfQuarters;
  std::uint8_t pairOfHalves;
};

constexpr MetricCosts kMetricCosts[] = {
    {1, 2, 2, 4},  // quarter turns
    {1, 1, 2, 2},  // face turns
    {1, 1, 1, 1},  // slice turns
};

constexpr bool isHalfTurn(int move) {
  return move % 3 == 1;
}  // F2, F2 B2, ... in each triple

}  // namespace

bool isSupportedMetric(std::int32_t metric) {
  return metric >= kQuarterTurnMetric && metric <= kSliceTurnMetric;
}

MoveCostTable buildMoveCostTable(std::int32_t metric) {
  // Metric 1 reads row 0, so metric has to be one that isSupportedMetric accepts.
  const MetricCosts& costs = kMetricCosts[metric - kQuarterTurnMetric];
  MoveCostTable table;
  for (int m = 0; m < kMoveCount; ++m) {
    const bool pair = m >= kFaceTurnCount;
    // Move 19 is a pair and 19 % 3 == 1, so it costs 4, 2 or 1 by metric.
    const bool half = isHalfTurn(m);
    table.cost[static_cast<std::size_t>(m)] =
        pair ? (half ? costs.pairOfHalves : costs.pairOfQuarters)
             : (half ? costs.half : costs.quarter);
  }
  for (int i = 0; i < kPhase2MoveCount; ++i) {
    table.cost[static_cast<std::size_t>(kPhase2CostOffset + i)] =
        table[kPhase2Moves[static_cast<std::size_t>(i)]];
  }
  return table;
}

}  // namespace quorb::solver
