// quorb-solve: solves cubes given in the 20-token text form with the two-phase solver and
// prints one line per cube, in input order; or prints random cubes to feed it.
#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "quorb-solve/checked_output.h"
#include "quorb-solve/command_line.h"
#include "solver/cube_text.h"
#include "solver/quoted_input.h"
#include "solver/random_cube.h"
#include "solver/two_phase_solver.h"

namespace {

using quorb::solver::SolveOutcome;
using quorb::solver::TwoPhaseSolver;
using quorb::solvetool::CheckedOutput;
using quorb::solvetool::CommandLine;
using quorb::solvetool::Options;
using Clock = std::chrono::steady_clock;

// Ends in a line break because main prints its own "Try" sentence right after it on a usage error;
// for --help, main puts a blank line between this text and kHelp.
constexpr const char* kUsage =
    "usage: quorb-solve [--time-ms MS] [--target N] [--search fast|classic] [--jobs N]\n"
    "                   [--verbose] [--times] [CUBE ...]\n"
    "       quorb-solve --random N [--seed S]\n"
    "       quorb-solve --help\n";

// The figures in this text are typed by hand: 2000 ms, 20 and one job repeat the initial values in
// Options, 256 repeats kMaxJobs, and seed 1 repeats the value_or in main. A change to one of those
// has to be made here too.
constexpr const char* kHelp =
    "Solves each CUBE with the two-phase solver and prints one line per cube, in input order:\n"
    "the solution's face turns separated by single blanks (an empty line for a solved cube),\n"
    "or \"error: \" and the reason when the cube cannot be solved.\n"
    "\n"
    "A CUBE is 20 blank-separated tokens: the 12 edge positions, then the 8 corner positions,\n"
    "in this order, which is also the solved cube:\n"
    "  UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR\n"
    "A token names the cubie at its position by its sticker letters (U D F B L R, each letter\n"
    "naming the face whose centre has that colour), in the order of the position's faces: an\n"
    "edge UF flipped in place is FU. A corner token starts with the sticker on the position's\n"
    "U or D face. Each CUBE argument is one whole cube (quote it); without CUBE arguments the\n"
    "cubes are read from standard input, one per line.\n"
    "\n"
    "A solution turns the faces F L U B R D: a letter alone is a clockwise quarter turn as seen\n"
    "looking at that face, 2 a half turn, ' a counter-clockwise quarter turn.\n"
    "\n"
    "Options:\n"
    "  --time-ms MS  search time limit per cube in milliseconds (default 2000)\n"
    "  --target N    the solution wanted: shorter than N face turns (default 20); 0 asks\n"
    "                for the shortest found within the time limit; 30 or more takes the\n"
    "                first solution found (none is longer than 29)\n"
    "  --search S    fast (default) or classic. fast looks only for solutions shorter than\n"
    "                N from the start and stops at the first one; when the time runs out\n"
    "                first, or none exists, it prints the first solution of any length it\n"
    "                finds at once; with --target 0 each solution found bounds the next\n"
    "                until the time limit. classic searches phase-1 depth after depth, each\n"
    "                shorter solution found bounding the rest, and stops only at the end of\n"
    "                the depth at which it has one shorter than N (or at the time limit)\n"
    "  --jobs N      solve up to N cubes at once on N threads that share one set of tables\n"
    "                (default 1, at most 256); the output keeps the input order\n"
    "  --verbose     write the table build log, the search statistics and every improved\n"
    "                solution to standard error (fast search writes two short lines of its\n"
    "                own, the classic search its depth log and statistics)\n"
    "  --times       write timings to standard error, each line starting with \"times:\":\n"
    "                \"times: tables MS\" once the tables are built, \"times: cube K MS\" for\n"
    "                cube K (counted from 1, in output order), then \"times: total MS\" for\n"
    "                all cubes and \"times: peak-memory KIB\" (maximum resident set size);\n"
    "                MS is milliseconds of wall time\n"
    "  --random N    print N random cubes in the CUBE form, one per line, drawn uniformly\n"
    "                from all cubes that can be reached by turning\n"
    "  --seed S      seed for --random (default 1); a seed always gives the same cubes\n"
    "  --help        print this help and exit\n"
    "  --            end of options: later arguments are cubes even if they start with \"--\"\n"
    "\n"
    "The tables are built once per run. Exit status: 0 when every cube was solved, 1 when any\n"
    "output line is an error, the tables could not be built, standard input could not be\n"
    "read or standard output could not be written (said on standard error), 2 for bad usage.\n";

constexpr const char* kReadFailedFormat = "quorb-solve: cannot read the standard input: %s\n";

// Returns the exit status. A count of 0 prints nothing and gives 0.
int printRandomCubes(CheckedOutput& output, std::uint64_t count, std::uint64_t seed) {
  quorb::cubetext::RandomCubeGenerator generator(seed);
  for (std::uint64_t i = 0; i < count; ++i) {
    // Unflushed, so the lines gather in the stream's buffer and the close in main pushes out the
    // last of them. Stopping at the first failed write matters because the count can be as large
    // as a 64-bit number allows.
    if (!output.write(generator.nextText() + '\n', false)) return 1;
  }
  return 0;
}

double millisecondsSince(Clock::time_point start) {
  // The fraction is kept: 1500 microseconds come out as 1.5.
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The engine's rejection lines end in line breaks; the output line holds them joined. They
// repeat the tokens they refuse, so their bytes are escaped as a quoted token's are.
std::string joinRejection(const quorb::solver::MessageSink& lines, const char* fallback) {
  std::string joined;
  // Takes a copy, since the line is trimmed in place. The lines "a\n", "\n" and "b\r\n" give "a;
  // b".
  for (std::string line : lines) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty()) continue;
    if (!joined.empty()) joined += "; ";
    // Escaping comes after the trimming; the other way round, the closing line breaks would be
    // escaped into the text instead of dropped.
    joined += quorb::cubetext::escapedBytes(line);
  }
  return joined.empty() ? std::string(fallback) : joined;
}

