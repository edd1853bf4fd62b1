#include "solver/search.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cinttypes>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <new>
#include <span>

#include "solver/solution_text.h"

namespace quorb::solver {
namespace {

// SIGINT only sets this flag; the searches look at it where they look at the clock. Several
// searches may run at once (on other threads): the first installs the handler, the last one
// to finish puts the previous handler back and clears the flag.
std::atomic<bool> g_interruptRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
std::mutex g_interruptMutex;
int g_interruptUsers = 0;
struct sigaction g_previousInterruptAction;

extern "C" void onInterruptSignal(int) {
  g_interruptRequested.store(true, std::memory_order_relaxed);
}

class InterruptHandlerScope {
 public:
  explicit InterruptHandlerScope(bool enabled) : enabled_(enabled) {
    if (!enabled_) return;
    std::lock_guard lock(g_interruptMutex);
    if (g_interruptUsers++ > 0) return;
    struct sigaction action {};
    action.sa_handler = onInterruptSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &g_previousInterruptAction);
  }
  ~InterruptHandlerScope() {
    if (!enabled_) return;
    std::lock_guard lock(g_interruptMutex);
    if (--g_interruptUsers > 0) return;
    sigaction(SIGINT, &g_previousInterruptAction, nullptr);
    g_interruptRequested.store(false, std::memory_order_relaxed);
  }
  InterruptHandlerScope(const InterruptHandlerScope&) = delete;
  InterruptHandlerScope& operator=(const InterruptHandlerScope&) = delete;

 private:
  bool enabled_;
};

struct Phase1Node {
  std::int32_t budget;  // cost still to spend on the way down to a phase-1 end
  std::int32_t move;  // the move that made this node; while its parent is expanded, the last tried
  std::uint16_t state;  // move succession state
  std::uint16_t twist;
  std::int32_t flip;
  std::uint16_t location;
  std::uint32_t passingMoves;  // children that pass every test, one bit per move
};

struct Phase2Node {
  std::int32_t budget;
  std::int32_t move;  // a phase-2 move number; in node 0 the last phase-1 move
  std::uint16_t state;
  std::uint16_t corners;
  std::uint16_t upDownEdges;
  std::uint16_t middleEdges;
};

// The four permutation coordinates after the phase-1 moves of nodes 1..i, kept per stack
// level so that a phase-1 end replays only the moves that changed since the last one.
struct Replay {
  std::uint16_t corners;
  std::uint16_t up;
  std::uint16_t down;
  std::uint16_t middle;
};

// Reading the clock costs about as much as a search step, so it is read once per this many
// steps (a few microseconds apart).
constexpr int kStepsPerClockRead = 256;

std::uint64_t percentSaved(std::uint64_t cuts, std::uint64_t entries) {
  return entries < 10000 ? cuts * 100 / entries : cuts / (entries / 100);
}

class Search {
 public:
  Search(const SolverTables& tables, const CubeCoordinates& coordinates, const SearchLimits& limits,
         char (&solutionText)[kSolutionTextSize], const SolverStreams& streams)
      : tables_(tables),
        coordinates_(coordinates),
        limits_(limits),
        solutionText_(solutionText),
        streams_(streams),
        equalLength_(tables.options.equalLength != 0),
        twistNext_(tables.successors.twist),
        flipNext_(tables.successors.flip),
        locationNext_(tables.successors.location),
        cornersNext_(tables.successors.corners),
        upDownNext_(tables.successors.upDownEdges),
        middleNext_(tables.successors.middleEdges),
        twistLocation_(tables.pruningTables.TwistLocationTable.data()),
        flipLocation_(tables.pruningTables.FlipLocationTable.data()),
        twistFlip_(tables.pruningTables.TwistFlipTable.data()),
        middleCorner_(tables.pruningTables.MiddleCornerTable.data()),
        middleUpDown_(tables.pruningTables.MiddleUpDownTable.data()) {
    for (int row = 0; row < kSuccessionRows; ++row) {
      for (int s = 0; s < kSuccessionStates; ++s)
        successions_[s][row] = tables.successions.after(row, s);
    }
    for (int m = 0; m < kSuccessionRows; ++m) costs_[m] = tables.moveCosts[m];
    for (int m = 0; m < kMoveCount; ++m) {
      costMask_[costs_[m]] |= 1u << m;
      for (int s = 0; s < kSuccessionStates; ++s) {
        if (successions_[s][m] != 0) phase1Allowed_[s] |= 1u << m;
      }
    }
  }

