/*
 * Converts cubes between cubie arrays and their text form, tests reachability and draws random
 * reachable cubes. Reading has no grammar of its own: it compares each token with the strings that
 * the writing helpers produce, so both directions share one spelling. The generator shuffles a
 * solved cube, repairs the parity and then sets the orientations, which makes its results meet the
 * three conditions of the reachability test.
 */
#include "solver/random_cube.h"

#include <limits>
#include <utility>

namespace quorb::cubetext {

namespace {

constexpr int kCornerTwists = 3;
constexpr int kEdgeFlips = 2;

std::string edgeToken(int cubie, int flip) {
  std::string token(kEdgeNames[static_cast<std::size_t>(cubie)]);
  if (flip != 0) std::swap(token[0], token[1]);
  return token;
}

std::string cornerToken(int cubie, int twist) {
  const std::string_view name = kCornerNames[static_cast<std::size_t>(cubie)];
  std::string token;
  for (int k = 0; k < kCornerTwists; ++k) {
    // Starts at index twist and wraps round: for a name ABC, twist 1 gives BCA and twist 2 gives
    // CAB.
    token += name[static_cast<std::size_t>((twist + k) % kCornerTwists)];
  }
  return token;
}

template <std::size_t N>
void shuffle(std::mt19937_64& engine, std::array<int, N>& values) {
  // Fisher-Yates from the top, one draw per place.
  for (std::size_t i = N - 1; i > 0; --i) {
    // The bound i + 1 lets a value stay where it is; with i alone, only permutations forming a
    // single cycle could come out.
    const auto j = static_cast<std::size_t>(uniformBelow(engine, i + 1));
    std::swap(values[i], values[j]);
  }
}

}  // namespace

CubieCube solvedCubieCube() {
  CubieCube cube;
  for (int p = 0; p < kEdgeCount; ++p) cube.edgeCubie[static_cast<std::size_t>(p)] = p;
  for (int p = 0; p < kCornerCount; ++p) cube.cornerCubie[static_cast<std::size_t>(p)] = p;
  return cube;
}

std::string toCubeText(const CubieCube& cube) {
  std::string text;
  for (std::size_t p = 0; p < kEdgeCount; ++p) {
    text += edgeToken(cube.edgeCubie[p], cube.edgeFlip[p]);
    text += ' ';
  }
  for (std::size_t p = 0; p < kCornerCount; ++p) {
    text += cornerToken(cube.cornerCubie[p], cube.cornerTwist[p]);
    if (p + 1 < kCornerCount) text += ' ';
  }
  return text;
}

// Writes into cube as it goes, so a false return can leave it partly overwritten. Success means
// well-formed text only: parity and orientation sums are left to isReachable.
bool fromCubeText(std::string_view text, CubieCube& cube) {
  const std::vector<std::string_view> tokens = splitTokens(text);
  if (tokens.size() != static_cast<std::size_t>(kTokenCount)) return false;
  std::array<bool, kEdgeCount> edgeSeen{};
  std::array<bool, kCornerCount> cornerSeen{};
  for (std::size_t p = 0; p < kEdgeCount; ++p) {
    bool found = false;
    for (int c = 0; c < kEdgeCount && !found; ++c) {
      for (int flip = 0; flip < kEdgeFlips && !found; ++flip) {
        if (tokens[p] != edgeToken(c, flip)) continue;
        cube.edgeCubie[p] = c;
        cube.edgeFlip[p] = flip;
        found = true;
      }
    }
    // The order of the tests matters: without a match, edgeCubie[p] still holds the caller's
    // value, which may not be a valid index. As the token count is fixed, refusing repeats also
    // guarantees that no cubie is missing.
    if (!found || edgeSeen[static_cast<std::size_t>(cube.edgeCubie[p])]) return false;
    edgeSeen[static_cast<std::size_t>(cube.edgeCubie[p])] = true;
  }
  for (std::size_t p = 0; p < kCornerCount; ++p) {
    const std::string_view token = tokens[kEdgeCount + p];
    bool found = false;
    for (int c = 0; c < kCornerCount && !found; ++c) {
      for (int twist = 0; twist < kCornerTwists && !found; ++twist) {
        if (token != cornerToken(c, twist)) continue;
        cube.cornerCubie[p] = c;
        cube.cornerTwist[p] = twist;
        found = true;
      }
    }
    if (!found || cornerSeen[static_cast<std::size_t>(cube.cornerCubie[p])]) return false;
    cornerSeen[static_cast<std::size_t>(cube.cornerCubie[p])] = true;
  }
  return true;
}

int permutationParity(const int* values, int count) {
  int inversions = 0;
  for (int i = 0; i < count; ++i) {
    // Counts the pairs that stand in the wrong order: 1, 2, 0 has two, (1, 0) and (2, 0), so its
    // parity is 0.
    for (int j = i + 1; j < count; ++j) inversions += values[i] > values[j] ? 1 : 0;
  }
  return inversions % 2;
}

bool isReachable(const CubieCube& cube) {
  int flips = 0;
  int twists = 0;
  for (const int flip : cube.edgeFlip) flips += flip;
  for (const int twist : cube.cornerTwist) twists += twist;
  return permutationParity(cube.edgeCubie.data(), kEdgeCount) ==
             permutationParity(cube.cornerCubie.data(), kCornerCount) &&
         flips % kEdgeFlips == 0 && twists % kCornerTwists == 0;
}

// 2^64 does not fit in the type, so the excess is taken from 2^64 - bound, which has the same
// remainder. With bound 3 it is 1 and only the draw 0 is rejected; with a power of two it is 0 and
// the first draw is kept. A bound of 0 would divide by zero.
std::uint64_t uniformBelow(std::mt19937_64& engine, std::uint64_t bound) {
  // 2^64 mod bound draws at the bottom of the range would be one too many for the lowest
  // results; dropping them leaves a whole number of copies of [0, bound).
  const std::uint64_t excess = (std::numeric_limits<std::uint64_t>::max() - bound + 1) % bound;
  std::uint64_t draw = engine();
  while (draw < excess) draw = engine();
  return draw % bound;
}

CubieCube RandomCubeGenerator::next() {
  CubieCube cube = solvedCubieCube();
  shuffle(engine_, cube.cornerCubie);
  shuffle(engine_, cube.edgeCubie);
  // Composing with one fixed transposition maps the permutations of the wrong parity
  // one-to-one onto those of the right parity, so the edge permutation stays uniform among
  // the ones allowed.
  if (permutationParity(cube.edgeCubie.data(), kEdgeCount) !=
      permutationParity(cube.cornerCubie.data(), kCornerCount)) {
    std::swap(cube.edgeCubie[kEdgeCount - 2], cube.edgeCubie[kEdgeCount - 1]);
  }
  int twists = 0;
  for (std::size_t p = 0; p + 1 < kCornerCount; ++p) {
    cube.cornerTwist[p] = static_cast<int>(uniformBelow(engine_, kCornerTwists));
    twists += cube.cornerTwist[p];
  }
  // Brings the sum to a multiple of 3: a sum of 7 gives 2. The outer remainder turns the 3 that a
  // sum of 6 would give into 0.
  cube.cornerTwist[kCornerCount - 1] = (kCornerTwists - twists % kCornerTwists) % kCornerTwists;
  int flips = 0;
  for (std::size_t p = 0; p + 1 < kEdgeCount; ++p) {
    cube.edgeFlip[p] = static_cast<int>(uniformBelow(engine_, kEdgeFlips));
    flips += cube.edgeFlip[p];
  }
  // Modulo 2 a remainder is its own complement, so no subtraction is needed: a sum of 5 gives 1,
  // making 6.
  cube.edgeFlip[kEdgeCount - 1] = flips % kEdgeFlips;
  return cube;
}

}  // namespace quorb::cubetext
