// Fast search: every solution it writes, checked with the independent applier, for random
// cubes at the targets the program offers, from each of the six directions alone, and
// without a target; and the solver's setting that chooses it.
#include "solver/fast_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "solver/random_cube.h"
#include "solver/search_direction.h"
#include "solver_test_support.h"
#include "support/cube_turns.h"

namespace quorb::solver {
namespace {

struct FastSolved {
  std::string cube;
  std::string solution;  // single blanks, no trailing blank
  FastSearchStatistics statistics;
  bool solves = false;
  std::string error;  // what the applier said about the solution, if it refused it
};

ParsedCube parsedCubeOf(std::string_view cubeText) {
  const test::CubeBuffers buffers = test::buffersOf(cubeText);
  ParsedCube cube{};
  MessageSink messages;
  EXPECT_EQ(parseCubies(buffers.edges, buffers.corners, cube, messages), 0) << cubeText;
  EXPECT_EQ(checkCubies(cube, messages), 0) << cubeText;
  return cube;
}

FastSearchLimits limitsOf(std::uint32_t timeLimitMs, std::int32_t target, std::uint32_t directions,
                          std::int32_t leastPreMoves = 0,
                          std::int32_t mostPreMoves = kMostPreMoves) {
  FastSearchLimits limits;
  limits.timeLimitMs = timeLimitMs;
  limits.targetLength = target;
  limits.directions = directions;
  limits.leastPreMoves = leastPreMoves;
  limits.mostPreMoves = mostPreMoves;
  return limits;
}

void fastSolve(const SolverTables& tables, FastSolved& solved, const FastSearchLimits& limits) {
  char text[kSolutionTextSize] = "untouched";
  solved.statistics = runFastSearch(tables, parsedCubeOf(solved.cube), limits, text, {});
  solved.solution = test::solutionLine(text);
  try {
    solved.solves =
        quorb::test::isSolvedText(quorb::test::applyTurns(solved.cube, solved.solution));
  } catch (const std::exception& e) {
    solved.error = e.what();
  }
}

// Solves `count` cubes of the seed on up to four threads, each search with its own state.
std::vector<FastSolved> solveRandomCubes(const SolverTables& tables, int count, std::uint64_t seed,
                                         const FastSearchLimits& limits) {
  cubetext::RandomCubeGenerator generator(seed);
  std::vector<FastSolved> cubes(static_cast<std::size_t>(count));
  for (FastSolved& solved : cubes) solved.cube = generator.nextText();
  std::atomic<std::size_t> next{0};
  test::runOnWorkerThreads([&] {
    for (std::size_t i = next++; i < cubes.size(); i = next++) fastSolve(tables, cubes[i], limits);
  });
  return cubes;
}

// Checks every solution: it solves its cube, its length is the one reported, and it is
// shorter than the target unless the search says it missed the target. Returns how many
// met the target.
int checkSolutions(const std::vector<FastSolved>& cubes, std::int32_t target) {
  int met = 0;
  for (const FastSolved& solved : cubes) {
    EXPECT_TRUE(solved.error.empty()) << solved.cube << ": " << solved.error;
    EXPECT_TRUE(solved.solves) << solved.cube << " is not solved by " << solved.solution;
    const int faceTurns = test::faceTurnCount(solved.solution);
    EXPECT_GE(solved.statistics.solutions, 1) << solved.cube;
    EXPECT_EQ(faceTurns, solved.statistics.best) << solved.cube << ": " << solved.solution;
    EXPECT_LT(faceTurns, kMaxLength) << solved.cube;
    if (target > 0 && !solved.statistics.targetMissed) {
      EXPECT_LT(faceTurns, target) << solved.cube << ": " << solved.solution;
    }
    if (faceTurns < target) ++met;
  }
  return met;
}

class FastSearchTest : public test::BuiltTablesTest {};

struct TargetCase {
  const char* name;
  std::int32_t target;
  int count;
  std::uint64_t seed;
  std::uint32_t timeLimitMs;  // short, so that the rescue after a missed target runs too
};

class FastSearchTargetTest : public FastSearchTest,
                             public testing::WithParamInterface<TargetCase> {};

TEST_P(FastSearchTargetTest, EverySolutionSolvesItsCubeAndMeetsTheTargetWhenItSaysSo) {
  const TargetCase& c = GetParam();
  const std::vector<FastSolved> cubes = solveRandomCubes(
      tables(), c.count, c.seed, limitsOf(c.timeLimitMs, c.target, kAllDirections));
  RecordProperty("met_target", checkSolutions(cubes, c.target));
}

INSTANTIATE_TEST_SUITE_P(Targets, FastSearchTargetTest,
                         testing::Values(TargetCase{"Under21", 21, 800, 2101, 20},
                                         TargetCase{"Under20", 20, 700, 2001, 10},
                                         TargetCase{"Under19", 19, 500, 1901, 5}),
                         [](const testing::TestParamInfo<TargetCase>& param) {
                           return std::string(param.param.name);
                         });

// Each direction searched alone: a fault in turning the cube or in carrying the solution
// back shows as a solution that does not solve.
TEST_F(FastSearchTest, EachDirectionAloneGivesSolutionsOfTheCubeAsGiven) {
  for (int d = 0; d < kDirectionCount; ++d) {
    SCOPED_TRACE("direction " + std::to_string(d));
    const std::vector<FastSolved> cubes = solveRandomCubes(
        tables(), 40, 700 + static_cast<std::uint64_t>(d), limitsOf(20, 22, 1u << d));
    checkSolutions(cubes, 22);
    for (const FastSolved& solved : cubes) EXPECT_EQ(solved.statistics.direction, d);
  }
}

// Starts with pre-moves only, a count at a time, from every direction: a fault in doing the
// pre-moves before the cube, in undoing them after the solution, or in merging the first of
// them with the end of phase 2 shows as a solution that does not solve or whose length is
// not the one reported.
TEST_F(FastSearchTest, StartsWithPreMovesOnlyGiveSolutionsOfTheCubeAsGiven) {
  for (std::int32_t preMoves = 1; preMoves <= kMostPreMoves; ++preMoves) {
    for (const std::int32_t target : {21, 20}) {
      SCOPED_TRACE(std::to_string(preMoves) + " pre-moves, target " + std::to_string(target));
      const std::vector<FastSolved> cubes =
          solveRandomCubes(tables(), 150, 900 + static_cast<std::uint64_t>(preMoves * target),
                           limitsOf(20, target, kAllDirections, preMoves, preMoves));
      checkSolutions(cubes, target);
      for (const FastSolved& solved : cubes) EXPECT_EQ(solved.statistics.preMoves, preMoves);
    }
  }
  // One direction at a time too, each with its own turning of the pre-moves.
  for (int d = 0; d < kDirectionCount; ++d) {
    SCOPED_TRACE("direction " + std::to_string(d) + " with pre-moves");
    const std::vector<FastSolved> cubes = solveRandomCubes(
        tables(), 20, 950 + static_cast<std::uint64_t>(d), limitsOf(20, 22, 1u << d, 1));
    checkSolutions(cubes, 22);
    for (const FastSolved& solved : cubes) {
      EXPECT_EQ(solved.statistics.direction, d);
      EXPECT_GE(solved.statistics.preMoves, 1);
    }
  }
}

// Cubes a few turns from solved, whose shortest solution is known, from every direction.
TEST_F(FastSearchTest, CubesFewTurnsFromSolvedGetTheShortestSolutionFromEachDirection) {
  const char* const kTurns[] = {"U", "R", "F2", "B'", "L D", "R U R' U'", "F B' U2 L R'"};
  for (const char* turns : kTurns) {
    const std::string cube = test::turnedCube(turns);
    const int shortest = test::faceTurnCount(turns);
    for (int d = 0; d < kDirectionCount; ++d) {
      FastSolved solved{cube, {}, {}, false, {}};
      fastSolve(tables(), solved, limitsOf(2000, 0, 1u << d));
      EXPECT_TRUE(solved.solves) << turns << " from direction " << d << ": " << solved.solution;
      EXPECT_EQ(solved.statistics.best, shortest) << turns << " from direction " << d;
    }
  }
}

TEST_F(FastSearchTest, SolvedCubeGetsTheEmptySolution) {
  FastSolved solved{std::string(quorb::test::kSolvedCube), "x", {}, false, {}};
  fastSolve(tables(), solved, {});
  EXPECT_EQ(solved.solution, "");
  EXPECT_EQ(solved.statistics.best, 0);
  EXPECT_FALSE(solved.statistics.targetMissed);
}

// A target no cube can meet: the search rules it out or runs out of time, and still hands
// back a solution, saying that it missed the target.
TEST_F(FastSearchTest, UnreachableTargetStillGivesASolutionAndSaysItMissed) {
  cubetext::RandomCubeGenerator generator(31);
  for (const std::int32_t target : {1, 12}) {
    FastSolved solved{generator.nextText(), {}, {}, false, {}};
    fastSolve(tables(), solved, limitsOf(30, target, kAllDirections));
    EXPECT_TRUE(solved.solves) << solved.cube << ": " << solved.solution;
    EXPECT_TRUE(solved.statistics.targetMissed) << solved.cube;
    EXPECT_GE(solved.statistics.best, target) << solved.cube;
  }
}

// Without a target the search keeps going until the time limit: every solution it prints
// solves the cube and is shorter than the one before, and the last is the one written.
TEST_F(FastSearchTest, BestSolutionKeepsImprovingWithinTheTime) {
  cubetext::RandomCubeGenerator generator(808);
  int improved = 0;
  for (int i = 0; i < 8; ++i) {
    const std::string cube = generator.nextText();
    test::CapturedStream solutions;
    char text[kSolutionTextSize] = "";
    const FastSearchStatistics statistics =
        runFastSearch(tables(), parsedCubeOf(cube), limitsOf(100, 0, kAllDirections), text,
                      {nullptr, solutions.file()});
    const std::vector<std::string> lines = test::splitLines(solutions.text());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(statistics.solutions)) << cube;
    ASSERT_FALSE(lines.empty()) << cube;
    int previous = kMaxLength;
    for (const std::string& line : lines) {
      const std::string moves = line.substr(0, line.rfind(" ("));
      EXPECT_TRUE(quorb::test::isSolvedText(quorb::test::applyTurns(cube, moves))) << line;
      const int length = test::faceTurnCount(moves);
      EXPECT_EQ(line.substr(line.rfind(" (")), " (" + std::to_string(length) + "f)");
      EXPECT_LT(length, previous) << cube;
      previous = length;
    }
    EXPECT_EQ(test::solutionLine(text), lines.back().substr(0, lines.back().rfind(" (")));
    EXPECT_EQ(statistics.best, previous);
    if (lines.size() > 1) ++improved;
  }
  // How often it improves depends on the machine's speed, so it is only recorded.
  RecordProperty("improved", improved);
}

// The solver's setting: fast search by default, the classic search one switch away, both
// writing solutions that solve.
TEST_F(FastSearchTest, SolverRunsTheChosenSearch) {
  const std::string cube = cubetext::RandomCubeGenerator(44).nextText();
  const test::CubeBuffers buffers = test::buffersOf(cube);
  for (const SearchStrategy strategy : {SearchStrategy::kFast, SearchStrategy::kClassic}) {
    TwoPhaseSolver solver(
        test::sharedTables() == nullptr ? nullptr : test::sharedBuild().solver->sharedTables());
    solver.setStreams({nullptr, nullptr});
    solver.setInterruptHandling(false);
    solver.targetLength = 23;
    if (strategy == SearchStrategy::kClassic) solver.searchStrategy = strategy;
    solver.solve(buffers.edges, buffers.corners);
    ASSERT_EQ(solver.lastOutcome(), SolveOutcome::kSolved);
    const std::string solution = test::solutionLine(solver.SolutionText);
    EXPECT_TRUE(quorb::test::isSolvedText(quorb::test::applyTurns(cube, solution))) << solution;
    EXPECT_EQ(test::faceTurnCount(solution), solver.lastStatistics().best);
    // Only the fast search counts its own nodes; only the classic search counts its tries.
    const bool fast = strategy == SearchStrategy::kFast;
    EXPECT_EQ(solver.lastFastStatistics().phase1Nodes > 0, fast);
    EXPECT_EQ(solver.lastStatistics().tries > 0, !fast);
  }
}

}  // namespace
}  // namespace quorb::solver