// The exit status rests on solved, not on the line, because an already solved cube also has an
// empty line. A default-made result therefore counts as an error.
struct CubeResult {
  std::string line;  // the output line, without its line break
  bool solved = false;
  double milliseconds = 0;
};

// Turns one cube's text into its output line. A cube that cannot be solved becomes an "error: "
// line rather than ending the run, so the cubes after it keep their places in the output.
CubeResult solveCube(TwoPhaseSolver& solver, std::string_view cube) {
  CubeResult result;
  const quorb::cubetext::FaceletConversion conversion = quorb::cubetext::toFaceletText(cube);
  // Text that cannot be converted does not reach the solver, and its time stays 0, which --times
  // shows as 0.000.
  if (!conversion.ok) {
    result.line = "error: " + conversion.error;
    return result;
  }
  const Clock::time_point start = Clock::now();
  solver.solve(conversion.text.edges.data(), conversion.text.corners.data());
  result.milliseconds = millisecondsSince(start);
  // There is no default case: a new outcome without a case here would print an empty line, as a
  // solved cube does, while still making the exit status 1.
  switch (solver.lastOutcome()) {
    case SolveOutcome::kSolved:
      // The text lies in the solver itself, which the worker uses again for its next cube, so it
      // is turned into the result's own string here.
      result.line = quorb::cubetext::solutionLine(solver.SolutionText, sizeof solver.SolutionText);
      result.solved = true;
      break;
    case SolveOutcome::kNoSolution:
      result.line = "error: no solution found within the time limit";
      break;
    case SolveOutcome::kInvalidCube:
      result.line =
          "error: " + joinRejection(solver.lastRejection(), quorb::solver::kInvalidCubeText);
      break;
    case SolveOutcome::kImpossibleCube:
      result.line =
          "error: " + joinRejection(solver.lastRejection(), quorb::solver::kImpossibleCubeText);
      break;
    case SolveOutcome::kNotReady:
      result.line = "error: the solver tables are not built";
      break;
    case SolveOutcome::kNotRun:
      result.line = "error: the solver did not run";
      break;
  }
  return result;
}

// Applied to the solver that builds the tables and again to each worker's solver, as these are
// separate objects. For the first it has to run before initialize, so that the build's messages
// already follow --verbose.
void configure(TwoPhaseSolver& solver, const Options& options) {
  if (options.verbose) {
    solver.setStreams({stderr, stderr});
    solver.setErrorReporter([](std::string_view text, std::string_view caption) {
      // A string_view need not end in a zero byte, so the lengths are passed as precisions, which
      // printf takes as int.
      std::fprintf(stderr, "quorb-solve: %.*s: %.*s\n", static_cast<int>(caption.size()),
                   caption.data(), static_cast<int>(text.size()), text.data());
    });
  } else {
    solver.setStreams({nullptr, nullptr});
    // Dropping these texts does not hide a failed build: solveCubes asks for the build result and
    // prints the reason itself.
    solver.setErrorReporter([](std::string_view, std::string_view) {});
  }
  // The search's own interrupt handler suits one interactive search; with several searches
  // at once, or output that only a script reads, Ctrl-C should just end the run.
  solver.setInterruptHandling(options.verbose && options.jobs == 1);
  solver.timeLimitMs = options.timeMs;
  solver.targetLength = options.target;
  solver.searchStrategy = options.search == quorb::solvetool::SearchChoice::kClassic
                              ? quorb::solver::SearchStrategy::kClassic
                              : quorb::solver::SearchStrategy::kFast;
}

