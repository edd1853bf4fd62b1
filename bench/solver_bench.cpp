// Benchmarks of the solver: the whole table build, solving uniformly random cubes at two
// targets, and a digest of the solutions of a fixed set of cubes so that two builds can be
// compared for answers as well as for speed.
#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "solver/cube_text.h"
#include "solver/random_cube.h"
#include "solver/two_phase_solver.h"

namespace {

using quorb::cubetext::FaceletText;
using quorb::solver::SolveOutcome;
using quorb::solver::TwoPhaseSolver;

// Far beyond what any search for 20 face turns needs, so that the target, not the clock,
// ends every such search and the answer depends only on the cube.
constexpr std::int32_t kPatientMs = 600000;

// The search argument of BM_SolveRandomCube.
constexpr std::int64_t kClassicSearch = 0;
constexpr std::int64_t kFastSearch = 1;

void quiet(TwoPhaseSolver& solver) {
  solver.setStreams({nullptr, nullptr});
  solver.setErrorReporter([](std::string_view, std::string_view) {});
  solver.setInterruptHandling(false);
}

// Built once for all the solving benchmarks, outside their timing.
std::shared_ptr<const quorb::solver::SolverTables> sharedTables() {
  static const std::shared_ptr<const quorb::solver::SolverTables> tables = [] {
    TwoPhaseSolver builder;
    quiet(builder);
    return builder.initialize(quorb::solver::SolverOptions{}, nullptr) == 0 ? builder.sharedTables()
                                                                            : nullptr;
  }();
  return tables;
}

std::vector<FaceletText> randomCubes(std::uint64_t seed, int count) {
  quorb::cubetext::RandomCubeGenerator generator(seed);
  std::vector<FaceletText> cubes;
  for (int i = 0; i < count; ++i) {
    cubes.push_back(quorb::cubetext::toFaceletText(generator.nextText()).text);
  }
  return cubes;
}

int turnCount(const std::string& line) {
  return static_cast<int>(quorb::cubetext::splitTokens(line).size());
}

void BM_Initialize(benchmark::State& state) {
  std::optional<TwoPhaseSolver> solver;
  for (auto _ : state) {
    solver.emplace();
    quiet(*solver);
    if (solver->initialize(quorb::solver::SolverOptions{}, nullptr) != 0) {
      state.SkipWithError("the table build failed");
      break;
    }
    state.PauseTiming();
    solver.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Initialize)->Unit(benchmark::kMillisecond)->UseRealTime();

// One random cube per iteration, a new one each time. Arguments: the target (21 stops at the
// first solution of at most 20 face turns), the time limit and the search (0 classic, 1 fast). "turns" is the mean solution
// length; "missed" counts the cubes whose search ended at the time limit without reaching
// the target.
void BM_SolveRandomCube(benchmark::State& state) {
  const auto tables = sharedTables();
  if (!tables) {
    state.SkipWithError("the table build failed");
    return;
  }
  const std::vector<FaceletText> cubes = randomCubes(2, static_cast<int>(state.max_iterations));
  TwoPhaseSolver solver(tables);
  quiet(solver);
  solver.targetLength = static_cast<std::int32_t>(state.range(0));
  solver.timeLimitMs = static_cast<std::int32_t>(state.range(1));
  solver.searchStrategy = state.range(2) == kFastSearch ? quorb::solver::SearchStrategy::kFast
                                                        : quorb::solver::SearchStrategy::kClassic;
  std::size_t next = 0;
  double turns = 0;
  double missed = 0;
  for (auto _ : state) {
    const FaceletText& cube = cubes[next++ % cubes.size()];
    solver.solve(cube.edges.data(), cube.corners.data());
    if (solver.lastOutcome() != SolveOutcome::kSolved) {
      state.SkipWithError("a random cube was not solved");
      break;
    }
    const int length =
        turnCount(quorb::cubetext::solutionLine(solver.SolutionText, sizeof solver.SolutionText));
    turns += length;
    if (solver.targetLength > 0 && length >= solver.targetLength) ++missed;
  }
  state.counters["turns"] = benchmark::Counter(turns, benchmark::Counter::kAvgIterations);
  state.counters["missed"] = missed;
}
BENCHMARK(BM_SolveRandomCube)
    ->ArgNames({"target", "limitMs", "fast"})
    ->Args({21, kPatientMs, kClassicSearch})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SolveRandomCube)
    ->ArgNames({"target", "limitMs", "fast"})
    ->Args({20, 10000, kClassicSearch})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Fast search at the program's targets and for "Best Solution" within two seconds.
BENCHMARK(BM_SolveRandomCube)
    ->ArgNames({"target", "limitMs", "fast"})
    ->Args({21, kPatientMs, kFastSearch})
    ->Args({20, 2000, kFastSearch})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SolveRandomCube)
    ->ArgNames({"target", "limitMs", "fast"})
    ->Args({0, 2000, kFastSearch})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Solves a fixed set of cubes at target 21 with two solvers, the second in reverse order, so
// that any state carried from one solve to the next would show as a difference. The label
// carries an FNV-1a digest of all solution lines: equal digests from two builds mean equal
// answers for every cube of the set.
void BM_SolutionDigest(benchmark::State& state) {
  const auto tables = sharedTables();
  if (!tables) {
    state.SkipWithError("the table build failed");
    return;
  }
  constexpr int kCubes = 10;
  const std::vector<FaceletText> cubes = randomCubes(1, kCubes);
  std::uint64_t digest = 0;
  double turns = 0;
  for (auto _ : state) {
    TwoPhaseSolver forward(tables);
    TwoPhaseSolver backward(tables);
    std::vector<std::string> forwardLines(cubes.size());
    std::vector<std::string> backwardLines(cubes.size());
    for (TwoPhaseSolver* solver : {&forward, &backward}) {
      quiet(*solver);
      // The digest records the classic search's answers, which a speed-up must not change.
      solver->searchStrategy = quorb::solver::SearchStrategy::kClassic;
      solver->targetLength = 21;
      solver->timeLimitMs = kPatientMs;
    }
    for (std::size_t i = 0; i < cubes.size(); ++i) {
      forward.solve(cubes[i].edges.data(), cubes[i].corners.data());
      forwardLines[i] =
          quorb::cubetext::solutionLine(forward.SolutionText, sizeof forward.SolutionText);
      const std::size_t j = cubes.size() - 1 - i;
      backward.solve(cubes[j].edges.data(), cubes[j].corners.data());
      backwardLines[j] =
          quorb::cubetext::solutionLine(backward.SolutionText, sizeof backward.SolutionText);
    }
    if (forwardLines != backwardLines) {
      state.SkipWithError("two solvers gave different solutions for the same cube");
      break;
    }
    digest = 14695981039346656037ull;  // FNV-1a 64-bit offset basis
    turns = 0;
    for (const std::string& line : forwardLines) {
      for (const char c : line + '\n') {
        digest ^= static_cast<unsigned char>(c);
        digest *= 1099511628211ull;  // FNV-1a 64-bit prime
      }
      turns += turnCount(line);
    }
  }
  char label[64];
  std::snprintf(label, sizeof label, "digest=%016" PRIx64 " cubes=%d", digest, kCubes);
  state.SetLabel(label);
  state.counters["turns"] = turns / kCubes;
}
BENCHMARK(BM_SolutionDigest)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
