// The backends' wait for wake().
#include "platform/wake_signal.h"

#include <chrono>

namespace quorb::platform {

void WakeSignal::wait(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto woken = [this] { return woken_; };
  if (timeoutMs < 0) {
    wakeup_.wait(lock, woken);
  } else {
    wakeup_.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  }
  // Cleared under the same lock, so wakes that came before or during this wait count as one, and
  // the next wait blocks until another wake().
  woken_ = false;
}

void WakeSignal::wake() {
  std::lock_guard<std::mutex> lock(mutex_);
  woken_ = true;
  wakeup_.notify_all();
}

}  // namespace quorb::platform
