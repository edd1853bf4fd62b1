#include "solver/fast_search.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <memory>
#include <new>
#include <span>

#include "solver/coordinates.h"
#include "solver/solution_text.h"

namespace quorb::solver {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFaceU = 2;
constexpr int kFaceD = 5;
constexpr int kHalfTurn = 1;
// Faces 3..5 (B R D) face 0..2 (F L U) across the cube: an opposite pair is searched in
// one order only, the lower face first.
constexpr int kOppositeOffset = 3;

// A phase 2 longer than this is rarely part of a short solution; the cap is lifted only
// when a whole pass finds nothing.
constexpr int kPhase2Cap = 12;
// Every cube can be solved in 20 face turns: the first bound of a search without a target.
constexpr int kEveryCubeWithin = 20;
// A phase-1 node already in the phase-2 subgroup with fewer moves left than this is not
// expanded: leaving the subgroup and coming back takes more moves than phase 2 would.
constexpr int kFewMovesLeft = 5;
// The clock is read once per this many phase-1 nodes (well under a millisecond apart).
constexpr int kNodesPerClockRead = 1024;

// The phase-2 moves that are face turns come first in kPhase2Moves: F2 L2 U U2 U' B2 R2 D D2 D'.
constexpr int kPhase2FaceTurns = 10;

bool followsAllowed(int face, int lastFace) {
  return face != lastFace && face != lastFace - kOppositeOffset;
}

// The phase-1 coordinates and the four permutation coordinates phase 2 starts from.
struct Root {
  std::uint16_t twist;
  std::uint16_t flip;
  std::uint16_t location;
  std::int32_t lowerBound;
};

struct Child {
  int move;
  int face;
  std::uint32_t twist;
  std::uint32_t flip;
  std::uint32_t location;
};

struct Phase2Child {
  int move;
  int face;
  std::uint32_t corners;
  std::uint32_t upDown;
  std::uint32_t middle;
};

struct Permutations {
  std::uint16_t corners;
  std::uint16_t up;
  std::uint16_t down;
  std::uint16_t middle;
};

class FastSearch {
 public:
  FastSearch(const SolverTables& tables, const FastSearchLimits& limits,
             char (&solutionText)[kSolutionTextSize], const SolverStreams& streams)
      : tables_(tables),
        limits_(limits),
        solutionText_(solutionText),
        streams_(streams),
        twistNext_(tables.successors.twist),
        flipNext_(tables.successors.flip),
        locationNext_(tables.successors.location),
        cornersNext_(tables.successors.corners),
        upDownNext_(tables.successors.upDownEdges),
        middleNext_(tables.successors.middleEdges),
        twistLocation_(tables.pruningTables.TwistLocationNibbles.data()),
        flipLocation_(tables.pruningTables.FlipLocationNibbles.data()),
        twistFlip_(tables.pruningTables.TwistFlipNibbles.data()),
        middleCorner_(tables.pruningTables.MiddleCornerTable.data()),
        middleUpDown_(tables.pruningTables.MiddleUpDownTable.data()) {}

  FastSearchStatistics run(const ParsedCube& cube) {
    start_ = Clock::now();
    for (int d = 0; d < kDirectionCount; ++d) {
      if ((limits_.directions & (1u << d)) == 0) continue;
      CubeCoordinates c{};
      computeCoordinates(cubeInDirection(cube, kSearchDirections[static_cast<std::size_t>(d)]), c);
      roots_[d] = {c.CornerTwist, static_cast<std::uint16_t>(c.EdgeFlip), c.MiddleEdgeLocation,
                   0};
      roots_[d].lowerBound = phase1Bound(roots_[d].twist, roots_[d].flip, roots_[d].location);
      rootPermutations_[d] = {c.CornerPermutation, c.UpSliceEdgePosition,
                              c.DownSliceEdgePosition, c.MiddleSliceEdgePosition};
    }
    const std::int32_t target = limits_.targetLength;
    bound_ = target > 0 ? std::min(target - 1, kMaxLength - 1) : kEveryCubeWithin;
    searchAll();
    if (statistics_.solutions == 0) {
      // The target is ruled out, or the time ran out first: the first solution of any length,
      // found in a moment, still beats none.
      statistics_.targetMissed = target > 0;
      stopped_ = false;
      ignoreClock_ = true;
      bound_ = kMaxLength - 1;
      searchAll();
    }
    statistics_.milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    printStatistics();
    return statistics_;
  }

