// Random cubes from the generator, solved by several solvers at once on the shared tables,
// every solution checked with the independent applier.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "solver/random_cube.h"
#include "solver_test_support.h"
#include "support/cube_turns.h"

namespace quorb::solver {
namespace {

struct Solved {
  std::string cube;
  std::string solution;  // single blanks, no trailing blank
  SolveOutcome outcome = SolveOutcome::kNotRun;
  std::int32_t best = 0;
  bool solves = false;
  std::string error;  // what the applier said about the solution, if it refused it
};

void solveShare(std::vector<Solved>& cubes, std::atomic<std::size_t>& next, std::int32_t target) {
  const auto solver = test::solverWithSharedTables();
  solver->targetLength = target;
  // As the program runs them, several at once each installing and restoring the routine.
  solver->setInterruptHandling(true);
  for (std::size_t i = next++; i < cubes.size(); i = next++) {
    Solved& solved = cubes[i];
    const test::CubeBuffers buffers = test::buffersOf(solved.cube);
    solver->solve(buffers.edges, buffers.corners);
    solved.outcome = solver->lastOutcome();
    solved.best = solver->lastStatistics().best;
    solved.solution = test::solutionLine(solver->SolutionText);
    try {
      solved.solves =
          quorb::test::isSolvedText(quorb::test::applyTurns(solved.cube, solved.solution));
    } catch (const std::exception& e) {
      solved.error = e.what();
    }
  }
}

// Solves `count` cubes of the seed with the default time limit, on up to four threads.
std::vector<Solved> solveRandomCubes(int count, std::uint64_t seed, std::int32_t target) {
  cubetext::RandomCubeGenerator generator(seed);
  std::vector<Solved> cubes(static_cast<std::size_t>(count));
  for (Solved& solved : cubes) solved.cube = generator.nextText();
  std::atomic<std::size_t> next{0};
  test::runOnWorkerThreads([&] { solveShare(cubes, next, target); });
  return cubes;
}

// Checks every solution and returns how many are below the target.
int checkSolutions(const std::vector<Solved>& cubes, std::int32_t target) {
  int belowTarget = 0;
  for (const Solved& solved : cubes) {
    EXPECT_EQ(solved.outcome, SolveOutcome::kSolved) << solved.cube;
    EXPECT_TRUE(solved.error.empty()) << solved.cube << ": " << solved.error;
    EXPECT_TRUE(solved.solves) << solved.cube << " is not solved by " << solved.solution;
    const int faceTurns = test::faceTurnCount(solved.solution);
    EXPECT_EQ(faceTurns, solved.best) << solved.cube << ": " << solved.solution;
    EXPECT_LT(faceTurns, kMaxLength) << solved.cube;
    if (faceTurns < target) ++belowTarget;
  }
  return belowTarget;
}

class RandomCubeSolveTest : public test::BuiltTablesTest {};

// Target 23 is met within a fraction of the time limit, even under the sanitizers, so every
// search should end on the target; a few may still be stopped by a busy machine's clock.
TEST_F(RandomCubeSolveTest, ThousandCubesAreSolvedAndAlmostAllBelowTarget23) {
  const int count = 1000;
  const std::vector<Solved> cubes = solveRandomCubes(count, 20240615, 23);
  const int belowTarget = checkSolutions(cubes, 23);
  EXPECT_GE(belowTarget, count * 95 / 100);
  RecordProperty("below_target", belowTarget);
}

// Target 21 takes far longer and some searches end on the time limit first; those are still
// checked, and most must have reached the target.
TEST_F(RandomCubeSolveTest, SampleIsSolvedAndMostlyBelowTarget21) {
  const int count = 16;
  const std::vector<Solved> cubes = solveRandomCubes(count, 515, 21);
  const int belowTarget = checkSolutions(cubes, 21);
  EXPECT_GT(belowTarget, count / 2);
  RecordProperty("below_target", belowTarget);
}

}  // namespace
}  // namespace quorb::solver
