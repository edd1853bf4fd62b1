#include "quorb-solve/command_line.h"

#include <charconv>
#include <limits>
#include <span>
#include <string_view>
#include <system_error>

#include "solver/quoted_input.h"

namespace quorb::solvetool {

namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kUint64Max = std::numeric_limits<std::uint64_t>::max();

// How a refused value's message states the range: "a whole number[UNIT], at least LOW" for a
// range that ends only where the field does, "a whole number[UNIT] from LOW to HIGH" otherwise.
enum class RangeWording { kAtLeast, kFromTo };

// An option followed by a value, inline after '=' or as the next argument, stored in one of
// two kinds of field: the solving limits are 32-bit signed numbers, the random cubes' count and
// seed 64-bit ones that are absent when not given.
struct ValueOption {
  std::string_view name;
  std::int32_t Options::*limit;
  std::optional<std::uint64_t> Options::*count;
  std::uint64_t low;
  std::uint64_t high;
  std::string_view unit;
  RangeWording wording;
  bool solving;  // sets solvingOptionGiven
};

constexpr ValueOption kValueOptions[] = {
    {"--time-ms", &Options::timeMs, nullptr, 1, kInt32Max, " of milliseconds",
     RangeWording::kAtLeast, true},
    {"--target", &Options::target, nullptr, 0, kInt32Max, "", RangeWording::kAtLeast, true},
    {"--jobs", &Options::jobs, nullptr, 1, kMaxJobs, "", RangeWording::kFromTo, true},
    {"--random", nullptr, &Options::randomCount, 0, kUint64Max, "", RangeWording::kAtLeast, false},
    {"--seed", nullptr, &Options::seed, 0, kUint64Max, "", RangeWording::kFromTo, false},
};

// An option whose value is one of a few names.
struct NamedValue {
  std::string_view name;
  SearchChoice value;
};

struct ChoiceOption {
  std::string_view name;
  SearchChoice Options::*field;
  std::span<const NamedValue> values;
  bool solving;  // sets solvingOptionGiven
};

constexpr NamedValue kSearchNames[] = {
    {"fast", SearchChoice::kFast},
    {"classic", SearchChoice::kClassic},
};

constexpr ChoiceOption kChoiceOptions[] = {
    {"--search", &Options::search, kSearchNames, true},
};

// An option that stands alone; a value attached to it is refused.
struct FlagOption {
  std::string_view name;
  bool Options::*field;
  bool solving;  // sets solvingOptionGiven
};

constexpr FlagOption kFlagOptions[] = {
    {"--verbose", &Options::verbose, true},
    {"--times", &Options::times, true},
    {"--help", &Options::help, false},
};

template <typename Option, std::size_t N>
const Option* findOption(const Option (&options)[N], std::string_view name) {
  for (const Option& option : options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

template <typename Integer>
bool parseInteger(std::string_view text, Integer low, Integer high, Integer& value) {
  Integer parsed{};
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (status != std::errc() || end != text.data() + text.size()) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// Stores the value in the option's field; false, leaving the field alone, when the value is
// not a whole number within the option's range. The signed fields are read as signed numbers.
bool storeValue(const ValueOption& option, std::string_view value, Options& options) {
  if (option.limit != nullptr) {
    return parseInteger<std::int32_t>(value, static_cast<std::int32_t>(option.low),
                                      static_cast<std::int32_t>(option.high),
                                      options.*option.limit);
  }
  std::uint64_t parsed = 0;
  if (!parseInteger(value, option.low, option.high, parsed)) return false;
  // emplace, not assignment: GCC 12 at -O3 warns falsely that assigning through the member
  // pointer writes outside the record.
  (options.*option.count).emplace(parsed);
  return true;
}

bool storeChoice(const ChoiceOption& option, std::string_view value, Options& options) {
  for (const NamedValue& named : option.values) {
    if (named.name != value) continue;
    options.*option.field = named.value;
    return true;
  }
  return false;
}

// "fast or classic", "a, b or c".
std::string choicesText(const ChoiceOption& option) {
  std::string text;
  for (std::size_t i = 0; i < option.values.size(); ++i) {
    if (i > 0) text.append(i + 1 == option.values.size() ? " or " : ", ");
    text.append(option.values[i].name);
  }
  return text;
}

std::string rangeText(const ValueOption& option) {
  std::string text = "a whole number";
  text.append(option.unit);
  if (option.wording == RangeWording::kAtLeast) {
    text.append(", at least ").append(std::to_string(option.low));
  } else {
    text.append(" from ").append(std::to_string(option.low));
    text.append(" to ").append(std::to_string(option.high));
  }
  return text;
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
    const ValueOption* valueOption = findOption(kValueOptions, name);
    const ChoiceOption* choiceOption = findOption(kChoiceOptions, name);
    if (valueOption == nullptr && choiceOption == nullptr) {
      const FlagOption* flag = findOption(kFlagOptions, name);
      // An unknown name is told as such, also when a value is attached to it.
      if (flag == nullptr) {
        result.error = "unknown option " + cubetext::quotedToken(name);
        return result;
      }
      if (inlineValue) {
        result.error = "option " + std::string(name) + " takes no value";
        return result;
      }
      options.*flag->field = true;
      if (flag->solving) options.solvingOptionGiven = true;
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
    if (choiceOption != nullptr) {
      if (choiceOption->solving) options.solvingOptionGiven = true;
      if (!storeChoice(*choiceOption, value, options)) {
        result.error = "bad value " + cubetext::quotedToken(value) + " for " +
                       std::string(name) + ": expected " + choicesText(*choiceOption);
        return result;
      }
      continue;
    }
    if (valueOption->solving) options.solvingOptionGiven = true;
    if (!storeValue(*valueOption, value, options)) {
      result.error = "bad value " + cubetext::quotedToken(value) + " for " + std::string(name) +
                     ": expected " + rangeText(*valueOption);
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
