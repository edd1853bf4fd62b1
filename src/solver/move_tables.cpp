/*
 * Precomputes the value a coordinate takes after a move, so that turning the cube becomes an array
 * lookup. Only a few basic turns are worked out on arrangements, by unranking a value, moving its
 * slots and ranking the result; the other rows are composed from rows already filled, so the order
 * of filling matters. Threads can share the basic rows because each value writes only its own
 * column. The groups are built in a fixed order, and the first to run out of memory or meet a stop
 * ends the build with that status.
 */
#include "solver/move_tables.h"

#include <bit>

#include "solver/parallel_rows.h"

namespace quorb::solver {
namespace {

// Corner positions UFR URB UBL ULF DRF DFL DLB DBR = 0..7; edge positions UF UR UB UL DF DR DB
// DL FR FL BR BL = 0..11. A cycle (a, b, c, d) moves the content of b to a, c to b, d to c and
// a to d; a twisting face then adds 1 to the orientation at a and c and 2 at b and d.
struct FaceCycle {
  int corners[4];
  bool twists;
  int edges[4];
  bool flips;
};

// The row order F L U B R D fixes the move numbers, three to a face: F is 0, B is 9, D is 15. In
// the F row, corner slot 5 takes the content of slot 4 with twist 1.
constexpr FaceCycle kFaceCycles[kFaceCount] = {
    {{5, 4, 0, 3}, true, {9, 4, 8, 0}, true},    // F
    {{6, 5, 3, 2}, true, {11, 7, 9, 3}, false},  // L
    {{0, 1, 2, 3}, false, {1, 2, 3, 0}, false},  // U
    {{7, 6, 2, 1}, true, {10, 6, 11, 2}, true},  // B
    {{4, 7, 1, 0}, true, {8, 5, 10, 1}, false},  // R
    {{5, 6, 7, 4}, false, {7, 6, 5, 4}, false},  // D
};

constexpr int kMovesPerFace = 3;  // clockwise, half, counter-clockwise

// Slice pairs, each the composition second(first(x)).
struct MovePair {
  int move;
  int first;
  int second;
};
// A pair turns opposite faces, which share no slot, so either turn could come first. Move 18 is F
// (0) then B' (11).
constexpr MovePair kSlicePairs[] = {
    {18, 0, 11}, {19, 1, 10}, {20, 9, 2},   // F B', F2 B2, F' B
    {21, 12, 5}, {22, 13, 4}, {23, 3, 14},  // R L', R2 L2, R' L
    {24, 6, 17}, {25, 7, 16}, {26, 15, 8},  // U D', U2 D2, U' D
};

// Phase-2 moves: direct rows (by their own exchange or cycle) and composed rows.
enum Phase2Row : int {
  // These are row numbers of the phase-2 tables and have to keep the order of kPhase2Moves, where
  // the ten face turns come before the slice pairs.
  kF2 = 0,
  kL2,
  kU,
  kU2,
  kUPrime,
  kB2,
  kR2,
  kD,
  kD2,
  kDPrime,
  kF2B2,
  kR2L2,
  kUDPrime,
  kU2D2,
  kUPrimeD
};
// Steps run from top to bottom, and each reads two rows that are direct or were composed above it:
// U' is U then U2, so U2 comes first, and U D' needs D' before it.
constexpr MovePair kPhase2Compositions[] = {
    {kU2, kU, kU},           {kD2, kD, kD},           {kUPrime, kU, kU2},
    {kDPrime, kD, kD2},      {kUDPrime, kU, kDPrime}, {kU2D2, kU2, kD2},
    {kUPrimeD, kD, kUPrime}, {kF2B2, kF2, kB2},       {kR2L2, kR2, kL2},
};
// Half turns exchange two pairs of slots: up-down edges (UF..DL = 0..7) and middle edges
// (FR FL BR BL = 0..3 here).
struct HalfTurnExchange {
  int row;
  int upDown[2];
  int middle[2];
};
// These are the opposite slots of each face's edge cycle. F has edges 9 4 8 0, so its half turn
// exchanges 9 with 8 and 4 with 0; less 8, the middle slots become 1 and 0.
constexpr HalfTurnExchange kHalfTurnExchanges[] = {
    {kF2, {0, 4}, {0, 1}}, {kL2, {3, 7}, {1, 3}}, {kB2, {2, 6}, {2, 3}}, {kR2, {1, 5}, {0, 2}}};
constexpr int kUpDownEdgeCycles[2][4] = {{1, 2, 3, 0}, {7, 6, 5, 4}};  // U, D
constexpr int kUpDownCycleRows[2] = {kU, kD};

void cycle(std::int32_t* values, const int (&slots)[4]) {
  const std::int32_t first = values[slots[0]];
  values[slots[0]] = values[slots[1]];
  values[slots[1]] = values[slots[2]];
  values[slots[2]] = values[slots[3]];
  values[slots[3]] = first;
}

// Orientations run 1..3 and wrap: 3 twisted by 2 gives (3 - 1 + 2) % 3 + 1 = 2. A 0 lies outside
// that cycle and stays 0 through any turn.
std::int32_t twistBy(std::int32_t orientation, std::int32_t amount) {
  return orientation == 0 ? 0 : (orientation - 1 + amount) % 3 + 1;
}

// The twist is added after the cycle, so it goes to the content that has arrived at a slot. The
// amounts 1, 2, 1, 2 add up to 6, a multiple of 3, so four quarter turns restore each orientation.
void turnCorners(std::int32_t* values, const FaceCycle& face, bool withTwist) {
  cycle(values, face.corners);
  if (!withTwist || !face.twists) return;
  for (int i = 0; i < 4; ++i)
    values[face.corners[i]] = twistBy(values[face.corners[i]], i % 2 == 0 ? 1 : 2);
}

void turnEdges(std::int32_t* values, const FaceCycle& face, bool withFlip) {
  cycle(values, face.edges);
  if (!withFlip || !face.flips) return;
  // 3 - value exchanges 1 and 2; 0 is kept apart, as it would otherwise turn into 3.
  for (int slot : face.edges) values[slot] = values[slot] == 0 ? 0 : 3 - values[slot];
}

// Values of a coordinate are set, turned and got independently, in blocks of this many; small
// tables stay on one thread.
constexpr int kValuesPerBlock = 512;
// The limit is 4 * 512 = 2048 values: the 24 middle-edge permutations stay on one thread, the
// 40320 up and down edge permutations get tableBuildThreads().
int threadsFor(std::int32_t count) {
  return count >= 4 * kValuesPerBlock ? tableBuildThreads() : 1;
}

// Fills the quarter-turn rows with set, turn, get, then composes every other row from them.
template <typename Entry, typename Set, typename Turn, typename Get>
void fillMoveRows(Entry* const* rows, std::int32_t count, Arrangement prototype, Set set, Turn turn,
                  Get get) {
  // Each value's quarter turns are independent of the others: spread them over threads.
  forEachRow(
      count, kValuesPerBlock, threadsFor(count),
      [&](int, std::int32_t i) {
        // The value is unranked once and copied for each face, because turn changes the
        // arrangement in place. Column i is written for this value alone, so the threads need no
        // lock.
        Arrangement start = prototype;
        set(start, i);
        for (int face = 0; face < kFaceCount; ++face) {
          Arrangement a = start;
          turn(a.values, kFaceCycles[face]);
          rows[face * kMovesPerFace][i] = static_cast<Entry>(get(a));
        }
      },
      [](std::int32_t) {});
  // These loops read columns anywhere in a quarter-turn row, so they can start only when the whole
  // row is filled. A half turn is the quarter turn looked up twice.
  for (int q = 0; q < kFaceTurnCount; q += kMovesPerFace) {
    for (std::int32_t i = 0; i < count; ++i) rows[q + 1][i] = rows[q][rows[q][i]];
  }
  // The counter-clockwise turn is the quarter turn followed by the half turn, so it needs the
  // half-turn rows from the loop before.
  for (int q = 0; q < kFaceTurnCount; q += kMovesPerFace) {
    for (std::int32_t i = 0; i < count; ++i) rows[q + 2][i] = rows[q + 1][rows[q][i]];
  }
  for (const MovePair& pair : kSlicePairs) {
    for (std::int32_t i = 0; i < count; ++i)
      rows[pair.move][i] = rows[pair.second][rows[pair.first][i]];
  }
}

template <typename Entry, typename Set, typename Turn, typename Get>
bool buildMoveTable(MoveTable<Entry>& table, std::int32_t rowLength, std::uint32_t mask,
                    std::int32_t count, Arrangement prototype, Set set, Turn turn, Get get,
                    const BuildContext& context) {
  // rowLength is the same whatever the mask, while count depends on it; entries from count on are
  // not written here.
  if (!table.allocate(kMoveCount, rowLength, context)) return false;
  table.mask = mask;
  table.count = count;
  Entry* rows[kMoveCount];
  for (int m = 0; m < kMoveCount; ++m) rows[m] = table.row(m);
  fillMoveRows(rows, count, prototype, set, turn, get);
  return true;
}

// exchange has to write all six direct rows, F2 L2 B2 R2 U D, for the value it is given, since the
// nine compositions read them. The count is slots!, so 24 or 40320.
template <typename Exchange>
bool buildPhase2Table(MoveTable<std::uint16_t>& table, std::int32_t slots, Exchange exchange,
                      const BuildContext& context) {
  const std::int32_t count = factorial(slots);
  if (!table.allocate(kPhase2MoveCount, count, context)) return false;
  table.count = count;
  forEachRow(
      count, kValuesPerBlock, threadsFor(count),
      [&](int, std::int32_t i) {
        Arrangement start(slots);
        start.arrangementUnrank(i);
        exchange(start, i);
      },
      [](std::int32_t) {});
  for (const MovePair& step : kPhase2Compositions) {
    const std::uint16_t* first = table.row(step.first);
    const std::uint16_t* second = table.row(step.second);
    std::uint16_t* row = table.row(step.move);
    for (std::int32_t i = 0; i < count; ++i) row[i] = second[first[i]];
  }
  return true;
}

bool buildUpDownEdgePermutationMoves(MoveTable<std::uint16_t>& table, const BuildContext& context) {
  // The table is captured by reference because its rows are allocated later: buildPhase2Table does
  // so before it calls this, and the row is asked for at each use.
  const auto exchange = [&table](const Arrangement& start, std::int32_t i) {
    for (int c = 0; c < 2; ++c) {
      Arrangement a = start;
      cycle(a.values, kUpDownEdgeCycles[c]);
      table.row(kUpDownCycleRows[c])[i] = static_cast<std::uint16_t>(a.arrangementRank());
    }
    for (const HalfTurnExchange& half : kHalfTurnExchanges) {
      Arrangement a = start;
      std::swap(a.values[half.upDown[0]], a.values[half.upDown[1]]);
      table.row(half.row)[i] = static_cast<std::uint16_t>(a.arrangementRank());
    }
  };
  return buildPhase2Table(table, 8, exchange, context);
}

bool buildMiddleEdgePermutationMoves(MoveTable<std::uint16_t>& table, const BuildContext& context) {
  const auto exchange = [&table](const Arrangement& start, std::int32_t i) {
    // U and D move no middle edge, so their rows map each value to itself. They are still written,
    // because U2, U' and the slice pairs are composed from them.
    for (int row : kUpDownCycleRows) table.row(row)[i] = static_cast<std::uint16_t>(i);
    for (const HalfTurnExchange& half : kHalfTurnExchanges) {
      Arrangement a = start;
      std::swap(a.values[half.middle[0]], a.values[half.middle[1]]);
      table.row(half.row)[i] = static_cast<std::uint16_t>(a.arrangementRank());
    }
  };
  return buildPhase2Table(table, 4, exchange, context);
}

// The eight slot labels of every layer position number (labels 1..4, 0 = empty).
struct LayerSlots {
  std::uint8_t label[kEdgeLayerPositions][8];
};

// UpDownEdgePermutation of one pair, without going through Arrangement: the down labels
// (shifted past the up ones) overwrite the up labels, and the order rank over the occupied
// slots is a mixed-radix Lehmer code. Overlapping pairs leave empty slots; they get the same
// (unused) numbers as the general definition gives them.
// Bits set in each byte: std::popcount is a library call on the baseline instruction set.
constexpr auto kBitCount = [] {
  std::array<std::uint8_t, 512> counts{};
  for (std::size_t i = 0; i < counts.size(); ++i)
    counts[i] = static_cast<std::uint8_t>(std::popcount(i));
  return counts;
}();

std::uint16_t mergeLayers(const std::uint8_t* up, const std::uint8_t* down) {
  std::uint8_t merged[8];
  int occupied = 0;
  for (int s = 0; s < 8; ++s) {
    // Adding 4 turns the down labels 1..4 into 5..8, so the labels of a pair stay distinct. Slots
    // empty in both are left out, and the rank counts the order of the rest.
    const std::uint8_t label = down[s] != 0 ? static_cast<std::uint8_t>(down[s] + 4) : up[s];
    if (label != 0) merged[occupied++] = label;
  }
  int smaller[8] = {};  // zeroed for GCC, which cannot see that only written entries are read
  unsigned seen = 0;
  // Going from the right, seen has a bit for each label already passed, and the mask keeps the
  // bits below this label; so smaller[i] is the number of lesser labels to the right of i.
  for (int i = occupied - 1; i >= 0; --i) {
    smaller[i] = kBitCount[seen & ((1u << merged[i]) - 1u)];
    seen |= 1u << merged[i];
  }
  std::int32_t rank = 0;
  // The order 2 1 3 4 5 6 7 8 has smaller[0] = 1 and the rest 0, and that 1 is multiplied by 7, 6,
  // 5, 4, 3 and 2 to give 5040. The greatest rank, 40319, fits in 16 bits.
  for (int i = 0; i + 1 < occupied; ++i) {
    rank += smaller[i];
    const int after = occupied - 1 - i;
    if (after < 2) break;
    rank *= after;
  }
  return static_cast<std::uint16_t>(rank);
}

bool buildLayerMerge(SliceEdgeTables& tables, const BuildContext& context) {
  auto slots = std::unique_ptr<LayerSlots>(new (std::nothrow) LayerSlots);
  if (!slots || !tables.layerMerge.allocate(kEdgeLayerPositions, kEdgeLayerPositions, context)) {
    return false;
  }
  tables.layerMerge.count = kEdgeLayerPositions;
  for (std::int32_t u = 0; u < kEdgeLayerPositions; ++u) {
    Arrangement a(8, 4);
    a.arrangementUnrank(u);
    for (int s = 0; s < 8; ++s) slots->label[u][s] = static_cast<std::uint8_t>(a.values[s]);
  }
  constexpr int kRowsPerDot = 256;
  constexpr int kRowsPerReport = 45;
  constexpr int kFirstReport = 12;
  constexpr int kRowsPerBlock = 15;  // divides 45: a report row ends a block
  forEachRow(
      kEdgeLayerPositions, kRowsPerBlock, tableBuildThreads(),
      [&](int, int u) {
        if (context.stopped()) return;
        std::uint16_t* row = tables.layerMerge.row(u);
        for (std::int32_t d = 0; d < kEdgeLayerPositions; ++d) {
          row[d] = mergeLayers(slots->label[u], slots->label[d]);
        }
      },
      [&](int u) {
        if (u % kRowsPerDot == 0) context.print(".");
        // Row 44 reports 13, row 89 reports 14 and so on, following the 11 reported before this
        // step.
        if ((u + 1) % kRowsPerReport == 0) context.report(kFirstReport + (u + 1) / kRowsPerReport);
      });
  // A stop returns true with rows left unfilled, because false means that memory ran out. The
  // caller has to ask context.stopped() itself before using the table.
  if (context.stopped()) return true;
  context.print(" %i x %i items.\n", kEdgeLayerPositions, kEdgeLayerPositions);
  return true;
}

// Stores convert(i) for each slice edge position i in a table of one row. The calls may run on
// several threads, so convert must not change shared state.
template <typename Entry, typename Convert>
bool buildConversion(MoveTable<Entry>& table, Convert convert, const BuildContext& context) {
  if (!table.allocate(1, kSliceEdgePositions, context)) return false;
  table.count = kSliceEdgePositions;
  Entry* row = table.row(0);
  forEachRow(
      kSliceEdgePositions, kValuesPerBlock, threadsFor(kSliceEdgePositions),
      [&](int, std::int32_t i) { row[i] = static_cast<Entry>(convert(i)); }, [](std::int32_t) {});
  return true;
}

TableBuildStatus buildSliceEdgeTables(SliceEdgeTables& tables, std::uint32_t edgeUnplacedBits,
                                      const BuildContext& context) {
  tables.mask = edgeUnplacedBits;
  // One table holds all three layers: move m of a layer is row layer * 27 + m, so move 18 of the
  // down layer (1) is row 45.
  if (!tables.positions.allocate(3 * kMoveCount, kSliceEdgePositions, context))
    return TableBuildStatus::kOutOfMemory;
  tables.positions.mask = edgeUnplacedBits;
  tables.positions.count = kSliceEdgePositions;
  // What follows each group's count: the next group's heading.
  constexpr const char* kNextGroup[3] = {"   - down...  ", "   - middle...", ""};
  context.print(" - locations of slice edges...\n   - up...    ");
  for (int layer = 0; layer < 3; ++layer) {
    const auto sliceLayer = static_cast<SliceLayer>(layer);
    const std::int32_t count = sliceEdgeCount(sliceLayer, edgeUnplacedBits);
    std::uint16_t* rows[kMoveCount];
    for (int m = 0; m < kMoveCount; ++m) rows[m] = tables.positions.row(layer * kMoveCount + m);
    fillMoveRows(
        rows, count, sliceEdgeArrangement(sliceLayer, edgeUnplacedBits), permutationSet,
        [](std::int32_t* v, const FaceCycle& f) { turnEdges(v, f, false); }, permutationGet);
    context.print(" %i items per move.\n%s", count, kNextGroup[layer]);
  }
  context.report(11);
  if (context.stopped()) return TableBuildStatus::kStopped;

  context.print(" - up and down edges' transformations..");
  if (!buildLayerMerge(tables, context)) return TableBuildStatus::kOutOfMemory;
  if (context.stopped()) return TableBuildStatus::kStopped;

  context.print(" - slice edges' transformations...\n   - up...    ");
  if (!buildConversion(tables.upConversion, edgeLayerPosition, context))
    return TableBuildStatus::kOutOfMemory;
  context.print(" %i items.\n   - down...  ", kSliceEdgePositions);
  if (!buildConversion(tables.downConversion, edgeLayerPosition, context))
    return TableBuildStatus::kOutOfMemory;
  context.print(" %i items.\n   - middle...", kSliceEdgePositions);
  if (!buildConversion(tables.middleConversion, middleEdgePermutation, context))
    return TableBuildStatus::kOutOfMemory;
  context.print(" %i items.\n", kSliceEdgePositions);

  context.print(" - slice edges' characters for phase 2...\n   - up...  ");
  if (!buildConversion(tables.upReady, isPhase2Ready, context))
    return TableBuildStatus::kOutOfMemory;
  context.print(" %i items.\n   - down...", kSliceEdgePositions);
  if (!buildConversion(tables.downReady, isPhase2Ready, context))
    return TableBuildStatus::kOutOfMemory;
  context.print(" %i items.\n", kSliceEdgePositions);
  return TableBuildStatus::kBuilt;
}

}  // namespace

TableBuildStatus buildTransformationTables(TransformationTables& tables,
                                           const CubeCoordinates& coordinates,
                                           const BuildContext& context) {
  constexpr auto kOutOfMemory = TableBuildStatus::kOutOfMemory;
  const std::uint32_t cornerMask = coordinates.cornerMask;
  const std::uint32_t edgeMask = coordinates.edgeMask;
  const std::uint32_t cornerBits = coordinates.cornerUnplacedBits;
  const std::uint32_t edgeBits = coordinates.edgeUnplacedBits;
  const auto turnOrientedCorners = [](std::int32_t* v, const FaceCycle& f) {
    turnCorners(v, f, true);
  };
  // These coordinates hold piece labels, not orientations, so the twist must be left out: twistBy
  // would turn label 4 into 2 for amount 1.
  const auto turnCornerSlots = [](std::int32_t* v, const FaceCycle& f) {
    turnCorners(v, f, false);
  };
  const auto turnFlippedEdges = [](std::int32_t* v, const FaceCycle& f) { turnEdges(v, f, true); };
  const auto turnEdgeSlots = [](std::int32_t* v, const FaceCycle& f) { turnEdges(v, f, false); };

  context.print("\nBuilding transformation tables...\n");
  context.print(" - twists of corners...");
  if (!buildMoveTable(tables.twistMoves, kMaxCornerTwists, cornerMask, cornerTwistCount(cornerMask),
                      cornerTwistArrangement(cornerMask), cornerTwistSet, turnOrientedCorners,
                      cornerTwistGet, context)) {
    return kOutOfMemory;
  }
  context.print(" %i items per move.\n", tables.twistMoves.count);

  context.print(" - flips of edges...");
  if (!buildMoveTable(tables.flipMoves, kMaxEdgeFlips, edgeMask, edgeFlipCount(edgeMask),
                      edgeFlipArrangement(edgeMask), edgeFlipSet, turnFlippedEdges, edgeFlipGet,
                      context)) {
    return kOutOfMemory;
  }
  context.print(" %i items per move.\n", tables.flipMoves.count);

  context.print(" - locations of middle edges...");
  if (!buildMoveTable(tables.locationMoves, kMiddleEdgeLocations, edgeBits,
                      middleEdgeLocationCount(edgeBits), middleEdgeLocationArrangement(edgeBits),
                      middleEdgeLocationSet, turnEdgeSlots, middleEdgeLocationGet, context)) {
    return kOutOfMemory;
  }
  context.print(" %i items per move.\n", tables.locationMoves.count);
  context.report(3);
  // A stop is looked for between groups of tables and, in the layer merge, at each row; otherwise
  // a group that has begun runs to its end.
  if (context.stopped()) return TableBuildStatus::kStopped;

  context.print(" - permutations of corners...");
  if (!buildMoveTable(tables.cornerPermutationMoves, kCornerPermutations, cornerBits,
                      cornerPermutationCount(cornerBits), cornerPermutationArrangement(cornerBits),
                      permutationSet, turnCornerSlots, permutationGet, context)) {
    return kOutOfMemory;
  }
  tables.phase2Moves = kPhase2Moves;
  context.print(" %i items per move.\n", tables.cornerPermutationMoves.count);
  context.report(6);
  if (context.stopped()) return TableBuildStatus::kStopped;

  context.print(" - permutations of up and down edges...");
  // The two phase-2 permutation tables take no mask: they are the same for every cube.
  if (!buildUpDownEdgePermutationMoves(tables.udEdgePermutationMoves, context)) return kOutOfMemory;
  context.print(" %i items per move.\n", tables.udEdgePermutationMoves.count);
  context.print(" - permutations of middle edges...");
  if (!buildMiddleEdgePermutationMoves(tables.middleEdgePermutationMoves, context))
    return kOutOfMemory;
  context.print(" %i items per move.\n", tables.middleEdgePermutationMoves.count);
  context.report(9);
  if (context.stopped()) return TableBuildStatus::kStopped;

  const TableBuildStatus slices = buildSliceEdgeTables(tables.sliceEdgeTables, edgeBits, context);
  if (slices != TableBuildStatus::kBuilt) return slices;
  context.print("Transformation tables done.\n");
  return TableBuildStatus::kBuilt;
}

}  // namespace quorb::solver
