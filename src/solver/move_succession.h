// Which move may follow which, so that the search never tries a sequence that a shorter or
// equal one already covers. Rows: the 27 moves, then the 15 phase-2 moves (row 27 + i copies
// the row of its move). Columns: 23 succession states. The entry is the state after the move,
// 0 meaning the move is forbidden in that state.
//
// States: 0 dead; 1 start; 2 + m after face turn m; 20, 21, 22 after the F-B, R-L or U-D
// axis was closed (two turns, or a slice pair, on it).
#pragma once

#include <array>
#include <cstdint>

#include "solver/solver_types.h"

namespace quorb::solver {

inline constexpr int kSuccessionStates = 23;
inline constexpr int kSuccessionRows = kMoveCount + kPhase2MoveCount;  // 42
inline constexpr std::uint8_t kStartState = 1;

struct MoveSuccessionTable {
  std::array<std::array<std::uint8_t, kSuccessionStates>, kSuccessionRows> next{};

  std::uint8_t after(int row, int state) const {
    return next[static_cast<std::size_t>(row)][static_cast<std::size_t>(state)];
  }
};

MoveSuccessionTable buildMoveSuccessionTable();

}  // namespace quorb::solver
