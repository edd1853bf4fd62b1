#include "solver/pruning_tables.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <vector>

#include "solver/parallel_rows.h"

namespace quorb::solver {

bool PruningTable::allocate(std::int32_t reservedRows, std::int32_t firstRange,
                            std::int32_t secondRange, const BuildContext& context) {
  const auto size = static_cast<std::size_t>(reservedRows) * static_cast<std::size_t>(secondRange);
  data_ = context.allocate<std::uint8_t>(size);  // rows past firstRange stay untouched
  firstRange_ = firstRange;
  secondRange_ = secondRange;
  return data_ != nullptr;
}

namespace {

// One coordinate of a pair: its successor table and its goal set.
struct PairCoordinate {
  const MoveTable<std::uint16_t>* successors;  // [value][move]
  std::int32_t range;
  std::int32_t goalCount;
  std::function<std::int32_t(std::int32_t)> goal;
};

// Progress from inside a fill: after each row of a level, and after each level.
struct FillProgress {
  std::function<void(int level, std::int32_t row)> afterRow;
  std::function<void(int level)> afterLevel;
};

// Entries are read and written through atomic references: rows are filled on several
// threads, and a row may read entries of rows that another thread is writing. Such entries
// are either unreached or at the current level, so what a thread reads from them never
// changes a result.
using Entry = std::atomic_ref<std::uint8_t>;

class TableFill {
 public:
  TableFill(PruningTable& table, const PairCoordinate& first, const PairCoordinate& second,
            int moveCount, const std::uint8_t* costs)
      : table_(table), first_(first), second_(second) {
    for (int k = 0; k < moveCount; ++k) {
      window_ = std::max<int>(window_, costs[k]);
      movesOfCost_[costs[k]].push_back(k);
    }
  }

  // Fills level by level from the goal pairs outwards. Returns false when stopped.
  bool run(const BuildContext& context, const FillProgress& progress) {
    std::uint8_t* data = table_.data();
    const std::size_t entries = table_.entries();
    std::memset(data, kUnreached, entries);
    std::vector<std::int32_t> levelCounts;
    // While the levels are small they are also kept as lists of entries, and the next level is
    // pushed from those lists instead of from a scan of the whole table.
    bool listing = true;
    std::vector<std::vector<std::uint32_t>> lists(static_cast<std::size_t>(window_ + 1));
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < first_.goalCount; ++i) {
      for (std::int32_t j = 0; j < second_.goalCount; ++j) {
        const std::size_t index = table_.index(first_.goal(i), second_.goal(j));
        if (data[index] == 0) continue;
        data[index] = 0;
        lists[0].push_back(static_cast<std::uint32_t>(index));
        ++count;
      }
    }
    const int threads = tableBuildThreads();
    std::vector<PaddedCount> threadCounts(static_cast<std::size_t>(threads));
    std::uint32_t total = 0;
    int level = 0;
    while (count != 0) {
      total += static_cast<std::uint32_t>(count);
      levelCounts.push_back(count);
      context.print("   %2i %8i %10u\n", level, count, total);
      ++level;
      if (context.stopped()) return false;
      std::size_t frontier = 0;
      for (int back = 1; back <= window_ && back <= static_cast<int>(levelCounts.size()); ++back) {
        frontier += static_cast<std::size_t>(
            levelCounts[levelCounts.size() - static_cast<std::size_t>(back)]);
      }
      listing = listing && frontier <= entries / kListedFraction;
      if (listing) {
        count = pushFromLists(lists, level);
        for (std::int32_t row = 0; row < first_.range; ++row) {
          if (progress.afterRow) progress.afterRow(level, row);
        }
        if (progress.afterLevel) progress.afterLevel(level);
        continue;
      }
      // Push from the last levels while they are smaller than what is left to reach; then
      // pull: an unreached entry looks for a neighbour at the right distance and stops at the
      // first. Both write exactly the entries at distance `level`.
      const std::size_t unreached = entries - total;
      const bool pull = unreached < frontier * 2;
      for (PaddedCount& threadCount : threadCounts) threadCount.value = 0;
      forEachRow(
          first_.range, rowsPerBlock(threads), threads,
          [&](int thread, int row) {
            threadCounts[static_cast<std::size_t>(thread)].value +=
                pull ? pullRow(row, level) : pushRow(row, level);
          },
          [&](int row) {
            if (progress.afterRow) progress.afterRow(level, row);
          });
      count = 0;
      for (const PaddedCount& threadCount : threadCounts) count += threadCount.value;
      if (!pull) count = countLevel(level);
      if (progress.afterLevel) progress.afterLevel(level);
    }
    return true;
  }

 private:
  struct alignas(64) PaddedCount {  // one cache line per thread
    std::int32_t value = 0;
  };
  // Blocks of 13 rows (which divides 91 and 273, so the progress rows end blocks), fewer
  // for the tables with few long rows.
  int rowsPerBlock(int threads) const {
    constexpr int kBlocksPerThread = 8;
    return std::clamp(first_.range / (threads * kBlocksPerThread), 1, 13);
  }
  static constexpr int kMaxCost = 4;
  // Levels are listed while the last ones hold at most this fraction of the entries.
  static constexpr std::size_t kListedFraction = 32;

