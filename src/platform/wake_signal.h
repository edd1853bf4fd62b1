// The wait of a backend whose input comes on the program's own thread, so that only wake() from
// another thread or the time can end it: the pumpInput and wake() of the built-in and the
// headless backend.
#pragma once

#include <condition_variable>
#include <mutex>

namespace quorb::platform {

class WakeSignal {
 public:
  // Returns after wake(), at once when a wake() came since the last wait, or after timeoutMs
  // of real time (-1 = no limit).
  void wait(int timeoutMs);
  // Any thread; never calls the platform.
  void wake();

 private:
  std::mutex mutex_;
  std::condition_variable wakeup_;
  bool woken_ = false;
};

}  // namespace quorb::platform
