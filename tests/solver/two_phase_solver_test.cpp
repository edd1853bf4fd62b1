// The solver as the program uses it: the two error boxes, rejected input never reaching the
// search, and the life of the tables from initialize to release.
#include "solver/two_phase_solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "solver_test_support.h"
#include "support/cube_turns.h"

namespace quorb::solver {
namespace {

using test::BuiltTablesTest;
using test::CapturedStream;
using test::CubeBuffers;
using test::ReportedError;

const std::string kInvalidBox = "Invalid Cube configuration";
const std::string kImpossibleBox =
    "A side needs to be rotated... will fix this if someone finds a case, please save the cube "
    "and send it to me";

class TwoPhaseSolverTest : public BuiltTablesTest {};

struct RejectedCase {
  const char* name;
  CubeBuffers buffers;
  SolveOutcome outcome;
  const char* box;
  std::vector<std::string> diagnostics;  // the lines written, in order
};

const RejectedCase kRejectedCases[] = {
    {"EdgeFlippedInPlace",
     CubeBuffers().edge(0, "FU"),
     SolveOutcome::kImpossibleCube,
     kImpossibleBox.c_str(),
     {"Flip any edge cubie!\n"}},
    {"CornerTwisted",
     CubeBuffers().corner(5, "LDF"),
     SolveOutcome::kImpossibleCube,
     kImpossibleBox.c_str(),
     {"Twist any corner cubie clockwise!\n"}},
    {"TwoCornersExchanged",
     CubeBuffers().corner(6, "DBR").corner(7, "DLB"),
     SolveOutcome::kImpossibleCube,
     kImpossibleBox.c_str(),
     {"Swap any two edge cubies or any two corner cubies!\n"}},
    // Two stickers of one colour on one cubie: no such edge.
    {"EdgeNamingNoCubie",
     CubeBuffers().edge(2, "UU"),
     SolveOutcome::kInvalidCube,
     kInvalidBox.c_str(),
     {"Improper edge cubie: UU\n"}},
    {"EmptyCornerField",
     CubeBuffers().corner(0, ""),
     SolveOutcome::kInvalidCube,
     kInvalidBox.c_str(),
     {"Improper corner cubie: \n"}},
    {"CornerNamedTwice",
     CubeBuffers().corner(2, "URB"),
     SolveOutcome::kInvalidCube,
     kInvalidBox.c_str(),
     {"Bad corner format. (Mail me the input please.)\n"}},
    // Unknown cubies that pass the checks are refused too: the tables are made for complete
    // cubes only.
    {"TwoUnknownEdges",
     CubeBuffers().edge(3, "?").edge(8, "?"),
     SolveOutcome::kInvalidCube,
     kInvalidBox.c_str(),
     {}},
    {"UnknownEdgeOrientation",
     CubeBuffers().edge(3, "@!"),
     SolveOutcome::kInvalidCube,
     kInvalidBox.c_str(),
     {}},
    {"TwoUnknownCorners",
     CubeBuffers().corner(0, "?").corner(1, "?"),
     SolveOutcome::kInvalidCube,
     kInvalidBox.c_str(),
     {}},
};

// Solves a cube that has a solution, then the rejected cube, so that the emptied text shows;
// the box must come once, and the search must never run.
void expectRejected(const RejectedCase& c) {
  std::vector<ReportedError> errors;
  CapturedStream diagnostics;
  CapturedStream solutions;
  const auto solver = test::solverWithSharedTables(nullptr, nullptr, &errors);
  const CubeBuffers oneTurn = test::buffersOf(test::turnedCube("U"));
  solver->solve(oneTurn.edges, oneTurn.corners);
  ASSERT_STREQ(solver->SolutionText, "U' ");
  ASSERT_TRUE(errors.empty());

  solver->setStreams({diagnostics.file(), solutions.file()});
  solver->solve(c.buffers.edges, c.buffers.corners);
  EXPECT_EQ(solver->lastOutcome(), c.outcome);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, c.box);
  EXPECT_EQ(errors[0].caption, "Error");
  EXPECT_STREQ(solver->SolutionText, "");
  EXPECT_EQ(solutions.text(), "") << "the search ran";
  const std::vector<std::string> lines = test::splitLines(diagnostics.text());
  ASSERT_GE(lines.size(), c.diagnostics.size()) << diagnostics.text();
  for (std::size_t i = 0; i < c.diagnostics.size(); ++i) {
    EXPECT_EQ(lines[i] + "\n", c.diagnostics[i]) << "diagnostic line " << i;
  }
}

TEST_F(TwoPhaseSolverTest, RejectedCubeShowsItsBoxOnceEmptiesTheSolutionAndNeverSearches) {
  for (const RejectedCase& c : kRejectedCases) {
    SCOPED_TRACE(c.name);
    expectRejected(c);
  }
}

// The checks come right after the parse, so a cube that fails them gets the second box even
// when it also names unknown cubies.
const RejectedCase kUnknownCubiesFailingTheChecks[] = {
    {"OneUnknownEdgeFailsTheChecks",
     CubeBuffers().edge(5, "?"),
     SolveOutcome::kImpossibleCube,
     kImpossibleBox.c_str(),
     {"Specify position of last edge cubie!\n"}},
    {"FlipBesideTwoUnknownCorners",
     CubeBuffers().edge(0, "FU").corner(0, "?").corner(1, "?"),
     SolveOutcome::kImpossibleCube,
     kImpossibleBox.c_str(),
     {"Flip any edge cubie!\n"}},
};

TEST_F(TwoPhaseSolverTest, CubeWithUnknownCubiesFailingTheChecksGetsTheSecondBox) {
  for (const RejectedCase& c : kUnknownCubiesFailingTheChecks) {
    SCOPED_TRACE(c.name);
    expectRejected(c);
  }
}

TEST_F(TwoPhaseSolverTest, RejectionMessagesAreKeptForTheLastSolveOnly) {
  std::vector<ReportedError> errors;
  const auto solver = test::solverWithSharedTables(nullptr, nullptr, &errors);
  const CubeBuffers flipped = CubeBuffers().edge(0, "FU");
  solver->solve(flipped.edges, flipped.corners);
  EXPECT_EQ(solver->lastRejection(), std::vector<std::string>{"Flip any edge cubie!\n"});
  const CubeBuffers solved;
  solver->solve(solved.edges, solved.corners);
  EXPECT_EQ(solver->lastOutcome(), SolveOutcome::kSolved);
  EXPECT_TRUE(solver->lastRejection().empty());
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(TwoPhaseSolverTest, SolverSharingTablesIsReadyAtOnceAndSolves) {
  const auto solver = test::solverWithSharedTables();
  EXPECT_TRUE(solver->isReady());
  const CubeBuffers cube = test::buffersOf(test::turnedCube("F2 U' R"));
  solver->solve(cube.edges, cube.corners);
  EXPECT_EQ(solver->lastOutcome(), SolveOutcome::kSolved);
  EXPECT_STREQ(solver->SolutionText, "R' U F2 ");
}

TEST(TwoPhaseSolverLifeTest, SolveBeforeInitializeIsRefusedAsNotReady) {
  TwoPhaseSolver solver;
  EXPECT_EQ(solver.timeLimitMs, 2000);
  EXPECT_EQ(solver.targetLength, 20);
  EXPECT_FALSE(solver.isReady());
  bool boxShown = false;
  solver.setErrorReporter([&boxShown](std::string_view, std::string_view) { boxShown = true; });
  solver.setStreams({nullptr, nullptr});
  const CubeBuffers cube = test::buffersOf(test::turnedCube("U"));
  solver.solve(cube.edges, cube.corners);
  EXPECT_EQ(solver.lastOutcome(), SolveOutcome::kNotReady);
  EXPECT_STREQ(solver.SolutionText, "");
  EXPECT_FALSE(boxShown);
  EXPECT_EQ(solver.sharedTables(), nullptr);
}

TEST_F(TwoPhaseSolverTest, ReleaseTwiceIsSafeAndLeavesTheSolverNotReady) {
  const auto solver = test::solverWithSharedTables();
  solver->release();
  solver->release();
  EXPECT_FALSE(solver->isReady());
  EXPECT_EQ(solver->sharedTables(), nullptr);
  const CubeBuffers cube = test::buffersOf(test::turnedCube("U"));
  solver->solve(cube.edges, cube.corners);
  EXPECT_EQ(solver->lastOutcome(), SolveOutcome::kNotReady);
  // The tables it shared belong to the solver that built them, which still solves.
  const auto other = test::solverWithSharedTables();
  other->solve(cube.edges, cube.corners);
  EXPECT_STREQ(other->SolutionText, "U' ");
}

std::vector<std::int32_t> g_refusedProgress;
void recordRefusedProgress(std::int32_t percent) {
  g_refusedProgress.push_back(percent);
}

struct RefusedOptionsCase {
  const char* name;
  SolverOptions options;
};

void PrintTo(const RefusedOptionsCase& refusedCase, std::ostream* os) {
  *os << refusedCase.name;
}

class RefusedOptionsTest : public testing::TestWithParam<RefusedOptionsCase> {};

TEST_P(RefusedOptionsTest, InitializeRefusesThemWithoutBuilding) {
  TwoPhaseSolver solver;
  CapturedStream diagnostics;
  solver.setStreams({diagnostics.file(), nullptr});
  g_refusedProgress.clear();
  EXPECT_EQ(solver.initialize(GetParam().options, recordRefusedProgress), 1);
  EXPECT_EQ(solver.lastBuildResult(), BuildResult::kUnsupported);
  EXPECT_FALSE(solver.isReady());
  EXPECT_TRUE(g_refusedProgress.empty());
  EXPECT_EQ(diagnostics.text().find("Building"), std::string::npos) << diagnostics.text();
}

INSTANTIATE_TEST_SUITE_P(
    Options, RefusedOptionsTest,
    testing::Values(RefusedOptionsCase{"SinglePhase", SolverOptions{2, 0, 1, 0}},
                    RefusedOptionsCase{"SliceNaming", SolverOptions{2, 0, 0, 1}},
                    RefusedOptionsCase{"UnknownMetric", SolverOptions{4, 0, 0, 0}},
                    RefusedOptionsCase{"NoMetric", SolverOptions{0, 0, 0, 0}}),
    [](const testing::TestParamInfo<RefusedOptionsCase>& caseInfo) { return caseInfo.param.name; });

std::vector<std::int32_t> g_budgetProgress;
void recordBudgetProgress(std::int32_t percent) {
  g_budgetProgress.push_back(percent);
}

// A memory budget that the tables do not fit in ends the build where memory runs out, as
// outOfMemory with its log line, keeping nothing; the same solver builds once given room.
TEST(TwoPhaseSolverLifeTest, BuildBeyondTheMemoryBudgetEndsAsOutOfMemoryAndKeepsNothing) {
  constexpr std::size_t kMegabyte = 1024 * 1024;
  struct Case {
    const char* name;
    std::size_t budget;
    std::int32_t lastProgress;  // 0 for none
  };
  const Case cases[] = {
      {"no room for the first table", 0, 0},
      {"room for the phase-1 move tables only", 16 * kMegabyte, 3},
      {"room for the move tables only", 30 * kMegabyte, 50},
  };
  const std::string kOutOfMemoryLine = "\nNot enough memory for the solver's tables.\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoPhaseSolver solver;
    CapturedStream diagnostics;
    solver.setStreams({diagnostics.file(), nullptr});
    solver.setMemoryBudget(c.budget);
    g_budgetProgress.clear();
    EXPECT_EQ(solver.initialize(SolverOptions{}, recordBudgetProgress), 1);
    EXPECT_EQ(solver.lastBuildResult(), BuildResult::kOutOfMemory);
    EXPECT_FALSE(solver.isReady());
    EXPECT_EQ(solver.sharedTables(), nullptr);
    EXPECT_EQ(g_budgetProgress.empty() ? 0 : g_budgetProgress.back(), c.lastProgress);
    const std::string log = diagnostics.text();
    ASSERT_GE(log.size(), kOutOfMemoryLine.size()) << log;
    EXPECT_EQ(log.substr(log.size() - kOutOfMemoryLine.size()), kOutOfMemoryLine) << log;
    const CubeBuffers cube = test::buffersOf(test::turnedCube("U"));
    solver.solve(cube.edges, cube.corners);
    EXPECT_EQ(solver.lastOutcome(), SolveOutcome::kNotReady);

    solver.setMemoryBudget(std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(solver.initialize(SolverOptions{}, recordBudgetProgress), 0);
    EXPECT_EQ(solver.lastBuildResult(), BuildResult::kReady);
    solver.solve(cube.edges, cube.corners);
    EXPECT_STREQ(solver.SolutionText, "U' ");
  }
}

std::atomic<std::int32_t> g_builderProgress{0};
void recordBuilderProgress(std::int32_t percent) {
  g_builderProgress.store(percent);
}

// release() from another thread while initialize builds: it stops the builder and waits for
// it, so nothing is built or logged after it returns and nothing is left behind.
TEST(TwoPhaseSolverLifeTest, ReleaseWhileInitializeRunsStopsTheBuilderAndWaitsForIt) {
  struct Variant {
    const char* name;
    bool waitForProgress;
    bool withPump;
  };
  const Variant variants[] = {{"released at once", false, false},
                              {"released after progress 6", true, false},
                              {"released after progress 6 with a wait pump", true, true}};
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    const bool waitForProgress = variant.waitForProgress;
    TwoPhaseSolver solver;
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    solver.setStreams({log, nullptr});
    std::atomic<int> pumps{0};
    if (variant.withPump) solver.setWaitPump([&pumps] { pumps.fetch_add(1); });
    g_builderProgress.store(0);
    std::atomic<bool> finished{false};
    std::int32_t result = -1;
    std::thread builder([&] {
      result = solver.initialize(SolverOptions{2, 0, 0, 0}, recordBuilderProgress);
      finished.store(true);
    });
    if (waitForProgress) {
      while (g_builderProgress.load() < 6 && !finished.load()) std::this_thread::yield();
    }
    solver.release();
    const long loggedAtRelease = std::ftell(log);
    const std::int32_t progressAtRelease = g_builderProgress.load();
    builder.join();
    EXPECT_EQ(std::ftell(log), loggedAtRelease) << "the builder went on after release returned";
    EXPECT_EQ(g_builderProgress.load(), progressAtRelease);
    const BuildResult built = solver.lastBuildResult();
    EXPECT_TRUE(built == BuildResult::kStopped || built == BuildResult::kReady);
    EXPECT_EQ(result, built == BuildResult::kReady ? 0 : 1);
    EXPECT_FALSE(solver.isReady());
    if (built == BuildResult::kStopped) {
      EXPECT_LT(g_builderProgress.load(), 100);
      // The builder was still running when release began waiting, so the pump ran.
      if (variant.withPump) {
        EXPECT_GE(pumps.load(), 1);
      }
    }
    solver.release();
    std::fclose(log);
  }
}

std::atomic<std::int32_t> g_destroyAtProgress{0};
std::atomic<bool> g_destroyProgressReached{false};
void signalDestroyProgress(std::int32_t percent) {
  if (percent >= g_destroyAtProgress.load()) g_destroyProgressReached.store(true);
}

// The solver destroyed on this thread while another builds its tables: its destructor stops
// the builder and waits for it, and once the destructor goes on the builder must touch nothing
// of the solver. Run under the thread sanitizer in CI, which sees any access after the wait.
TEST(TwoPhaseSolverLifeTest, DestroyingTheSolverMidBuildOrAsTheBuildEndsIsSafe) {
  struct Case {
    const char* name;
    std::int32_t progress;  // destroyed once the build reports this much
    int rounds;
  };
  const Case cases[] = {{"mid-build, after progress 3", 3, 20},
                        {"mid-build, after progress 50", 50, 2},
                        {"as the build ends, after progress 100", 100, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int round = 0; round < c.rounds; ++round) {
      g_destroyAtProgress.store(c.progress);
      g_destroyProgressReached.store(false);
      auto solver = std::make_unique<TwoPhaseSolver>();
      solver->setStreams({nullptr, nullptr});
      TwoPhaseSolver* building = solver.get();
      std::int32_t result = -1;
      std::thread builder([building, &result] {
        result = building->initialize(SolverOptions{}, signalDestroyProgress);
      });
      while (!g_destroyProgressReached.load()) std::this_thread::yield();
      solver.reset();
      builder.join();
      // Progress 100 comes once the tables are published: that build has succeeded.
      if (c.progress == 100) {
        EXPECT_EQ(result, 0) << "round " << round;
      } else {
        EXPECT_TRUE(result == 0 || result == 1) << "round " << round << ": " << result;
      }
    }
  }
}

}  // namespace
}  // namespace quorb::solver
