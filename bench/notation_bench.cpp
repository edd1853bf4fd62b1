// The move notation reader and writer at their limits: the longest sequence a line may make
// (10000 quarter turns through nested brackets), a text whose counts multiply past the limit
// (refused before anything is expanded), and the writer on that longest sequence, as Copy Moves
// writes a long history. Enter Moves and Paste Moves read one such line each time.
//
//   ninja -C build notation_bench && build/bench/notation_bench
#include <benchmark/benchmark.h>

#include "model/move_notation.h"

namespace {

using quorb::FormatMoveNotation;
using quorb::ParseMoveNotation;

constexpr const char* kLongest = "((R U R' U' x M2 E S' y)50)20";  // 10000 quarter turns
constexpr const char* kTooMany = "((((((((R U)99)99)99)99)99)99)99)99";

void BM_ReadLongestLine(benchmark::State& state) {
  if (!ParseMoveNotation(kLongest).error.empty()) state.SkipWithError("the line is refused");
  for (auto _ : state) benchmark::DoNotOptimize(ParseMoveNotation(kLongest));
}
BENCHMARK(BM_ReadLongestLine);

void BM_RefuseMultipliedCounts(benchmark::State& state) {
  if (ParseMoveNotation(kTooMany).error.empty()) state.SkipWithError("the line is read");
  for (auto _ : state) benchmark::DoNotOptimize(ParseMoveNotation(kTooMany));
}
BENCHMARK(BM_RefuseMultipliedCounts);

void BM_WriteLongestLine(benchmark::State& state) {
  const quorb::NotationParse parse = ParseMoveNotation(kLongest);
  for (auto _ : state) benchmark::DoNotOptimize(FormatMoveNotation(parse.steps));
}
BENCHMARK(BM_WriteLongestLine);

}  // namespace

BENCHMARK_MAIN();
