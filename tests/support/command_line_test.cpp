// quorb-solve's option parser on its own: what each command line sets, and the one-line
// reason for each command line it refuses.
#include "quorb-solve/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorb::solvetool {
namespace {

// Runs parseCommandLine on tables of argument lists and compares either the options it sets or the
// error text it gives; an empty error means the line was accepted. parse puts a program name in
// front, as in main, and passes pointers into the caller's strings. Its array has no closing null
// pointer, so the parser has to go by the count. The expected options come from small builders
// that start from a default Options and set only what the case is about, so the defaults are
// tested along with the given values.
CommandLine parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"quorb-solve"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The name also becomes the last part of the test's name, so it must be unique in its table and
// hold only letters, digits and underscores, as GoogleTest requires.
struct AcceptedCase {
  const char* name;
  std::vector<std::string> args;
  Options expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const AcceptedCase& acceptedCase, std::ostream* os) {
  *os << acceptedCase.name;
}

// Leaves solvingOptionGiven at its default: cubes on the command line do not count as a solving
// option.
Options withCubes(std::vector<std::string> cubes) {
  Options options;
  options.cubes = std::move(cubes);
  return options;
}

// Callers pass every value, including those the command line leaves out. 2000, 20 and 1 therefore
// stand for the parser's defaults for time, target and jobs, and a changed default must be changed
// in the cases too.
Options solving(std::int32_t timeMs, std::int32_t target, int jobs, bool verbose, bool times) {
  Options options;
  options.timeMs = timeMs;
  options.target = target;
  options.jobs = jobs;
  options.verbose = verbose;
  options.times = times;
  options.solvingOptionGiven = true;
  return options;
}

// The seed is optional so that no seed at all can be told from a seed of 0.
Options random(std::uint64_t count, std::optional<std::uint64_t> seed) {
  Options options;
  options.randomCount = count;
  options.seed = seed;
  return options;
}

Options help() {
  Options options;
  options.help = true;
  return options;
}

class AcceptedTest : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedTest, SetsExactlyTheOptionsGiven) {
  const CommandLine commandLine = parse(GetParam().args);
  // Stops here when the line was refused, so the failure shows the reason and not a row of
  // differing fields.
  ASSERT_EQ(commandLine.error, "");
  const Options& got = commandLine.options;
  const Options& expected = GetParam().expected;
  // Compared field by field so that a failure names the option. A field added to Options goes
  // unchecked until it gets a line here.
  EXPECT_EQ(got.timeMs, expected.timeMs);
  EXPECT_EQ(got.target, expected.target);
  EXPECT_EQ(got.jobs, expected.jobs);
  EXPECT_EQ(got.search, expected.search);
  EXPECT_EQ(got.verbose, expected.verbose);
  EXPECT_EQ(got.times, expected.times);
  EXPECT_EQ(got.help, expected.help);
  EXPECT_EQ(got.randomCount, expected.randomCount);
  EXPECT_EQ(got.seed, expected.seed);
  EXPECT_EQ(got.solvingOptionGiven, expected.solvingOptionGiven);
  EXPECT_EQ(got.cubes, expected.cubes);
}

// The number cases sit at the ends of the ranges: 2147483647 is the largest signed 32-bit value,
// 18446744073709551615 the largest unsigned 64-bit one. An argument such as "-x" is taken as a
// cube. Only the first "--" ends the options and is dropped; a second one is a cube like the rest.
// When an option is repeated the last value holds, so --jobs 3 followed by --jobs=4 gives 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedTest,
    testing::Values(
        AcceptedCase{"Nothing", {}, Options{}},
        AcceptedCase{"CubesInOrder", {"a b", "-x", "c"}, withCubes({"a b", "-x", "c"})},
        AcceptedCase{"ValuesSeparate",
                     {"--time-ms", "5", "--target", "0", "--jobs", "256"},
                     solving(5, 0, 256, false, false)},
        AcceptedCase{"ValuesInline",
                     {"--time-ms=2147483647", "--target=31", "--jobs=1"},
                     solving(2147483647, 31, 1, false, false)},
        AcceptedCase{"Flags", {"--verbose", "--times"}, solving(2000, 20, 1, true, true)},
        AcceptedCase{"ClassicSearch",
                     {"--search", "classic"},
                     [] {
                       // solving has no parameter for the search, so the lambda sets it and is
                       // called on the spot. The fast case needs none of this because fast is the
                       // default.
                       Options options = solving(2000, 20, 1, false, false);
                       options.search = SearchChoice::kClassic;
                       return options;
                     }()},
        AcceptedCase{"FastSearchInlineAfterClassic",
                     {"--search=classic", "--search=fast"},
                     solving(2000, 20, 1, false, false)},
        AcceptedCase{
            "LaterValueWins", {"--jobs", "3", "--jobs=4"}, solving(2000, 20, 4, false, false)},
        AcceptedCase{"DoubleDashEndsOptions",
                     {"--", "--help", "--", "--jobs=0"},
                     withCubes({"--help", "--", "--jobs=0"})},
        AcceptedCase{"ShortHelp", {"-h"}, help()},
        AcceptedCase{"HelpWinsOverConflicts",
                     {"--seed", "3", "--help", "cube"},
                     [] {
                       // A seed without --random is refused on its own, but --help lifts that
                       // check. The seed before it and the cube after it are still recorded.
                       Options options = help();
                       options.seed = 3;
                       options.cubes = {"cube"};
                       return options;
                     }()},
        AcceptedCase{"RandomAlone", {"--random", "0"}, random(0, std::nullopt)},
        AcceptedCase{"RandomLargestSeed",
                     {"--random=18446744073709551615", "--seed", "18446744073709551615"},
                     random(18446744073709551615u, 18446744073709551615u)}),
    [](const testing::TestParamInfo<AcceptedCase>& caseInfo) { return caseInfo.param.name; });

