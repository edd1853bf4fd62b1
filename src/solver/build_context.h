// What every table builder is handed: the log stream, the progress reporter and the stop
// request of the solver that builds it.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "solver/solver_types.h"

namespace quorb::solver {

struct BuildContext {
  std::FILE* log = nullptr;                          // build log; null drops it
  ProgressReporter reporter = nullptr;               // null reports nothing
  const std::atomic<bool>* stopRequested = nullptr;  // set by release() on another thread

  // Formatted output, flushed at once: many lines end without a line break while the next
  // table is being built.
  [[gnu::format(printf, 2, 3)]] void print(const char* format, ...) const {
    if (log == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log, format, arguments);
    va_end(arguments);
    std::fflush(log);
  }

  void report(std::int32_t percent) const {
    if (reporter != nullptr && !stopped()) reporter(percent);
  }

  bool stopped() const {
    return stopRequested != nullptr && stopRequested->load(std::memory_order_relaxed);
  }
};

}  // namespace quorb::solver