// Cubes travel from the reading thread to the workers through a short queue, so that a long
// standard input is never held in memory whole and answers appear while reading goes on.
class CubeQueue {
 public:
  // The capacity must be at least 1; with 0, push would wait forever.
  explicit CubeQueue(std::size_t capacity) : capacity_(capacity) {}

  // Blocks while the queue is full, so at least one worker must be running to make room.
  void push(std::string cube) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [&] { return pending_.size() < capacity_; });
    // The index is given under the same lock that adds the cube, so indexes follow the order of
    // the pushes without gaps: 0, 1, 2. OrderedPrinter relies on that.
    pending_.push_back({nextIndex_++, std::move(cube)});
    notEmpty_.notify_one();
  }
  // Call it after the last push. Cubes still queued are handed out first: closed with two left,
  // pop succeeds twice more and then returns false.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // Wakes all waiting workers, since each must see the end for itself; one left asleep would
    // block the join in solveCubes.
    notEmpty_.notify_all();
  }
  // False once the queue is closed and empty.
  bool pop(std::size_t& index, std::string& cube) {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [&] { return !pending_.empty() || closed_; });
    if (pending_.empty()) return false;
    index = pending_.front().index;
    cube = std::move(pending_.front().cube);
    pending_.pop_front();
    notFull_.notify_one();
    return true;
  }

 private:
  struct Item {
    std::size_t index;
    std::string cube;
  };
  // Guards pending_, nextIndex_ and closed_; capacity_ does not change after construction.
  std::mutex mutex_;
  std::condition_variable notEmpty_;
  std::condition_variable notFull_;
  std::deque<Item> pending_;
  std::size_t capacity_;
  std::size_t nextIndex_ = 0;
  bool closed_ = false;
};

// Prints results in input order as soon as every earlier one is done.
class OrderedPrinter {
 public:
  OrderedPrinter(CheckedOutput& output, bool times) : output_(output), times_(times) {}

  // Called by all workers. The lock is held while writing, which keeps the calls to CheckedOutput
  // from overlapping. An index that was popped but not delivered would hold back all results after
  // it.
  void deliver(std::size_t index, CubeResult result) {
    std::lock_guard lock(mutex_);
    waiting_.emplace(index, std::move(result));
    // The map's first key is the lowest index waiting. If results arrive as 1, 2, 0, the first two
    // are kept, and the third call prints 0, 1 and 2 and leaves nextIndex_ at 3.
    while (!waiting_.empty() && waiting_.begin()->first == nextIndex_) {
      const CubeResult& ready = waiting_.begin()->second;
      // Flushed so that a reader at the other end of a pipe gets the answer at once. The return
      // value can be ignored because the output remembers its failure and solveCubes asks for it
      // at the end.
      output_.write(ready.line + '\n', true);
      if (times_)
        std::fprintf(stderr, "times: cube %zu %.3f\n", nextIndex_ + 1, ready.milliseconds);
      if (!ready.solved) anyError_ = true;
      // Must stay after the last use of ready, which refers to the element erased here.
      waiting_.erase(waiting_.begin());
      ++nextIndex_;
    }
  }
  // Takes no lock, so call it after the workers are joined, as solveCubes does.
  bool anyError() const { return anyError_; }

 private:
  std::mutex mutex_;
  std::map<std::size_t, CubeResult> waiting_;
  std::size_t nextIndex_ = 0;
  CheckedOutput& output_;
  bool times_;
  bool anyError_ = false;
};

const char* describeBuildFailure(quorb::solver::BuildResult result) {
  switch (result) {
    case quorb::solver::BuildResult::kReady:
      return "the tables are ready";
    case quorb::solver::BuildResult::kOutOfMemory:
      return "not enough memory for the solver tables";
    case quorb::solver::BuildResult::kStopped:
      return "the table build was stopped";
    case quorb::solver::BuildResult::kUnsupported:
      return "the solver does not support these options";
  }
  return "the table build failed";
}

void ignoreProgress(std::int32_t) {}

// This is the peak of the whole process since its start, so it covers the tables and all workers,
// not the memory in use now.
long peakMemoryKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kibibytes on Linux
}

