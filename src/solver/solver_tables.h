// Everything the search reads, built once and shared read-only by every search: the move
// tables, the move costs, the successor layout of the move tables, the pruning tables, the
// move succession table, and fast search's symmetry-reduced phase-1 tables, its filters of the
// cubes near the phase-2 subgroup and its two more phase-2 tables.
#pragma once

#include "solver/build_context.h"
#include "solver/coordinates.h"
#include "solver/layer_table.h"
#include "solver/move_costs.h"
#include "solver/move_succession.h"
#include "solver/move_tables.h"
#include "solver/near_subgroup.h"
#include "solver/phase2_symmetry.h"
#include "solver/pruning_tables.h"
#include "solver/successor_tables.h"
#include "solver/symmetry_tables.h"

namespace quorb::solver {

struct SolverTables {
  SolverOptions options;
  TransformationTables transformationTables;
  MoveCostTable moveCosts;
  SuccessorTables successors;
  PruningTables pruningTables;
  MoveSuccessionTable successions;
  SymmetryTables symmetryTables;
  NearSubgroup nearSubgroup;
  LayerTable cornerLayerTable;  // the corners whole, the up edges' places
  LayerTable edgeLayerTable;    // the up and down edges whole, the up corners' places
  Phase2Symmetry phase2Symmetry;
};

// Builds every table in order, with the build log and progress 3..97 (the caller reports 100
// once it has published the tables).
TableBuildStatus buildSolverTables(SolverTables& tables, const SolverOptions& options,
                                   const CubeCoordinates& coordinates, const BuildContext& context);

}  // namespace quorb::solver
