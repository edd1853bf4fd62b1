#include "solver/solver_tables.h"

#include <system_error>
#include <thread>

#include "solver/pre_moves.h"

namespace quorb::solver {

TableBuildStatus buildSolverTables(SolverTables& tables, const SolverOptions& options,
                                   const CubeCoordinates& coordinates,
                                   const BuildContext& context) {
  tables.options = options;
  const TableBuildStatus moves =
      buildTransformationTables(tables.transformationTables, coordinates, context);
  if (moves != TableBuildStatus::kBuilt) return moves;
  tables.moveCosts = buildMoveCostTable(options.metric);
  context.report(50);
  if (context.stopped()) return TableBuildStatus::kStopped;
  if (!buildSuccessorTables(tables.successors, tables.transformationTables, context)) {
    return TableBuildStatus::kOutOfMemory;
  }
  const TableBuildStatus pruning = buildPruningTables(tables.pruningTables, tables.successors,
                                                      tables.moveCosts, coordinates, context);
  if (pruning != TableBuildStatus::kBuilt) return pruning;
  tables.successions = buildMoveSuccessionTable();
  // Within the last step of the progress.
  const TableBuildStatus symmetry =
      buildSymmetryTables(tables.symmetryTables, tables.successors, tables.pruningTables, context);
  if (symmetry != TableBuildStatus::kBuilt) return symmetry;
  const TableBuildStatus nearMemory =
      allocateNearSubgroup(tables.nearSubgroup, tables.symmetryTables, context);
  if (nearMemory != TableBuildStatus::kBuilt) return nearMemory;
  const SuccessorTables& next = tables.successors;
  // The near-subgroup filters are filled on a thread of their own while the layer tables are
  // built: neither reads what the other writes, and the thread is joined on every way out.
  TableBuildStatus near = TableBuildStatus::kBuilt;
  const auto fillNear = [&] {
    near =
        fillNearSubgroup(tables.nearSubgroup, next, tables.symmetryTables, context.stopRequested);
  };
  {
    std::jthread filling;
    try {
      filling = std::jthread(fillNear);
    } catch (const std::system_error&) {
      fillNear();  // no thread to be had: filled here first
    }
    const TableBuildStatus corners =
        buildLayerTable(tables.cornerLayerTable, next.corners, next.upDownEdges, next.middleEdges,
                        tables.pruningTables.MiddleCornerTable, context);
    if (corners != TableBuildStatus::kBuilt) return corners;
    const TableBuildStatus edges =
        buildLayerTable(tables.edgeLayerTable, next.upDownEdges, next.corners, next.middleEdges,
                        tables.pruningTables.MiddleUpDownTable, context);
    if (edges != TableBuildStatus::kBuilt) return edges;
    const TableBuildStatus phase2 =
        buildPhase2Symmetry(tables.phase2Symmetry, tables.cornerLayerTable, tables.edgeLayerTable,
                            next.corners, next.upDownEdges, context);
    if (phase2 != TableBuildStatus::kBuilt) return phase2;
  }
  if (near != TableBuildStatus::kBuilt) return near;
  // Fast search's pre-move tails are made once for every search (about 0.5 MB), here with the
  // tables, so that running out of memory for them ends the build, not a search.
  allPreMoveTails();
  return TableBuildStatus::kBuilt;
}

}  // namespace quorb::solver