// The error is a std::string because some expected texts are joined together from parts.
struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  std::string error;
};

void PrintTo(const RefusedCase& refusedCase, std::ostream* os) {
  *os << refusedCase.name;
}

class RefusedTest : public testing::TestWithParam<RefusedCase> {};

// Only the message is compared; what the options hold after a refusal is left open.
TEST_P(RefusedTest, SaysWhy) {
  EXPECT_EQ(parse(GetParam().args).error, GetParam().error);
}

// Messages quote the argument in printable form: a real escape byte comes back as the four
// characters \x1b, a quote gets a backslash, and 100000 nines are cut to 40 with "..." after the
// closing quote. An unknown option is named without its value, so --fast=1 is reported as --fast.
// A word after an option that needs a value is taken as that value even with a dash in front,
// which is why --target -1 is a bad number and not an unknown option. With several bad arguments
// the first one is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTest,
    testing::Values(
        RefusedCase{"UnknownOption", {"--fast"}, "unknown option \"--fast\""},
        RefusedCase{"UnknownOptionWithValue", {"--fast=1"}, "unknown option \"--fast\""},
        RefusedCase{
            "UnknownOptionEscaped", {"--\x1b]0;title\a"}, R"(unknown option "--\x1b]0;title\x07")"},
        RefusedCase{"ValueEscaped",
                    {"--jobs=\x1b[2J"},
                    R"(bad value "\x1b[2J" for --jobs: expected a whole number from 1 to 256)"},
        RefusedCase{"QuoteInValue",
                    {"--seed", "1\"2"},
                    R"(bad value "1\"2" for --seed: expected a whole number from 0 to )"
                    "18446744073709551615"},
        RefusedCase{"LongValueCut",
                    {"--time-ms", std::string(100000, '9')},
                    "bad value \"" + std::string(40, '9') +
                        "\"... for --time-ms: expected a whole number of milliseconds, at least 1"},
        RefusedCase{"UnknownSearch",
                    {"--search", "Fast"},
                    "bad value \"Fast\" for --search: expected fast or classic"},
        RefusedCase{"SearchWithoutValue", {"--search"}, "option --search needs a value"},
        RefusedCase{"RandomWithSearch",
                    {"--random", "1", "--search", "fast"},
                    "--random prints cubes: it takes no cubes and no solving options"},
        RefusedCase{"FlagWithValue", {"--times=1"}, "option --times takes no value"},
        RefusedCase{"MissingValue", {"--seed"}, "option --seed needs a value"},
        RefusedCase{"ZeroTime",
                    {"--time-ms=0"},
                    "bad value \"0\" for --time-ms: expected a whole number of milliseconds, at "
                    "least 1"},
        RefusedCase{"TimeBeyond32Bits",
                    {"--time-ms", "2147483648"},
                    "bad value \"2147483648\" for --time-ms: expected a whole number of "
                    "milliseconds, at least 1"},
        RefusedCase{"NegativeTarget",
                    {"--target", "-1"},
                    "bad value \"-1\" for --target: expected a whole number, at least 0"},
        RefusedCase{"TooManyJobs",
                    {"--jobs", "257"},
                    "bad value \"257\" for --jobs: expected a whole number from 1 to 256"},
        RefusedCase{"PlusSign",
                    {"--random", "+5"},
                    "bad value \"+5\" for --random: expected a whole number, at least 0"},
        RefusedCase{"EmptyValue",
                    {"--seed="},
                    "bad value \"\" for --seed: expected a whole number from 0 to "
                    "18446744073709551615"},
        RefusedCase{"FirstFaultWins",
                    {"--jobs", "0", "--fast"},
                    "bad value \"0\" for --jobs: expected a whole number from 1 to 256"},
        RefusedCase{"RandomWithSolvingOption",
                    {"--random", "1", "--verbose"},
                    "--random prints cubes: it takes no cubes and no solving options"},
        RefusedCase{"RandomWithCube",
                    {"cube", "--random", "1"},
                    "--random prints cubes: it takes no cubes and no solving options"},
        RefusedCase{"SeedWithoutRandom", {"--seed", "1"}, "--seed applies only to --random"}),
    [](const testing::TestParamInfo<RefusedCase>& caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace quorb::solvetool
