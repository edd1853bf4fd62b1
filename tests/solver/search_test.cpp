// The two-phase search through the solver: what it writes for cubes whose solutions are
// known, its printed lines, and the solutions it improves on during one search.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "solver/random_cube.h"
#include "solver/solution_text.h"
#include "solver_test_support.h"
#include "support/cube_turns.h"

namespace quorb::solver {
namespace {

using test::BuiltTablesTest;
using test::CapturedStream;
using test::solutionLine;
using test::turnedCube;

class SearchTest : public BuiltTablesTest {};

// Solves a cube given in the 20-token form with the shared tables and collects every line.
struct SearchRun {
  SolveOutcome outcome;
  std::string text;  // SolutionText as it stands
  std::string diagnostics;
  std::string solutions;
  SearchStatistics statistics;
};

SearchRun solveCube(const std::string& cube, std::int32_t targetLength = 20,
                    std::int32_t timeLimitMs = 2000) {
  CapturedStream diagnostics;
  CapturedStream solutions;
  const auto solver = test::solverWithSharedTables(diagnostics.file(), solutions.file());
  solver->targetLength = targetLength;
  solver->timeLimitMs = timeLimitMs;
  const test::CubeBuffers buffers = test::buffersOf(cube);
  solver->solve(buffers.edges, buffers.corners);
  return {solver->lastOutcome(), solver->SolutionText, diagnostics.text(), solutions.text(),
          solver->lastStatistics()};
}

TEST_F(SearchTest, SolvedCubeGetsTheEmptySolution) {
  const SearchRun run = solveCube(std::string(quorb::test::kSolvedCube));
  EXPECT_EQ(run.outcome, SolveOutcome::kSolved);
  EXPECT_EQ(run.text, "");
  // The writer's line holds only the separator and the counts, then the search's empty line.
  EXPECT_EQ(run.solutions, ". (0q, 0f, 0s)\n\n");
  // Depth 0 is a phase-1 end whose phase-2 search at depth 0 is the solution; depth 1 is never
  // started, being above the best of 0.
  EXPECT_EQ(run.diagnostics,
            "computing depth 0...\n"
            "Done. (1 entries to phase 2 (1 tries))\n"
            " (0% save in phase 2... 0 of 1 entries)\n");
  EXPECT_EQ(run.statistics.best, 0);
}

TEST_F(SearchTest, CubeOneUFromSolvedIsSolvedInPhase2ByTheInverseTurn) {
  const SearchRun run = solveCube(turnedCube("U"));
  EXPECT_EQ(run.outcome, SolveOutcome::kSolved);
  EXPECT_EQ(run.text, "U' ");
  EXPECT_EQ(run.solutions, ". U' (1q, 1f, 1s)\n\n");
  // Phase 1 ends at once; phase 2 tries F2, L2, U and U2 (all cut) before U'. Depth 1 then
  // stops the search: its phase-2 budget would be negative.
  EXPECT_EQ(run.diagnostics,
            "computing depth 0...\n"
            "computing depth 1...\n"
            "Done. (1 entries to phase 2 (1 tries))\n"
            " (66% save in phase 2... 4 of 6 entries)\n");
  EXPECT_EQ(run.statistics.tries, 1u);
  EXPECT_EQ(run.statistics.phase2Starts, 1u);
  EXPECT_EQ(run.statistics.phase1Entries, 0u);
  EXPECT_EQ(run.statistics.phase2Entries, 6u);
  EXPECT_EQ(run.statistics.phase2Cuts, 4u);
}

TEST_F(SearchTest, CubeOneRFromSolvedIsSolvedInPhase1ByTheInverseTurn) {
  const SearchRun run = solveCube(turnedCube("R"));
  EXPECT_EQ(run.outcome, SolveOutcome::kSolved);
  EXPECT_EQ(run.text, "R' ");
  // R is tried before R' and leaves R2 for phase 2, where the move rules run on from phase
  // 1: R2 may not follow R, so that first solution is a longer one. R' then ends phase 1 on
  // the solved cube.
  const std::vector<std::string> lines = test::splitLines(run.solutions);
  ASSERT_EQ(lines.size(), 3u) << run.solutions;
  EXPECT_EQ(lines[0].substr(0, 4), "R . ") << lines[0];
  EXPECT_NE(lines[0].substr(0, 6), "R . R2") << lines[0];
  EXPECT_EQ(lines[1], "R' . (1q, 1f, 1s)");
  EXPECT_EQ(lines[2], "");
}

struct OneMoveCase {
  const char* name;
  const char* turns;     // applied to the solved cube
  const char* solution;  // the only shortest solution, as SolutionText
};

// Every move of the move set but U and R (above) applied to the solved cube.
const OneMoveCase kOneMoveCases[] = {
    {"F", "F", "F' "},
    {"F2", "F2", "F2 "},
    {"FPrime", "F'", "F "},
    {"L", "L", "L' "},
    {"L2", "L2", "L2 "},
    {"LPrime", "L'", "L "},
    {"U2", "U2", "U2 "},
    {"UPrime", "U'", "U "},
    {"B", "B", "B' "},
    {"B2", "B2", "B2 "},
    {"BPrime", "B'", "B "},
    {"R2", "R2", "R2 "},
    {"RPrime", "R'", "R "},
    {"D", "D", "D' "},
    {"D2", "D2", "D2 "},
    {"DPrime", "D'", "D "},
    {"FBPrime", "F B'", "F' B "},
    {"F2B2", "F2 B2", "F2 B2 "},
    {"FPrimeB", "F' B", "F B' "},
    {"RLPrime", "R L'", "R' L "},
    {"R2L2", "R2 L2", "R2 L2 "},
    {"RPrimeL", "R' L", "R L' "},
    {"UDPrime", "U D'", "U' D "},
    {"U2D2", "U2 D2", "U2 D2 "},
    {"UPrimeD", "U' D", "U D' "},
};

TEST_F(SearchTest, CubeOneMoveFromSolvedIsSolvedByTheInverseMove) {
  for (const OneMoveCase& c : kOneMoveCases) {
    SCOPED_TRACE(c.name);
    const SearchRun run = solveCube(turnedCube(c.turns));
    EXPECT_EQ(run.outcome, SolveOutcome::kSolved);
    EXPECT_EQ(run.text, c.solution);
  }
}

// Short scrambles of face turns, no face twice in a row.
std::vector<std::string> shortScrambles(int count, unsigned seed) {
  const char* const faces = "FLUBRD";
  const char* const amounts[] = {"", "2", "'"};
  std::mt19937 random(seed);
  std::vector<std::string> scrambles;
  for (int n = 0; n < count; ++n) {
    const int length = 2 + n % 5;
    std::string scramble;
    int lastFace = -1;
    for (int i = 0; i < length; ++i) {
      int face = static_cast<int>(random() % 6);
      while (face == lastFace) face = static_cast<int>(random() % 6);
      lastFace = face;
      scramble += std::string(1, faces[face]) + amounts[random() % 3] + " ";
    }
    scrambles.push_back(scramble);
  }
  return scrambles;
}

TEST_F(SearchTest, BestSolutionOfAShortScrambleIsNoLongerThanTheScramble) {
  for (const std::string& scramble : shortScrambles(20, 11)) {
    const std::string cube = turnedCube(scramble);
    const SearchRun run = solveCube(cube, /*targetLength=*/0);
    ASSERT_EQ(run.outcome, SolveOutcome::kSolved) << scramble;
    const std::string line = solutionLine(run.text.c_str());
    EXPECT_TRUE(quorb::test::isSolvedText(quorb::test::applyTurns(cube, line)))
        << scramble << " solved by " << line;
    EXPECT_LE(test::faceTurnCount(line), test::faceTurnCount(scramble))
        << scramble << " solved by " << line;
  }
}

// One line of the solutions stream: "<phase-1 moves> . <phase-2 moves> (%iq, %if, %is)".
struct SolutionLine {
  std::string moves;  // both phases, single blanks
  int quarterTurns = -1;
  int faceTurns = -1;
  int sliceTurns = -1;
};

bool readSolutionLine(const std::string& line, SolutionLine& solution) {
  const std::size_t open = line.rfind('(');
  if (open == std::string::npos) return false;
  if (std::sscanf(line.c_str() + open, "(%iq, %if, %is)", &solution.quarterTurns,
                  &solution.faceTurns, &solution.sliceTurns) != 3) {
    return false;
  }
  std::istringstream tokens(line.substr(0, open));
  std::string token;
  int separators = 0;
  while (tokens >> token) {
    if (token == ".") {
      ++separators;
      continue;
    }
    solution.moves += (solution.moves.empty() ? "" : " ") + token;
  }
  return separators == 1;
}

// Quarter turns of a solution line: a half turn counts two.
int quarterTurnCount(const std::string& moves) {
  std::istringstream tokens(moves);
  std::string token;
  int count = 0;
  while (tokens >> token) count += token.size() == 2 && token[1] == '2' ? 2 : 1;
  return count;
}

TEST_F(SearchTest, EverySolutionWrittenSolvesTheCubeAndIsShorterThanTheOneBefore) {
  cubetext::RandomCubeGenerator generator(77);
  std::size_t solutionsSeen = 0;
  const int cubes = 8;
  for (int n = 0; n < cubes; ++n) {
    const std::string cube = generator.nextText();
    const SearchRun run = solveCube(cube, /*targetLength=*/22);
    ASSERT_EQ(run.outcome, SolveOutcome::kSolved) << cube;
    const std::vector<std::string> lines = test::splitLines(run.solutions);
    ASSERT_GE(lines.size(), 2u) << run.solutions;
    EXPECT_EQ(lines.back(), "") << "the search's closing empty line";
    int previous = kMaxLength;
    std::string last;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      SolutionLine solution;
      ASSERT_TRUE(readSolutionLine(lines[i], solution)) << lines[i];
      EXPECT_TRUE(quorb::test::isSolvedText(quorb::test::applyTurns(cube, solution.moves)))
          << cube << " is not solved by " << lines[i];
      EXPECT_EQ(solution.faceTurns, test::faceTurnCount(solution.moves)) << lines[i];
      EXPECT_EQ(solution.quarterTurns, quarterTurnCount(solution.moves)) << lines[i];
      EXPECT_LE(solution.sliceTurns, solution.faceTurns) << lines[i];
      EXPECT_LT(solution.faceTurns, previous) << "solution " << i << " of " << cube;
      previous = solution.faceTurns;
      last = solution.moves;
      ++solutionsSeen;
    }
    EXPECT_EQ(solutionLine(run.text.c_str()), last) << "SolutionText holds the last solution";
    EXPECT_EQ(run.statistics.best, previous);
  }
  // Several cubes got more than one solution, so the order was really tested.
  EXPECT_GT(solutionsSeen, static_cast<std::size_t>(cubes));
}

// A target that no solution can miss, up to the largest a caller can set, takes the first
// depth that holds a solution, as the length bound itself (target 30) does; the clock never
// ends these searches.
TEST_F(SearchTest, TargetAboveTheLengthBoundStopsAfterTheFirstSolutionsDepth) {
  constexpr std::int32_t kPatientMs = 600000;
  cubetext::RandomCubeGenerator generator(31);
  for (int n = 0; n < 4; ++n) {
    const std::string cube = n == 0 ? turnedCube("R U") : generator.nextText();
    const SearchRun atBound = solveCube(cube, kMaxLength, kPatientMs);
    ASSERT_EQ(atBound.outcome, SolveOutcome::kSolved) << cube;
    const std::string line = solutionLine(atBound.text.c_str());
    EXPECT_TRUE(quorb::test::isSolvedText(quorb::test::applyTurns(cube, line)))
        << cube << " solved by " << line;
    for (const std::int32_t target :
         {kMaxLength + 1, 1000, std::numeric_limits<std::int32_t>::max()}) {
      SCOPED_TRACE("target " + std::to_string(target) + ", cube " + cube);
      const SearchRun run = solveCube(cube, target, kPatientMs);
      EXPECT_EQ(run.outcome, SolveOutcome::kSolved);
      EXPECT_EQ(run.text, atBound.text);
      EXPECT_EQ(run.solutions, atBound.solutions);
      EXPECT_EQ(run.diagnostics, atBound.diagnostics);
    }
  }
}

std::atomic<int> g_interruptsCaught{0};
extern "C" void catchInterrupt(int) {
  g_interruptsCaught.fetch_add(1);
}

// SIGINT during a search stops it and prints where it was, in the continuation key; the
// search then ends as usual and puts back the interrupt routine it found.
TEST_F(SearchTest, InterruptStopsTheSearchAndPrintsTheContinuationKey) {
  struct sigaction ours {};
  ours.sa_handler = catchInterrupt;
  sigemptyset(&ours.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGINT, &ours, &before), 0);

