#include "solver/solver_tables.h"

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
  const TableBuildStatus symmetry = buildSymmetryTables(
      tables.symmetryTables, tables.successors, tables.pruningTables, context);
  if (symmetry != TableBuildStatus::kBuilt) return symmetry;
  const SuccessorTables& next = tables.successors;
  const TableBuildStatus corners =
      buildLayerTable(tables.cornerLayerTable, next.corners, next.upDownEdges, next.middleEdges,
                      tables.pruningTables.MiddleCornerTable, context);
  if (corners != TableBuildStatus::kBuilt) return corners;
  const TableBuildStatus edges =
      buildLayerTable(tables.edgeLayerTable, next.upDownEdges, next.corners, next.middleEdges,
                      tables.pruningTables.MiddleUpDownTable, context);
  if (edges != TableBuildStatus::kBuilt) return edges;
  return buildPhase2Symmetry(tables.phase2Symmetry, tables.cornerLayerTable,
                             tables.edgeLayerTable, next.corners, next.upDownEdges, context);
}

}  // namespace quorb::solver