  SearchStatistics run() {
    start_ = Clock::now();
    InterruptHandlerScope interruptScope(limits_.handleInterrupt);
    statistics_ = SearchStatistics{};
    best_ = coordinates_.maxLength;
    solutionHeld_ = false;
    polledStop_ = false;

    Phase1Node& root = phase1_[0];
    root.move = -1;
    root.state = kStartState;
    root.twist = coordinates_.CornerTwist;
    root.flip = coordinates_.EdgeFlip;
    root.location = coordinates_.MiddleEdgeLocation;
    replay_[0] = {coordinates_.CornerPermutation, coordinates_.UpSliceEdgePosition,
                  coordinates_.DownSliceEdgePosition, coordinates_.MiddleSliceEdgePosition};
    const std::int32_t lowerBound =
        std::max({static_cast<std::int32_t>(phase1Bound(root.twist, root.flip, root.location)),
                  coordinates_.minDepth});

    for (std::int32_t depth = lowerBound; depth <= best_; ++depth) {
      print(streams_.diagnostics, "computing depth %i...\n", depth);
      phase2Budget_ = equalLength_ ? best_ - depth : best_ - depth - 1;
      // Until a solution is held, best is only the length bound, which a target above it
      // would otherwise take for a solution and stop before any search.
      if (phase2Budget_ < 0 || timeUp() || polledStop_ ||
          (solutionHeld_ && best_ < limits_.targetLength)) {
        break;
      }
      depth_ = depth;
      phase1Search(depth);
      if (statistics_.interrupted) break;
    }
    statistics_.best = best_;
    finish();
    return statistics_;
  }

 private:
  using Clock = std::chrono::steady_clock;

  [[gnu::format(printf, 2, 3)]] static void print(std::FILE* stream, const char* format, ...) {
    if (stream == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stream, format, arguments);
    va_end(arguments);
  }

  bool timeUp() const {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
    return elapsed.count() > static_cast<std::int64_t>(limits_.timeLimitMs);
  }

  // The per-step stop test of phase 1: the clock and the interrupt flag.
  bool shouldStop() {
    if (--stepsUntilClockRead_ > 0) return false;
    stepsUntilClockRead_ = kStepsPerClockRead;
    if (limits_.handleInterrupt && g_interruptRequested.load(std::memory_order_relaxed)) {
      statistics_.interrupted = true;
      return true;
    }
    if (timeUp()) return true;
    if (limits_.stopPoll && limits_.stopPoll()) polledStop_ = true;
    return polledStop_;
  }

  std::uint8_t phase1Bound(std::uint16_t twist, std::int32_t flip, std::uint16_t location) const {
    return std::max({twistLocation_[twist * kMiddleEdgeLocations + location],
                     flipLocation_[flip * kMiddleEdgeLocations + location],
                     twistFlip_[twist * kEdgeFlips + flip]});
  }

  void phase1Search(std::int32_t depth) {
    Phase1Node* const node = phase1_;
    node[0].budget = depth;
    phase1Top_ = 0;
    node[1].move = -1;
    replayValid_ = 0;
    while (phase1Top_ >= 0) {
      if (shouldStop()) return;
      const int top = phase1Top_;
      Phase1Node& n = node[top];
      if (n.budget == 0) {
        handlePhase1End(top);
        --phase1Top_;
        continue;
      }
      Phase1Node& child = node[top + 1];
      std::uint32_t later = n.passingMoves;  // passing moves after the last one tried
      if (child.move < 0) {
        later = n.passingMoves = testChildren(n);
      } else {
        later &= ~((2u << child.move) - 1u);
      }
      if (later == 0) {
        --phase1Top_;
        continue;
      }
      const int m = std::countr_zero(later);
      child = {n.budget - costs_[m],
               m,
               successions_[n.state][m],
               twistNext_.row(n.twist)[m],
               flipNext_.row(n.flip)[m],
               locationNext_.row(n.location)[m],
               0};
      phase1Top_ = top + 1;
      replayValid_ = std::min(replayValid_, top);
      node[top + 2].move = -1;
    }
  }

