// Runs the rows of a table build on several threads, while the calling thread still sees
// every row finish in row order (for the build log and the progress reports, which must come
// out exactly as a one-thread build gives them).
#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace quorb::solver {

// Threads for table building: the hardware's, up to a few (the fills are memory-bound).
inline int tableBuildThreads() {
  constexpr unsigned kMaxThreads = 4;
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
}

// Calls work(thread, row) for every row in 0..rows-1, spread over `threads` threads in blocks
// of `blockRows`; calls finished(row) on the calling thread for every row, in order, once the
// row's work is done. Thread 0 is the calling thread.
template <typename Work, typename Finished>
void forEachRow(int rows, int blockRows, int threads, Work&& work, Finished&& finished) {
  const int blocks = (rows + blockRows - 1) / blockRows;
  threads = std::max(1, std::min(threads, blocks));
  std::atomic<int> nextBlock{0};
  const auto done = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(blocks));
  int reported = 0;  // blocks whose rows were handed to finished()
  const auto reportFinished = [&] {
    while (reported < blocks &&
           done[static_cast<std::size_t>(reported)].load(std::memory_order_acquire)) {
      const int end = std::min(rows, (reported + 1) * blockRows);
      for (int row = reported * blockRows; row < end; ++row) finished(row);
      ++reported;
    }
  };
  const auto runBlocks = [&](int thread) {
    for (;;) {
      const int block = nextBlock.fetch_add(1, std::memory_order_relaxed);
      if (block >= blocks) return;
      const int end = std::min(rows, (block + 1) * blockRows);
      for (int row = block * blockRows; row < end; ++row) work(thread, row);
      done[static_cast<std::size_t>(block)].store(true, std::memory_order_release);
      if (thread == 0) reportFinished();
    }
  };
  {
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    // Joined on the way out, also when finished() throws (a progress reporter short of
    // memory): the helpers refer to this frame.
    struct JoinHelpers {
      std::vector<std::thread>& helpers;
      ~JoinHelpers() {
        for (std::thread& helper : helpers) helper.join();
      }
    } joinHelpers{helpers};
    for (int thread = 1; thread < threads; ++thread) {
      // Fewer threads when one cannot start: the calling thread takes the remaining blocks.
      try {
        helpers.emplace_back(runBlocks, thread);
      } catch (const std::system_error&) {
        break;
      } catch (const std::bad_alloc&) {
        break;
      }
    }
    runBlocks(0);
  }
  reportFinished();
}

}  // namespace quorb::solver