  // Pushes the entries listed for the levels a move's cost below `level`, listing what it
  // reaches. One thread: these levels are small.
  std::int32_t pushFromLists(std::vector<std::vector<std::uint32_t>>& lists, int level) {
    std::uint8_t* data = table_.data();
    const auto secondRange = static_cast<std::uint32_t>(second_.range);
    const auto target = static_cast<std::uint8_t>(level);
    const auto slots = static_cast<int>(lists.size());
    std::vector<std::uint32_t>& reached = lists[static_cast<std::size_t>(level % slots)];
    reached.clear();
    for (int cost = 1; cost <= window_ && cost <= level; ++cost) {
      for (std::uint32_t index : lists[static_cast<std::size_t>((level - cost) % slots)]) {
        const std::uint16_t* firstNext =
            first_.successors->row(static_cast<std::int32_t>(index / secondRange));
        const std::uint16_t* secondNext =
            second_.successors->row(static_cast<std::int32_t>(index % secondRange));
        for (int k : movesOfCost_[cost]) {
          const std::uint32_t next = firstNext[k] * secondRange + secondNext[k];
          if (data[next] > target) {
            data[next] = target;
            reached.push_back(next);
          }
        }
      }
    }
    return static_cast<std::int32_t>(reached.size());
  }

  // Pushing writes other rows, so two threads may write one entry: the entries at the new
  // level are counted afterwards instead.
  std::int32_t pushRow(std::int32_t a, int level) {
    std::uint8_t* data = table_.data();
    std::uint8_t* row = data + table_.index(a, 0);
    const std::uint16_t* firstNext = first_.successors->row(a);
    const auto secondRange = static_cast<std::size_t>(second_.range);
    const auto target = static_cast<std::uint8_t>(level);
    for (std::int32_t b = 0; b < second_.range; ++b) {
      const int v = Entry(row[b]).load(std::memory_order_relaxed);
      if (v >= level || v + window_ < level) continue;
      const std::uint16_t* secondNext = second_.successors->row(b);
      for (int k : movesOfCost_[level - v]) {
        Entry entry(data[firstNext[k] * secondRange + secondNext[k]]);
        if (entry.load(std::memory_order_relaxed) > target)
          entry.store(target, std::memory_order_relaxed);
      }
    }
    return 0;
  }

  // Pulling writes only the row's own entries.
  std::int32_t pullRow(std::int32_t a, int level) {
    std::uint8_t* data = table_.data();
    std::uint8_t* row = data + table_.index(a, 0);
    const std::uint16_t* firstNext = first_.successors->row(a);
    const auto secondRange = static_cast<std::size_t>(second_.range);
    std::int32_t count = 0;
    for (std::int32_t b = 0; b < second_.range; ++b) {
      if (Entry(row[b]).load(std::memory_order_relaxed) != kUnreached) continue;
      const std::uint16_t* secondNext = second_.successors->row(b);
      for (int cost = 1; cost <= window_ && cost <= level; ++cost) {
        const auto source = static_cast<std::uint8_t>(level - cost);
        const auto found =
            std::find_if(movesOfCost_[cost].begin(), movesOfCost_[cost].end(), [&](int k) {
              return Entry(data[firstNext[k] * secondRange + secondNext[k]])
                         .load(std::memory_order_relaxed) == source;
            });
        if (found != movesOfCost_[cost].end()) {
          Entry(row[b]).store(static_cast<std::uint8_t>(level), std::memory_order_relaxed);
          ++count;
          break;
        }
      }
    }
    return count;
  }

  std::int32_t countLevel(int level) const {
    const std::uint8_t* data = table_.data();
    return static_cast<std::int32_t>(
        std::count(data, data + table_.entries(), static_cast<std::uint8_t>(level)));
  }

  PruningTable& table_;
  const PairCoordinate& first_;
  const PairCoordinate& second_;
  int window_ = 0;
  std::vector<int> movesOfCost_[kMaxCost + 1];
};

// Twist-flip progress: 59 after level 6; 59..66 during level 7 (every 273 twist rows);
// 67..90 during level 8 (every 91 rows); 91 after level 9.
FillProgress twistFlipProgress(const BuildContext& context) {
  FillProgress progress;
  progress.afterRow = [&context](int level, std::int32_t row) {
    if (level == 7 && (row + 1) % 273 == 0) context.report(row / 273 + 59);
    if (level == 8 && (row + 1) % 91 == 0) context.report(row / 91 + 67);
  };
  progress.afterLevel = [&context](int level) {
    if (level == 6) context.report(59);
    if (level == 9) context.report(91);
  };
  return progress;
}

}  // namespace