// Builds the tables, starts the workers, feeds them from this thread, then closes the queue and
// joins. Returns 0 or 1 as the exit status.
int solveCubes(CheckedOutput& output, const Options& options) {
  const Clock::time_point buildStart = Clock::now();
  TwoPhaseSolver master;
  configure(master, options);
  if (master.initialize(quorb::solver::SolverOptions{}, &ignoreProgress) != 0) {
    std::fprintf(stderr, "quorb-solve: %s\n", describeBuildFailure(master.lastBuildResult()));
    return 1;
  }
  if (options.times) std::fprintf(stderr, "times: tables %.3f\n", millisecondsSince(buildStart));

  const Clock::time_point solveStart = Clock::now();
  const std::shared_ptr<const quorb::solver::SolverTables> tables = master.sharedTables();
  bool inputFailed = false;
  const auto jobs = static_cast<std::size_t>(options.jobs);
  // Two places per worker: with --jobs 4, up to 8 cubes wait while reading goes on, and the ninth
  // push blocks until one is taken.
  CubeQueue queue(2 * jobs);
  OrderedPrinter printer(output, options.times);
  std::vector<std::thread> workers;
  workers.reserve(jobs);
  // Captures by reference, so the threads use this function's locals and must be joined before it
  // returns.
  const auto work = [&] {
    // A solver holds the state of its own search, such as the solution text and the last outcome,
    // so each thread has one; the tables are shared and read as const.
    TwoPhaseSolver solver(tables);
    configure(solver, options);
    std::size_t index = 0;
    std::string cube;
    // Once the output is lost, the cubes still queued are passed over unsolved.
    while (queue.pop(index, cube)) {
      // An empty result is delivered even when the output is lost, and popping goes on, because
      // the reading thread may be blocked in push on a full queue.
      printer.deliver(index, output.failed() ? CubeResult{} : solveCube(solver, cube));
    }
  };
  // Short of memory or of threads, fewer workers solve the same cubes.
  for (std::size_t w = 0; w < jobs; ++w) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  // Without a worker nothing would empty the queue, and push would block as soon as it was full.
  if (workers.empty()) {
    std::fputs("quorb-solve: cannot start a thread to solve on\n", stderr);
    return 1;
  }
  if (!options.cubes.empty()) {
    for (const std::string& cube : options.cubes) queue.push(cube);
  } else {
    // Blank lines are queued as well, so output line K belongs to input line K. getline clears the
    // moved-from string before filling it again.
    std::string line;
    while (!output.failed() && std::getline(std::cin, line)) queue.push(std::move(line));
    // std::cin reads through stdin here, so a failed read leaves stdin's error flag set.
    if (std::ferror(stdin) != 0) {
      // Cubes read before the failure are still solved and printed; the flag makes the exit status
      // 1.
      inputFailed = true;
      std::fprintf(stderr, kReadFailedFormat, std::strerror(errno));
    }
  }
  // Must come before the joins: a worker that finds the queue empty but not closed waits for more.
  queue.close();
  for (std::thread& worker : workers) worker.join();

  if (options.times) {
    std::fprintf(stderr, "times: total %.3f\n", millisecondsSince(solveStart));
    std::fprintf(stderr, "times: peak-memory %ld\n", peakMemoryKib());
  }
  return printer.anyError() || inputFailed || output.failed() ? 1 : 0;
}

}  // namespace

// Writes to standard output go through one CheckedOutput, closed at the end whatever the mode. The
// close can turn a status of 0 into 1, but not the reverse.
int main(int argc, char** argv) {
  const CommandLine commandLine = quorb::solvetool::parseCommandLine(argc, argv);
  if (!commandLine.error.empty()) {
    std::fprintf(stderr, "quorb-solve: %s\n%sTry 'quorb-solve --help' for more.\n",
                 commandLine.error.c_str(), kUsage);
    return 2;
  }
  const Options& options = commandLine.options;
  CheckedOutput output(stdout);
  int status = 0;
  // Help is tested first, matching parseCommandLine, which skips its checks on combined options
  // when help is asked for: --help --random 3 prints the help.
  if (options.help) {
    output.write(std::string(kUsage) + '\n' + kHelp, false);
  } else if (options.randomCount) {
    status = printRandomCubes(output, *options.randomCount, options.seed.value_or(1));
  } else {
    status = solveCubes(output, options);
  }
  // Until the stream is closed, the last of its output may still sit in its buffer.
  if (!output.close()) status = 1;
  return status;
}
