// Helpers shared by the solver engine's tests: the solver's text buffers written field by
// field, streams captured in memory, and the tables built once per test process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "solver/coordinates.h"
#include "solver/cubie_input.h"
#include "solver/solver_tables.h"
#include "solver/solver_types.h"
#include "solver/two_phase_solver.h"

namespace quorb::solver {

// Readable names in failure messages.
void PrintTo(SolveOutcome outcome, std::ostream* os);
void PrintTo(BuildResult result, std::ostream* os);

}  // namespace quorb::solver

namespace quorb::solver::test {

// The two buffers parseCubies reads, NUL-filled, every field holding the name of its own
// position (the solved cube) until a test overwrites it.
struct CubeBuffers {
  char edges[kEdgeTextSize];
  char corners[kCornerTextSize];

  CubeBuffers();
  // Puts exactly these bytes at the start of the field (at most the field's size) and NUL
  // in the rest of it; an empty token leaves the field all NUL.
  CubeBuffers& edge(int position, std::string_view bytes);
  CubeBuffers& corner(int position, std::string_view bytes);
  // Every field the same token (such as "!").
  static CubeBuffers everyField(std::string_view edgeToken, std::string_view cornerToken);
};

// The buffers of a cube given in the 20-token text form.
CubeBuffers buffersOf(std::string_view cubeText);

// The cube after turns (such as "R U2 F'") from solved, in the 20-token text form, worked out
// by the independent applier of tests/support.
std::string turnedCube(std::string_view turns);

// A cube in the 20-token text form, parsed; the text must parse.
ParsedCube parsedCube(std::string_view cubeText);

// Expects the same cubie and orientation at every position; `what` names the case.
void expectSamePieces(const ParsedCube& actual, const ParsedCube& expected,
                      const std::string& what);

// The coordinates computed from a cube in the 20-token form; the text must parse and check.
CubeCoordinates coordinatesOf(std::string_view cubeText);

// A stream written in memory; text() gives everything written so far.
class CapturedStream {
 public:
  CapturedStream();
  ~CapturedStream();
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* file() const { return file_; }
  std::string text();

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_ = nullptr;
};

// The lines of a text, each without its line break; a last line without a break is kept.
std::vector<std::string> splitLines(const std::string& text);

// One build of every table for the process, made on first use: the solver that built it, the
// build log it wrote and the progress values it reported, in order.
struct SharedBuild {
  std::unique_ptr<TwoPhaseSolver> solver;
  std::int32_t initializeResult = -1;
  std::string log;
  std::vector<std::int32_t> progress;
};
const SharedBuild& sharedBuild();
const SolverTables* sharedTables();  // null when the build failed

// Tests that read the shared tables; a failed build fails each of them up front.
class BuiltTablesTest : public testing::Test {
 protected:
  void SetUp() override;
  const SolverTables& tables() const { return *tables_; }
  const TransformationTables& moves() const { return tables_->transformationTables; }

 private:
  const SolverTables* tables_ = nullptr;
};

// Runs `body` on up to four threads at once and waits for them all; each body takes its own
// share of the work, with a state of its own, as the program's searches do.
void runOnWorkerThreads(const std::function<void()>& body);

// A solver running the classic search with the shared tables, its lines going to the given
// streams (null drops them) and its error boxes counted into `errors` when given.
struct ReportedError {
  std::string text;
  std::string caption;
};
std::unique_ptr<TwoPhaseSolver> solverWithSharedTables(
    std::FILE* diagnostics = nullptr, std::FILE* solutions = nullptr,
    std::vector<ReportedError>* errors = nullptr);

// The solution text's tokens joined by single blanks, without the trailing blank.
std::string solutionLine(const char* solutionText);

// Face turns in a solution line: slice pairs count two, like the search's own metric.
int faceTurnCount(std::string_view line);

}  // namespace quorb::solver::test