 private:
  // Passes over the phase-1 depths, the directions interleaved at each; a pass that the cap
  // on phase 2 may have kept from a solution is followed by one without the cap.
  void searchAll() {
    phase2Cap_ = kPhase2Cap;
    for (;;) {
      capCut_ = false;
      std::int32_t lowest = kMaxLength;
      for (int d = 0; d < kDirectionCount; ++d) {
        if ((limits_.directions & (1u << d)) != 0) lowest = std::min(lowest, roots_[d].lowerBound);
      }
      for (std::int32_t depth = lowest; depth <= bound_ && !finished_ && !stopped_; ++depth) {
        for (int d = 0; d < kDirectionCount && !finished_ && !stopped_; ++d) {
          if ((limits_.directions & (1u << d)) == 0 || roots_[d].lowerBound > depth) continue;
          searchDirection(d, depth);
        }
      }
      if (finished_ || stopped_ || !capCut_ || phase2Cap_ >= kMaxLength) return;
      phase2Cap_ = kMaxLength;
      statistics_.widened = true;
    }
  }

  void searchDirection(int direction, std::int32_t depth) {
    direction_ = direction;
    phase1Depth_ = depth;
    permutations_[0] = rootPermutations_[direction];
    replayValid_ = 0;
    const Root& root = roots_[direction];
    phase1(root.twist, root.flip, root.location, depth, -1, 0);
  }

  std::int32_t phase1Bound(std::uint32_t twist, std::uint32_t flip, std::uint32_t location) const {
    return std::max({NibbleTable::entryOf(twistLocation_, twist * kMiddleEdgeLocations + location),
                     NibbleTable::entryOf(flipLocation_, flip * kMiddleEdgeLocations + location),
                     NibbleTable::entryOf(twistFlip_, twist * kEdgeFlips + flip)});
  }

  std::int32_t phase2Bound(std::uint32_t corners, std::uint32_t upDown,
                           std::uint32_t middle) const {
    const std::size_t row = static_cast<std::size_t>(middle) * kCornerPermutations;
    return std::max(middleCorner_[row + corners], middleUpDown_[row + upDown]);
  }

  bool clockSaysStop() {
    if (ignoreClock_ || --nodesUntilClockRead_ > 0) return false;
    nodesUntilClockRead_ = kNodesPerClockRead;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
    stopped_ = elapsed.count() > static_cast<std::int64_t>(limits_.timeLimitMs);
    return stopped_;
  }

  // Returns true once the search is over (a solution within the target, or the time).
  bool phase1(std::uint32_t twist, std::uint32_t flip, std::uint32_t location, std::int32_t left,
              int lastFace, int level) {
    if (phase1Depth_ > bound_) return true;  // a solution found meanwhile made this depth useless
    if (left == 0) return phase1End(level, lastFace);
    if (level > 0 && left < kFewMovesLeft && (twist | flip | location) == 0) return false;
    ++statistics_.phase1Nodes;
    if (clockSaysStop()) return true;
    const std::uint16_t* twistRow = twistNext_.row(static_cast<int>(twist));
    const std::uint16_t* flipRow = flipNext_.row(static_cast<int>(flip));
    const std::uint16_t* locationRow = locationNext_.row(static_cast<int>(location));
    // The children's table entries are asked for all at once, so that the reads overlap
    // instead of each waiting for the memory in turn; then they are tested face by face.
    Child children[kFaceTurnCount];
    int count = 0;
    for (int face = 0; face < kFaceCount; ++face) {
      if (!followsAllowed(face, lastFace)) continue;
      // The last phase-1 move leaves the subgroup: a phase-2 move there only repeats a
      // shorter phase-1 end.
      if (left == 1 && (face == kFaceU || face == kFaceD)) continue;
      for (int amount = 0; amount < kTurnAmounts; ++amount) {
        if (left == 1 && amount == kHalfTurn) continue;
        const int move = face * kTurnAmounts + amount;
        Child& child = children[count++];
        child = {move, face, twistRow[move], flipRow[move], locationRow[move]};
        // Two entries a byte: the byte of entry i is i / 2.
        __builtin_prefetch(twistFlip_ + (child.twist * kEdgeFlips + child.flip) / 2);
        __builtin_prefetch(twistLocation_ +
                           (child.twist * kMiddleEdgeLocations + child.location) / 2);
        __builtin_prefetch(flipLocation_ + (child.flip * kMiddleEdgeLocations + child.location) / 2);
      }
    }
    int passing = 0;
    for (int i = 0; i < count; ++i) {
      const Child& child = children[i];
      const std::int32_t bound = phase1Bound(child.twist, child.flip, child.location);
      if (bound > left - 1) {
        // Powers of one face are one move apart: when one needs two moves more than the
        // budget, every other power needs at least one more.
        if (bound > left) {
          while (i + 1 < count && children[i + 1].face == child.face) ++i;
        }
        continue;
      }
      children[passing++] = child;
    }
    for (int i = 0; i < passing; ++i) {
      const Child& child = children[i];
      moves_[level] = child.move;
      replayValid_ = std::min(replayValid_, level);
      if (phase1(child.twist, child.flip, child.location, left - 1, child.face, level + 1))
        return true;
    }
    return false;
  }

