// Random cubes drawn uniformly from the cube group, for quorb-solve --random, the program's
// Scramble, the tests and the benchmarks. The draw depends only on the seed: the engine is
// std::mt19937_64, whose output the standard fixes, and the reduction to a range is our own, so
// every standard library prints the same cubes for a seed.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "solver/cube_text.h"

namespace quorb::cubetext {

// A cube at cubie level, indexed by position (0-based, position order of kEdgeNames and
// kCornerNames). Cubie numbers count from 0 in the same order. edgeFlip is 0 when the
// cubie's first letter lies on the position's first face, 1 when flipped. cornerTwist is
// the place (0, 1, 2) within the cubie's own name of the letter that lies on the position's
// U or D face.
struct CubieCube {
  std::array<int, kEdgeCount> edgeCubie{};
  std::array<int, kEdgeCount> edgeFlip{};
  std::array<int, kCornerCount> cornerCubie{};
  std::array<int, kCornerCount> cornerTwist{};
};

// The solved cube: every cubie at home, untwisted and unflipped.
CubieCube solvedCubieCube();

// The 20-token form. A corner token is the cubie's name rotated so that the letter on U or D
// comes first, followed by the others in the name's cyclic order: every name lists its faces
// in the same turning sense, so the rotated name gives the stickers in the position's face
// order, as the text form defines.
std::string toCubeText(const CubieCube& cube);

// Reads the 20-token form back; false when a token is not a plain cubie name (a corner
// token must be a cyclic rotation of a cubie name) or a cubie is named twice.
bool fromCubeText(std::string_view text, CubieCube& cube);

// Reachability: corner and edge permutations of equal parity, flips summing to 0 mod 2,
// twists summing to 0 mod 3.
int permutationParity(const int* values, int count);
bool isReachable(const CubieCube& cube);

// A uniform integer in [0, bound) from one or more 64-bit draws (bound > 0). Rejects the
// low draws that would make some results more likely than others.
std::uint64_t uniformBelow(std::mt19937_64& engine, std::uint64_t bound);

class RandomCubeGenerator {
 public:
  explicit RandomCubeGenerator(std::uint64_t seed) : engine_(seed) {}

  // Uniform over the reachable cubes: corner permutation, then edge permutation of the same
  // parity, then the twists of the first seven corners and the flips of the first eleven
  // edges; the last twist and flip follow from the sums. This order of draws is part of the
  // output's reproducibility, so it does not change.
  CubieCube next();
  std::string nextText() { return toCubeText(next()); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace quorb::cubetext
