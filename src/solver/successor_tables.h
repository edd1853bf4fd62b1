// The move tables laid out the other way round: for each coordinate value, its successors
// under every move side by side (one or two cache lines), which is how the pruning-table fill
// and the search read them. Built from the TransformationTables for complete cubes.
//
// | member       | coordinate                     | shape        |
// |--------------|--------------------------------|--------------|
// | twist        | CornerTwist                    | 2187 x 27    |
// | flip         | EdgeFlip                       | 2048 x 27    |
// | location     | MiddleEdgeLocation             | 495 x 27     |
// | corners      | CornerPermutation, phase-2     | 40320 x 15   |
// | upDownEdges  | UpDownEdgePermutation          | 40320 x 15   |
// | middleEdges  | MiddleEdgePermutation          | 24 x 15      |
#pragma once

#include <cstdint>

#include "solver/build_context.h"
#include "solver/move_tables.h"

namespace quorb::solver {

struct SuccessorTables {
  MoveTable<std::uint16_t> twist;
  MoveTable<std::uint16_t> flip;
  MoveTable<std::uint16_t> location;
  MoveTable<std::uint16_t> corners;
  MoveTable<std::uint16_t> upDownEdges;
  MoveTable<std::uint16_t> middleEdges;
};

// False when memory ran out.
bool buildSuccessorTables(SuccessorTables& successors, const TransformationTables& tables,
                          const BuildContext& context);

}  // namespace quorb::solver
