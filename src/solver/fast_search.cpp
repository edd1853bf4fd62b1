#include "solver/fast_search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cinttypes>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>

#include "solver/pre_moves.h"
#include "solver/solution_text.h"
#include "solver/start_coordinates.h"

namespace quorb::solver {
namespace {

using Clock = std::chrono::steady_clock;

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

// A start's phase-1 coordinates and its lower bound. The conjugate pair is the twist and
// flip of the cube turned about the U-D axis.
struct Root {
  std::uint16_t twist;
  std::uint16_t flip;
  std::uint16_t location;
  std::uint16_t conjugateTwist;
  std::uint16_t conjugateFlip;
  std::int8_t lowerBound;
  bool allKnown;  // the location tables and the conjugate pair are counted in lowerBound
};

struct Child {
  int move;
  int face;
  std::uint32_t twist;
  std::uint32_t flip;
  std::uint32_t location;
  std::uint32_t conjugateTwist;
  std::uint32_t conjugateFlip;
};

struct Phase2Child {
  int move;
  int face;
  std::uint32_t cornerEntry;  // class entries (phase2_symmetry.h)
  std::uint32_t edgeEntry;
  std::uint32_t middle;
};

// Where a search starts: one direction's cube with `tailLength` pre-moves done before it. A
// solution found from there is followed by the tail. Small, as there are 10391 a direction.
struct Start {
  std::uint16_t tail;  // in allPreMoveTails
  Root root;
  std::int8_t direction;
  std::int8_t tailLength;
};

// Starts with pre-moves search only phase-1 lengths at least these. A start is set up in some
// 20 ns, so the 9612 starts a direction of four pre-moves cost about a millisecond a cube: a
// search that ends within a few lengths of its first, as most do for 20 face turns and more,
// does not win that back, and its pre-moves join late. A search for 19 face turns or fewer
// (or for the best solution) goes on for lengths more, and there the starts pay from the
// shortest lengths. On 200 cubes for 19 face turns the second row takes some 40% off the
// median and the 90th percentile of the first; on 1000 cubes for 20 it would double the
// median.
constexpr int kLeastPhase1WithPreMoves[2][kMostPreMoves + 1] = {{0, 6, 6, 7, 8}, {0, 4, 4, 5, 5}};
// From this target down (and without one) the second row.
constexpr std::int32_t kLongSearchTarget = 20;
// A direction has a start for every tail (pre_moves.h), the empty one too.
static_assert(kPreMoveTailCount <= 65536, "a start names its tail in 16 bits");

// Merges neighbouring turns of one face, also across a turn of the opposite face between
// them, in place; returns the new length.
int mergedMoves(std::int32_t* moves, int length) {
  bool changed = true;
  while (changed) {
    changed = false;
    for (int i = 0; i + 1 < length && !changed; ++i) {
      int j = i + 1;
      const int face = moves[i] / kTurnAmounts;
      if (moves[j] / kTurnAmounts != face) {
        if (moves[j] / kTurnAmounts % kOppositeOffset != face % kOppositeOffset ||
            j + 1 >= length || moves[j + 1] / kTurnAmounts != face)
          continue;
        ++j;
      }
      // Quarter turns clockwise: amount 0 is one, 1 two, 2 three.
      const int quarters = (moves[i] % kTurnAmounts + moves[j] % kTurnAmounts + 2) % 4;
      int removed = 1;
      if (quarters == 0) {
        removed = 2;
      } else {
        moves[i] = face * kTurnAmounts + quarters - 1;
      }
      // Drop j (and i when the turns cancel), keeping the order of the rest.
      std::copy(moves + j + 1, moves + length, moves + j);
      if (removed == 2) std::copy(moves + i + 1, moves + length - 1, moves + i);
      length -= removed;
      changed = true;
    }
  }
  return length;
}

// The moves that may follow a turn of each face, in the order they are tried: entry f + 1
// after face f, entry 0 at the root. Each is an index i < count of moveAt(i).
struct FollowingMoves {
  int count;
  std::uint8_t moves[kFaceTurnCount];
};
using FollowingTable = std::array<FollowingMoves, kFaceCount + 1>;

template <typename MoveAt>
FollowingTable followingTableOf(int count, MoveAt moveAt) {
  FollowingTable following{};
  for (int lastFace = -1; lastFace < kFaceCount; ++lastFace) {
    FollowingMoves& next = following[static_cast<std::size_t>(lastFace + 1)];
    for (int i = 0; i < count; ++i) {
      if (followsAllowed(moveAt(i) / kTurnAmounts, lastFace))
        next.moves[next.count++] = static_cast<std::uint8_t>(i);
    }
  }
  return following;
}

// Of all face turns, for phase 1.
const FollowingTable& followingMoves() {
  static const FollowingTable kFollowing =
      followingTableOf(kFaceTurnCount, [](int move) { return move; });
  return kFollowing;
}

// Of phase 2's face turns, as indices into kPhase2Moves.
const FollowingTable& followingPhase2Moves() {
  static const FollowingTable kFollowing = followingTableOf(
      kPhase2FaceTurnCount, [](int i) { return int{kPhase2Moves[static_cast<std::size_t>(i)]}; });
  return kFollowing;
}

// Every start of a search, which is most of its memory: `perDirection` a direction, with their
// shortest lengths apart, so that the pass over the starts at each length reads a byte a
// start instead of the whole starts.
struct StartStore {
  int perDirection = 0;
  std::unique_ptr<Start[]> starts;  // [direction * perDirection + i]
  std::unique_ptr<std::int8_t[]> shortest;
};

// Room for the starts of tails of up to `mostPreMoves` moves, or an empty store when the
// memory runs short.
StartStore startStoreFor(int mostPreMoves) {
  std::size_t perDirection = 0;
  for (int k = 0; k <= mostPreMoves; ++k) perDirection += preMoveTails(k).size();
  const std::size_t all = perDirection * kDirectionCount;
  StartStore store{static_cast<int>(perDirection),
                   std::unique_ptr<Start[]>(new (std::nothrow) Start[all]),
                   std::unique_ptr<std::int8_t[]>(new (std::nothrow) std::int8_t[all])};
  if (!store.starts || !store.shortest) return {};
  return store;
}

class FastSearch {
 public:
  // `limits.mostPreMoves` must be what `store` has room for.
  FastSearch(const SolverTables& tables, const FastSearchLimits& limits, StartStore store,
             char (&solutionText)[kSolutionTextSize], const SolverStreams& streams)
      : limits_(limits),
        store_(std::move(store)),
        solutionText_(solutionText),
        streams_(streams),
        twistNext_(tables.successors.twist),
        flipNext_(tables.successors.flip),
        locationNext_(tables.successors.location),
        middleNext_(tables.successors.middleEdges),
        symmetry_(tables.symmetryTables),
        near_(tables.nearSubgroup),
        twistLocation_(tables.symmetryTables.twistLocation.get()),
        flipLocation_(tables.symmetryTables.flipLocation.get()),
        twistFlip_(tables.symmetryTables.twistFlip.get()),
        cornerMiddle_(tables.cornerLayerTable.middleDistances.get()),
        edgeMiddle_(tables.edgeLayerTable.middleDistances.get()),
        cornerLayer_(tables.cornerLayerTable),
        edgeLayer_(tables.edgeLayerTable),
        phase2Symmetry_(tables.phase2Symmetry),
        leastPhase1WithPreMoves_(
            kLeastPhase1WithPreMoves[limits.targetLength <= kLongSearchTarget ? 1 : 0]) {
    for (int move = 0; move < kFaceTurnCount; ++move) {
      const int face = move / kTurnAmounts;
      conjugateMoves_[move] =
          kQuarterAboutUpDown.toView[static_cast<std::size_t>(face)] * kTurnAmounts +
          move % kTurnAmounts;
    }
  }

