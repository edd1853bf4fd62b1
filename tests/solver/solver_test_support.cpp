/*
 * Turns cube texts into the data the solver's stages take, and builds the solver's tables once for
 * the whole test process. A cube text is converted to the two facelet buffers, parsed into cubies
 * and, for coordinates, checked before they are computed; a step that fails is recorded as a gtest
 * failure, and the helper still returns a value. The table helpers all draw on one static build,
 * so whichever runs first pays for it. Solvers made later share those tables and differ only in
 * their streams and error reporter.
 */
#include "solver_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "solver/cube_text.h"
#include "support/cube_turns.h"

namespace quorb::solver {

// The enumerator's value is the index, so the names must keep the enum's order, and a new
// enumerator needs a name here or the index runs past the array.
void PrintTo(SolveOutcome outcome, std::ostream* os) {
  constexpr const char* kNames[] = {"notRun",      "solved",         "noSolution",
                                    "invalidCube", "impossibleCube", "notReady"};
  *os << kNames[static_cast<int>(outcome)];
}

// The out-of-memory test compares these words with "outOfMemory" and "ready", so changing a
// spelling here breaks it.
void PrintTo(BuildResult result, std::ostream* os) {
  constexpr const char* kNames[] = {"ready", "outOfMemory", "stopped", "unsupported"};
  *os << kNames[static_cast<int>(result)];
}

}  // namespace quorb::solver

