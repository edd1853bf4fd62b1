// Pruning tables: for a pair of coordinates, the least cost (in the search metric) of a move
// sequence that takes the pair to its goal. The search cuts a node whose remaining budget is
// below any table's entry. One byte per entry, indexed first * secondRange + second.
//
// | table              | first x second                                | entries   | phase |
// |--------------------|-----------------------------------------------|-----------|-------|
// | TwistLocationTable | CornerTwist x MiddleEdgeLocation              | 1,082,565 | 1     |
// | FlipLocationTable  | EdgeFlip x MiddleEdgeLocation                 | 1,013,760 | 1     |
// | TwistFlipTable     | CornerTwist x EdgeFlip                        | 4,478,976 | 1     |
// | MiddleCornerTable  | MiddleEdgePermutation x CornerPermutation     | 967,680   | 2     |
// | MiddleUpDownTable  | MiddleEdgePermutation x UpDownEdgePermutation | 967,680   | 2     |
//
// The tests check that every entry is reached (below kUnreached) and that the last level
// line's total is the table's entry count. TwistLocationTable reserves rows for the largest
// CornerTwist range (20412) but fills and touches only the rows in use.
#pragma once

#include <cstdint>
#include <memory>

#include "solver/build_context.h"
#include "solver/coordinates.h"
#include "solver/move_costs.h"
#include "solver/move_tables.h"
#include "solver/successor_tables.h"

namespace quorb::solver {

inline constexpr std::uint8_t kUnreached = 30;

class PruningTable {
 public:
  bool allocate(std::int32_t reservedRows, std::int32_t firstRange, std::int32_t secondRange,
                const BuildContext& context);
  bool exists() const { return data_ != nullptr; }
  void release() { data_.reset(); }

  std::uint8_t at(std::int32_t first, std::int32_t second) const {
    return data_[index(first, second)];
  }
  std::size_t index(std::int32_t first, std::int32_t second) const {
    return static_cast<std::size_t>(first) * static_cast<std::size_t>(secondRange_) +
           static_cast<std::size_t>(second);
  }
  std::uint8_t* data() { return data_.get(); }
  const std::uint8_t* data() const { return data_.get(); }
  std::int32_t firstRange() const { return firstRange_; }
  std::int32_t secondRange() const { return secondRange_; }
  std::size_t entries() const { return index(firstRange_, 0); }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::int32_t firstRange_ = 0;
  std::int32_t secondRange_ = 0;
};

struct PruningTables {
  bool bigFlips = false;   // EdgeFlip range above 2048
  bool bigTwists = false;  // CornerTwist range above 2187
  PruningTable TwistLocationTable;
  PruningTable FlipLocationTable;
  PruningTable TwistFlipTable;
  PruningTable MiddleCornerTable;
  PruningTable MiddleUpDownTable;
};

// Builds the five tables for complete cubes, writing the build log and reporting 53..97.
TableBuildStatus buildPruningTables(PruningTables& tables, const SuccessorTables& successors,
                                    const MoveCostTable& costs, const CubeCoordinates& coordinates,
                                    const BuildContext& context);

}  // namespace quorb::solver