  // Tests every child of a node against the succession rule, the budget and the three
  // pruning tables, and returns the moves that pass as bits. Which moves pass does not depend
  // on when they are tested, so testing them all at the first visit changes nothing in the
  // search, and keeps the per-child work to a few instructions.
  std::uint32_t testChildren(const Phase1Node& n) {
    const std::uint16_t* twistNext = twistNext_.row(n.twist);
    const std::uint16_t* flipNext = flipNext_.row(n.flip);
    const std::uint16_t* locationNext = locationNext_.row(n.location);
    const std::uint32_t allowed = phase1Allowed_[n.state] & affordable(n.budget);
    std::uint32_t passing = 0;
    std::uint64_t tested = 0;
    std::uint64_t accepted = 0;
    // A child left without budget passes only at the goal, where every table holds 0 (the
    // solved cube's coordinates are all 0): no table read is needed for it.
    const std::uint32_t finishing = allowed & costing(n.budget);
    for (std::uint32_t rest = finishing; rest != 0; rest &= rest - 1) {
      const int m = std::countr_zero(rest);
      ++tested;
      if ((twistNext[m] | flipNext[m] | locationNext[m]) == 0) {
        passing |= 1u << m;
        ++accepted;
      }
    }
    // The two largest tables' entries of all children are asked for first, so that their
    // reads overlap instead of waiting one after another.
    const std::uint32_t candidates = allowed & ~finishing;
    for (std::uint32_t rest = candidates; rest != 0; rest &= rest - 1) {
      const int m = std::countr_zero(rest);
      __builtin_prefetch(twistFlip_ + twistNext[m] * kEdgeFlips + flipNext[m]);
      __builtin_prefetch(twistLocation_ + twistNext[m] * kMiddleEdgeLocations + locationNext[m]);
    }
    for (std::uint32_t rest = candidates; rest != 0; rest &= rest - 1) {
      const int m = std::countr_zero(rest);
      ++tested;
      const std::int32_t budget = n.budget - costs_[m];
      const std::uint32_t twist = twistNext[m];
      const std::uint32_t flip = flipNext[m];
      const std::uint32_t location = locationNext[m];
      if (twistFlip_[twist * kEdgeFlips + flip] > budget ||
          twistLocation_[twist * kMiddleEdgeLocations + location] > budget ||
          flipLocation_[flip * kMiddleEdgeLocations + location] > budget) {
        continue;
      }
      passing |= 1u << m;
      ++accepted;
    }
    statistics_.phase1Entries += tested;
    statistics_.phase1Cuts += tested - accepted;
    return passing;
  }

  void handlePhase1End(int top) {
    ++statistics_.tries;
    const TransformationTables& moves = tables_.transformationTables;
    const SliceEdgeTables& slices = moves.sliceEdgeTables;
    for (int i = replayValid_ + 1; i <= top; ++i) {
      const int m = phase1_[i].move;
      const Replay& before = replay_[i - 1];
      replay_[i] = {moves.cornerPermutationMoves.at(m, before.corners),
                    slices.positions.at(SliceEdgeTables::kUpRows + m, before.up),
                    slices.positions.at(SliceEdgeTables::kDownRows + m, before.down),
                    slices.positions.at(SliceEdgeTables::kMiddleRows + m, before.middle)};
    }
    replayValid_ = top;
    const Replay& end = replay_[top];
    if (slices.upReady.at(0, end.up) == 0 || slices.downReady.at(0, end.down) == 0) return;

    ++statistics_.phase2Starts;
    Phase2Node& root = phase2_[0];
    root.corners = end.corners;
    root.upDownEdges = slices.layerMerge.at(slices.upConversion.at(0, end.up),
                                            slices.downConversion.at(0, end.down));
    root.middleEdges = slices.middleConversion.at(0, end.middle);
    const std::int32_t bound = phase2Bound(root.middleEdges, root.corners, root.upDownEdges);
    ++statistics_.phase2Entries;
    if (bound > phase2Budget_) {
      ++statistics_.phase2Cuts;
      return;
    }
    root.state = phase1_[top].state;
    root.move = phase1_[top].move;
    for (std::int32_t depth = bound; depth <= phase2Budget_; ++depth) phase2Search(depth);
  }

