// The owner's poll during a search: asked while the search runs, it ends a search of ten
// minutes as its time limit would, with the best solution found so far kept.
#include <gtest/gtest.h>

#include <string>

#include "solver/two_phase_solver.h"
#include "solver_test_support.h"

namespace quorb::solver {
namespace {

using test::BuiltTablesTest;
using test::CubeBuffers;

class SearchPollTest : public BuiltTablesTest {};

struct PollCase {
  const char* name;
  SearchStrategy strategy;
};

// Without the poll each search would run for ten minutes; the test's time limit is far shorter.
TEST_F(SearchPollTest, APollThatSaysStopEndsTheLongestSearch) {
  const PollCase cases[] = {
      {"fast", SearchStrategy::kFast},
      {"classic", SearchStrategy::kClassic},
  };
  const CubeBuffers cube =
      test::buffersOf(test::turnedCube("R U F' L2 D B R' U2 F L D' B2 R U' F2 L' D2 B' R2 U"));
  for (const PollCase& c : cases) {
    const auto solver = test::solverWithSharedTables();
    solver->searchStrategy = c.strategy;
    solver->timeLimitMs = 10 * 60 * 1000;
    solver->targetLength = 0;
    int asked = 0;
    int askedAfterStop = 0;
    constexpr int kStopAt = 20;
    solver->setSearchPoll([&] {
      ++asked;
      if (asked > kStopAt) ++askedAfterStop;
      return asked >= kStopAt;
    });
    solver->solve(cube.edges, cube.corners);
    EXPECT_GE(asked, kStopAt) << c.name;
    if (c.strategy == SearchStrategy::kFast) {
      // The fast search has a solution to give in a moment, even when stopped before one.
      EXPECT_EQ(solver->lastOutcome(), SolveOutcome::kSolved) << c.name;
      EXPECT_NE(solver->SolutionText[0], '\0') << c.name;
    }
    // Stopped, the search winds down at once rather than asking on and on.
    EXPECT_LT(askedAfterStop, 1000) << c.name;
  }
}

}  // namespace
}  // namespace quorb::solver