namespace quorb::solver::test {
namespace {

// Clearing the whole field first removes any longer token left from before. Bytes beyond the field
// are cut off, and a token that fills it leaves no NUL.
void writeField(char* field, int fieldSize, std::string_view bytes) {
  std::memset(field, 0, static_cast<std::size_t>(fieldSize));
  std::memcpy(field, bytes.data(), std::min(bytes.size(), static_cast<std::size_t>(fieldSize)));
}

// The reporter is a plain function and cannot capture a vector, so the values pass through this
// static one.
std::vector<std::int32_t>& recordedProgress() {
  static std::vector<std::int32_t> values;
  return values;
}

// A plain function, as the solver's reporter must be.
void recordProgress(std::int32_t percent) {
  recordedProgress().push_back(percent);
}

}  // namespace

CubeBuffers::CubeBuffers() : edges{}, corners{} {
  for (int p = 0; p < kEdgeCount; ++p) edge(p, kEdgeNames[p]);
  for (int p = 0; p < kCornerCount; ++p) corner(p, kCornerNames[p]);
}

// The position is not checked and must lie in 0 to kEdgeCount - 1. Returning the object lets calls
// be chained.
CubeBuffers& CubeBuffers::edge(int position, std::string_view bytes) {
  writeField(edges + position * kEdgeFieldSize, kEdgeFieldSize, bytes);
  return *this;
}

CubeBuffers& CubeBuffers::corner(int position, std::string_view bytes) {
  writeField(corners + position * kCornerFieldSize, kCornerFieldSize, bytes);
  return *this;
}

CubeBuffers CubeBuffers::everyField(std::string_view edgeToken, std::string_view cornerToken) {
  CubeBuffers buffers;
  for (int p = 0; p < kEdgeCount; ++p) buffers.edge(p, edgeToken);
  for (int p = 0; p < kCornerCount; ++p) buffers.corner(p, cornerToken);
  return buffers;
}

CubeBuffers buffersOf(std::string_view cubeText) {
  const cubetext::FaceletConversion conversion = cubetext::toFaceletText(cubeText);
  EXPECT_TRUE(conversion.ok) << conversion.error << " in \"" << cubeText << "\"";
  CubeBuffers buffers;
  std::memcpy(buffers.edges, conversion.text.edges.data(), sizeof buffers.edges);
  std::memcpy(buffers.corners, conversion.text.corners.data(), sizeof buffers.corners);
  return buffers;
}

std::string turnedCube(std::string_view turns) {
  return quorb::test::applyTurns(quorb::test::kSolvedCube, turns);
}

// Unlike coordinatesOf, this does not call checkCubies, so pieces that parse but would fail that
// check come back without complaint.
ParsedCube parsedCube(std::string_view cubeText) {
  const CubeBuffers buffers = buffersOf(cubeText);
  ParsedCube cube{};
  MessageSink messages;
  EXPECT_EQ(parseCubies(buffers.edges, buffers.corners, cube, messages), 0) << cubeText;
  return cube;
}

void expectSamePieces(const ParsedCube& actual, const ParsedCube& expected,
                      const std::string& what) {
  for (int p = 0; p < kEdgeCount; ++p) {
    EXPECT_EQ(actual.edgeCubie[p], expected.edgeCubie[p]) << what << ", edge position " << p;
    EXPECT_EQ(actual.edgeOrient[p], expected.edgeOrient[p]) << what << ", edge position " << p;
  }
  for (int p = 0; p < kCornerCount; ++p) {
    EXPECT_EQ(actual.cornerCubie[p], expected.cornerCubie[p]) << what << ", corner position " << p;
    EXPECT_EQ(actual.cornerOrient[p], expected.cornerOrient[p])
        << what << ", corner position " << p;
  }
}

CubeCoordinates coordinatesOf(std::string_view cubeText) {
  const CubeBuffers buffers = buffersOf(cubeText);
  ParsedCube cube{};
  MessageSink messages;
  EXPECT_EQ(parseCubies(buffers.edges, buffers.corners, cube, messages), 0) << cubeText;
  EXPECT_EQ(checkCubies(cube, messages), 0) << cubeText;
  // Both calls above write to the same sink, so a message from either fails here even when the
  // return values were 0.
  EXPECT_TRUE(messages.empty()) << cubeText << ": " << (messages.empty() ? "" : messages[0]);
  CubeCoordinates coordinates{};
  computeCoordinates(cube, coordinates);
  return coordinates;
}

// open_memstream keeps the addresses of buffer_ and size_. Both are declared before file_, so
// their initializers have already run and cannot overwrite what the stream stores.
CapturedStream::CapturedStream() : file_(open_memstream(&buffer_, &size_)) {
  if (file_ == nullptr) ADD_FAILURE() << "open_memstream failed";
}

// The stream must be closed before its buffer is freed, because closing still flushes into it and
// leaves the memory to the caller.
CapturedStream::~CapturedStream() {
  if (file_ != nullptr) std::fclose(file_);
  std::free(buffer_);
}

std::string CapturedStream::text() {
  // buffer_ and size_ are only brought up to date by a flush or close.
  std::fflush(file_);
  return buffer_ == nullptr ? std::string() : std::string(buffer_, size_);
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final line break leaves start at the text's size and ends the loop, so "a\n" gives one line
  // and "a\n\nb" gives "a", "" and "b".
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

const SharedBuild& sharedBuild() {
  // Initialization of a local static runs once, even when several threads arrive together; the
  // others wait for it.
  static const SharedBuild build = [] {
    SharedBuild result;
    CapturedStream log;
    result.solver = std::make_unique<TwoPhaseSolver>();
    result.solver->setStreams({log.file(), nullptr});
    recordedProgress().clear();
    result.initializeResult = result.solver->initialize(SolverOptions{2, 0, 0, 0}, recordProgress);
    // The solver outlives this lambda but the log does not, so it must let go of the stream before
    // the log is destroyed.
    result.solver->setStreams({nullptr, nullptr});
    result.log = log.text();
    result.progress = recordedProgress();
    return result;
  }();
  return build;
}

const SolverTables* sharedTables() {
  // The pointer owns nothing; it relies on the solver in the static build holding on to the
  // tables.
  return sharedBuild().solver->sharedTables().get();
}

void BuiltTablesTest::SetUp() {
  tables_ = sharedTables();
  // A fatal failure in SetUp makes gtest skip the test body, so tables() never dereferences null
  // there.
  ASSERT_NE(tables_, nullptr) << "the solver tables were not built (initialize returned "
                              << sharedBuild().initializeResult << ")";
}

void runOnWorkerThreads(const std::function<void()>& body) {
  // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1, and
  // 16 into 4.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> threads;
  // Each thread gets a copy of the same function and no index, so the bodies must divide the work
  // among themselves through state they share.
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(body);
  for (std::thread& thread : threads) thread.join();
}

std::unique_ptr<TwoPhaseSolver> solverWithSharedTables(std::FILE* diagnostics, std::FILE* solutions,
                                                       std::vector<ReportedError>* errors) {
  auto solver = std::make_unique<TwoPhaseSolver>(sharedBuild().solver->sharedTables());
  // These tests examine the classic search's order, log and statistics; fast search's tests
  // choose it themselves.
  solver->searchStrategy = SearchStrategy::kClassic;
  solver->setStreams({diagnostics, solutions});
  solver->setInterruptHandling(false);
  if (errors != nullptr) {
    // The lambda keeps the bare pointer, so the vector must outlive any report from the solver.
    // The views are copied into strings to last beyond the call.
    solver->setErrorReporter([errors](std::string_view text, std::string_view caption) {
      errors->push_back({std::string(text), std::string(caption)});
    });
  } else {
    // With no list to collect them, an error box the test did not expect becomes a test failure.
    solver->setErrorReporter([](std::string_view text, std::string_view caption) {
      ADD_FAILURE() << "unexpected error box \"" << text << "\" (" << caption << ")";
    });
  }
  return solver;
}

std::string solutionLine(const char* solutionText) {
  return cubetext::solutionLine(solutionText, kSolutionTextSize);
}

int faceTurnCount(std::string_view line) {
  return static_cast<int>(cubetext::splitTokens(line).size());
}

}  // namespace quorb::solver::test