  std::int32_t phase2Bound(std::uint16_t middle, std::uint16_t corners,
                           std::uint16_t upDown) const {
    const std::size_t row = static_cast<std::size_t>(middle) * kCornerPermutations;
    return std::max(middleCorner_[row + corners], middleUpDown_[row + upDown]);
  }

  void phase2Search(std::int32_t depth) {
    Phase2Node* const node = phase2_;
    node[0].budget = depth;
    phase2Top_ = 0;
    node[1].move = -1;
    while (phase2Top_ >= 0) {
      const int top = phase2Top_;
      const Phase2Node& n = node[top];
      if (n.budget == 0) {
        solutionFound(depth);
        if (!equalLength_) {
          phase2Budget_ = depth - 1;
          return;
        }
        phase2Budget_ = depth;
        --phase2Top_;
        continue;
      }
      Phase2Node& child = node[top + 1];
      const std::uint8_t* successions = successions_[n.state] + kPhase2CostOffset;
      const std::uint8_t* costs = costs_ + kPhase2CostOffset;
      const std::uint16_t* middleNext = middleNext_.row(n.middleEdges);
      const std::uint16_t* cornersNext = cornersNext_.row(n.corners);
      const std::uint16_t* upDownNext = upDownNext_.row(n.upDownEdges);
      int i = child.move + 1;
      for (; i < kPhase2MoveCount; ++i) {
        const std::uint8_t state = successions[i];
        if (state == 0) continue;
        const std::int32_t budget = n.budget - costs[i];
        if (budget < 0) continue;
        const std::uint16_t middle = middleNext[i];
        const std::uint16_t corners = cornersNext[i];
        const std::uint16_t upDown = upDownNext[i];
        ++statistics_.phase2Entries;
        const std::size_t row = static_cast<std::size_t>(middle) * kCornerPermutations;
        if (middleCorner_[row + corners] > budget || middleUpDown_[row + upDown] > budget) {
          ++statistics_.phase2Cuts;
          continue;
        }
        child = {budget, i, state, corners, upDown, middle};
        break;
      }
      if (i < kPhase2MoveCount) {
        phase2Top_ = top + 1;
        node[top + 2].move = -1;
      } else {
        --phase2Top_;
      }
    }
  }

  void solutionFound(std::int32_t phase2Depth) {
    std::int32_t phase1Moves[kStackSize];
    std::int32_t phase2Moves[kStackSize];
    for (int i = 1; i <= phase1Top_; ++i) phase1Moves[i - 1] = phase1_[i].move;
    for (int i = 1; i <= phase2Top_; ++i) phase2Moves[i - 1] = phase2_[i].move;
    writeSolution(std::span(phase1Moves, static_cast<std::size_t>(phase1Top_)),
                  std::span(phase2Moves, static_cast<std::size_t>(phase2Top_)), solutionText_,
                  streams_.solutions);
    best_ = depth_ + phase2Depth;
    solutionHeld_ = true;
  }

  void finish() {
    std::FILE* diagnostics = streams_.diagnostics;
    if (statistics_.interrupted) printContinuationKey();
    print(diagnostics, "Done. (%" PRIu64 " entries to phase 2 (%" PRIu64 " tries))\n",
          statistics_.phase2Starts, statistics_.tries);
    if (statistics_.phase1Entries != 0) {
      print(diagnostics, " (%" PRIu64 "%% save in phase 1... %" PRIu64 " of %" PRIu64 " entries)\n",
            percentSaved(statistics_.phase1Cuts, statistics_.phase1Entries), statistics_.phase1Cuts,
            statistics_.phase1Entries);
    }
    if (statistics_.phase2Entries != 0) {
      print(diagnostics, " (%" PRIu64 "%% save in phase 2... %" PRIu64 " of %" PRIu64 " entries)\n",
            percentSaved(statistics_.phase2Cuts, statistics_.phase2Entries), statistics_.phase2Cuts,
            statistics_.phase2Entries);
    }
    print(streams_.solutions, "\n");
  }

