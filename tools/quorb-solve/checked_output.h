// quorb-solve's standard output with every write checked: output that did not arrive must not
// end in exit status 0. The first failure is told on standard error, once; later writes are
// skipped, since what follows a lost line would be read as the answer to the wrong cube.
#pragma once

#include <atomic>
#include <cstdio>
#include <string_view>

namespace quorb::solvetool {

class CheckedOutput {
 public:
  explicit CheckedOutput(std::FILE* stream) : stream_(stream) {}
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  // Writes the bytes, and pushes them out at once when flush is set; false once any write
  // failed. Calls must not overlap.
  bool write(std::string_view bytes, bool flush);
  // Flushes and closes the stream; false when this or any earlier write failed.
  bool close();
  // May be asked from any thread.
  bool failed() const { return failed_.load(std::memory_order_relaxed); }

 private:
  bool fail();

  std::FILE* stream_;
  std::atomic<bool> failed_{false};
};

}  // namespace quorb::solvetool
