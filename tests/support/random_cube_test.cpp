// The random cube generator: reproducible per seed, only reachable cubes, and no bias that a
// count over many cubes would show. Every draw is fixed by its seed, so none of these
// checks can fail by chance on one run and pass on the next.
#include "solver/random_cube.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace quorb::cubetext {
namespace {

std::vector<std::string> firstCubes(std::uint64_t seed, int count) {
  RandomCubeGenerator generator(seed);
  std::vector<std::string> cubes;
  for (int i = 0; i < count; ++i) cubes.push_back(generator.nextText());
  return cubes;
}

// Pearson's statistic of observed counts against equal expected counts.
template <std::size_t N>
double chiSquare(const std::array<int, N>& counts, int total) {
  const double expected = static_cast<double>(total) / static_cast<double>(N);
  double sum = 0;
  for (const int count : counts) sum += (count - expected) * (count - expected) / expected;
  return sum;
}

// 0.1% upper points of the chi-square distribution: a fair generator exceeds them for one
// seed in a thousand, and the seed here is fixed.
constexpr double kChiSquare23 = 49.73;  // 24 outcomes
constexpr double kChiSquare2 = 13.82;   // 3 outcomes
constexpr double kChiSquare1 = 10.83;   // 2 outcomes

TEST(RandomCubeTest, SameSeedGivesSameCubes) {
  EXPECT_EQ(firstCubes(7, 50), firstCubes(7, 50));
}

TEST(RandomCubeTest, DifferentSeedsGiveDifferentCubes) {
  const std::vector<std::string> one = firstCubes(1, 20);
  const std::vector<std::string> two = firstCubes(2, 20);
  for (std::size_t i = 0; i < one.size(); ++i) EXPECT_NE(one[i], two[i]) << "cube " << i;
}

TEST(RandomCubeTest, CubesOfOneSeedAreAllDifferent) {
  const std::vector<std::string> cubes = firstCubes(3, 500);
  EXPECT_EQ(std::set<std::string>(cubes.begin(), cubes.end()).size(), cubes.size());
}

// Lists printed by earlier builds stay reproducible only while these stay the same: the
// engine's output is fixed by the standard, the rest is this generator's own order of draws.
TEST(RandomCubeTest, SeedOneStartsWithTheCubesItAlwaysGave) {
  const std::vector<std::string> cubes = firstCubes(1, 2);
  EXPECT_EQ(cubes[0],
            std::string("DB LB LD UR UF RD RF RB UB DF FL LU FDR BDL FUL FLD BUR DBR LUB FRU"));
  EXPECT_EQ(cubes[1],
            std::string("LF DF UL RB LB RF BU DL UF DB UR RD BUR FLD DBR BDL FRU LFU DRF LUB"));
}

TEST(RandomCubeTest, EveryCubeIsReachableAndReadsBack) {
  RandomCubeGenerator generator(11);
  for (int i = 0; i < 2000; ++i) {
    const CubieCube cube = generator.next();
    const std::string text = toCubeText(cube);
    ASSERT_TRUE(isReachable(cube)) << text;
    CubieCube back;
    ASSERT_TRUE(fromCubeText(text, back)) << text;
    EXPECT_EQ(back.edgeCubie, cube.edgeCubie);
    EXPECT_EQ(back.edgeFlip, cube.edgeFlip);
    EXPECT_EQ(back.cornerCubie, cube.cornerCubie);
    EXPECT_EQ(back.cornerTwist, cube.cornerTwist);
  }
}

TEST(RandomCubeTest, CubieAndTwistAtEachCornerAreUniform) {
  constexpr int kCubes = 24000;
  RandomCubeGenerator generator(2024);
  std::array<std::array<int, 24>, kCornerCount> counts{};
  for (int i = 0; i < kCubes; ++i) {
    const CubieCube cube = generator.next();
    for (std::size_t p = 0; p < kCornerCount; ++p) {
      ++counts[p][static_cast<std::size_t>(cube.cornerCubie[p] * 3 + cube.cornerTwist[p])];
    }
  }
  // The last corner's twist is not drawn but follows from the others; it must be uniform too.
  for (std::size_t p = 0; p < kCornerCount; ++p) {
    EXPECT_LT(chiSquare(counts[p], kCubes), kChiSquare23) << "corner " << kCornerNames[p];
  }
}

TEST(RandomCubeTest, CubieAndFlipAtEachEdgeAreUniform) {
  constexpr int kCubes = 24000;
  RandomCubeGenerator generator(4048);
  std::array<std::array<int, 24>, kEdgeCount> counts{};
  for (int i = 0; i < kCubes; ++i) {
    const CubieCube cube = generator.next();
    for (std::size_t p = 0; p < kEdgeCount; ++p) {
      ++counts[p][static_cast<std::size_t>(cube.edgeCubie[p] * 2 + cube.edgeFlip[p])];
    }
  }
  // The last two edges are where the parity fix swaps; they must show no trace of it.
  for (std::size_t p = 0; p < kEdgeCount; ++p) {
    EXPECT_LT(chiSquare(counts[p], kCubes), kChiSquare23) << "edge " << kEdgeNames[p];
  }
}

TEST(RandomCubeTest, PermutationParityIsEvenOrOddEquallyOften) {
  constexpr int kCubes = 10000;
  RandomCubeGenerator generator(99);
  std::array<int, 2> counts{};
  for (int i = 0; i < kCubes; ++i) {
    const CubieCube cube = generator.next();
    ++counts[static_cast<std::size_t>(permutationParity(cube.cornerCubie.data(), kCornerCount))];
  }
  EXPECT_LT(chiSquare(counts, kCubes), kChiSquare1);
}

TEST(RandomCubeTest, UniformBelowStaysInRangeAndIsUnbiased) {
  std::mt19937_64 engine(5);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(uniformBelow(engine, 1), 0u);
  constexpr int kDraws = 30000;
  std::array<int, 3> counts{};
  for (int i = 0; i < kDraws; ++i) {
    const std::uint64_t value = uniformBelow(engine, 3);
    ASSERT_LT(value, 3u);
    ++counts[value];
  }
  EXPECT_LT(chiSquare(counts, kDraws), kChiSquare2);
  // A bound just above half the range rejects almost half the draws; results stay in range.
  const std::uint64_t big = (std::uint64_t{1} << 63) + 12345;
  for (int i = 0; i < 1000; ++i) ASSERT_LT(uniformBelow(engine, big), big);
}

TEST(RandomCubeTest, TokensFollowThePositionsFaceOrder) {
  CubieCube cube = solvedCubieCube();
  // Cubie URB at UFR with its B sticker on U, cubie UFR at URB with its F sticker on U, and
  // edges UF and UR exchanged, both flipped.
  cube.cornerCubie[0] = 1;
  cube.cornerCubie[1] = 0;
  cube.cornerTwist[1] = 1;
  cube.cornerTwist[0] = 2;
  cube.edgeCubie[0] = 1;
  cube.edgeCubie[1] = 0;
  cube.edgeFlip[1] = 1;
  cube.edgeFlip[0] = 1;
  EXPECT_EQ(toCubeText(cube),
            "RU FU UB UL DF DR DB DL FR FL BR BL BUR FRU UBL ULF DRF DFL DLB DBR");
}

TEST(RandomCubeTest, FromCubeTextRejectsWhatIsNotAPlainCube) {
  CubieCube cube;
  EXPECT_TRUE(fromCubeText(kSolvedCubeText, cube));
  // The other cyclic order of a corner's letters is a mirror image, not a turned corner.
  EXPECT_FALSE(
      fromCubeText("UF UR UB UL DF DR DB DL FR FL BR BL URF URB UBL ULF DRF DFL DLB DBR", cube));
  EXPECT_FALSE(
      fromCubeText("UF UF UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR", cube));
  EXPECT_FALSE(fromCubeText("UF UR UB UL", cube));
}

}  // namespace
}  // namespace quorb::cubetext
