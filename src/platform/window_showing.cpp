// Showing and hiding windows, maximizing and restoring them, enabling them, and painting them
// at once.
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/detail/core.h"
#include "platform/detail/rect_util.h"
#include "platform/window.h"

namespace quorb::platform {
namespace detail {
namespace {

// What WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED tell about a showing or a hiding: the window
// stays where it is.
WINDOWPOS PositionAsItIs(const Window* w, UINT flags) {
  // The size is worked out from the edges, and the added flags say that position, size and order
  // stay as they are.
  return WINDOWPOS{w->handle,
                   nullptr,
                   w->rect.left,
                   w->rect.top,
                   w->rect.right - w->rect.left,
                   w->rect.bottom - w->rect.top,
                   flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER};
}

// SW_SHOWMAXIMIZED: the window keeps its rectangle to come back to and takes the whole screen;
// its WM_SIZE says SIZE_MAXIMIZED (window_placement.cpp).
void MaximizeInternal(HWND window) {
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    // A window already maximized must stop here, or the full-screen rectangle would replace the
    // one saved for restoring.
    if (w == nullptr || w->isChild() || (w->style & WS_MAXIMIZE) != 0) return;
    w->restoreRect = w->rect;
    // Set before SetWindowPos, because PlaceInternal reads this bit to choose SIZE_MAXIMIZED.
    w->style |= WS_MAXIMIZE;
  }
  // Called after the lock is released, since SetWindowPos sends messages and takes the lock
  // itself.
  SetWindowPos(window, nullptr, screen.left, screen.top, screen.right - screen.left,
               screen.bottom - screen.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// SW_RESTORE: a maximized window goes back to the rectangle it had before.
void RestoreInternal(HWND window) {
  RECT rect;
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    // A window that is not maximized keeps its place, as restoreRect has nothing current to go
    // back to.
    if (w == nullptr || (w->style & WS_MAXIMIZE) == 0) return;
    w->style &= ~WS_MAXIMIZE;
    rect = w->restoreRect;
  }
  SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Hides the window and moves capture, focus and activation away from it. DestroyWindow passes
// false to leave out WM_SHOWWINDOW; ShowInternal passes true.
void HideInternal(HWND window, bool sendShowWindow) {
  if (sendShowWindow) SendMessageInternal(window, WM_SHOWWINDOW, 0, 0);
  WINDOWPOS position;
  bool topLevel = false;
  bool wasActive = false;
  bool focusInside = false;
  bool captureInside = false;
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return;
    position = PositionAsItIs(w, SWP_HIDEWINDOW);
  }
  SendMessageInternal(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return;
    w->style &= ~WS_VISIBLE;
    topLevel = !w->isChild();
    if (!topLevel) {
      if (Window* parent = FindWindowLocked(core, w->parent)) {
        // With the child hidden, the parent has to paint the area it covered.
        InvalidateLocked(core, parent, &w->rect, true);
      }
    }
    // Noted under the lock and acted on after it is released. Focus and capture count even when a
    // window inside this one holds them.
    wasActive = core.active == window;
    focusInside = SubtreeContainsLocked(core, window, core.focus);
    captureInside = SubtreeContainsLocked(core, window, core.capture);
  }
  if (topLevel) BackendRef().showWindow(window, false);
  if (captureInside) ReleaseCapture();
  if (focusInside) SetFocus(nullptr);
  if (wasActive) ActivateNextWindow(window);
  SendMessageInternal(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

// Returns whether the window was visible before, not whether the call worked. A window that is
// already in the wanted state gets no show messages.
BOOL ShowInternal(HWND window, int command) {
  // Maximizing and restoring come before the visibility check, so they also work on a visible
  // window, for which the function then returns early.
  if (command == SW_SHOWMAXIMIZED) MaximizeInternal(window);
  if (command == SW_RESTORE || command == SW_SHOWNORMAL) RestoreInternal(window);
  bool wasVisible = false;
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    wasVisible = (w->style & WS_VISIBLE) != 0;
  }
  const bool show = command != SW_HIDE;
  if (show == wasVisible) return wasVisible ? 1 : 0;
  if (!show) {
    HideInternal(window, true);
    return 1;
  }
  SendMessageInternal(window, WM_SHOWWINDOW, 1, 0);
  WINDOWPOS position;
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    // Each message above may have destroyed the window, so it is found again before every use.
    if (w == nullptr) return 0;
    position = PositionAsItIs(w, SWP_SHOWWINDOW);
  }
  SendMessageInternal(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  bool firstShow = false;
  bool topLevel = false;
  bool enabled = false;
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    w->style |= WS_VISIBLE;
    // Remembered per window, so the extra WM_SIZE and WM_MOVE below go out on the first showing
    // only.
    firstShow = !w->shownBefore;
    w->shownBefore = true;
    topLevel = !w->isChild();
    enabled = (w->style & WS_DISABLED) == 0;
    // Nothing painted earlier is relied on: the whole window is marked for painting once it is
    // visible.
    InvalidateLocked(core, w, nullptr, true);
  }
  if (topLevel) BackendRef().showWindow(window, true);
  // Children and disabled windows are shown without being activated, as are windows shown with one
  // of the commands named here.
  const bool activate = topLevel && enabled && command != SW_SHOWNA &&
                        command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;
  if (activate) ActivateWindow(window, WA_ACTIVE);
  SendMessageInternal(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  if (firstShow) {
    LPARAM size = 0;
    LPARAM move = 0;
    {
      auto [core, lock] = LockCore();
      Window* w = FindWindowLocked(core, window);
      if (w == nullptr) return 0;
      // Measured now, because the activation and position handlers may have moved or sized the
      // window.
      size = MAKELPARAM(w->clientWidth(), w->clientHeight());
      move = MovePosition(w);
    }
    SendMessageInternal(window, WM_SIZE, SIZE_RESTORED, size);
    SendMessageInternal(window, WM_MOVE, 0, move);
  }
  return 0;
}

// A window counts as visible only if its own bit and those of its parents, up to the top-level
// window, are set. A null window, a missing parent or a chain of 256 levels gives false.
bool IsVisibleLocked(Core& core, const Window* window) {
  for (int depth = 0; window != nullptr && depth < 256; ++depth) {
    if ((window->style & WS_VISIBLE) == 0) return false;
    if (!window->isChild()) return true;
    window = FindWindowLocked(core, window->parent);
  }
  return false;
}

}  // namespace detail

using detail::LockCore;
using detail::Window;

BOOL ShowWindow(HWND window, int command) {
  BOOL result = 0;
  if (!detail::RunOnWindowThread(window, [&] { result = detail::ShowInternal(window, command); })) {
    return 0;
  }
  return result;
}

// Sends WM_PAINT directly to the window and its descendants that have something to paint and are
// visible.
BOOL UpdateWindow(HWND window) {
  std::vector<HWND> toPaint;
  {
    auto [core, lock] = LockCore();
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    std::vector<HWND> subtree;
    detail::CollectSubtreeLocked(core, window, &subtree);
    // Handles are gathered rather than pointers, since painting one window may destroy another
    // that is still in the list.
    for (HWND h : subtree) {
      Window* s = detail::FindWindowLocked(core, h);
      if (s != nullptr && !detail::IsEmpty(s->update) && detail::IsVisibleLocked(core, s)) {
        toPaint.push_back(h);
      }
    }
  }
  for (HWND h : toPaint) detail::SendMessageInternal(h, WM_PAINT, 0, 0);
  return 1;
}

BOOL IsZoomed(HWND window) {
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  return w != nullptr && (w->style & WS_MAXIMIZE) != 0 ? 1 : 0;
}

BOOL IsWindowVisible(HWND window) {
  auto [core, lock] = LockCore();
  return detail::IsVisibleLocked(core, detail::FindWindowLocked(core, window)) ? 1 : 0;
}

// Returns whether the window was disabled before the call, so 0 can mean it was enabled or does
// not exist.
BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled = false;
  bool changed = false;
  bool focusInside = false;
  {
    auto [core, lock] = LockCore();
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    // True when the state flips: a disabled window being enabled compares true with true. Enabling
    // one already enabled compares false with true, and no WM_ENABLE is sent.
    changed = wasDisabled == (enable != 0);
    if (enable != 0) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
    // Disabling also takes the focus from a window inside this one. The focus leaves before
    // WM_ENABLE is sent.
    focusInside = enable == 0 && detail::SubtreeContainsLocked(core, window, core.focus);
  }
  if (focusInside) SetFocus(nullptr);
  if (changed) detail::SendMessageInternal(window, WM_ENABLE, enable != 0 ? 1 : 0, 0);
  return wasDisabled ? 1 : 0;
}

// Looks at the window's own bit only; unlike visibility, a disabled parent makes no difference
// here.
BOOL IsWindowEnabled(HWND window) {
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? 1 : 0;
}

}  // namespace quorb::platform
