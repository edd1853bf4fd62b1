// Activation, keyboard focus and mouse capture, with their messages.
#include <mutex>

#include "platform/detail/core.h"
#include "platform/window.h"

namespace quorb::platform {
namespace detail {

// Picks a successor only while `leaving` is still the active window. The history is read from its
// newest entry back: with A, B, C recorded and C leaving, B is tried first, then A. If neither
// fits, `next` stays null and ActivateWindow leaves nothing active.
void ActivateNextWindow(HWND leaving) {
  HWND next = nullptr;
  {
    auto [core, lock] = LockCore();
    if (core.active != leaving) return;
    for (auto it = core.activationHistory.rbegin(); it != core.activationHistory.rend(); ++it) {
      Window* w = FindWindowLocked(core, *it);
      if (w == nullptr || *it == leaving || w->destroying || (w->style & WS_VISIBLE) == 0 ||
          (w->style & WS_DISABLED) != 0) {
        continue;
      }
      next = *it;
      break;
    }
  }
  ActivateWindow(next, WA_ACTIVE);
}

// Switches the state under the lock and sends the messages after it is released, the window losing
// activation first. Unknown, dying and child windows are refused before anything changes.
void ActivateWindow(HWND window, WORD how) {
  HWND previous = nullptr;
  bool previousAlive = false;
  bool focusToClear = false;
  {
    auto [core, lock] = LockCore();
    if (core.active == window) return;
    if (window != nullptr) {
      Window* w = FindWindowLocked(core, window);
      if (w == nullptr || w->destroying || w->isChild()) return;
      // Erasing before appending keeps each handle once in the list and puts the latest at the
      // back, where ActivateNextWindow starts looking.
      std::erase(core.activationHistory, window);
      core.activationHistory.push_back(window);
      std::erase(core.topLevel, window);
      core.topLevel.push_back(window);
    }
    previous = core.active;
    core.active = window;
    // The old handle may belong to a window that is already gone; such a window gets no message.
    previousAlive = FindWindowLocked(core, previous) != nullptr;
    focusToClear = window == nullptr && core.focus != nullptr;
  }
  if (previousAlive) {
    SendMessageInternal(previous, WM_NCACTIVATE, 0, 0);
    SendMessageInternal(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                        reinterpret_cast<LPARAM>(window));
  }
  if (window != nullptr) {
    SendMessageInternal(window, WM_NCACTIVATE, 1, 0);
    SendMessageInternal(window, WM_ACTIVATE, MAKEWPARAM(how, 0),
                        reinterpret_cast<LPARAM>(previous));
  } else if (focusToClear) {
    SetFocus(nullptr);
  }
}

}  // namespace detail

using detail::LockCore;
using detail::Window;

// Works in two locked steps, because activating the root window in between sends messages that
// must run without the lock.
HWND SetFocus(HWND window) {
  HWND top = nullptr;
  bool needActivate = false;
  {
    auto [core, lock] = LockCore();
    if (window != nullptr) {
      Window* w = detail::FindWindowLocked(core, window);
      if (w == nullptr || w->destroying) return nullptr;
      top = detail::RootOfLocked(core, *w).handle;
      needActivate = core.active != top;
    }
  }
  if (needActivate) detail::ActivateWindow(top, WA_ACTIVE);
  HWND previous = nullptr;
  bool previousAlive = false;
  {
    // Handlers run by the activation may have moved the focus or destroyed `window`, so both are
    // looked up afresh.
    auto [core, lock] = LockCore();
    previous = core.focus;
    if (previous == window) return previous;
    if (window != nullptr && detail::FindWindowLocked(core, window) == nullptr) return nullptr;
    core.focus = window;
    previousAlive = detail::FindWindowLocked(core, previous) != nullptr;
  }
  if (previousAlive) {
    detail::SendMessageInternal(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  }
  if (window != nullptr) {
    detail::SendMessageInternal(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
  return previous;
}

HWND GetFocus() {
  auto [core, lock] = LockCore();
  return core.focus;
}

HWND SetActiveWindow(HWND window) {
  HWND previous = GetActiveWindow();
  if (window != nullptr && !IsWindow(window)) return nullptr;
  detail::ActivateWindow(window, WA_ACTIVE);
  return previous;
}

HWND GetActiveWindow() {
  auto [core, lock] = LockCore();
  return core.active;
}

BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return 0;
  // ActivateWindow refuses child windows, so a child is replaced by its root first.
  detail::ActivateWindow(GetAncestor(window, GA_ROOT), WA_ACTIVE);
  return 1;
}

HWND GetForegroundWindow() {
  return GetActiveWindow();
}

HWND SetCapture(HWND window) {
  HWND previous = nullptr;
  {
    auto [core, lock] = LockCore();
    if (detail::FindWindowLocked(core, window) == nullptr) return nullptr;
    previous = core.capture;
    core.capture = window;
  }
  // Capturing again with the same window changes nothing and therefore sends no message.
  if (previous != nullptr && previous != window) {
    detail::SendMessageInternal(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  return previous;
}

// Succeeds even when no window holds the capture; then no message is sent.
BOOL ReleaseCapture() {
  HWND previous = nullptr;
  {
    auto [core, lock] = LockCore();
    previous = core.capture;
    core.capture = nullptr;
  }
  if (previous != nullptr) detail::SendMessageInternal(previous, WM_CAPTURECHANGED, 0, 0);
  return 1;
}

HWND GetCapture() {
  auto [core, lock] = LockCore();
  return core.capture;
}

}  // namespace quorb::platform
