/*
 * Turns each move table from one row per move into one row per coordinate value, so a single row
 * read yields all successors of that value. The six transpositions differ only in their move count
 * and in how a move index picks its source row.
 */
#include "solver/successor_tables.h"

namespace quorb::solver {
namespace {

// successors[value][move] = source row (rowOf(move)) [value], for every filled value.
template <typename Entry, typename RowOf>
bool transpose(MoveTable<std::uint16_t>& successors, const MoveTable<Entry>& source, int moves,
               RowOf rowOf, const BuildContext& context) {
  if (!successors.allocate(source.count, moves, context)) return false;
  // A row now spans the moves, so count changes meaning from the source's number of values.
  successors.count = moves;
  successors.mask = source.mask;
  for (int move = 0; move < moves; ++move) {
    const Entry* row = source.row(rowOf(move));
    for (std::int32_t value = 0; value < source.count; ++value) {
      successors.row(value)[move] = static_cast<std::uint16_t>(row[value]);
    }
  }
  return true;
}

int sameMove(int move) {
  return move;
}

}  // namespace

bool buildSuccessorTables(SuccessorTables& successors, const TransformationTables& tables,
                          const BuildContext& context) {
  // The corner table is read by the move numbers listed in phase2Moves, whereas the two phase-2
  // edge tables are read directly by index 0..14.
  const auto phase2Move = [&tables](int i) {
    return tables.phase2Moves[static_cast<std::size_t>(i)];
  };
  // The chain stops at the first failed allocation, leaving later tables unbuilt.
  return transpose(successors.twist, tables.twistMoves, kMoveCount, sameMove, context) &&
         transpose(successors.flip, tables.flipMoves, kMoveCount, sameMove, context) &&
         transpose(successors.location, tables.locationMoves, kMoveCount, sameMove, context) &&
         transpose(successors.corners, tables.cornerPermutationMoves, kPhase2MoveCount, phase2Move,
                   context) &&
         transpose(successors.upDownEdges, tables.udEdgePermutationMoves, kPhase2MoveCount,
                   sameMove, context) &&
         transpose(successors.middleEdges, tables.middleEdgePermutationMoves, kPhase2MoveCount,
                   sameMove, context);
}

}  // namespace quorb::solver
