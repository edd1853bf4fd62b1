// quorb-solve end to end: the built program run with a command line and standard input, its
// standard output, standard error and exit status read back. Every solution it prints is
// checked with the independent turn applier. Solving runs use a time limit far beyond what
// the target needs, so that no result depends on the machine's speed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "solver/random_cube.h"
#include "solver/two_phase_solver.h"
#include "support/cube_turns.h"
#include "support/shell_command.h"

namespace quorb::test {
namespace {

// Runs the built program through the shell and judges it by exit status, standard output and
// standard error. Each run goes through runTool, which builds one command line, puts its files in
// a fresh folder and hands back a ToolRun; the thread-limit test builds its own command because it
// needs a shell limit in front. Helpers then split the output into lines and check each one, as a
// solution played on its cube, a timing line or printable text. Parameterized suites cover bad
// command lines, malformed cube lines and failing streams, and single tests cover ordering, error
// texts, statistics and options. Expected cubes come from the generator with a fixed seed, so a
// test can name the same cubes the tool receives or prints.
struct ToolRun {
  // Stays -1 when the run could not be set up, a value that none of the expected statuses 0, 1 and
  // 2 equals.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Shell redirections that stand in for the defaults: the input text from a file, standard
// output written to a file and read back.
struct Redirections {
  // A whole redirection with its operator, such as "</", pasted into the command unquoted so that
  // the shell acts on it. Empty means the default file.
  std::string input;
  std::string output;
};

// Composes program, quoted arguments and three redirections into one shell command, runs it, then
// reads the results before deleting the files. Arguments are quoted one by one, so blanks inside a
// cube text keep it a single argument. With a replaced output, nothing goes to the out file, so
// such a caller should look at err and exitCode instead.
ToolRun runTool(const std::vector<std::string>& args, const std::string& input = "",
                const Redirections& redirections = {}) {
  std::string dir = testing::TempDir() + "quorb-solve-XXXXXX";
  // mkdtemp writes the unique name over the X's in place, so dir holds the real folder path only
  // after this call. The failure is recorded with ADD_FAILURE because ASSERT macros cannot be used
  // in a function that returns a value.
  if (mkdtemp(dir.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a folder under " << testing::TempDir();
    return {};
  }
  const std::string in = dir + "/in", out = dir + "/out", err = dir + "/err";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program opens it. Binary mode keeps the bytes of the malformed lines as they
  // are.
  std::ofstream(in, std::ios::binary) << input;
  std::string command = shellQuoted(QUORB_SOLVE_PATH);
  // Appended piece by piece: GCC 12 warns falsely about "literal" + string at -O3.
  for (const std::string& arg : args) command.append(" ").append(shellQuoted(arg));
  if (redirections.input.empty()) {
    command.append(" <").append(shellQuoted(in));
  } else {
    command.append(" ").append(redirections.input);
  }
  if (redirections.output.empty()) {
    command.append(" >").append(shellQuoted(out));
  } else {
    command.append(" ").append(redirections.output);
  }
  command.append(" 2>").append(shellQuoted(err));
  ToolRun run;
  run.exitCode = runShell(command);
  run.out = readFile(out);
  run.err = readFile(err);
  // The files have to go first, since rmdir removes only an empty folder. Where the output was
  // redirected elsewhere there may be no out file, and the failed remove is ignored.
  for (const std::string& file : {in, out, err}) std::remove(file.c_str());
  rmdir(dir.c_str());
  return run;
}

// Splits at line feeds and keeps empty lines, which matter here because a solved cube is answered
// by one: "R\n\nU\n" gives "R", "" and "U". The final line feed adds no extra entry, and empty
// text gives no lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

// The seed comes first, then the count. The same seed gives the same cubes in the same order,
// which lets a test predict what the tool prints for --random.
std::vector<std::string> randomCubes(std::uint64_t seed, int count) {
  cubetext::RandomCubeGenerator generator(seed);
  std::vector<std::string> cubes;
  for (int i = 0; i < count; ++i) cubes.push_back(generator.nextText());
  return cubes;
}

// Face turns separated by single blanks, with no blank before the first or after the last.
bool isTurnLine(const std::string& line) {
  // No turns at all is a valid answer, the one for a cube that is already solved.
  if (line.empty()) return true;
  std::size_t i = 0;
  while (true) {
    // Each pass starts where a face letter must stand. After a blank the loop comes back here, so
    // "R " fails at the end of the line and "R  U" fails at the second blank.
    if (i >= line.size() || std::string_view("FLUBRD").find(line[i]) == std::string_view::npos) {
      return false;
    }
    ++i;
    // At most one suffix is taken. In "R2'" the 2 is consumed here and the quote then fails the
    // test for a blank.
    if (i < line.size() && (line[i] == '\'' || line[i] == '2')) ++i;
    if (i == line.size()) return true;
    if (line[i] != ' ') return false;
    ++i;
  }
}

// "times: NAME VALUE" with VALUE a non-negative decimal number.
bool isTimesLine(const std::string& line, const std::string& name) {
  const std::string prefix = "times: " + name + " ";
  // rfind with position 0 tests only the start of the line. Refusing an empty value here also
  // protects front() and back() below, which must not be called on an empty string.
  if (line.rfind(prefix, 0) != 0 || line.size() == prefix.size()) return false;
  const std::string value = line.substr(prefix.size());
  // A digit is required at both ends, so "12.5" and "340" pass while ".5", "5." and "-1" do not.
  return value.find_first_not_of("0123456789.") == std::string::npos &&
         std::isdigit(static_cast<unsigned char>(value.front())) &&
         std::isdigit(static_cast<unsigned char>(value.back()));
}

// A line that solves the cube: face turns separated by single blanks, no longer than limit.
void expectSolves(const std::string& cube, const std::string& line, int maxTurns) {
  SCOPED_TRACE("cube " + cube + "\nline \"" + line + "\"");
  // Leaves this helper at once for an "error: ..." line or other text, because applyTurns throws
  // on malformed turns and would end the test with an exception instead of a clear message.
  ASSERT_TRUE(isTurnLine(line));
  EXPECT_TRUE(isSolvedText(applyTurns(cube, line)));
  // Counts blank-separated tokens, so a half turn such as "R2" is one turn, the same as "R".
  EXPECT_LE(static_cast<int>(cubetext::splitTokens(line).size()), maxTurns);
}

// Tests that use this target accept at most 20 turns: the target is a length to get below, not one
// to meet. The time limit amounts to ten minutes.
const std::vector<std::string> kPatientTarget21 = {"--target", "21", "--time-ms", "600000"};

// Takes the first list by value, so appending to it leaves shared constants such as
// kPatientTarget21 unchanged. Options stay in front of the cubes.
std::vector<std::string> withArgs(std::vector<std::string> args,
                                  const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Lines short enough to read, with no byte that a terminal would act on.
void expectReadableLines(const std::string& text) {
  // Splitting into lines first removes the line feeds, which the byte check below would otherwise
  // reject.
  for (const std::string& line : lines(text)) {
    EXPECT_LE(line.size(), 200u) << line.substr(0, 200) << "...";
    for (const char c : line) {
      // Accepts 0x20 to 0x7e, so tab, escape and DEL fail. Bytes from 0x80 up fail whether char is
      // signed (negative, below 0x20) or unsigned (above 0x7e). The ASSERT stops at the first bad
      // byte rather than reporting thousands.
      ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << static_cast<int>(c) << " in " << line;
    }
  }
}

// One bad command line; message is a piece that standard error must contain, not the whole of it.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

// GoogleTest finds this overload by argument type and shows the case by name; without it the
// object would be dumped as raw bytes.
void PrintTo(const UsageCase& usageCase, std::ostream* os) {
  *os << usageCase.name;
}

class UsageTest : public testing::TestWithParam<UsageCase> {};

// Status 2 sets a bad command line apart from status 1, which the tests below expect for bad cubes
// and failed streams. Standard output must stay empty, so a script reading it gets no stray text.
TEST_P(UsageTest, BadCommandLineExitsTwoWithUsageOnStandardError) {
  const ToolRun run = runTool(GetParam().args);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("usage: quorb-solve"), std::string::npos) << run.err;
  expectReadableLines(run.err);
}

// The message for "--fast=1" ends in a line feed to prove that nothing follows the quoted name,
// the value included. "\x1b" and "c" are separate literals because c is a hex digit and would be
// read as part of the escape. Raw strings expect the four visible characters \x1b in place of the
// escape byte. The 100000 sevens must come back cut to 40 and followed by "...". Case names become
// parts of test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageTest,
    testing::Values(
        UsageCase{"UnknownOption", {"--fast"}, "unknown option \"--fast\""},
        UsageCase{"UnknownOptionWithValue", {"--fast=1"}, "unknown option \"--fast\"\n"},
        UsageCase{"EscapeSequenceInName",
                  {"--\x1b"
                   "c"},
                  R"(unknown option "--\x1bc")"},
        UsageCase{
            "EscapeSequenceInValue", {"--time-ms=\x1b[2J"}, R"(bad value "\x1b[2J" for --time-ms)"},
        UsageCase{"LongValue",
                  {"--jobs", std::string(100000, '7')},
                  "bad value \"" + std::string(40, '7') + "\"... for --jobs"},
        UsageCase{"MissingValue", {"--jobs"}, "option --jobs needs a value"},
        UsageCase{"ZeroJobs", {"--jobs", "0"}, "bad value \"0\" for --jobs"},
        UsageCase{"NegativeTarget", {"--target=-1"}, "bad value \"-1\" for --target"},
        UsageCase{"WordForTime", {"--time-ms", "soon"}, "bad value \"soon\" for --time-ms"},
        UsageCase{"ZeroTime", {"--time-ms", "0"}, "bad value \"0\" for --time-ms"},
        UsageCase{"TrailingGarbage", {"--random", "5x"}, "bad value \"5x\" for --random"},
        UsageCase{"SeedAlone", {"--seed", "4"}, "--seed applies only to --random"},
        UsageCase{"RandomWithCube", {"--random", "2", "UF"}, "--random prints cubes"},
        UsageCase{"RandomWithTarget", {"--random", "2", "--target", "5"}, "--random prints cubes"},
        UsageCase{"FlagWithValue", {"--verbose=yes"}, "option --verbose takes no value"},
        UsageCase{"UnknownSearch",
                  {"--search", "quick"},
                  "bad value \"quick\" for --search: expected fast or classic"}),
    [](const testing::TestParamInfo<UsageCase>& caseInfo) { return caseInfo.param.name; });

// The two neighbouring literals in the list join into one string, so the help text must show the
// solved cube's 20 tokens unbroken on one line.
TEST(QuorbSolveToolTest, HelpDescribesEveryOption) {
  const ToolRun run = runTool({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  for (const char* word :
       {"--time-ms", "--target", "--search", "--jobs", "--verbose", "--times", "--random", "--seed", "--help",
        "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL "
        "ULF DRF DFL DLB DBR",
        "Exit status"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
}

TEST(QuorbSolveToolTest, RandomPrintsTheGeneratorsCubesForTheSeed) {
  const ToolRun seeded = runTool({"--random", "5", "--seed", "9"});
  EXPECT_EQ(seeded.exitCode, 0);
  EXPECT_EQ(lines(seeded.out), randomCubes(9, 5));
  // Covers two things at once: the "--option=value" spelling, and that leaving out --seed gives
  // the same cubes as seed 1.
  const ToolRun defaultSeed = runTool({"--random=3"});
  EXPECT_EQ(defaultSeed.exitCode, 0);
  EXPECT_EQ(lines(defaultSeed.out), randomCubes(1, 3));
  // Zero is a valid count, unlike for --jobs and --time-ms, and prints nothing, not even an empty
  // line.
  const ToolRun none = runTool({"--random", "0"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "");
}

TEST(QuorbSolveToolTest, SolvesCubesFromStandardInputInInputOrder) {
  std::vector<std::string> cubes = randomCubes(12, 7);
  // Makes eight cubes with the solved one at index 3, so an empty answer has to hold its place
  // among the others.
  cubes.insert(cubes.begin() + 3, std::string(kSolvedCube));
  std::string input;
  for (const std::string& cube : cubes) input += cube + "\n";
  const ToolRun run = runTool(withArgs(kPatientTarget21, {"--jobs", "3"}), input);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> output = lines(run.out);
  ASSERT_EQ(output.size(), cubes.size()) << run.out;
  // Pairing by index is what checks the order: a sequence that solves one cube does not solve a
  // different one, so with three jobs an answer printed in the wrong place fails here.
  for (std::size_t i = 0; i < cubes.size(); ++i) expectSolves(cubes[i], output[i], 20);
  // Stricter than expectSolves, which would also accept a detour such as "R R'" for the solved
  // cube.
  EXPECT_EQ(output[3], "");
}

// Two good cubes enclose six bad ones, so one bad cube must neither stop the run nor shift later
// answers; it only turns the exit status to 1. The bad ones are, in order, a flipped edge, a
// flipped edge with a twisted corner, a missing token, a corner name in an edge place, unknown
// letters and two swapped edges.
TEST(QuorbSolveToolTest, ErrorLinesStandInPlaceOfTheCubesTheyDescribe) {
  const std::vector<std::string> good = randomCubes(13, 2);
  const std::vector<std::string> args =
      withArgs(kPatientTarget21,
               {"--jobs", "2", good[0],
                "FU UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR",
                "FU UR UB UL DF DR DB DL FR FL BR BL FRU URB UBL ULF DRF DFL DLB DBR",
                "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB",
                "UF UR UBL UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR",
                "XY UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR",
                "UR UF UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR", good[1]});
  const ToolRun run = runTool(args);
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> output = lines(run.out);
  // Has to be an ASSERT, since the lines below index up to output[7].
  ASSERT_EQ(output.size(), 8u) << run.out;
  expectSolves(good[0], output[0], 20);
  EXPECT_EQ(output[1], "error: Flip any edge cubie!");
  EXPECT_EQ(output[2], "error: Flip any edge cubie!; Twist any corner cubie counter-clockwise!");
  // A cube with two faults still gets a single line, its reasons joined by "; ".
  EXPECT_EQ(output[3], "error: expected 20 tokens (12 edges, then 8 corners), got 19");
  EXPECT_EQ(output[4], "error: token \"UBL\" at edge UB is too long (at most 2 characters)");
  EXPECT_EQ(output[5], "error: Improper edge cubie: XY");
  EXPECT_EQ(output[6], "error: Swap any two edge cubies or any two corner cubies!");
  expectSolves(good[1], output[7], 20);
}

// The solved cube's tokens but the first, to follow a token under test.
const std::string kAfterFirst = " UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR";

// Puts a blank after each token, the last included: repeated("UF", 2) gives "UF UF ".
std::string repeated(std::string_view token, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.append(token).append(" ");
  return text;
}

// line is a std::string rather than a character pointer because some cases hold NUL bytes, which
// would end a C string early.
struct HostileLineCase {
  const char* name;
  std::string line;
  std::string answer;
};

void PrintTo(const HostileLineCase& lineCase, std::ostream* os) {
  *os << lineCase.name;
}

class HostileLineTest : public testing::TestWithParam<HostileLineCase> {};

// However long the line and whatever its bytes, its answer is one short printable error line
// that ends in the reason.
TEST_P(HostileLineTest, GetsOneShortPrintableErrorLine) {
  // Sent through standard input because a command-line argument cannot carry a NUL byte.
  const ToolRun run = runTool({}, GetParam().line + "\n");
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> output = lines(run.out);
  // The shown output is cut to 400 bytes, so a failure that echoes a megabyte of input does not
  // flood the log.
  ASSERT_EQ(output.size(), 1u) << run.out.substr(0, 400);
  EXPECT_EQ(output[0], GetParam().answer);
  expectReadableLines(run.out);
}

// The NUL cases pass an explicit length, as the constructor would otherwise stop at the NUL.
// Escape plus "c" is only two characters, so it gets past the length limit for edges and must be
// made printable in the refusal of the cubie itself; "\x1b[31m" is stopped by the length limit.
// "F\0" also fits the limit and needs its own NUL error. 1 << 20 is 1048576 letters, of which 40
// may be quoted. Both oversized token counts get the same "more than 20" answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileLineTest,
    testing::Values(
        HostileLineCase{"MebibyteToken", std::string(1 << 20, 'F') + kAfterFirst,
                        "error: token \"" + std::string(40, 'F') +
                            "\"... at edge UF is too long (at most 2 characters)"},
        HostileLineCase{"EscapeSequence", "\x1b[31m" + kAfterFirst,
                        R"(error: token "\x1b[31m" at edge UF is too long (at most 2 characters))"},
        HostileLineCase{"EscapeInTheSolversRefusal",
                        "\x1b"
                        "c" +
                            kAfterFirst,
                        R"(error: Improper edge cubie: \x1bc)"},
        HostileLineCase{"NulInALongToken", std::string("U\0R", 3) + kAfterFirst,
                        R"(error: token "U\x00R" at edge UF is too long (at most 2 characters))"},
        HostileLineCase{"NulInAShortToken", std::string("F\0", 2) + kAfterFirst,
                        R"(error: token "F\x00" at edge UF holds a NUL byte)"},
        HostileLineCase{"TwentyOneTokens", std::string(kSolvedCube) + " UF",
                        "error: expected 20 tokens (12 edges, then 8 corners), got more than 20"},
        HostileLineCase{"MillionTokens", repeated("UF", 1000000),
                        "error: expected 20 tokens (12 edges, then 8 corners), got more than 20"}),
    [](const testing::TestParamInfo<HostileLineCase>& caseInfo) { return caseInfo.param.name; });

// redirections replaces one of the two default streams; message is the start of the complaint, up
// to where the system's own reason follows.
struct LostStreamCase {
  const char* name;
  std::vector<std::string> args;
  Redirections redirections;
  const char* message;
};

void PrintTo(const LostStreamCase& streamCase, std::ostream* os) {
  *os << streamCase.name;
}

class LostStreamTest : public testing::TestWithParam<LostStreamCase> {};

// Output that never arrived, or input that could not be read, is no success: the tool says
// which stream failed, once, and exits with 1.
TEST_P(LostStreamTest, ExitsOneAndSaysWhichStreamFailed) {
  const ToolRun run = runTool(GetParam().args, "", GetParam().redirections);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::string message = GetParam().message;
  const std::size_t at = run.err.find(message);
  ASSERT_NE(at, std::string::npos) << run.err;
  // Searching on from one past the first match finds any second copy of the message, which must
  // not exist.
  EXPECT_EQ(run.err.find(message, at + 1), std::string::npos) << "told twice: " << run.err;
}

constexpr const char* kCannotWrite = "quorb-solve: cannot write the standard output: ";
// On Linux /dev/full opens normally but fails each write with "no space left", so the error
// appears only when output is actually written out.
const Redirections kFullDevice = {"", ">/dev/full"};
// The shell closes descriptor 1 before the program starts, so here there is no stream to write to
// from the outset.
const Redirections kClosedOutput = {"", ">&-"};

// Each way of producing output, a solution, random cubes and the help text, is tried against both
// broken outputs. For the input case the shell can open the folder "/" for reading, but reading
// from it fails; with no arguments the tool turns to standard input and meets that error.
INSTANTIATE_TEST_SUITE_P(
    Cases, LostStreamTest,
    testing::Values(
        LostStreamCase{
            "SolutionToFullDevice", {std::string(kSolvedCube)}, kFullDevice, kCannotWrite},
        LostStreamCase{
            "SolutionToClosedOutput", {std::string(kSolvedCube)}, kClosedOutput, kCannotWrite},
        LostStreamCase{"RandomCubesToFullDevice", {"--random", "3"}, kFullDevice, kCannotWrite},
        LostStreamCase{"RandomCubesToClosedOutput", {"--random", "3"}, kClosedOutput, kCannotWrite},
        LostStreamCase{"HelpToFullDevice", {"--help"}, kFullDevice, kCannotWrite},
        LostStreamCase{"HelpToClosedOutput", {"--help"}, kClosedOutput, kCannotWrite},
        LostStreamCase{
            "InputFromAFolder", {}, {"</", ""}, "quorb-solve: cannot read the standard input: "}),
    [](const testing::TestParamInfo<LostStreamCase>& caseInfo) { return caseInfo.param.name; });

// A target that no solution can miss takes the first solution found, as a target just above
// the length bound does.
TEST(QuorbSolveToolTest, TargetAboveAnySolutionTakesTheFirstSolution) {
  const std::vector<std::string> cubes = randomCubes(16, 3);
  // 2147483647 is the largest 32-bit signed integer, where any arithmetic that raises the target
  // further would overflow.
  for (const char* target : {"31", "2147483647"}) {
    SCOPED_TRACE(std::string("--target ") + target);
    const ToolRun run = runTool(withArgs({"--target", target, "--time-ms", "600000"}, cubes));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> output = lines(run.out);
    ASSERT_EQ(output.size(), cubes.size()) << run.out;
    for (std::size_t i = 0; i < cubes.size(); ++i) {
      // The first solution found may be far longer than 20 turns, so only the solver's own length
      // bound is applied.
      expectSolves(cubes[i], output[i], solver::kMaxLength - 1);
    }
  }
}

// The reason comes in the solver's own words, whatever they are: compare with what the solver
// itself reports for the same buffers.
TEST(QuorbSolveToolTest, RejectionReasonsAreTheSolversOwnLinesJoined) {
  // Each text has 20 tokens of acceptable length and two wrong ones among them, so it gets through
  // the conversion to the solver's buffers and is refused by the solver itself.
  const std::vector<std::string> cubes = {
      "? ? UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR",
      "UF UF UB UL DF DR DB DL FR FL BR BL UFR URF UBL ULF DRF DFL DLB DBR",
      "XY UR UB UL DF DR DB DL FR FL BR BL UFR QQQ UBL ULF DRF DFL DLB DBR"};
  solver::TwoPhaseSolver engine;
  // This engine runs inside the test process, so it gets no streams and a reporter that drops what
  // it is handed. Its findings are read back through lastOutcome and lastRejection.
  engine.setStreams({nullptr, nullptr});
  engine.setErrorReporter([](std::string_view, std::string_view) {});
  engine.setInterruptHandling(false);
  ASSERT_EQ(engine.initialize(solver::SolverOptions{}, nullptr), 0);
  const ToolRun run = runTool(cubes);
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> output = lines(run.out);
  ASSERT_EQ(output.size(), cubes.size()) << run.out;
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    const cubetext::FaceletConversion conversion = cubetext::toFaceletText(cubes[i]);
    ASSERT_TRUE(conversion.ok);
    // One engine serves all the cubes, so its outcome and rejection lines are read in the same
    // round, before the next solve.
    engine.solve(conversion.text.edges.data(), conversion.text.corners.data());
    ASSERT_NE(engine.lastOutcome(), solver::SolveOutcome::kSolved) << cubes[i];
    std::string expected = "error: ";
    // Copied by value because the line feeds at its end are cut off before joining.
    for (std::string line : engine.lastRejection()) {
      while (!line.empty() && line.back() == '\n') line.pop_back();
      // "error: " has 7 characters, so a longer text means a reason is already there and needs a
      // separator before the next.
      if (expected.size() > 7) expected += "; ";
      expected += line;
    }
    // Still 7 characters means the solver gave no lines of its own; the fixed text for the outcome
    // then stands in.
    if (expected.size() == 7) {
      expected += engine.lastOutcome() == solver::SolveOutcome::kInvalidCube
                      ? solver::kInvalidCubeText
                      : solver::kImpossibleCubeText;
    }
    EXPECT_EQ(output[i], expected) << cubes[i];
  }
}

TEST(QuorbSolveToolTest, TimesReportsTablesEachCubeTotalAndMemory) {
  const std::vector<std::string> cubes = randomCubes(14, 2);
  const ToolRun run = runTool(withArgs(kPatientTarget21, {"--times", cubes[0], cubes[1]}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> output = lines(run.out);
  ASSERT_EQ(output.size(), 2u);
  for (std::size_t i = 0; i < cubes.size(); ++i) expectSolves(cubes[i], output[i], 20);
  const std::vector<std::string> report = lines(run.err);
  // Two cubes give five lines in a fixed order: tables, one line per cube numbered from 1, total
  // and peak-memory. They go to standard error, leaving standard output with the two solutions.
  ASSERT_EQ(report.size(), 5u) << run.err;
  EXPECT_TRUE(isTimesLine(report[0], "tables")) << report[0];
  EXPECT_TRUE(isTimesLine(report[1], "cube 1")) << report[1];
  EXPECT_TRUE(isTimesLine(report[2], "cube 2")) << report[2];
  EXPECT_TRUE(isTimesLine(report[3], "total")) << report[3];
  EXPECT_TRUE(isTimesLine(report[4], "peak-memory")) << report[4];
  EXPECT_EQ(report[4].find('.'), std::string::npos) << "peak memory counts whole KiB";
}

TEST(QuorbSolveToolTest, VerboseWritesOnlyTheAnswerToStandardOutput) {
  const std::string cube = randomCubes(15, 1)[0];
  const ToolRun run = runTool(withArgs(kPatientTarget21, {"--verbose", cube}));
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<std::string> output = lines(run.out);
  ASSERT_EQ(output.size(), 1u) << run.out;
  expectSolves(cube, output[0], 20);
  // Checks only that something was written; the test below looks at what it says.
  EXPECT_FALSE(run.err.empty());
}

// Each search writes its own statistics under --verbose, and only its own; both answer on
// standard output alone.
TEST(QuorbSolveToolTest, VerboseShowsTheStatisticsOfTheSearchChosen) {
  const std::string cube = randomCubes(15, 1)[0];
  // The two rows mirror each other: the text one search must write is the text the other must not.
  struct SearchCase {
    const char* search;
    const char* ownLine;
    const char* otherLine;
  };
  for (const SearchCase& c : {SearchCase{"fast", "fast search: ", "computing depth"},
                              SearchCase{"classic", "computing depth", "fast search: "}}) {
    SCOPED_TRACE(c.search);
    const ToolRun run =
        runTool(withArgs(kPatientTarget21, {"--search", c.search, "--verbose", cube}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> output = lines(run.out);
    ASSERT_EQ(output.size(), 1u) << run.out;
    expectSolves(cube, output[0], 20);
    EXPECT_NE(run.err.find(c.ownLine), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(c.otherLine), std::string::npos) << run.err;
  }
}

// Both searches solve the same cubes within the target, on several threads at once.
TEST(QuorbSolveToolTest, BothSearchesSolveWithinTheTarget) {
  // Seed 8 and 17 cubes, shared between two jobs, so each worker has several cubes to get through
  // with the same search.
  const std::vector<std::string> cubes = randomCubes(8, 17);
  for (const char* search : {"fast", "classic"}) {
    SCOPED_TRACE(search);
    // Target 22 goes with the limit of 21 turns checked below, one looser than in the other tests.
    const ToolRun run =
        runTool(withArgs({"--target", "22", "--time-ms", "600000", "--jobs", "2", "--search",
                          search},
                         cubes));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> output = lines(run.out);
    ASSERT_EQ(output.size(), cubes.size()) << run.out;
    for (std::size_t i = 0; i < cubes.size(); ++i) expectSolves(cubes[i], output[i], 21);
  }
}

// The sanitizers reserve far more address space than any limit below leaves.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(QuorbSolveToolTest, ThreadsThatCannotStartLeaveTheOthersToSolve) {
  // Room for the tables and a few threads' stacks, not for 256 of them.
  const std::vector<std::string> cubes = randomCubes(16, 2);
  const std::string dir = testing::TempDir();
  const std::string out = dir + "quorb-solve-threads.out", err = dir + "quorb-solve-threads.err";
  // ulimit -v counts KiB, so this leaves a little under 98 MiB of address space, whereas 256
  // stacks of a common 8 MiB would need 2 GiB. The limit holds for the shell and what it starts;
  // exec then replaces the shell, so the exit status is the tool's own.
  std::string command = "ulimit -v 100000; exec ";
  command.append(shellQuoted(QUORB_SOLVE_PATH));
  for (const std::string& arg : withArgs(kPatientTarget21, {"--jobs", "256", cubes[0], cubes[1]}))
    command.append(" ").append(shellQuoted(arg));
  command.append(" >").append(shellQuoted(out)).append(" 2>").append(shellQuoted(err));
  const int exitCode = runShell(command);
  const std::vector<std::string> output = lines(readFile(out));
  // Status 0 is expected although most of the 256 jobs cannot start: a thread that fails to start
  // is no error as long as the cubes get solved.
  EXPECT_EQ(exitCode, 0) << readFile(err);
  ASSERT_EQ(output.size(), cubes.size());
  for (std::size_t i = 0; i < cubes.size(); ++i) expectSolves(cubes[i], output[i], 20);
  std::remove(out.c_str());
  std::remove(err.c_str());
}
#endif

}  // namespace
}  // namespace quorb::test