  FastSearchStatistics run(const ParsedCube& cube) {
    start_ = Clock::now();
    for (int d = 0; d < kDirectionCount; ++d) {
      if ((limits_.directions & (1u << d)) == 0) continue;
      const ParsedCube seen = cubeInDirection(cube, kSearchDirections[static_cast<std::size_t>(d)]);
      seen_[d] = pieceCubeOf(seen);
      seenTurned_[d] = pieceCubeOf(cubeInDirection(seen, kQuarterAboutUpDown));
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
  // Passes over the lengths (pre-moves and phase 1), the directions interleaved at each; a
  // pass that the cap on phase 2 may have kept from a solution is followed by one without
  // the cap.
  void searchAll() {
    phase2Cap_ = kPhase2Cap;
    const int mostPreMoves = std::min(limits_.mostPreMoves, kMostPreMoves);
    for (;;) {
      capCut_ = false;
      std::int32_t lowest = kMaxLength;
      for (int d = 0; d < kDirectionCount; ++d) {
        if ((limits_.directions & (1u << d)) == 0) continue;
        buildStarts(d, limits_.leastPreMoves);
        for (int i = 0; i < startCount_[d]; ++i) {
          const Start& start = startAt(d, i);
          lowest = std::min(lowest, start.root.lowerBound + start.tailLength);
        }
      }
      for (std::int32_t length = lowest; length <= bound_ && !finished_ && !stopped_; ++length) {
        for (int d = 0; d < kDirectionCount && !finished_ && !stopped_; ++d) {
          if ((limits_.directions & (1u << d)) == 0) continue;
          // A direction's starts with more pre-moves are set up when a length first wants
          // them there, so that a solution found in an earlier direction spares their setup.
          for (int k = startsBuilt_[d] + 1;
               k <= mostPreMoves && length - k >= leastPhase1WithPreMoves_[k]; ++k)
            buildStarts(d, k);
          // The next start is found first and asked for, so that it is in the cache by the
          // time this one is done with.
          for (int i = nextStartWithin(d, 0, length), next = 0;
               i < startCount_[d] && !finished_ && !stopped_; i = next) {
            next = nextStartWithin(d, i + 1, length);
            __builtin_prefetch(
                &store_.starts[static_cast<std::size_t>(d * store_.perDirection + next)]);
            Start& start = startAt(d, i);
            if (!start.root.allKnown && learnBounds(d, i) > length) continue;
            searchStart(start, length);
          }
        }
      }
      if (finished_ || stopped_ || !capCut_ || phase2Cap_ >= kMaxLength) return;
      phase2Cap_ = kMaxLength;
      statistics_.widened = true;
    }
  }

  // The first of direction d's starts from i on that `length` may search, or startCount_[d].
  // Most starts are ruled out at most lengths, so their shortest lengths are read eight at a
  // time: a word holds one below length + 1 exactly when (word - ones * (length + 1)) & ~word
  // has a high bit set (every value is below 128).
  int nextStartWithin(int d, int i, std::int32_t length) const {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    constexpr int kWord = sizeof(std::uint64_t);
    const int count = startCount_[d];
    const std::int8_t* shortest = shortestOf(d);
    const std::uint64_t limits = kOnes * static_cast<std::uint64_t>(length + 1);
    for (; i + kWord <= count; i += kWord) {
      std::uint64_t word = 0;
      std::memcpy(&word, shortest + i, sizeof word);
      if (((word - limits) & ~word & kHighBits) != 0) break;
    }
    for (; i < count; ++i) {
      if (shortest[i] <= length) return i;
    }
    return count;
  }

  // Adds direction d's starts with `tailLength` pre-moves, and those with every shorter count
  // not added yet: a direction's starts stay in order of their pre-move counts.
  void buildStarts(int d, int tailLength) {
    while (startsBuilt_[d] < tailLength) {
      const int k = ++startsBuilt_[d];
      if (k < limits_.leastPreMoves) continue;
      addStarts(d, preMoveTails(k));
    }
  }

  // A start is set up with the twist-flip table's bound alone, which rules out most starts
  // at most lengths; the other three tables are asked once a length reaches that bound
  // (learnBounds). The starts are set up in blocks whose table reads are all asked for
  // before the first is read, so that they overlap.
  void addStarts(int direction, std::span<const PreMoveTail> tails) {
    if (!startCoordinates_[direction]) startCoordinates_[direction].emplace(seen_[direction]);
    const StartCoordinates& coordinates = *startCoordinates_[direction];
    constexpr std::size_t kBlock = 16;
    for (std::size_t first = 0; first < tails.size(); first += kBlock) {
      const std::size_t count = std::min(kBlock, tails.size() - first);
      const int at = startCount_[direction];
      if (at + static_cast<int>(count) > store_.perDirection) return;
      std::size_t twistFlipAt[kBlock];
      for (std::size_t i = 0; i < count; ++i) {
        const PreMoveTail& tail = tails[first + i];
        const Phase1Coordinates c = coordinates.of(tail.key);
        Start& start = startAt(direction, at + static_cast<int>(i));
        start.direction = static_cast<std::int8_t>(direction);
        start.tailLength = static_cast<std::int8_t>(tail.length);
        start.tail = static_cast<std::uint16_t>(&tail - allTails_);
        start.root = {c.twist, c.flip, c.location, 0, 0, 0, false};
        twistFlipAt[i] = symmetry_.twistFlipIndex(c.twist, c.flip);
        __builtin_prefetch(twistFlip_ + twistFlipAt[i] / 2);
      }
      for (std::size_t i = 0; i < count; ++i) {
        Start& start = startAt(direction, at + static_cast<int>(i));
        start.root.lowerBound =
            static_cast<std::int8_t>(SymmetryTables::nibble(twistFlip_, twistFlipAt[i]));
        shortestAt(direction, at + static_cast<int>(i)) = shortestLength(start);
      }
      startCount_[direction] = at + static_cast<int>(count);
    }
  }

  Start& startAt(int d, int i) {
    return store_.starts[static_cast<std::size_t>(d * store_.perDirection + i)];
  }
  std::int8_t& shortestAt(int d, int i) {
    return store_.shortest[static_cast<std::size_t>(d * store_.perDirection + i)];
  }
  const std::int8_t* shortestOf(int d) const {
    return store_.shortest.get() + static_cast<std::size_t>(d * store_.perDirection);
  }

  const PreMoveTail& tailOf(const Start& start) const { return allTails_[start.tail]; }

  // The shortest length (phase 1 and pre-moves) at which a start is searched.
  std::int8_t shortestLength(const Start& start) const {
    return static_cast<std::int8_t>(
        std::max<int>(start.root.lowerBound, leastPhase1WithPreMoves_[start.tailLength]) +
        start.tailLength);
  }

  // Adds the other three tables' bounds to start i's and returns the shortest length it
  // allows.
  std::int32_t learnBounds(int d, int i) {
    Start& start = startAt(d, i);
    Root& root = start.root;
    std::optional<StartCoordinates>& coordinates = turnedStartCoordinates_[start.direction];
    if (!coordinates) coordinates.emplace(seenTurned_[start.direction]);
    const Phase1Coordinates turned = coordinates->of(tailOf(start).turnedKey);
    root.conjugateTwist = turned.twist;
    root.conjugateFlip = turned.flip;
    root.allKnown = true;
    root.lowerBound = static_cast<std::int8_t>(std::max(
        {static_cast<std::int32_t>(root.lowerBound),
         SymmetryTables::nibble(twistFlip_, symmetry_.twistFlipIndex(turned.twist, turned.flip)),
         SymmetryTables::nibble(twistLocation_,
                                symmetry_.twistLocationIndex(root.twist, root.location)),
         SymmetryTables::nibble(flipLocation_,
                                symmetry_.flipLocationIndex(root.flip, root.location))}));
    shortestAt(d, i) = shortestLength(start);
    return shortestAt(d, i);
  }

  void searchStart(Start& start, std::int32_t length) {
    current_ = &start;
    direction_ = start.direction;
    usedLength_ = length;
    phase1Depth_ = length - start.tailLength;
    // The places are learnt at the first phase-1 end reached: most searches reach none.
    rootPlacesSet_ = false;
    replayValid_ = 0;
    const Root& root = start.root;
    // A start at 6 or 7 phase-1 moves is asked as a child would be.
    if (const NearSubgroupFilter* near = near_.filterFor(phase1Depth_)) {
      const std::size_t twistFlipAt = symmetry_.twistFlipIndex(root.twist, root.flip);
      if (!near->mayHold(NearSubgroupFilter::hashOf(
              near_.keyOf(symmetry_, root.twist, twistFlipAt, root.location))))
        return;
    }
    phase1({-1, -1, root.twist, root.flip, root.location, root.conjugateTwist, root.conjugateFlip},
           phase1Depth_, 0);
  }

  // Where a node's phase-1 entries are besides its twist-flip entry, which is asked first:
  // twist-location, flip-location, and twist-flip of the cube turned about the U-D axis.
  struct Phase1Entries {
    std::size_t twistLocation;
    std::size_t flipLocation;
    std::size_t turnedTwistFlip;
  };

  Phase1Entries phase1Entries(const Child& node) const {
    return {symmetry_.twistLocationIndex(node.twist, node.location),
            symmetry_.flipLocationIndex(node.flip, node.location),
            symmetry_.twistFlipIndex(node.conjugateTwist, node.conjugateFlip)};
  }

  void prefetch(const Phase1Entries& e) const {
    // Two entries a byte: the byte of entry i is i / 2.
    __builtin_prefetch(twistLocation_ + e.twistLocation / 2);
    __builtin_prefetch(flipLocation_ + e.flipLocation / 2);
    __builtin_prefetch(twistFlip_ + e.turnedTwistFlip / 2);
  }

  std::int32_t otherPhase1Bound(const Phase1Entries& e) const {
    return std::max({SymmetryTables::nibble(twistLocation_, e.twistLocation),
                     SymmetryTables::nibble(flipLocation_, e.flipLocation),
                     SymmetryTables::nibble(twistFlip_, e.turnedTwistFlip)});
  }

  // Where a phase-2 node's four entries are, all in the folded tables: the middle edges with
  // the corners and with the up and down edges, then the two layer tables. The node is held
  // as the class entries of its corners and its up and down edges (phase2_symmetry.h); each
  // layer table reads the other permutation's places, carried from the other class's first.
  struct Phase2Entries {
    std::size_t middleCorner;
    std::size_t middleUpDown;
    std::size_t cornerLayer;
    std::size_t edgeLayer;
  };

  Phase2Entries phase2Entries(std::uint32_t cornerEntry, std::uint32_t edgeEntry,
                              std::uint32_t middle) const {
    const std::uint32_t cornerClass = cornerEntry >> 4;
    const std::uint32_t edgeClass = edgeEntry >> 4;
    const std::uint32_t cornerSymmetry = cornerEntry & 15u;
    const std::uint32_t edgeSymmetry = edgeEntry & 15u;
    constexpr std::uint32_t kPlaces = kLayerPlaces;
    const std::size_t upEdges =
        cornerLayer_
            .placesConjugates[phase2Symmetry_.relative[cornerSymmetry][edgeSymmetry] * kPlaces +
                              phase2Symmetry_.upEdgePlaces[edgeClass]];
    const std::size_t upCorners =
        edgeLayer_
            .placesConjugates[phase2Symmetry_.relative[edgeSymmetry][cornerSymmetry] * kPlaces +
                              phase2Symmetry_.upCornerPlaces[cornerClass]];
    return {cornerLayer_.middleIndex(cornerEntry, middle),
            edgeLayer_.middleIndex(edgeEntry, middle), cornerClass * kPlaces + upEdges,
            edgeClass * kPlaces + upCorners};
  }

  void prefetch(const Phase2Entries& e) const {
    __builtin_prefetch(cornerMiddle_ + e.middleCorner);
    __builtin_prefetch(edgeMiddle_ + e.middleUpDown);
    __builtin_prefetch(cornerLayer_.distances.get() + e.cornerLayer / 2);
    __builtin_prefetch(edgeLayer_.distances.get() + e.edgeLayer / 2);
  }

  std::int32_t phase2Bound(const Phase2Entries& e) const {
    return std::max({static_cast<std::int32_t>(cornerMiddle_[e.middleCorner]),
                     static_cast<std::int32_t>(edgeMiddle_[e.middleUpDown]),
                     cornerLayer_.at(e.cornerLayer), edgeLayer_.at(e.edgeLayer)});
  }

  bool clockSaysStop() {
    if (ignoreClock_ || --nodesUntilClockRead_ > 0) return false;
    nodesUntilClockRead_ = kNodesPerClockRead;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
    stopped_ = elapsed.count() > static_cast<std::int64_t>(limits_.timeLimitMs);
    if (!stopped_ && limits_.stopPoll) stopped_ = limits_.stopPoll();
    return stopped_;
  }

  // Returns true once the search is over (a solution within the target, or the time).
  bool phase1(const Child& node, std::int32_t left, int level) {
    if (usedLength_ > bound_) return true;  // a solution found meanwhile made this length useless
    const int lastFace = node.face;
    if (left == 0) return phase1End(level, lastFace);
    if (level > 0 && left < kFewMovesLeft && (node.twist | node.flip | node.location) == 0)
      return false;
    ++statistics_.phase1Nodes;
    if (clockSaysStop()) return true;
    const std::uint16_t* twistRow = twistNext_.row(static_cast<int>(node.twist));
    const std::uint16_t* flipRow = flipNext_.row(static_cast<int>(node.flip));
    const std::uint16_t* locationRow = locationNext_.row(static_cast<int>(node.location));
    if (left == 1) return lastPhase1Move(twistRow, flipRow, locationRow, lastFace, level);
    // Three children in four already fail the twist-flip table, so it is asked first, and
    // the other three entries only for those that pass it. Each round's reads are asked for
    // at once, so that they overlap instead of each waiting for the memory in turn, and its
    // children are kept without a branch on their bounds, which no predictor could guess.
    const FollowingMoves& next = followingMoves()[static_cast<std::size_t>(lastFace + 1)];
    std::uint16_t twists[kFaceTurnCount];
    std::uint16_t flips[kFaceTurnCount];
    std::size_t twistFlipAt[kFaceTurnCount];
    for (int i = 0; i < next.count; ++i) {
      const int move = next.moves[i];
      twists[i] = twistRow[move];
      flips[i] = flipRow[move];
      twistFlipAt[i] = symmetry_.twistFlipIndex(twists[i], flips[i]);
      __builtin_prefetch(twistFlip_ + twistFlipAt[i] / 2);
    }
    const std::int32_t budget = left - 1;
    std::uint8_t kept[kFaceTurnCount];
    int keptCount = 0;
    for (int i = 0; i < next.count; ++i) {
      kept[keptCount] = static_cast<std::uint8_t>(i);
      keptCount += SymmetryTables::nibble(twistFlip_, twistFlipAt[i]) <= budget ? 1 : 0;
    }
    const std::uint16_t* conjugateTwistRow = twistNext_.row(static_cast<int>(node.conjugateTwist));
    const std::uint16_t* conjugateFlipRow = flipNext_.row(static_cast<int>(node.conjugateFlip));
    Child children[kFaceTurnCount];
    Phase1Entries entries[kFaceTurnCount];
    for (int k = 0; k < keptCount; ++k) {
      const int i = kept[k];
      const int move = next.moves[i];
      const int conjugate = conjugateMoves_[move];
      Child& child = children[k];
      child.move = move;
      child.face = move / kTurnAmounts;
      child.twist = twists[i];
      child.flip = flips[i];
      child.location = locationRow[move];
      child.conjugateTwist = conjugateTwistRow[conjugate];
      child.conjugateFlip = conjugateFlipRow[conjugate];
      entries[k] = phase1Entries(child);
      prefetch(entries[k]);
    }
    std::uint8_t passing[kFaceTurnCount];
    int passingCount = 0;
    for (int k = 0; k < keptCount; ++k) {
      passing[passingCount] = static_cast<std::uint8_t>(k);
      passingCount += otherPhase1Bound(entries[k]) <= budget ? 1 : 0;
    }
    // Near the subgroup most children that pass the tables still cannot reach it in time.
    if (const NearSubgroupFilter* near = near_.filterFor(budget)) {
      std::uint64_t hashes[kFaceTurnCount];
      for (int p = 0; p < passingCount; ++p) {
        const int k = passing[p];
        hashes[p] = NearSubgroupFilter::hashOf(
            near_.keyOf(symmetry_, children[k].twist, twistFlipAt[kept[k]], children[k].location));
        near->prefetch(hashes[p]);
      }
      int nearCount = 0;
      for (int p = 0; p < passingCount; ++p) {
        passing[nearCount] = passing[p];
        nearCount += near->mayHold(hashes[p]) ? 1 : 0;
      }
      passingCount = nearCount;
    }
    for (int p = 0; p < passingCount; ++p) {
      const Child& child = children[passing[p]];
      moves_[level] = child.move;
      replayValid_ = std::min(replayValid_, level);
      if (phase1(child, left - 1, level + 1)) return true;
    }
    return false;
  }

  // The last move must reach the phase-2 subgroup, where all three coordinates are 0, so the
  // tables need not be asked. It is a quarter turn off the U-D axis: a phase-2 move there
  // only repeats a shorter phase-1 end.
  bool lastPhase1Move(const std::uint16_t* twistRow, const std::uint16_t* flipRow,
                      const std::uint16_t* locationRow, int lastFace, int level) {
    for (int face = 0; face < kFaceCount; ++face) {
      if (!followsAllowed(face, lastFace) || face == kFaceU || face == kFaceD) continue;
      for (int amount = 0; amount < kTurnAmounts; amount += kTurnAmounts - 1) {
        const int move = face * kTurnAmounts + amount;
        if ((twistRow[move] | flipRow[move] | locationRow[move]) != 0) continue;
        moves_[level] = move;
        replayValid_ = std::min(replayValid_, level);
        if (phase1End(level + 1, face)) return true;
      }
    }
    return false;
  }

  // The phase-1 moves are replayed on the pieces themselves, from where the last end left
  // them: a few byte moves a turn, where move tables of the permutations would take some
  // 8 MB of reads out of the core's cache.
  [[gnu::noinline]] bool phase1End(int level, int lastFace) {
    if (!rootPlacesSet_) {
      const Start& start = *current_;
      places_[0] = placesAfter(tailOf(start).places, seen_[start.direction]);
      rootPlacesSet_ = true;
      replayValid_ = 0;
    }
    for (int i = replayValid_; i < level; ++i) places_[i + 1] = turnedPlaces(places_[i], moves_[i]);
    replayValid_ = level;
    const PiecePlaces& end = places_[level];
    if (phase2From(end, level, lastFace, false)) return true;
    // The tail's first move turned the other way (R' for R) is the same tail with a half turn
    // done before it, which phase 1 does not see: the same phase-1 moves end at another cube
    // of the phase-2 subgroup, searched here at no phase-1 cost.
    if (current_->tailLength == 0) return false;
    const int halfTurn = tailOf(*current_).moves[0] + 1;
    return phase2From(placesAfterTurnBefore(end, halfTurn), level, lastFace, true);
  }

  // Searches phase 2 from a phase-1 end; `otherWay` says that the tail's first move is taken
  // the other way round. True once the search is over.
  bool phase2From(const PiecePlaces& end, int level, int lastFace, bool otherWay) {
    const std::uint32_t middle = middleEdgePermutationOf(end);
    const std::int32_t room = bound_ - usedLength_;
    const std::int32_t budget = std::min(room, phase2Cap_);
    // Most ends fail on the corners already; the up and down edges' permutation is ranked
    // only for the others.
    const std::uint32_t cornerEntry = cornerLayer_.classOf(cornerPermutationOf(end));
    const std::int32_t cornerBound = cornerMiddle_[cornerLayer_.middleIndex(cornerEntry, middle)];
    if (cornerBound > budget) {
      if (cornerBound <= room) capCut_ = true;
      return false;
    }
    const std::uint32_t edgeEntry = edgeLayer_.classOf(upDownEdgePermutationOf(end));
    const std::int32_t bound = phase2Bound(phase2Entries(cornerEntry, edgeEntry, middle));
    if (bound > budget) {
      if (bound <= room) capCut_ = true;
      return false;
    }
    ++statistics_.phase2Starts;
    // One pass at the whole budget answers whether any phase 2 fits, which most ends do not;
    // only when one does are the shorter budgets searched in turn for the shortest.
    if (!phase2(cornerEntry, edgeEntry, middle, budget, lastFace, 0)) {
      if (budget < room) capCut_ = true;
      return false;
    }
    tailOtherWay_ = otherWay;
    std::int32_t found[kStackSize];
    const int foundLength = phase2Length_;
    std::copy_n(phase2Moves_, foundLength, found);
    for (std::int32_t depth = bound; depth < foundLength; ++depth) {
      if (phase2(cornerEntry, edgeEntry, middle, depth, lastFace, 0))
        return solutionFound(level, phase2Length_);
    }
    std::copy_n(found, foundLength, phase2Moves_);
    return solutionFound(level, foundLength);
  }

  bool phase2(std::uint32_t cornerEntry, std::uint32_t edgeEntry, std::uint32_t middle,
              std::int32_t left, int lastFace, int level) {
    // A bound of 0 holds only at the solved cube (class 0 of both permutations, whatever the
    // symmetry), so a pass at a larger budget may end early.
    if (((cornerEntry >> 4) | (edgeEntry >> 4) | middle) == 0) {
      phase2Length_ = level;
      return true;
    }
    if (left == 0) return false;
    ++statistics_.phase2Nodes;
    const std::uint16_t* middleRow = middleNext_.row(static_cast<int>(middle));
    // As in phase 1: all children's reads asked for at once, and the children kept without a
    // branch on their bounds.
    const FollowingMoves& next = followingPhase2Moves()[static_cast<std::size_t>(lastFace + 1)];
    Phase2Child children[kPhase2FaceTurnCount];
    Phase2Entries entries[kPhase2FaceTurnCount];
    for (int k = 0; k < next.count; ++k) {
      const int i = next.moves[k];
      const int move = kPhase2Moves[static_cast<std::size_t>(i)];
      Phase2Child& child = children[k];
      child = {move, move / kTurnAmounts, phase2Symmetry_.cornersAfter(cornerEntry, i),
               phase2Symmetry_.edgesAfter(edgeEntry, i), middleRow[i]};
      entries[k] = phase2Entries(child.cornerEntry, child.edgeEntry, child.middle);
      prefetch(entries[k]);
    }
    std::uint8_t passing[kPhase2FaceTurnCount];
    int passingCount = 0;
    for (int k = 0; k < next.count; ++k) {
      passing[passingCount] = static_cast<std::uint8_t>(k);
      passingCount += phase2Bound(entries[k]) <= left - 1 ? 1 : 0;
    }
    for (int p = 0; p < passingCount; ++p) {
      const Phase2Child& child = children[passing[p]];
      phase2Moves_[level] = child.move;
      if (phase2(child.cornerEntry, child.edgeEntry, child.middle, left - 1, child.face, level + 1))
        return true;
    }
    return false;
  }

  // Writes the solution seen from the current direction as a solution of the cube; true when
  // it ends the search.
  bool solutionFound(int phase1Length, std::int32_t phase2Length) {
    std::int32_t solution[2 * kStackSize + kMostPreMoves];
    std::copy_n(moves_, phase1Length, solution);
    std::copy_n(phase2Moves_, phase2Length, solution + phase1Length);
    const int tailLength = current_->tailLength;
    for (int i = 0; i < tailLength; ++i)
      solution[phase1Length + phase2Length + i] = tailOf(*current_).moves[i];
    // Counter-clockwise is amount 2 of the clockwise move's face.
    if (tailOtherWay_) solution[phase1Length + phase2Length] += kTurnAmounts - 1;
    // The tail's first move may merge with the end of phase 2.
    const int length = mergedMoves(solution, phase1Length + phase2Length + tailLength);
    const std::span<std::int32_t> moves(solution, static_cast<std::size_t>(length));
    solutionFromDirection(moves, kSearchDirections[static_cast<std::size_t>(direction_)]);
    writeSolution(moves, {}, solutionText_, nullptr);
    if (streams_.solutions != nullptr) {
      for (const std::int32_t move : moves)
        std::fprintf(streams_.solutions, "%s ", kMoveNames[move]);
      std::fprintf(streams_.solutions, "(%if)\n", length);
    }
    ++statistics_.solutions;
    statistics_.best = length;
    statistics_.direction = direction_;
    statistics_.phase1Depth = phase1Depth_;
    statistics_.preMoves = tailLength;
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
    std::fprintf(
        out, "fast search: %i moves from direction %i at phase-1 depth %i after %i pre-moves%s%s\n",
        statistics_.best, statistics_.direction, statistics_.phase1Depth, statistics_.preMoves,
        statistics_.targetMissed ? ", target missed" : "",
        statistics_.widened ? ", phase 2 widened" : "");
  }

  const FastSearchLimits limits_;
  StartStore store_;
  char (&solutionText_)[kSolutionTextSize];
  const SolverStreams streams_;
  const MoveTable<std::uint16_t>& twistNext_;
  const MoveTable<std::uint16_t>& flipNext_;
  const MoveTable<std::uint16_t>& locationNext_;
  const MoveTable<std::uint16_t>& middleNext_;
  const SymmetryTables& symmetry_;
  const NearSubgroup& near_;
  const std::uint8_t* const twistLocation_;
  const std::uint8_t* const flipLocation_;
  const std::uint8_t* const twistFlip_;
  const std::uint8_t* const cornerMiddle_;  // the folded middle-edge rows of the layer tables
  const std::uint8_t* const edgeMiddle_;
  const LayerTable& cornerLayer_;
  const LayerTable& edgeLayer_;
  const Phase2Symmetry& phase2Symmetry_;
  int conjugateMoves_[kFaceTurnCount] = {};   // a move as seen on the cube turned about U-D
  const int* const leastPhase1WithPreMoves_;  // a row of kLeastPhase1WithPreMoves
  const PreMoveTail* const allTails_ = allPreMoveTails().data();

  Clock::time_point start_;
  int nodesUntilClockRead_ = kNodesPerClockRead;
  bool ignoreClock_ = false;
  bool stopped_ = false;                 // the time ran out
  bool finished_ = false;                // a solution ended the search
  std::int32_t bound_ = kMaxLength - 1;  // the longest solution still wanted
  std::int32_t phase2Cap_ = kPhase2Cap;
  bool capCut_ = false;  // the cap kept some phase-1 end from the phase 2 the bound allows
  int direction_ = 0;
  std::int32_t phase1Depth_ = 0;
  std::int32_t usedLength_ = 0;  // phase-1 depth and pre-moves of the start being searched
  FastSearchStatistics statistics_;
  PieceCube seen_[kDirectionCount] = {};        // the cube from each direction
  PieceCube seenTurned_[kDirectionCount] = {};  // the same turned about the U-D axis
  // Made for a direction when its first start is set up.
  std::optional<StartCoordinates> startCoordinates_[kDirectionCount];
  std::optional<StartCoordinates> turnedStartCoordinates_[kDirectionCount];
  int startCount_[kDirectionCount] = {};
  int startsBuilt_[kDirectionCount] = {-1, -1, -1, -1, -1, -1};  // up to this many pre-moves
  Start* current_ = nullptr;
  // places_[i]: after the first i phase-1 moves; valid up to replayValid_, and only once the
  // root is set at the start's first phase-1 end.
  PiecePlaces places_[kStackSize + 1] = {};
  int replayValid_ = 0;
  bool rootPlacesSet_ = false;
  std::int32_t moves_[kStackSize] = {};
  std::int32_t phase2Moves_[kStackSize] = {};
  bool tailOtherWay_ = false;  // the solution's tail starts with its first move's inverse
  int phase2Length_ = 0;
};

}  // namespace

FastSearchStatistics runFastSearch(const SolverTables& tables, const ParsedCube& cube,
                                   const FastSearchLimits& limits,
                                   char (&solutionText)[kSolutionTextSize],
                                   const SolverStreams& streams) {
  try {
    // Short of memory for every start (about 1 MB), a search does with fewer pre-moves rather
    // than not at all: a thread started when little memory is left still solves.
    FastSearchLimits fitted = limits;
    fitted.mostPreMoves = std::clamp(limits.mostPreMoves, 0, kMostPreMoves);
    StartStore store = startStoreFor(fitted.mostPreMoves);
    while (!store.starts && fitted.mostPreMoves > 0 && fitted.mostPreMoves > limits.leastPreMoves)
      store = startStoreFor(--fitted.mostPreMoves);
    std::unique_ptr<FastSearch> search;
    if (store.starts) {
      search.reset(new (std::nothrow)
                       FastSearch(tables, fitted, std::move(store), solutionText, streams));
    }
    if (search) return search->run(cube);
  } catch (const std::bad_alloc&) {
    // Copying the limits' stop poll may allocate too.
  }
  if (streams.diagnostics != nullptr)
    std::fputs("Not enough memory for the search.\n", streams.diagnostics);
  return FastSearchStatistics{};
}

}  // namespace quorb::solver
