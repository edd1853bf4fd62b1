// Feeds arbitrary text to quorb-solve's cube reading: the 20-token line into the solver's
// buffers, then the solver's own parse and check. Whatever the text, a refusal is one short
// line of printable text. A cube that parses, checks and is wholly known is solved with tables
// built once per process, and its solution must solve it by the independent turn applier.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "solver/cube_text.h"
#include "solver/quoted_input.h"
#include "solver/cubie_input.h"
#include "solver/two_phase_solver.h"
#include "support/cube_turns.h"

namespace {

using quorb::solver::SolveOutcome;

// Longer than any refusal the conversion writes, with its quoted token at its longest.
constexpr std::size_t kLongestErrorLine = 300;

void checkReadable(std::string_view line) {
  if (line.empty() || line.size() > kLongestErrorLine) __builtin_trap();
  for (const char c : line) {
    if (c < 0x20 || c >= 0x7f) __builtin_trap();
  }
}

// Tables built once; the first solution found is enough to check, and the short time limit
// keeps each input fast however deep that solution lies.
quorb::solver::TwoPhaseSolver& sharedSolver() {
  static quorb::solver::TwoPhaseSolver* const solver = [] {
    auto* built = new quorb::solver::TwoPhaseSolver;
    built->setStreams({nullptr, nullptr});
    built->setErrorReporter([](std::string_view, std::string_view) {});
    built->setInterruptHandling(false);
    if (built->initialize(quorb::solver::SolverOptions{}, nullptr) != 0) __builtin_trap();
    built->targetLength = quorb::solver::kMaxLength;
    built->timeLimitMs = 50;
    return built;
  }();
  return *solver;
}

// The parsed cube in the plain 20-token form, each token the first of its cubie's names.
std::string canonicalText(const quorb::solver::ParsedCube& cube) {
  using quorb::cubetext::kCornerCount;
  using quorb::cubetext::kEdgeCount;
  std::string text;
  for (int p = 0; p < kEdgeCount; ++p) {
    const int cubie = cube.edgeCubie[p];
    const int orient = cube.edgeOrient[p];
    if (cubie < 1 || cubie > kEdgeCount || orient < 1 || orient > 2) __builtin_trap();
    text.append(quorb::solver::kEdgeNames[(orient - 1) * kEdgeCount + cubie - 1]).append(" ");
  }
  for (int p = 0; p < kCornerCount; ++p) {
    const int cubie = cube.cornerCubie[p];
    const int orient = cube.cornerOrient[p];
    if (cubie < 1 || cubie > kCornerCount || orient < 1 || orient > 3) __builtin_trap();
    text.append(quorb::solver::kCornerNames[(orient - 1) * kCornerCount + cubie - 1]);
    if (p + 1 < kCornerCount) text.append(" ");
  }
  return text;
}

// A token that is one of the first names of a cubie must come back as it was written.
void checkPlainNamesKept(std::string_view input, const std::string& canonical) {
  const auto given = quorb::cubetext::splitTokens(input);
  const auto parsed = quorb::cubetext::splitTokens(canonical);
  for (std::size_t i = 0; i < given.size(); ++i) {
    const bool isEdge = i < static_cast<std::size_t>(quorb::cubetext::kEdgeCount);
    const char* const* names = isEdge ? quorb::solver::kEdgeNames : quorb::solver::kCornerNames;
    // Every edge name, and the corner names of the three orientations (the other 24 corner
    // names list a cubie's letters the other way round).
    for (int j = 0; j < 24; ++j) {
      if (given[i] == names[j] && parsed[i] != given[i]) __builtin_trap();
    }
  }
}

void checkSolution(const std::string& cube, const char* solutionText, std::size_t capacity) {
  const std::string line = quorb::cubetext::solutionLine(solutionText, capacity);
  if (quorb::cubetext::splitTokens(line).size() >=
      static_cast<std::size_t>(quorb::solver::kMaxLength)) {
    __builtin_trap();
  }
  try {
    if (!quorb::test::isSolvedText(quorb::test::applyTurns(cube, line))) __builtin_trap();
  } catch (...) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkReadable(quorb::cubetext::quotedToken(text));

  const quorb::cubetext::FaceletConversion conversion = quorb::cubetext::toFaceletText(text);
  if (!conversion.ok) {
    checkReadable(conversion.error);
    return 0;
  }
  const char* const edges = conversion.text.edges.data();
  const char* const corners = conversion.text.corners.data();
  quorb::solver::ParsedCube cube{};
  quorb::solver::MessageSink messages;
  SolveOutcome expected = SolveOutcome::kSolved;
  bool refusedByText = true;
  if (quorb::solver::parseCubies(edges, corners, cube, messages) != 0) {
    expected = SolveOutcome::kInvalidCube;
  } else if (quorb::solver::checkCubies(cube, messages) != 0) {
    expected = SolveOutcome::kImpossibleCube;
  } else {
    refusedByText = false;
    if (!quorb::solver::isCompletelyKnown(cube)) expected = SolveOutcome::kInvalidCube;
  }
  // The parser and the checks give a reason exactly when they refuse.
  if (refusedByText == messages.empty()) __builtin_trap();
  for (const std::string& message : messages) {
    const std::string reason = quorb::cubetext::escapedBytes(message.substr(0, message.find('\n')));
    if (!reason.empty()) checkReadable(reason);
  }

  quorb::solver::TwoPhaseSolver& solver = sharedSolver();
  solver.solve(edges, corners);
  const SolveOutcome outcome = solver.lastOutcome();
  if (expected != SolveOutcome::kSolved) {
    if (outcome != expected) __builtin_trap();
    return 0;
  }
  if (outcome == SolveOutcome::kNoSolution) return 0;  // the short time limit ran out
  if (outcome != SolveOutcome::kSolved) __builtin_trap();
  const std::string canonical = canonicalText(cube);
  checkPlainNamesKept(text, canonical);
  checkSolution(canonical, solver.SolutionText, sizeof solver.SolutionText);
  return 0;
}
