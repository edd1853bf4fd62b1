// What every table builder is handed: the log stream, the progress reporter, the stop
// request and the memory budget of the solver that builds it.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "solver/solver_types.h"

namespace quorb::solver {

struct BuildContext {
  std::FILE* log = nullptr;                          // build log; null drops it
  ProgressReporter reporter = nullptr;               // null reports nothing
  const std::atomic<bool>* stopRequested = nullptr;  // set by release() on another thread
  // Bytes the tables may still take; null is no limit. Only the building thread allocates.
  std::size_t* memoryLeft = nullptr;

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

  // The storage of one table, uninitialised; null when the memory or the budget runs out.
  template <typename Entry>
  std::unique_ptr<Entry[]> allocate(std::size_t count) const {
    const std::size_t bytes = count * sizeof(Entry);
    if (memoryLeft != nullptr) {
      if (bytes > *memoryLeft) return nullptr;
      *memoryLeft -= bytes;
    }
    return std::unique_ptr<Entry[]>(new (std::nothrow) Entry[count]);
  }

  bool stopped() const {
    return stopRequested != nullptr && stopRequested->load(std::memory_order_relaxed);
  }
};

}  // namespace quorb::solver
