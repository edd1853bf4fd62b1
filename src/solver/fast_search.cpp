#include "solver/fast_search.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <memory>
#include <new>
#include <span>
#include <vector>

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
// The conjugate pair is the twist and flip of the cube turned about the U-D axis.
struct Root {
  std::uint16_t twist;
  std::uint16_t flip;
  std::uint16_t location;
  std::uint16_t conjugateTwist;
  std::uint16_t conjugateFlip;
  std::int32_t lowerBound;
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

struct Permutations {
  std::uint16_t corners;
  std::uint16_t up;
  std::uint16_t down;
  std::uint16_t middle;
};

struct TailCube;

// Where a search starts: one direction's cube with `tailLength` pre-moves done before it. A
// solution found from there is followed by the tail, in the order kept here.
struct Start {
  int direction;
  int tailLength;
  std::int8_t tail[kMostPreMoves];
  Root root;
  Permutations permutations;
  bool permutationsKnown;
  const TailCube* tailCube;  // the tail's cube, when kept
};

// The phase-1 coordinates of a complete cube, numbered as computeCoordinates numbers them
// but without the permutation ranks, which phase 1 does not need.
struct Phase1Coordinates {
  std::uint16_t twist;
  std::uint16_t flip;
  std::uint16_t location;
};

// As computeCoordinates numbers them for a complete cube: the twists of the first 7 corners
// in base 3 and the flips of the first 11 edges in base 2, first position highest, and the
// rank of the middle edges' places among the combinations of 4 of 12.
Phase1Coordinates phase1CoordinatesOf(const ParsedCube& cube) {
  std::uint32_t twist = 0;
  for (int p = 0; p + 1 < kCornerCount; ++p)
    twist = 3 * twist + static_cast<std::uint32_t>(cube.cornerOrient[p] - 1);
  std::uint32_t flip = 0;
  for (int p = 0; p + 1 < kEdgeCount; ++p)
    flip = 2 * flip + static_cast<std::uint32_t>(cube.edgeOrient[p] - 1);
  constexpr int kFirstMiddleEdge = 9;  // cubies 9..12 (FR FL BR BL) belong to the middle layer
  constexpr int kMiddleEdges = 4;
  int left = kMiddleEdges;
  std::uint32_t location = 0;
  for (int p = 0; p < kEdgeCount - left; ++p) {
    if (cube.edgeCubie[p] < kFirstMiddleEdge) continue;
    location += static_cast<std::uint32_t>(binomial(kEdgeCount - 1 - p, left));
    --left;
  }
  return {static_cast<std::uint16_t>(twist), static_cast<std::uint16_t>(flip),
          static_cast<std::uint16_t>(location)};
}

// A tail of pre-moves in solution order with its cube (the tail done from solved) and the same
// turned about the U-D axis; the same for every cube, so the 65 tails of up to two moves are
// made once (the 900 of three are made from them when a search needs them).
struct TailCube {
  int length;
  std::int8_t moves[kMostPreMoves];
  ParsedCube cube;
  ParsedCube turned;
};

// Tails: the first move after phase 2 is a clockwise quarter turn off the U-D axis (its other
// powers differ from it by a phase-2 move, and U-D turns are phase-2 moves), each later one
// follows the one before as in any solution.
constexpr int kStoredTailLength = 2;

// Calls add(tail) for every tail that extends `before` by one move.
template <typename Add>
void extendTail(const TailCube& before, Add&& add) {
  TailCube tail;
  for (int move = 0; move < kFaceTurnCount; ++move) {
    const int face = move / kTurnAmounts;
    if (before.length == 0) {
      if (move % kTurnAmounts != 0 || face == kFaceU || face == kFaceD) continue;
    } else if (!followsAllowed(face, before.moves[before.length - 1] / kTurnAmounts)) {
      continue;
    }
    const int turnedFace = kQuarterAboutUpDown.toView[static_cast<std::size_t>(face)];
    tail.length = before.length + 1;
    std::copy_n(before.moves, kMostPreMoves, tail.moves);
    tail.moves[before.length] = static_cast<std::int8_t>(move);
    tail.cube = composedCube(before.cube, faceTurnCube(move));
    tail.turned =
        composedCube(before.turned, faceTurnCube(turnedFace * kTurnAmounts + move % kTurnAmounts));
    add(tail);
  }
}

void addTails(std::vector<TailCube>& tails, const TailCube& tail) {
  tails.push_back(tail);
  if (tail.length < kStoredTailLength)
    extendTail(tail, [&](const TailCube& t) { addTails(tails, t); });
}

// Every tail, by length.
const std::vector<TailCube>& allTails() {
  static const std::vector<TailCube> kTails = [] {
    std::vector<TailCube> tails;
    tails.reserve(1 + 4 + 4 * 15);
    const TailCube empty{0, {}, solvedCube(), solvedCube()};
    addTails(tails, empty);
    std::stable_sort(tails.begin(), tails.end(),
                     [](const TailCube& a, const TailCube& b) { return a.length < b.length; });
    return tails;
  }();
  return kTails;
}

// Pre-moves only start phase-1 searches at least this long: below that, the more starts cost
// more than the short searches they join. Three pre-moves make 900 starts a direction, worth
// their setup only for the few cubes that need long searches.
constexpr int kLeastPhase1WithPreMoves[kMostPreMoves + 1] = {0, 7, 7, 8};
// Starts per direction: one without pre-moves, 4 with one, 4 x 15 at most with two, and so on.
constexpr int kMostStartsPerDirection = 1 + 4 + 4 * 15 + 4 * 15 * 15;
constexpr int kMostStarts = kDirectionCount * kMostStartsPerDirection;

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
        middleNext_(tables.successors.middleEdges),
        symmetry_(tables.symmetryTables),
        twistLocation_(tables.symmetryTables.twistLocation.get()),
        flipLocation_(tables.symmetryTables.flipLocation.get()),
        twistFlip_(tables.symmetryTables.twistFlip.get()),
        cornerMiddle_(tables.cornerLayerTable.middleDistances.get()),
        edgeMiddle_(tables.edgeLayerTable.middleDistances.get()),
        cornerLayer_(tables.cornerLayerTable),
        edgeLayer_(tables.edgeLayerTable),
        phase2Symmetry_(tables.phase2Symmetry) {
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
      seen_[d] = cubeInDirection(cube, kSearchDirections[static_cast<std::size_t>(d)]);
      seenTurned_[d] = cubeInDirection(seen_[d], kQuarterAboutUpDown);
    }
    startsBuilt_ = -1;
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
    for (;;) {
      capCut_ = false;
      buildStarts(limits_.leastPreMoves);
      std::int32_t lowest = kMaxLength;
      for (int i = 0; i < startCount_; ++i)
        lowest = std::min(lowest, starts_[i].root.lowerBound + starts_[i].tailLength);
      for (std::int32_t length = lowest; length <= bound_ && !finished_ && !stopped_; ++length) {
        for (int k = startsBuilt_ + 1; k <= std::min(limits_.mostPreMoves, kMostPreMoves) &&
                                       length - k >= kLeastPhase1WithPreMoves[k];
             ++k)
          buildStarts(k);
        for (int i = 0; i < startCount_ && !finished_ && !stopped_; ++i) {
          Start& start = starts_[order_[i]];
          const std::int32_t depth = length - start.tailLength;
          if (start.root.lowerBound > depth) continue;
          if (depth < kLeastPhase1WithPreMoves[start.tailLength]) continue;
          searchStart(start, length);
        }
      }
      if (finished_ || stopped_ || !capCut_ || phase2Cap_ >= kMaxLength) return;
      phase2Cap_ = kMaxLength;
      statistics_.widened = true;
    }
  }

  // Adds the starts with `tailLength` pre-moves (and every shorter count not added yet), in
  // each direction; the search order keeps each direction's starts together, fewest
  // pre-moves first.
  void buildStarts(int tailLength) {
    while (startsBuilt_ < tailLength) {
      const int k = ++startsBuilt_;
      if (k < limits_.leastPreMoves) continue;
      for (int d = 0; d < kDirectionCount; ++d) {
        if ((limits_.directions & (1u << d)) == 0) continue;
        for (const TailCube& tail : tails_) {
          if (tail.length == k) addStart(d, tail, &tail);
          if (tail.length == kStoredTailLength && k == kStoredTailLength + 1)
            extendTail(tail, [&](const TailCube& longer) { addStart(d, longer, nullptr); });
        }
      }
      // Direction by direction, then by pre-move count (a stable order of the indices).
      for (int i = 0; i < startCount_; ++i) order_[i] = i;
      std::stable_sort(order_, order_ + startCount_,
                       [&](int a, int b) { return starts_[a].direction < starts_[b].direction; });
    }
  }

  // `stored` is the tail if it is kept for the whole search, null otherwise.
  void addStart(int direction, const TailCube& tail, const TailCube* stored) {
    if (startCount_ >= kMostStarts) return;
    Start& start = starts_[startCount_++];
    start.direction = direction;
    start.tailLength = tail.length;
    start.tailCube = stored;
    std::copy_n(tail.moves, kMostPreMoves, start.tail);
    const Phase1Coordinates c = phase1CoordinatesOf(composedCube(tail.cube, seen_[direction]));
    const Phase1Coordinates turned =
        phase1CoordinatesOf(composedCube(tail.turned, seenTurned_[direction]));
    start.root = {c.twist, c.flip, c.location, turned.twist, turned.flip, 0};
    const Root& root = start.root;
    start.root.lowerBound = phase1Bound(
        {-1, -1, root.twist, root.flip, root.location, root.conjugateTwist, root.conjugateFlip});
    start.permutationsKnown = false;
  }

  // The permutations phase 2 starts from, worked out when the start is first searched: many
  // starts are never searched, and the ranks take most of a start's setup.
  void learnPermutations(Start& start) const {
    ParsedCube cube = seen_[start.direction];
    if (start.tailCube != nullptr) {
      cube = composedCube(start.tailCube->cube, cube);
    } else {
      for (int i = start.tailLength - 1; i >= 0; --i)
        cube = composedCube(faceTurnCube(start.tail[i]), cube);
    }
    CubeCoordinates c{};
    computeCoordinates(cube, c);
    start.permutations = {c.CornerPermutation, c.UpSliceEdgePosition, c.DownSliceEdgePosition,
                          c.MiddleSliceEdgePosition};
    start.permutationsKnown = true;
  }

  void searchStart(Start& start, std::int32_t length) {
    current_ = &start;
    direction_ = start.direction;
    usedLength_ = length;
    phase1Depth_ = length - start.tailLength;
    // The permutations are learnt at the first phase-1 end reached: most searches reach none.
    rootPermutationsSet_ = false;
    replayValid_ = 0;
    const Root& root = start.root;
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

  std::int32_t phase1Bound(const Child& node) const {
    return std::max(
        SymmetryTables::nibble(twistFlip_, symmetry_.twistFlipIndex(node.twist, node.flip)),
        otherPhase1Bound(phase1Entries(node)));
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
    const std::size_t upEdges = cornerLayer_.placesConjugates
        [phase2Symmetry_.relative[cornerSymmetry][edgeSymmetry] * kPlaces +
         phase2Symmetry_.upEdgePlaces[edgeClass]];
    const std::size_t upCorners = edgeLayer_.placesConjugates
        [phase2Symmetry_.relative[edgeSymmetry][cornerSymmetry] * kPlaces +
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

  // Keeps, in order, the children whose bound(i) is within `budget` moves and returns how
  // many. Powers of one face are one move apart: when one needs two moves more than the
  // budget, every other power needs at least one more, and is dropped untested.
  template <typename Bound>
  static int keepWithin(Child* children, int count, std::int32_t budget, Bound&& bound) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      const std::int32_t b = bound(i);
      if (b > budget) {
        if (b > budget + 1) {
          while (i + 1 < count && children[i + 1].face == children[i].face) ++i;
        }
        continue;
      }
      children[kept++] = children[i];
    }
    return kept;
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
    // at once, so that they overlap instead of each waiting for the memory in turn.
    Child children[kFaceTurnCount];
    std::size_t twistFlipAt[kFaceTurnCount];
    int count = 0;
    for (int face = 0; face < kFaceCount; ++face) {
      if (!followsAllowed(face, lastFace)) continue;
      for (int amount = 0; amount < kTurnAmounts; ++amount) {
        const int move = face * kTurnAmounts + amount;
        Child& child = children[count];
        child.move = move;
        child.face = face;
        child.twist = twistRow[move];
        child.flip = flipRow[move];
        twistFlipAt[count] = symmetry_.twistFlipIndex(child.twist, child.flip);
        __builtin_prefetch(twistFlip_ + twistFlipAt[count] / 2);
        ++count;
      }
    }
    const int kept = keepWithin(children, count, left - 1, [&](int i) {
      return SymmetryTables::nibble(twistFlip_, twistFlipAt[i]);
    });
    const std::uint16_t* conjugateTwistRow = twistNext_.row(static_cast<int>(node.conjugateTwist));
    const std::uint16_t* conjugateFlipRow = flipNext_.row(static_cast<int>(node.conjugateFlip));
    Phase1Entries entries[kFaceTurnCount];
    for (int i = 0; i < kept; ++i) {
      Child& child = children[i];
      const int conjugate = conjugateMoves_[child.move];
      child.location = locationRow[child.move];
      child.conjugateTwist = conjugateTwistRow[conjugate];
      child.conjugateFlip = conjugateFlipRow[conjugate];
      entries[i] = phase1Entries(child);
      prefetch(entries[i]);
    }
    const int passing =
        keepWithin(children, kept, left - 1, [&](int i) { return otherPhase1Bound(entries[i]); });
    for (int i = 0; i < passing; ++i) {
      const Child& child = children[i];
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

  [[gnu::noinline]] bool phase1End(int level, int lastFace) {
    const TransformationTables& moves = tables_.transformationTables;
    const SliceEdgeTables& slices = moves.sliceEdgeTables;
    if (!rootPermutationsSet_) {
      Start& start = *current_;
      if (!start.permutationsKnown) learnPermutations(start);
      permutations_[0] = start.permutations;
      rootPermutationsSet_ = true;
      replayValid_ = 0;
    }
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
    const std::uint32_t middle = slices.middleConversion.at(0, end.middle);
    const std::int32_t room = bound_ - usedLength_;
    const std::int32_t budget = std::min(room, phase2Cap_);
    // Most ends fail on the corners already; the up and down edges' permutation, which takes
    // the slowest reads, is merged only for the others.
    const std::uint32_t cornerEntry = cornerLayer_.classOf(end.corners);
    const std::int32_t cornerBound = cornerMiddle_[cornerLayer_.middleIndex(cornerEntry, middle)];
    if (cornerBound > budget) {
      if (cornerBound <= room) capCut_ = true;
      return false;
    }
    const std::uint32_t edgeEntry = edgeLayer_.classOf(slices.layerMerge.at(
        slices.upConversion.at(0, end.up), slices.downConversion.at(0, end.down)));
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
    Phase2Child children[kPhase2FaceTurns];
    Phase2Entries entries[kPhase2FaceTurns];
    int count = 0;
    for (int i = 0; i < kPhase2FaceTurns; ++i) {
      const int move = kPhase2Moves[static_cast<std::size_t>(i)];
      const int face = move / kTurnAmounts;
      if (!followsAllowed(face, lastFace)) continue;
      Phase2Child& child = children[count];
      child = {move, face, phase2Symmetry_.cornersAfter(cornerEntry, i),
               phase2Symmetry_.edgesAfter(edgeEntry, i), middleRow[i]};
      entries[count] = phase2Entries(child.cornerEntry, child.edgeEntry, child.middle);
      prefetch(entries[count++]);
    }
    for (int i = 0; i < count; ++i) {
      const Phase2Child& child = children[i];
      const std::int32_t bound = phase2Bound(entries[i]);
      if (bound > left - 1) {
        // As in phase 1: the other powers of the face are out of reach too.
        if (bound > left) {
          while (i + 1 < count && children[i + 1].face == child.face) ++i;
        }
        continue;
      }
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
      solution[phase1Length + phase2Length + i] = current_->tail[i];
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

  const SolverTables& tables_;
  const FastSearchLimits limits_;
  char (&solutionText_)[kSolutionTextSize];
  const SolverStreams streams_;
  const MoveTable<std::uint16_t>& twistNext_;
  const MoveTable<std::uint16_t>& flipNext_;
  const MoveTable<std::uint16_t>& locationNext_;
  const MoveTable<std::uint16_t>& middleNext_;
  const SymmetryTables& symmetry_;
  const std::uint8_t* const twistLocation_;
  const std::uint8_t* const flipLocation_;
  const std::uint8_t* const twistFlip_;
  const std::uint8_t* const cornerMiddle_;  // the folded middle-edge rows of the layer tables
  const std::uint8_t* const edgeMiddle_;
  const LayerTable& cornerLayer_;
  const LayerTable& edgeLayer_;
  const Phase2Symmetry& phase2Symmetry_;
  int conjugateMoves_[kFaceTurnCount] = {};  // a move as seen on the cube turned about U-D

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
  ParsedCube seen_[kDirectionCount] = {};        // the cube from each direction
  ParsedCube seenTurned_[kDirectionCount] = {};  // the same turned about the U-D axis
  Start starts_[kMostStarts];  // written before they are read: no clearing per search
  int order_[kMostStarts];
  int startCount_ = 0;
  int startsBuilt_ = -1;  // starts with up to this many pre-moves are in starts_
  Start* current_ = nullptr;
  const std::vector<TailCube>& tails_ = allTails();
  // permutations_[i]: after the first i phase-1 moves; valid up to replayValid_, and only once
  // the root is set at the start's first phase-1 end.
  Permutations permutations_[kStackSize + 1] = {};
  int replayValid_ = 0;
  bool rootPermutationsSet_ = false;
  std::int32_t moves_[kStackSize] = {};
  std::int32_t phase2Moves_[kStackSize] = {};
  int phase2Length_ = 0;
};

}  // namespace

FastSearchStatistics runFastSearch(const SolverTables& tables, const ParsedCube& cube,
                                   const FastSearchLimits& limits,
                                   char (&solutionText)[kSolutionTextSize],
                                   const SolverStreams& streams) {
  const std::unique_ptr<FastSearch> search(new (std::nothrow)
                                               FastSearch(tables, limits, solutionText, streams));
  if (!search) {
    if (streams.diagnostics != nullptr)
      std::fputs("Not enough memory for the search.\n", streams.diagnostics);
    return FastSearchStatistics{};
  }
  return search->run(cube);
}

}  // namespace quorb::solver