  cubetext::RandomCubeGenerator generator(99);
  const std::string cube = generator.nextText();
  CapturedStream diagnostics;
  CapturedStream solutions;
  const auto solver = test::solverWithSharedTables(diagnostics.file(), solutions.file());
  solver->setInterruptHandling(true);
  solver->targetLength = 0;
  solver->timeLimitMs = 60000;
  const test::CubeBuffers buffers = test::buffersOf(cube);
  std::atomic<bool> done{false};
  std::thread search([&] {
    solver->solve(buffers.edges, buffers.corners);
    done.store(true);
  });
  // Until the search has its own routine in place the signal reaches ours instead.
  while (!done.load()) {
    std::raise(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  search.join();

  struct sigaction after {};
  sigaction(SIGINT, &before, &after);
  EXPECT_EQ(after.sa_handler, &catchInterrupt) << "the search did not put our routine back";

  EXPECT_TRUE(solver->lastStatistics().interrupted);
  const std::string log = diagnostics.text();
  EXPECT_NE(log.find("\n*** break ***\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Done. ("), std::string::npos) << log;

  // "\nThe continuation key: " then the masks and the seven coordinates, best, depth, top and
  // the top's moves, then an empty line and the search's own closing line.
  const std::string out = solutions.text();
  const std::string heading = "\nThe continuation key: ";
  const std::size_t at = out.find(heading);
  ASSERT_NE(at, std::string::npos) << out;
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out.substr(out.size() - 3), "\n\n\n") << out;
  std::istringstream key(out.substr(at + heading.size()));
  std::vector<long> numbers;
  for (long number = 0; key >> number;) numbers.push_back(number);
  ASSERT_GE(numbers.size(), 12u) << out;
  const CubeCoordinates c = test::coordinatesOf(cube);
  const std::vector<long> cubeKey = {0,
                                     0,
                                     c.CornerTwist,
                                     c.EdgeFlip,
                                     c.MiddleEdgeLocation,
                                     c.CornerPermutation,
                                     c.UpSliceEdgePosition,
                                     c.DownSliceEdgePosition,
                                     c.MiddleSliceEdgePosition};
  EXPECT_EQ(std::vector<long>(numbers.begin(), numbers.begin() + 9), cubeKey);
  EXPECT_EQ(numbers[9], solver->lastStatistics().best);
  const long depth = numbers[10];
  const long top = numbers[11];
  EXPECT_GE(top, 0);
  EXPECT_LE(top, depth);
  ASSERT_EQ(static_cast<long>(numbers.size()), 12 + top) << out;
  for (std::size_t i = 12; i < numbers.size(); ++i) {
    EXPECT_GE(numbers[i], 0);
    EXPECT_LT(numbers[i], kMoveCount);
  }
}

}  // namespace
}  // namespace quorb::solver
