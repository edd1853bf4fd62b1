#include "solver/two_phase_solver.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace quorb::solver {

namespace {

// Every allocation of the build ends in outOfMemory when memory runs out: the big tables check
// their own, and a std::bad_alloc from any other (a growing list of a fill, a thread's start,
// a progress reporter) is caught here, on the building thread, where they are all made.
TableBuildStatus buildNewTables(std::shared_ptr<SolverTables>& tables, const SolverOptions& options,
                                const CubeCoordinates& coordinates, const BuildContext& context) {
  try {
    tables = std::make_shared<SolverTables>();
    return buildSolverTables(*tables, options, coordinates, context);
  } catch (const std::bad_alloc&) {
    tables.reset();
    return TableBuildStatus::kOutOfMemory;
  }
}

}  // namespace

TwoPhaseSolver::TwoPhaseSolver() = default;

TwoPhaseSolver::TwoPhaseSolver(std::shared_ptr<const SolverTables> tables) {
  if (tables) {
    options = tables->options;
    buildResult_.store(BuildResult::kReady);
    publish(std::move(tables));
  }
}

TwoPhaseSolver::~TwoPhaseSolver() {
  release();
}

void TwoPhaseSolver::publish(std::shared_ptr<const SolverTables> tables) {
  tables_ = std::move(tables);
  ready_.store(true, std::memory_order_release);
}

std::shared_ptr<const SolverTables> TwoPhaseSolver::sharedTables() const {
  return isReady() ? tables_ : nullptr;
}

std::int32_t TwoPhaseSolver::initialize(SolverOptions solverOptions, ProgressReporter reporter) {
  {
    std::lock_guard lock(buildMutex_);
    if (stopRequested_.load(std::memory_order_relaxed) || building_ || isReady()) {
      buildResult_.store(isReady() ? BuildResult::kReady : BuildResult::kStopped);
      return isReady() ? 0 : 1;
    }
    building_ = true;
  }
  options = solverOptions;
  BuildResult result = BuildResult::kReady;
  if (!isSupportedMetric(options.metric) || options.singlePhase != 0 || options.sliceNaming != 0) {
    result = BuildResult::kUnsupported;
    if (streams_.diagnostics != nullptr) {
      std::fputs("Only the two-phase search with face-letter naming is available.\n",
                 streams_.diagnostics);
    }
  } else {
    std::size_t memoryLeft = memoryBudget_;
    const BuildContext context{streams_.diagnostics, reporter, &stopRequested_, &memoryLeft};
    std::shared_ptr<SolverTables> tables;
    const TableBuildStatus status = buildNewTables(tables, options, coordinates, context);
    switch (status) {
      case TableBuildStatus::kBuilt:
        publish(std::move(tables));
        context.report(100);
        break;
      case TableBuildStatus::kStopped:
        result = BuildResult::kStopped;
        break;
      case TableBuildStatus::kUnsupported:
        result = BuildResult::kUnsupported;
        break;
      case TableBuildStatus::kOutOfMemory:
        result = BuildResult::kOutOfMemory;
        context.print("\nNot enough memory for the solver's tables.\n");
        break;
    }
  }
  {
    std::lock_guard lock(buildMutex_);
    buildResult_.store(result);
    building_ = false;
    // Under the lock: once release() sees the build over it may destroy this solver, the
    // condition variable with it, so nothing of the solver is touched after the unlock.
    buildDone_.notify_all();
  }
  return result == BuildResult::kReady ? 0 : 1;
}

void TwoPhaseSolver::reportError(const char* text) {
  if (errorReporter_) errorReporter_(text, kErrorCaption);
  SolutionText[0] = '\0';
}

void TwoPhaseSolver::solve(const char* edgeText, const char* cornerText) {
  rejection_.clear();
  if (!isReady()) {
    outcome_ = SolveOutcome::kNotReady;
    return;
  }
  const auto forward = [this] {
    if (streams_.diagnostics == nullptr) return;
    for (const std::string& line : rejection_) std::fputs(line.c_str(), streams_.diagnostics);
  };
  if (parseCubies(edgeText, cornerText, parsedCube, rejection_) != 0) {
    forward();
    outcome_ = SolveOutcome::kInvalidCube;
    reportError(kInvalidCubeText);
    return;
  }
  if (checkCubies(parsedCube, rejection_) != 0) {
    forward();
    outcome_ = SolveOutcome::kImpossibleCube;
    reportError(kImpossibleCubeText);
    return;
  }
  // The tables are built for complete cubes: a cube with unknown pieces would be numbered
  // differently, so it passes the checks but is not searched.
  if (!isCompletelyKnown(parsedCube)) {
    rejection_.emplace_back("Unknown cubies or orientations cannot be solved.\n");
    forward();
    outcome_ = SolveOutcome::kInvalidCube;
    reportError(kInvalidCubeText);
    return;
  }
  computeCoordinates(parsedCube, coordinates);
  const auto timeLimit = static_cast<std::uint32_t>(std::max(timeLimitMs, 0));
  fastStatistics_ = FastSearchStatistics{};
  if (searchStrategy == SearchStrategy::kFast && tables_->options.metric == kFaceTurnMetric) {
    const FastSearchLimits limits{timeLimit, targetLength, kAllDirections, searchPoll_};
    fastStatistics_ = runFastSearch(*tables_, parsedCube, limits, SolutionText, streams_);
    statistics_ = SearchStatistics{};
    statistics_.best = fastStatistics_.best;
  } else {
    const SearchLimits limits{timeLimit, targetLength, handleInterrupt_, searchPoll_};
    statistics_ = runSearch(*tables_, coordinates, limits, SolutionText, streams_);
  }
  outcome_ = statistics_.best < kMaxLength ? SolveOutcome::kSolved : SolveOutcome::kNoSolution;
}

void TwoPhaseSolver::release() {
  stopRequested_.store(true, std::memory_order_relaxed);
  std::unique_lock lock(buildMutex_);
  while (building_) {
    if (!waitPump_) {
      buildDone_.wait(lock, [this] { return !building_; });
      break;
    }
    lock.unlock();
    waitPump_();
    lock.lock();
    buildDone_.wait_for(lock, std::chrono::milliseconds(5), [this] { return !building_; });
  }
  ready_.store(false, std::memory_order_relaxed);
  tables_.reset();
}

}  // namespace quorb::solver