TableBuildStatus buildPruningTables(PruningTables& tables, const SuccessorTables& successors,
                                    const MoveCostTable& costs, const CubeCoordinates& coordinates,
                                    const BuildContext& context) {
  const std::uint32_t cornerMask = coordinates.cornerMask;
  const std::uint32_t edgeMask = coordinates.edgeMask;
  const std::uint32_t cornerBits = coordinates.cornerUnplacedBits;
  const std::uint32_t edgeBits = coordinates.edgeUnplacedBits;
  const PairCoordinate twist{
      &successors.twist, cornerTwistCount(cornerMask), cornerTwistGoalCount(cornerMask),
      [cornerMask](std::int32_t i) { return cornerTwistGoal(cornerMask, i); }};
  const PairCoordinate flip{&successors.flip, edgeFlipCount(edgeMask), edgeFlipGoalCount(edgeMask),
                            [edgeMask](std::int32_t i) { return edgeFlipGoal(edgeMask, i); }};
  const PairCoordinate location{&successors.location, middleEdgeLocationCount(edgeBits),
                                middleEdgeLocationGoalCount(edgeBits), [edgeBits](std::int32_t i) {
                                  return middleEdgeLocationGoal(edgeBits, i);
                                }};
  const PairCoordinate middleEdges{&successors.middleEdges, kMiddleEdgePermutations, 1,
                                   [](std::int32_t) { return kMiddleEdgePermutationGoal; }};
  const PairCoordinate corners{
      &successors.corners, cornerPermutationCount(cornerBits), 1,
      [cornerBits](std::int32_t) { return cornerPermutationGoal(cornerBits); }};
  const PairCoordinate upDownEdges{&successors.upDownEdges, kUpDownEdgePermutations, 1,
                                   [](std::int32_t) { return kUpDownEdgePermutationGoal; }};
  const std::uint8_t* phase1Costs = &costs.cost[0];
  const std::uint8_t* phase2Costs = &costs.cost[kPhase2CostOffset];

  const auto build = [&](PruningTable& table, std::int32_t reservedRows,
                         const PairCoordinate& first, const PairCoordinate& second, int moveCount,
                         const std::uint8_t* moveCosts, const FillProgress& progress) {
    if (!table.allocate(reservedRows, first.range, second.range, context))
      return TableBuildStatus::kOutOfMemory;
    TableFill fill(table, first, second, moveCount, moveCosts);
    return fill.run(context, progress) ? TableBuildStatus::kBuilt : TableBuildStatus::kStopped;
  };

  context.print("\nBuilding pruning tables...\n");
  tables.bigFlips = flip.range > kEdgeFlips;
  tables.bigTwists = twist.range > kCornerTwists;
  // The tables for partly known cubes are not built: the solver takes complete cubes only.
  if (tables.bigFlips || tables.bigTwists) return TableBuildStatus::kUnsupported;
  context.print(" - edge flips number: %s, corner twists number: %s\n", "small", "small");

  TableBuildStatus status = build(tables.TwistLocationTable, kMaxCornerTwists, twist, location,
                                  kMoveCount, phase1Costs, {});
  if (status != TableBuildStatus::kBuilt) return status;
  context.report(53);

  context.print("\n - edge flips (phase 1): none\n");
  context.print("\n - edge flips - middle edge locations (phase 1, %i x %i goal/s):\n",
                flip.goalCount, location.goalCount);
  status = build(tables.FlipLocationTable, flip.range, flip, location, kMoveCount, phase1Costs, {});
  if (status != TableBuildStatus::kBuilt) return status;
  context.report(56);

  context.print("\n - corner twists - edge flips (phase 1, %i x %i goal/s):\n", twist.goalCount,
                flip.goalCount);
  status = build(tables.TwistFlipTable, twist.range, twist, flip, kMoveCount, phase1Costs,
                 twistFlipProgress(context));
  if (status != TableBuildStatus::kBuilt) return status;
  context.report(92);

  context.print("\n - corner permutations (phase 1): none\n");
  context.print("\n - upslice edge positions - middle edge locations (phase 1): none\n");
  context.print("\n - downslice edge positions - middle edge locations (phase 1): none\n");
  context.print("\n - middle slice edge positions (phase 1): none\n");
  context.report(94);

  context.print("\n - middle edge permutations - corner permutations (phase 2, %i x %i goal/s):\n",
                middleEdges.goalCount, corners.goalCount);
  status = build(tables.MiddleCornerTable, middleEdges.range, middleEdges, corners,
                 kPhase2MoveCount, phase2Costs, {});
  if (status != TableBuildStatus::kBuilt) return status;
  context.report(97);

  context.print("\n - middle edge - updown edge permutations (phase 2, %i x %i):\n",
                middleEdges.goalCount, upDownEdges.goalCount);
  status = build(tables.MiddleUpDownTable, middleEdges.range, middleEdges, upDownEdges,
                 kPhase2MoveCount, phase2Costs, {});
  if (status != TableBuildStatus::kBuilt) return status;
  context.print("Pruning tables done.\n");
  return TableBuildStatus::kBuilt;
}

}  // namespace quorb::solver
