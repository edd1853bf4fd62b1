#include "quorb-solve/command_line.h"

#include <charconv>
#include <limits>
#include <string_view>
#include <system_error>

#include "quorb-solve/quoted_input.h"

namespace quorb::solvetool {

namespace {

template <typename Integer>
bool parseInteger(std::string_view text, Integer low, Integer high, Integer& value) {
  Integer parsed{};
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (status != std::errc() || end != text.data() + text.size()) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  Options& options = result.options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || !arg.starts_with("--")) {
      if (arg == "-h") {
        options.help = true;
      } else {
        options.cubes.emplace_back(arg);
      }
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    if (const std::size_t equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      inlineValue = arg.substr(equals + 1);
    }
    const bool takesValue = name == "--time-ms" || name == "--target" || name == "--jobs" ||
                            name == "--random" || name == "--seed";
    if (!takesValue) {
      // An unknown name is told as such, also when a value is attached to it.
      if (name != "--verbose" && name != "--times" && name != "--help") {
        result.error = "unknown option " + cubetext::quotedToken(name);
        return result;
      }
      if (inlineValue) {
        result.error = "option " + std::string(name) + " takes no value";
        return result;
      }
      if (name == "--verbose") {
        options.verbose = true;
        options.solvingOptionGiven = true;
      } else if (name == "--times") {
        options.times = true;
        options.solvingOptionGiven = true;
      } else {
        options.help = true;
      }
      continue;
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      result.error = "option " + std::string(name) + " needs a value";
      return result;
    }
    constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::uint64_t kUint64Max = std::numeric_limits<std::uint64_t>::max();
    bool valid = false;
    std::string range;
    if (name == "--time-ms") {
      valid = parseInteger<std::int32_t>(value, 1, kInt32Max, options.timeMs);
      range = "a whole number of milliseconds, at least 1";
      options.solvingOptionGiven = true;
    } else if (name == "--target") {
      valid = parseInteger<std::int32_t>(value, 0, kInt32Max, options.target);
      range = "a whole number, at least 0";
      options.solvingOptionGiven = true;
    } else if (name == "--jobs") {
      valid = parseInteger<int>(value, 1, kMaxJobs, options.jobs);
      range = "a whole number from 1 to " + std::to_string(kMaxJobs);
      options.solvingOptionGiven = true;
    } else if (name == "--random") {
      std::uint64_t count = 0;
      valid = parseInteger<std::uint64_t>(value, 0, kUint64Max, count);
      options.randomCount = count;
      range = "a whole number, at least 0";
    } else {
      std::uint64_t seed = 0;
      valid = parseInteger<std::uint64_t>(value, 0, kUint64Max, seed);
      options.seed = seed;
      range = "a whole number from 0 to " + std::to_string(kUint64Max);
    }
    if (!valid) {
      result.error = "bad value " + cubetext::quotedToken(value) + " for " + std::string(name) +
                     ": expected " + range;
      return result;
    }
  }
  if (options.help) return result;
  if (options.randomCount) {
    if (!options.cubes.empty() || options.solvingOptionGiven) {
      result.error = "--random prints cubes: it takes no cubes and no solving options";
    }
  } else if (options.seed) {
    result.error = "--seed applies only to --random";
  }
  return result;
}

}  // namespace quorb::solvetool