  [[gnu::noinline]] bool phase1End(int level, int lastFace) {
    const TransformationTables& moves = tables_.transformationTables;
    const SliceEdgeTables& slices = moves.sliceEdgeTables;
    for (int i = replayValid_; i < level; ++i) {
      const int m = moves_[i];
      const Permutations& before = permutations_[i];
      permutations_[i + 1] = {moves.cornerPermutationMoves.at(m, before.corners),
                              slices.positions.at(SliceEdgeTables::kUpRows + m, before.up),
                              slices.positions.at(SliceEdgeTables::kDownRows + m, before.down),
                              slices.positions.at(SliceEdgeTables::kMiddleRows + m, before.middle)};
    }
    replayValid_ = level;
    const Permutations& end = permutations_[level];
    const std::uint32_t corners = end.corners;
    const std::uint32_t upDown = slices.layerMerge.at(slices.upConversion.at(0, end.up),
                                                      slices.downConversion.at(0, end.down));
    const std::uint32_t middle = slices.middleConversion.at(0, end.middle);
    const std::int32_t room = bound_ - phase1Depth_;
    const std::int32_t budget = std::min(room, phase2Cap_);
    const std::int32_t bound = phase2Bound(corners, upDown, middle);
    if (bound > budget) {
      if (bound <= room) capCut_ = true;
      return false;
    }
    ++statistics_.phase2Starts;
    for (std::int32_t depth = bound; depth <= budget; ++depth) {
      phase2Length_ = 0;
      if (phase2(corners, upDown, middle, depth, lastFace, 0))
        return solutionFound(level, phase2Length_);
    }
    if (budget < room) capCut_ = true;
    return false;
  }

  bool phase2(std::uint32_t corners, std::uint32_t upDown, std::uint32_t middle,
              std::int32_t left, int lastFace, int level) {
    // A bound of 0 holds only at the solved cube, so a pass at a larger budget may end early.
    if ((corners | upDown | middle) == 0) {
      phase2Length_ = level;
      return true;
    }
    if (left == 0) return false;
    ++statistics_.phase2Nodes;
    const std::uint16_t* cornersRow = cornersNext_.row(static_cast<int>(corners));
    const std::uint16_t* upDownRow = upDownNext_.row(static_cast<int>(upDown));
    const std::uint16_t* middleRow = middleNext_.row(static_cast<int>(middle));
    Phase2Child children[kPhase2FaceTurns];
    int count = 0;
    for (int i = 0; i < kPhase2FaceTurns; ++i) {
      const int move = kPhase2Moves[static_cast<std::size_t>(i)];
      const int face = move / kTurnAmounts;
      if (!followsAllowed(face, lastFace)) continue;
      Phase2Child& child = children[count++];
      child = {move, face, cornersRow[i], upDownRow[i], middleRow[i]};
      const std::size_t row = static_cast<std::size_t>(child.middle) * kCornerPermutations;
      __builtin_prefetch(middleCorner_ + row + child.corners);
      __builtin_prefetch(middleUpDown_ + row + child.upDown);
    }
    for (int i = 0; i < count; ++i) {
      const Phase2Child& child = children[i];
      const std::int32_t bound = phase2Bound(child.corners, child.upDown, child.middle);
      if (bound > left - 1) {
        // As in phase 1: the other powers of the face are out of reach too.
        if (bound > left) {
          while (i + 1 < count && children[i + 1].face == child.face) ++i;
        }
        continue;
      }
      phase2Moves_[level] = child.move;
      if (phase2(child.corners, child.upDown, child.middle, left - 1, child.face, level + 1))
        return true;
    }
    return false;
  }

