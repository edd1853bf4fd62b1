// The generator's cubes, in the buffers quorb-solve hands to the solver, read back through
// the solver's own parser as exactly the cubies that were drawn, and pass its checks.
#include <gtest/gtest.h>

#include <string>

#include "solver/cube_text.h"
#include "solver/random_cube.h"
#include "solver/cubie_input.h"

namespace quorb::cubetext {
namespace {

struct Reading {
  std::int32_t parseResult;
  std::int32_t checkResult;
  solver::ParsedCube parsed;
  solver::MessageSink messages;
};

Reading readWithSolver(const std::string& text) {
  Reading reading{};
  const FaceletConversion conversion = toFaceletText(text);
  EXPECT_TRUE(conversion.ok) << conversion.error;
  reading.parseResult =
      solver::parseCubies(conversion.text.edges.data(), conversion.text.corners.data(),
                          reading.parsed, reading.messages);
  reading.checkResult = solver::checkCubies(reading.parsed, reading.messages);
  return reading;
}

TEST(RandomCubeInputTest, EveryCubeParsesAsTheDrawnCubiesAndPassesTheChecks) {
  RandomCubeGenerator generator(31);
  for (int i = 0; i < 500; ++i) {
    const CubieCube cube = generator.next();
    const std::string text = toCubeText(cube);
    SCOPED_TRACE(text);
    const Reading reading = readWithSolver(text);
    ASSERT_EQ(reading.parseResult, 0);
    ASSERT_EQ(reading.checkResult, 0);
    EXPECT_TRUE(reading.messages.empty());
    EXPECT_TRUE(solver::isCompletelyKnown(reading.parsed));
    // The solver numbers cubies and orientations from 1.
    for (std::size_t p = 0; p < kEdgeCount; ++p) {
      EXPECT_EQ(reading.parsed.edgeCubie[p], cube.edgeCubie[p] + 1) << "edge " << kEdgeNames[p];
      EXPECT_EQ(reading.parsed.edgeOrient[p], cube.edgeFlip[p] + 1) << "edge " << kEdgeNames[p];
    }
    for (std::size_t p = 0; p < kCornerCount; ++p) {
      EXPECT_EQ(reading.parsed.cornerCubie[p], cube.cornerCubie[p] + 1)
          << "corner " << kCornerNames[p];
      EXPECT_EQ(reading.parsed.cornerOrient[p], cube.cornerTwist[p] + 1)
          << "corner " << kCornerNames[p];
    }
  }
}

// The checks above would pass vacuously if the solver accepted anything; breaking one
// invariant of a generated cube must be caught.
TEST(RandomCubeInputTest, BreakingAnInvariantOfAGeneratedCubeIsRejected) {
  RandomCubeGenerator generator(32);
  for (int i = 0; i < 20; ++i) {
    const CubieCube cube = generator.next();
    CubieCube twisted = cube;
    twisted.cornerTwist[3] = (twisted.cornerTwist[3] + 1) % 3;
    CubieCube flipped = cube;
    flipped.edgeFlip[5] ^= 1;
    CubieCube swapped = cube;
    std::swap(swapped.cornerCubie[0], swapped.cornerCubie[7]);
    std::swap(swapped.cornerTwist[0], swapped.cornerTwist[7]);
    for (const CubieCube& broken : {twisted, flipped, swapped}) {
      const Reading reading = readWithSolver(toCubeText(broken));
      EXPECT_EQ(reading.parseResult, 0);
      EXPECT_EQ(reading.checkResult, 1) << toCubeText(broken);
    }
  }
}

}  // namespace
}  // namespace quorb::cubetext