  // What a later search would need to go on from here: the cube's coordinates, the best
  // cost, the depth and the phase-1 moves on the stack.
  void printContinuationKey() {
    print(streams_.diagnostics, "\n*** break ***\n");
    std::FILE* out = streams_.solutions;
    const CubeCoordinates& c = coordinates_;
    print(out, "\nThe continuation key: ");
    print(out, "%lu %lu %i %lu %i %i %i %i %i", static_cast<unsigned long>(c.cornerMask),
          static_cast<unsigned long>(c.edgeMask), c.CornerTwist,
          static_cast<unsigned long>(c.EdgeFlip), c.MiddleEdgeLocation, c.CornerPermutation,
          c.UpSliceEdgePosition, c.DownSliceEdgePosition, c.MiddleSliceEdgePosition);
    print(out, " %i %i %i", best_, depth_, phase1Top_);
    for (int i = 1; i <= phase1Top_; ++i) print(out, " %i", phase1_[i].move);
    print(out, "\n\n");
  }

  const SolverTables& tables_;
  const CubeCoordinates coordinates_;
  const SearchLimits limits_;
  char (&solutionText_)[kSolutionTextSize];
  const SolverStreams streams_;
  const bool equalLength_;
  const MoveTable<std::uint16_t>& twistNext_;
  const MoveTable<std::uint16_t>& flipNext_;
  const MoveTable<std::uint16_t>& locationNext_;
  const MoveTable<std::uint16_t>& cornersNext_;
  const MoveTable<std::uint16_t>& upDownNext_;
  const MoveTable<std::uint16_t>& middleNext_;
  const std::uint8_t* const twistLocation_;
  const std::uint8_t* const flipLocation_;
  const std::uint8_t* const twistFlip_;
  const std::uint8_t* const middleCorner_;
  const std::uint8_t* const middleUpDown_;
  std::uint8_t successions_[kSuccessionStates][kSuccessionRows];  // [state][move]
  std::uint8_t costs_[kSuccessionRows];
  static constexpr int kMaxMoveCost = 4;
  std::uint32_t costMask_[kMaxMoveCost + 1] = {};        // phase-1 moves of each cost
  std::uint32_t phase1Allowed_[kSuccessionStates] = {};  // phase-1 moves allowed per state

  // Phase-1 moves that cost exactly, or at most, a budget.
  std::uint32_t costing(std::int32_t budget) const {
    return budget <= kMaxMoveCost ? costMask_[budget] : 0;
  }
  std::uint32_t affordable(std::int32_t budget) const {
    std::uint32_t moves = 0;
    for (int cost = 1; cost <= kMaxMoveCost && cost <= budget; ++cost) moves |= costMask_[cost];
    return moves;
  }

  Clock::time_point start_;
  int stepsUntilClockRead_ = kStepsPerClockRead;
  SearchStatistics statistics_;
  std::int32_t best_ = kMaxLength;
  bool solutionHeld_ = false;
  bool polledStop_ = false;  // the owner's poll ended the search
  std::int32_t phase2Budget_ = 0;
  std::int32_t depth_ = 0;
  int phase1Top_ = -1;
  int phase2Top_ = -1;
  int replayValid_ = 0;
  Phase1Node phase1_[kStackSize + 1];
  Phase2Node phase2_[kStackSize + 1];
  Replay replay_[kStackSize + 1];
};

}  // namespace

SearchStatistics runSearch(const SolverTables& tables, const CubeCoordinates& coordinates,
                           const SearchLimits& limits, char (&solutionText)[kSolutionTextSize],
                           const SolverStreams& streams) {
  const std::unique_ptr<Search> search(
      new (std::nothrow) Search(tables, coordinates, limits, solutionText, streams));
  if (!search) {
    // Nothing searched: the text stays as it was, as when the time runs out first.
    if (streams.diagnostics != nullptr)
      std::fputs("Not enough memory for the search.\n", streams.diagnostics);
    return SearchStatistics{};
  }
  return search->run();
}

}  // namespace quorb::solver