  // Writes the solution seen from the current direction as a solution of the cube; true when
  // it ends the search.
  bool solutionFound(int phase1Length, std::int32_t phase2Length) {
    std::int32_t solution[2 * kStackSize];
    const int length = phase1Length + phase2Length;
    std::copy_n(moves_, phase1Length, solution);
    std::copy_n(phase2Moves_, phase2Length, solution + phase1Length);
    const std::span<std::int32_t> moves(solution, static_cast<std::size_t>(length));
    solutionFromDirection(moves, kSearchDirections[static_cast<std::size_t>(direction_)]);
    writeSolution(moves, {}, solutionText_, nullptr);
    if (streams_.solutions != nullptr) {
      for (const std::int32_t move : moves) std::fprintf(streams_.solutions, "%s ", kMoveNames[move]);
      std::fprintf(streams_.solutions, "(%if)\n", length);
    }
    ++statistics_.solutions;
    statistics_.best = length;
    statistics_.direction = direction_;
    statistics_.phase1Depth = phase1Depth_;
    bound_ = length - 1;
    // Without a target every better solution only lowers the bound of what follows.
    if (limits_.targetLength > 0 || ignoreClock_) finished_ = true;
    return finished_;
  }

  void printStatistics() const {
    std::FILE* out = streams_.diagnostics;
    if (out == nullptr) return;
    std::fprintf(out,
                 "fast search: %" PRIu64 " phase-1 nodes, %" PRIu64 " phase-2 starts, %" PRIu64
                 " phase-2 nodes, %.3f ms\n",
                 statistics_.phase1Nodes, statistics_.phase2Starts, statistics_.phase2Nodes,
                 statistics_.milliseconds);
    if (statistics_.solutions == 0) {
      std::fputs("fast search: no solution\n", out);
      return;
    }
    std::fprintf(out, "fast search: %i moves from direction %i at phase-1 depth %i%s%s\n",
                 statistics_.best, statistics_.direction, statistics_.phase1Depth,
                 statistics_.targetMissed ? ", target missed" : "",
                 statistics_.widened ? ", phase 2 widened" : "");
  }

  const SolverTables& tables_;
  const FastSearchLimits limits_;
  char (&solutionText_)[kSolutionTextSize];
  const SolverStreams streams_;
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

  Clock::time_point start_;
  int nodesUntilClockRead_ = kNodesPerClockRead;
  bool ignoreClock_ = false;
  bool stopped_ = false;   // the time ran out
  bool finished_ = false;  // a solution ended the search
  std::int32_t bound_ = kMaxLength - 1;  // the longest solution still wanted
  std::int32_t phase2Cap_ = kPhase2Cap;
  bool capCut_ = false;  // the cap kept some phase-1 end from the phase 2 the bound allows
  int direction_ = 0;
  std::int32_t phase1Depth_ = 0;
  FastSearchStatistics statistics_;
  Root roots_[kDirectionCount] = {};
  Permutations rootPermutations_[kDirectionCount] = {};
  // permutations_[i]: after the first i phase-1 moves; valid up to replayValid_.
  Permutations permutations_[kStackSize + 1] = {};
  int replayValid_ = 0;
  std::int32_t moves_[kStackSize] = {};
  std::int32_t phase2Moves_[kStackSize] = {};
  int phase2Length_ = 0;
};

}  // namespace

FastSearchStatistics runFastSearch(const SolverTables& tables, const ParsedCube& cube,
                                   const FastSearchLimits& limits,
                                   char (&solutionText)[kSolutionTextSize],
                                   const SolverStreams& streams) {
  const std::unique_ptr<FastSearch> search(
      new (std::nothrow) FastSearch(tables, limits, solutionText, streams));
  if (!search) {
    if (streams.diagnostics != nullptr)
      std::fputs("Not enough memory for the search.\n", streams.diagnostics);
    return FastSearchStatistics{};
  }
  return search->run(cube);
}

}  // namespace quorb::solver
