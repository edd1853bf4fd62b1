// The command line of quorb-solve: its options read into one record, or the reason it cannot
// be used. Reading never prints anything and never ends the process; main does both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorb::solvetool {

inline constexpr int kMaxJobs = 256;

// The search each cube is solved with: fast search, or the classic search of every depth.
enum class SearchChoice { kFast, kClassic };

struct Options {
  std::int32_t timeMs = 2000;
  std::int32_t target = 20;
  int jobs = 1;
  SearchChoice search = SearchChoice::kFast;
  bool verbose = false;
  bool times = false;
  bool help = false;
  std::optional<std::uint64_t> randomCount;
  std::optional<std::uint64_t> seed;
  bool solvingOptionGiven = false;  // any of --time-ms, --target, --jobs, --search, --verbose, --times
  std::vector<std::string> cubes;
};

// Result of parseCommandLine: error is empty exactly when the command line is usable.
struct CommandLine {
  Options options;
  std::string error;  // one line without a line break
};

// Reads argv[1] to argv[argc - 1] (argv[0] is the program's name).
CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace quorb::solvetool
