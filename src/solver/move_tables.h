// Transformation (move) tables: for each coordinate and each move, the coordinate after the
// move, so that the pruning-table fill and the search turn the cube with one look-up.
//
// | member                      | coordinate            | rows | row length | filled |
// |-----------------------------|-----------------------|------|------------|--------|
// | twistMoves                  | CornerTwist           | 27   | 20412      | 2187   |
// | flipMoves                   | EdgeFlip              | 27   | 126720     | 2048   |
// | locationMoves               | MiddleEdgeLocation    | 27   | 495        | 495    |
// | cornerPermutationMoves      | CornerPermutation     | 27   | 40320      | 40320  |
// | udEdgePermutationMoves      | UpDownEdgePermutation | 15   | 40320      | 40320  |
// | middleEdgePermutationMoves  | MiddleEdgePermutation | 15   | 24         | 24     |
//
// Rows are as long as the coordinate's largest count under any mask; only the count for the
// mask the table was built for is filled (the rest is never touched, so it stays unbacked
// memory). Spot values from the solved cube, checked by the tests: twistMoves[F][0] = 804,
// flipMoves[F][0] = 1094, locationMoves[F][0] = 365, cornerPermutationMoves[F][0] = 16008.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "solver/build_context.h"
#include "solver/coordinates.h"

namespace quorb::solver {

// Move indices of the 15 phase-2 moves: F2 L2 U U2 U' B2 R2 D D2 D' F2B2 R2L2 UD' U2D2 U'D.
inline constexpr std::array<std::uint8_t, kPhase2MoveCount> kPhase2Moves = {
    1, 4, 6, 7, 8, 10, 13, 15, 16, 17, 19, 22, 24, 25, 26};

// A rows x rowLength table of which the first `count` entries of each row are filled.
template <typename Entry>
class MoveTable {
 public:
  bool allocate(int rows, std::int32_t rowLength, const BuildContext& context) {
    const auto size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(rowLength);
    data_ = context.allocate<Entry>(size);  // left uninitialised: only filled rows count
    rows_ = rows;
    rowLength_ = rowLength;
    return data_ != nullptr;
  }
  void release() { data_.reset(); }
  bool exists() const { return data_ != nullptr; }

  Entry* row(int move) { return data_.get() + static_cast<std::size_t>(move) * rowLength(); }
  const Entry* row(int move) const {
    return data_.get() + static_cast<std::size_t>(move) * rowLength();
  }
  Entry at(int move, std::int32_t coordinate) const { return row(move)[coordinate]; }

  int rows() const { return rows_; }
  std::size_t rowLength() const { return static_cast<std::size_t>(rowLength_); }
  std::int32_t count = 0;  // filled entries per row
  std::uint32_t mask = 0;  // the mask the table was built for

 private:
  std::unique_ptr<Entry[]> data_;
  int rows_ = 0;
  std::int32_t rowLength_ = 0;
};

// Where the edges of each layer are, and the conversions into the phase-2 coordinates.
struct SliceEdgeTables {
  // 81 rows: up positions for the 27 moves (rows 0..26), down (27..53), middle (54..80).
  MoveTable<std::uint16_t> positions;
  // UpDownEdgePermutation of an (UpEdgeLayerPosition, DownEdgeLayerPosition) pair, 1680 x 1680.
  MoveTable<std::uint16_t> layerMerge;
  MoveTable<std::uint16_t> upConversion;      // UpSliceEdgePosition -> UpEdgeLayerPosition
  MoveTable<std::uint16_t> downConversion;    // DownSliceEdgePosition -> DownEdgeLayerPosition
  MoveTable<std::uint16_t> middleConversion;  // MiddleSliceEdgePosition -> MiddleEdgePermutation
  MoveTable<std::uint8_t> upReady;            // 1 when no up edge is in the middle layer
  MoveTable<std::uint8_t> downReady;          // 1 when no down edge is in the middle layer
  std::uint32_t mask = 0;

  static constexpr int kUpRows = 0;
  static constexpr int kDownRows = kMoveCount;
  static constexpr int kMiddleRows = 2 * kMoveCount;
};

struct TransformationTables {
  MoveTable<std::uint16_t> twistMoves;
  MoveTable<std::int32_t> flipMoves;
  MoveTable<std::uint16_t> locationMoves;
  MoveTable<std::uint16_t> cornerPermutationMoves;
  std::array<std::uint8_t, kPhase2MoveCount> phase2Moves{};  // written with cornerPermutationMoves
  MoveTable<std::uint16_t> udEdgePermutationMoves;           // rows are phase-2 moves
  MoveTable<std::uint16_t> middleEdgePermutationMoves;       // rows are phase-2 moves
  SliceEdgeTables sliceEdgeTables;
};

enum class TableBuildStatus { kBuilt, kOutOfMemory, kStopped, kUnsupported };

// Builds every member for the masks of `coordinates` (all empty in this program), writing the
// build log and reporting 3, 6, 9, 11 and 13..49.
TableBuildStatus buildTransformationTables(TransformationTables& tables,
                                           const CubeCoordinates& coordinates,
                                           const BuildContext& context);

}  // namespace quorb::solver
