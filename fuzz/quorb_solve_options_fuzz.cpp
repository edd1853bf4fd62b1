// Feeds arbitrary arguments to quorb-solve's option parser, the data split at NUL bytes as
// argv holds them. Whatever they are, a refusal is one short line of printable text; an
// accepted command line keeps every value in its range, its cubes are arguments given in their
// order, and --random and --seed come only where they apply.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorb-solve/command_line.h"

namespace {

// Longer than any refusal the parser writes, with its quoted value at its longest.
constexpr std::size_t kLongestErrorLine = 300;

void checkRefusal(const std::string& error) {
  if (error.size() > kLongestErrorLine) __builtin_trap();
  for (const char c : error) {
    if (c < 0x20 || c >= 0x7f) __builtin_trap();
  }
}

bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  std::size_t next = 0;
  for (const std::string& item : whole) {
    if (next < part.size() && part[next] == item) ++next;
  }
  return next == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start <= text.size() && size != 0) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv = {"quorb-solve"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const quorb::solvetool::CommandLine commandLine =
      quorb::solvetool::parseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!commandLine.error.empty()) {
    checkRefusal(commandLine.error);
    return 0;
  }
  const quorb::solvetool::Options& options = commandLine.options;
  if (options.timeMs < 1 || options.target < 0) __builtin_trap();
  if (options.jobs < 1 || options.jobs > quorb::solvetool::kMaxJobs) __builtin_trap();
  if ((options.verbose || options.times) && !options.solvingOptionGiven) __builtin_trap();
  if (!isSubsequence(options.cubes, args)) __builtin_trap();
  if (options.help) return 0;
  if (options.randomCount && (options.solvingOptionGiven || !options.cubes.empty())) {
    __builtin_trap();
  }
  if (options.seed && !options.randomCount) __builtin_trap();
  return 0;
}
