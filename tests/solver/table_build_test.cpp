// Building every table: the build log line by line, the progress values in order, the
// pruning tables' entries as the exact distances they claim to be, and a build that runs out
// of memory anywhere ending as outOfMemory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "solver/move_tables.h"
#include "solver/pruning_tables.h"
#include "solver_test_support.h"

namespace quorb::solver {
namespace {

using test::BuiltTablesTest;
using test::sharedBuild;

class TableBuildTest : public BuiltTablesTest {};

const std::string kTransformationLog =
    "\nBuilding transformation tables...\n"
    " - twists of corners... 2187 items per move.\n"
    " - flips of edges... 2048 items per move.\n"
    " - locations of middle edges... 495 items per move.\n"
    " - permutations of corners... 40320 items per move.\n"
    " - permutations of up and down edges... 40320 items per move.\n"
    " - permutations of middle edges... 24 items per move.\n"
    " - locations of slice edges...\n"
    "   - up...     11880 items per move.\n"
    "   - down...   11880 items per move.\n"
    "   - middle... 11880 items per move.\n"
    // Two dots of the heading, then one before each of the rows 0, 256, ..., 1536.
    " - up and down edges' transformations......... 1680 x 1680 items.\n"
    " - slice edges' transformations...\n"
    "   - up...     11880 items.\n"
    "   - down...   11880 items.\n"
    "   - middle... 11880 items.\n"
    " - slice edges' characters for phase 2...\n"
    "   - up...   11880 items.\n"
    "   - down... 11880 items.\n"
    "Transformation tables done.\n";

TEST_F(TableBuildTest, InitializeSucceeds) {
  EXPECT_EQ(sharedBuild().initializeResult, 0);
  EXPECT_EQ(sharedBuild().solver->lastBuildResult(), BuildResult::kReady);
  EXPECT_TRUE(sharedBuild().solver->isReady());
  EXPECT_EQ(sharedBuild().solver->timeLimitMs, 2000);
  EXPECT_EQ(sharedBuild().solver->targetLength, 20);
}

TEST_F(TableBuildTest, TransformationTablesLogTheirLinesFirst) {
  const std::string& log = sharedBuild().log;
  ASSERT_GE(log.size(), kTransformationLog.size()) << log;
  EXPECT_EQ(log.substr(0, kTransformationLog.size()), kTransformationLog);
}

// What the pruning part of the log must hold: fixed lines, and blocks of level lines.
struct LogStep {
  const char* line;     // a fixed line, or null for a block of level lines
  std::uint32_t total;  // the last total of the block: the table's entry count
};

const std::vector<LogStep> kPruningLog = {
    {"", 0},
    {"Building pruning tables...", 0},
    {" - edge flips number: small, corner twists number: small", 0},
    {nullptr, 1082565},  // TwistLocationTable, which has no title
    {"", 0},
    {" - edge flips (phase 1): none", 0},
    {"", 0},
    {" - edge flips - middle edge locations (phase 1, 1 x 1 goal/s):", 0},
    {nullptr, 1013760},
    {"", 0},
    {" - corner twists - edge flips (phase 1, 1 x 1 goal/s):", 0},
    {nullptr, 4478976},
    {"", 0},
    {" - corner permutations (phase 1): none", 0},
    {"", 0},
    {" - upslice edge positions - middle edge locations (phase 1): none", 0},
    {"", 0},
    {" - downslice edge positions - middle edge locations (phase 1): none", 0},
    {"", 0},
    {" - middle slice edge positions (phase 1): none", 0},
    {"", 0},
    {" - middle edge permutations - corner permutations (phase 2, 1 x 1 goal/s):", 0},
    {nullptr, 967680},
    {"", 0},
    {" - middle edge - updown edge permutations (phase 2, 1 x 1):", 0},
    {nullptr, 967680},
    {"Pruning tables done.", 0},
};

// A level line "   %2i %8i %10u", read back; false when the line is not one.
bool readLevelLine(const std::string& line, int& level, int& count, std::uint32_t& total) {
  if (std::sscanf(line.c_str(), "%d %d %u", &level, &count, &total) != 3) return false;
  char formatted[64];
  std::snprintf(formatted, sizeof formatted, "   %2i %8i %10u", level, count, total);
  return line == formatted;
}

TEST_F(TableBuildTest, PruningTablesLogTitlesAndLevelsInOrder) {
  const std::string& log = sharedBuild().log;
  ASSERT_GE(log.size(), kTransformationLog.size());
  const std::string text = log.substr(kTransformationLog.size());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "the log ends inside a line";
  const std::vector<std::string> lines = test::splitLines(text);
  std::size_t next = 0;
  for (const LogStep& step : kPruningLog) {
    if (step.line != nullptr) {
      ASSERT_LT(next, lines.size()) << "the log ends before \"" << step.line << "\"";
      ASSERT_EQ(lines[next], step.line) << "line " << next << " of the pruning log";
      ++next;
      continue;
    }
    // The block starts at level 0 with the one goal pair; each level adds what it reached.
    ASSERT_LT(next, lines.size());
    EXPECT_EQ(lines[next], "    0        1          1") << "first level line";
    std::uint32_t sum = 0;
    int expectedLevel = 0;
    int level = 0;
    int count = 0;
    std::uint32_t total = 0;
    while (next < lines.size() && readLevelLine(lines[next], level, count, total)) {
      EXPECT_EQ(level, expectedLevel) << lines[next];
      EXPECT_GT(count, 0) << lines[next];
      sum += static_cast<std::uint32_t>(count);
      EXPECT_EQ(total, sum) << lines[next];
      ++expectedLevel;
      ++next;
    }
    EXPECT_GT(expectedLevel, 1) << "no level lines before line " << next;
    EXPECT_EQ(total, step.total) << "last level line of the block ending at line " << next;
  }
  EXPECT_EQ(next, lines.size()) << "lines after \"Pruning tables done.\"";
}

TEST_F(TableBuildTest, ProgressRisesThroughEveryStepAndEndsAt100) {
  std::vector<std::int32_t> expected = {3, 6, 9, 11};
  for (std::int32_t p = 13; p <= 49; ++p) expected.push_back(p);  // layerMerge, every 45 rows
  expected.insert(expected.end(), {50, 53, 56, 59});
  for (std::int32_t p = 59; p <= 66; ++p) expected.push_back(p);  // twist-flip level 7
  for (std::int32_t p = 67; p <= 90; ++p) expected.push_back(p);  // twist-flip level 8
  expected.insert(expected.end(), {91, 92, 94, 97, 100});  // 92: twist-flip done
  EXPECT_EQ(sharedBuild().progress, expected);
}

// One pruning table with the moves it was filled with.
struct PruningView {
  const char* name;
  const PruningTable& table;
  std::int32_t firstRange;
  std::int32_t secondRange;
  int moveCount;
  int costOffset;  // 0 for the 27 moves, 27 for the phase-2 moves
  std::function<std::int32_t(int move, std::int32_t)> firstAfter;
  std::function<std::int32_t(int move, std::int32_t)> secondAfter;
};

std::vector<PruningView> everyPruningTable(const SolverTables& tables) {
  const TransformationTables& t = tables.transformationTables;
  const PruningTables& p = tables.pruningTables;
  const auto twist = [&t](int m, std::int32_t x) -> std::int32_t { return t.twistMoves.at(m, x); };
  const auto flip = [&t](int m, std::int32_t x) -> std::int32_t { return t.flipMoves.at(m, x); };
  const auto location = [&t](int m, std::int32_t x) -> std::int32_t {
    return t.locationMoves.at(m, x);
  };
  const auto middle = [&t](int i, std::int32_t x) -> std::int32_t {
    return t.middleEdgePermutationMoves.at(i, x);
  };
  const auto corners = [&t](int i, std::int32_t x) -> std::int32_t {
    return t.cornerPermutationMoves.at(t.phase2Moves[static_cast<std::size_t>(i)], x);
  };
  const auto upDown = [&t](int i, std::int32_t x) -> std::int32_t {
    return t.udEdgePermutationMoves.at(i, x);
  };
  return {
      {"TwistLocationTable", p.TwistLocationTable, 2187, 495, kMoveCount, 0, twist, location},
      {"FlipLocationTable", p.FlipLocationTable, 2048, 495, kMoveCount, 0, flip, location},
      {"TwistFlipTable", p.TwistFlipTable, 2187, 2048, kMoveCount, 0, twist, flip},
      {"MiddleCornerTable", p.MiddleCornerTable, 24, 40320, kPhase2MoveCount, kMoveCount, middle,
       corners},
      {"MiddleUpDownTable", p.MiddleUpDownTable, 24, 40320, kPhase2MoveCount, kMoveCount, middle,
       upDown},
  };
}

TEST_F(TableBuildTest, PruningTablesHaveTheRangesOfCompleteCubes) {
  EXPECT_FALSE(tables().pruningTables.bigFlips);
  EXPECT_FALSE(tables().pruningTables.bigTwists);
  for (const PruningView& view : everyPruningTable(tables())) {
    ASSERT_TRUE(view.table.exists()) << view.name;
    EXPECT_EQ(view.table.firstRange(), view.firstRange) << view.name;
    EXPECT_EQ(view.table.secondRange(), view.secondRange) << view.name;
    EXPECT_EQ(view.table.entries(), static_cast<std::size_t>(view.firstRange) *
                                        static_cast<std::size_t>(view.secondRange))
        << view.name;
  }
}

TEST_F(TableBuildTest, EveryPruningEntryIsReachedAndOnlyTheGoalIsZero) {
  for (const PruningView& view : everyPruningTable(tables())) {
    const std::uint8_t* data = view.table.data();
    std::size_t zeros = 0;
    for (std::size_t i = 0; i < view.table.entries(); ++i) {
      ASSERT_LT(data[i], kUnreached) << view.name << " entry " << i;
      if (data[i] == 0) ++zeros;
    }
    EXPECT_EQ(zeros, 1u) << view.name;
    EXPECT_EQ(view.table.at(0, 0), 0) << view.name;
  }
}

// Fast search packs the phase-1 tables two entries a byte: no phase-1 entry needs more than
// four bits (the phase-1 diameter is 12), and each table reaches past its goal.
TEST_F(TableBuildTest, Phase1EntriesFitInFourBits) {
  const PruningTables& p = tables().pruningTables;
  struct Phase1Table {
    const char* name;
    const PruningTable& bytes;
    std::size_t entries;
  };
  const Phase1Table phase1[] = {
      {"TwistLocationTable", p.TwistLocationTable, 1082565},
      {"FlipLocationTable", p.FlipLocationTable, 1013760},
      {"TwistFlipTable", p.TwistFlipTable, 4478976},
  };
  for (const Phase1Table& table : phase1) {
    ASSERT_EQ(table.bytes.entries(), table.entries) << table.name;
    const std::uint8_t* bytes = table.bytes.data();
    const std::int32_t largest = *std::max_element(bytes, bytes + table.entries);
    EXPECT_LE(largest, 12) << table.name;
    EXPECT_GT(largest, 0) << table.name;
    EXPECT_EQ(bytes[0], 0) << table.name;
  }
}

// An entry is the least cost to the goal: no move leads to an entry more than its cost
// closer, and away from the goal some move leads to one exactly its cost closer.
TEST_F(TableBuildTest, PruningEntriesAreExactDistancesInTheFaceTurnMetric) {
  const MoveCostTable& costs = tables().moveCosts;
  for (const PruningView& view : everyPruningTable(tables())) {
    const std::size_t stride = view.table.entries() / 40000 + 1;
    for (std::size_t index = 0; index < view.table.entries(); index += stride) {
      const auto first =
          static_cast<std::int32_t>(index / static_cast<std::size_t>(view.secondRange));
      const auto second =
          static_cast<std::int32_t>(index % static_cast<std::size_t>(view.secondRange));
      const int distance = view.table.at(first, second);
      int best = kUnreached + 4;
      for (int m = 0; m < view.moveCount; ++m) {
        const int cost = costs[view.costOffset + m];
        const int neighbour = view.table.at(view.firstAfter(m, first), view.secondAfter(m, second));
        ASSERT_GE(neighbour + cost, distance)
            << view.name << " (" << first << ", " << second << ") move " << m;
        best = std::min(best, neighbour + cost);
      }
      if (distance != 0) {
        ASSERT_EQ(best, distance) << view.name << " (" << first << ", " << second << ")";
      }
    }
  }
}

// The address and thread sanitizers reserve far more address space than any limit below.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerReservesAddressSpace = true;
#elif defined(__has_feature)
constexpr bool kSanitizerReservesAddressSpace =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitizerReservesAddressSpace = false;
#endif

constexpr int kLimitNotSet = 100;  // table_build_child's status when it could not set its limit

// Runs table_build_child with `megabytes` of address-space headroom; returns its wait status,
// whose exit code is the BuildResult.
int buildWithAddressSpaceHeadroom(std::size_t megabytes) {
  const std::string headroom = std::to_string(megabytes);
  const pid_t child = fork();
  if (child == 0) {
    execl(QUORB_TABLE_BUILD_CHILD, QUORB_TABLE_BUILD_CHILD, headroom.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return status;
}

std::string describeStatus(int status) {
  if (status == -1) return "no child";
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status)) return "did not exit";
  if (WEXITSTATUS(status) == kLimitNotSet) return "the limit could not be set";
  if (WEXITSTATUS(status) == 127) return "table_build_child did not start";
  std::ostringstream text;
  PrintTo(static_cast<BuildResult>(WEXITSTATUS(status)), &text);
  return text.str();
}

// Every megabyte of headroom from none to more than the build takes, so that memory runs out
// at each allocation of the build in turn: the big tables, the lists of the fills, the helper
// threads' stacks and states, the successor tables. Each must end the build as outOfMemory,
// never as an abort.
TEST(TableBuildMemoryTest, RunningOutOfAddressSpaceAnywhereEndsAsOutOfMemory) {
  if (kSanitizerReservesAddressSpace) {
    GTEST_SKIP() << "the sanitizer reserves address space";
  }
  constexpr std::size_t kMostHeadroomMegabytes = 90;
  for (std::size_t megabytes = 0; megabytes <= kMostHeadroomMegabytes; ++megabytes) {
    const std::string result = describeStatus(buildWithAddressSpaceHeadroom(megabytes));
    EXPECT_TRUE(result == "outOfMemory" || result == "ready")
        << megabytes << " MB of headroom: " << result;
    if (megabytes == 0) {
      EXPECT_EQ(result, "outOfMemory") << "without headroom";
    }
  }
  // With room to spare the same child builds: the limits above were what stopped it.
  EXPECT_EQ(describeStatus(buildWithAddressSpaceHeadroom(400)), "ready");
}

}  // namespace
}  // namespace quorb::solver
