// The one object through which the program and the command-line tool use the solver:
// build the tables once (initialize), solve cubes given in text form, release the tables.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "solver/coordinates.h"
#include "solver/cubie_input.h"
#include "solver/fast_search.h"
#include "solver/search.h"
#include "solver/solver_tables.h"
#include "solver/solver_types.h"

namespace quorb::solver {

// The two texts the user may see, with their caption.
inline constexpr const char* kInvalidCubeText = "Invalid Cube configuration";
inline constexpr const char* kImpossibleCubeText =
    "A side needs to be rotated... will fix this if someone finds a case, please save the cube "
    "and send it to me";
inline constexpr const char* kErrorCaption = "Error";

enum class SolveOutcome {
  kNotRun,          // no solve yet
  kSolved,          // SolutionText holds the shortest solution found (empty for a solved cube)
  kNoSolution,      // the time limit ended the search before any solution; SolutionText unchanged
  kInvalidCube,     // parseCubies failed, or the text names unknown cubies or orientations
  kImpossibleCube,  // checkCubies failed
  kNotReady,        // the tables are not built
};

enum class BuildResult {
  kReady,        // every table built; isReady() is true
  kOutOfMemory,  // a table could not be allocated; nothing is kept
  kStopped,      // release() asked the builder to stop
  kUnsupported,  // an option this engine does not offer (singlePhase, sliceNaming, metric)
};

// Which search solve runs. Fast search needs the face-turn metric; with another metric solve
// runs the classic search whatever is chosen.
enum class SearchStrategy {
  kFast,     // six directions, ends at the first solution within the target (fast_search.h)
  kClassic,  // every depth in order, with its log, statistics and continuation key (search.h)
};

class TwoPhaseSolver {
 public:
  // The two search limits get their defaults here, before any builder thread starts.
  TwoPhaseSolver();
  // A solver that searches with tables built by another one; it is ready at once.
  explicit TwoPhaseSolver(std::shared_ptr<const SolverTables> tables);
  ~TwoPhaseSolver();
  TwoPhaseSolver(const TwoPhaseSolver&) = delete;
  TwoPhaseSolver& operator=(const TwoPhaseSolver&) = delete;

  // Configuration: call before initialize and solve.
  void setStreams(SolverStreams streams) { streams_ = streams; }
  void setErrorReporter(ErrorReporter reporter) { errorReporter_ = std::move(reporter); }
  // Whether a search stops and prints its continuation key on SIGINT (default true).
  void setInterruptHandling(bool enabled) { handleInterrupt_ = enabled; }
  // Asked now and then during a search (where it reads its clock, many times a second); true
  // ends the search as its time limit does, keeping the best solution found so far.
  void setSearchPoll(std::function<bool()> poll) { searchPoll_ = std::move(poll); }
  // Run repeatedly by release() while it waits for a builder on another thread, so that the
  // waiting thread can still serve what the builder's progress reporter asks of it.
  void setWaitPump(std::function<void()> pump) { waitPump_ = std::move(pump); }
  // The most bytes the tables may take; a build that needs more ends as outOfMemory, as one
  // that finds no memory does. No limit by default: a lower one lets tests run short.
  void setMemoryBudget(std::size_t bytes) { memoryBudget_ = bytes; }

  // Builds every table; returns 0 when the solver is ready, 1 otherwise (lastBuildResult says
  // why). Progress 100 is reported only on success, after the tables are published.
  std::int32_t initialize(SolverOptions options, ProgressReporter reporter);
  // Solves the cube given as a 36-byte edge text and a 32-byte corner text; the outcome is
  // SolutionText and lastOutcome().
  void solve(const char* edgeText, const char* cornerText);
  // Stops a running builder, waits for it, and frees the tables. Safe to call more than once.
  // A builder that starts after it stops at once, until rearm.
  void release();
  // Lets initialize build again after release, for a program started anew in the same
  // process. Call it only once no builder from before can still be starting.
  void rearm() { stopRequested_.store(false, std::memory_order_relaxed); }

  bool isReady() const { return ready_.load(std::memory_order_acquire); }
  BuildResult lastBuildResult() const { return buildResult_.load(); }
  SolveOutcome lastOutcome() const { return outcome_; }
  // The parse and check messages that made the last solve reject its input.
  const MessageSink& lastRejection() const { return rejection_; }
  // The classic search's statistics; after a fast search only `best` is set.
  const SearchStatistics& lastStatistics() const { return statistics_; }
  // The last fast search's statistics (all zero after a classic search).
  const FastSearchStatistics& lastFastStatistics() const { return fastStatistics_; }
  // The built tables, to share with other solvers; null until ready.
  std::shared_ptr<const SolverTables> sharedTables() const;

  // Written by the menu on the user-interface thread, read by solve on the same thread.
  std::int32_t timeLimitMs = 2000;  // search time limit
  std::int32_t targetLength = 20;   // stop once a solution is shorter; 0 = best within the time
  SearchStrategy searchStrategy = SearchStrategy::kFast;

  // The last solve's parsed cube, coordinates and solution.
  ParsedCube parsedCube{};
  CubeCoordinates coordinates{};
  SolverOptions options{};
  char SolutionText[kSolutionTextSize] = {};

 private:
  void reportError(const char* text);
  void publish(std::shared_ptr<const SolverTables> tables);

  SolverStreams streams_;
  ErrorReporter errorReporter_;
  std::function<void()> waitPump_;
  std::function<bool()> searchPoll_;
  bool handleInterrupt_ = true;
  std::size_t memoryBudget_ = std::numeric_limits<std::size_t>::max();

  std::shared_ptr<const SolverTables> tables_;  // written before ready_ is set (release)
  std::atomic<bool> ready_{false};
  std::atomic<bool> stopRequested_{false};
  std::mutex buildMutex_;
  std::condition_variable buildDone_;
  bool building_ = false;
  std::atomic<BuildResult> buildResult_{BuildResult::kStopped};

  SolveOutcome outcome_ = SolveOutcome::kNotRun;
  MessageSink rejection_;
  SearchStatistics statistics_{};
  FastSearchStatistics fastStatistics_{};
};

}  // namespace quorb::solver
