// Internal to the platform library: what the control procedures share. Each control keeps its
// state in a table keyed by its handle rather than in its window bytes, so nothing a program
// writes with SetWindowLongPtr can turn into a bad pointer. Handles are never reused, and a
// control's state only ever changes on the control's own thread; the table itself is shared
// by all threads, so it has a lock.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/window.h"

namespace quorb::platform::controls {

template <class State>
class StateTable {
 public:
  State* create(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& slot = states_[window];
    slot = std::make_unique<State>();
    return slot.get();
  }
  // Null for a window that is not (or no longer) one of these controls.
  State* find(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = states_.find(window);
    return it == states_.end() ? nullptr : it->second.get();
  }
  void erase(HWND window) {
    std::unique_ptr<State> gone;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = states_.find(window);
    if (it == states_.end()) return;
    gone = std::move(it->second);
    states_.erase(it);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HWND, std::unique_ptr<State>> states_;
};

// The class descriptions, for the built-in class table.
WNDCLASSEX ButtonClass();
WNDCLASSEX ScrollBarClass();
WNDCLASSEX EditClass();

// The control's parent (its owner for a control made top-level), to notify.
HWND NotifyTarget(HWND control);

// Repaints now: the controls answer presses and position changes at once, even while the
// program is inside a long handler and no WM_PAINT is being taken from the queue.
void RepaintNow(HWND control);

}  // namespace quorb::platform::controls
