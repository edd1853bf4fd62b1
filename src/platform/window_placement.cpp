// Where windows are: their rectangles and client origins, moving and sizing them, and
// converting points between client and screen coordinates.
#include <algorithm>
#include <mutex>

#include "platform/backend.h"
#include "platform/detail/core.h"
#include "platform/detail/rect_util.h"
#include "platform/window.h"

namespace quorb::platform {
namespace detail {
namespace {

// The largest side of a top-level window, frame included: what the widest screens show (8K),
// so that no size asked for, by the program or a script, makes client pixels of gigabytes.
constexpr int kMaxTopLevelSide = 8192;

// A child's rectangle is kept relative to its parent's client area, so the parent's client origin
// is added. A top-level rectangle is already in screen coordinates.
RECT ScreenWindowRectLocked(Core& core, const Window* w) {
  if (!w->isChild()) return w->rect;
  Window* parent = FindWindowLocked(core, w->parent);
  if (parent == nullptr) return w->rect;
  const POINT origin = ClientOriginOnScreenLocked(core, parent);
  return Offset(w->rect, origin.x, origin.y);
}

// Proposes the new position in WM_WINDOWPOSCHANGING, applies it under the lock, then tells the
// backend and the window what changed. SetWindowPos runs it through RunOnWindowThread.
BOOL PlaceInternal(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WINDOWPOS position;
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    position.hwnd = window;
    position.hwndInsertAfter = insertAfter;
    // With SWP_NOMOVE or SWP_NOSIZE the present values are filled in, so the procedure sees real
    // numbers and the code below can apply them without asking again.
    position.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
    position.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
    position.cx =
        (flags & SWP_NOSIZE) ? w->rect.right - w->rect.left : WindowSide(w->isChild(), width);
    position.cy =
        (flags & SWP_NOSIZE) ? w->rect.bottom - w->rect.top : WindowSide(w->isChild(), height);
    position.flags = flags;
  }
  SendMessageInternal(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  bool moved = false;
  bool sized = false;
  bool topLevel = false;
  RECT windowRect;
  RECT clientRect;
  LPARAM size = 0;
  LPARAM move = 0;
  WPARAM sizeKind = SIZE_RESTORED;
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    // The procedure may have destroyed the window while handling the message.
    if (w == nullptr) return 0;
    // MaximizeInternal sets this bit before it moves the window, and RestoreInternal clears it
    // first, so WM_SIZE reports the right kind.
    if ((w->style & WS_MAXIMIZE) != 0) sizeKind = SIZE_MAXIMIZED;
    const RECT old = w->rect;
    const int oldClientWidth = w->clientWidth();
    const int oldClientHeight = w->clientHeight();
    // Again, since WM_WINDOWPOSCHANGING may have changed the size.
    position.cx = WindowSide(w->isChild(), position.cx);
    position.cy = WindowSide(w->isChild(), position.cy);
    w->rect = RECT{position.x, position.y, position.x + position.cx, position.y + position.cy};
    if ((flags & SWP_FRAMECHANGED) != 0) {
      // Style changes made through SetWindowLongPtr reach the frame here. The insets must be
      // renewed before the client size is compared below.
      w->insets = ComputeInsets(w->style, w->exStyle, !w->isChild() && w->menu != nullptr);
    }
    moved = old.left != w->rect.left || old.top != w->rect.top;
    const bool clientSized =
        oldClientWidth != w->clientWidth() || oldClientHeight != w->clientHeight();
    // New insets can change the client area while the outer rectangle stays the same, so both are
    // compared.
    sized = clientSized || (old.right - old.left) != (w->rect.right - w->rect.left) ||
            (old.bottom - old.top) != (w->rect.bottom - w->rect.top);
    topLevel = !w->isChild();
    if (topLevel) ResizeFramebufferLocked(core, w);
    if (clientSized && (flags & SWP_NOREDRAW) == 0) {
      const UINT classStyle = w->windowClass->style;
      const bool redrawAll =
          ((classStyle & CS_HREDRAW) != 0 && oldClientWidth != w->clientWidth()) ||
          ((classStyle & CS_VREDRAW) != 0 && oldClientHeight != w->clientHeight());
      if (redrawAll) {
        InvalidateLocked(core, w, nullptr, true);
      } else {
        // Only the newly gained strips need painting. Growing from 100x80 to 120x90 gives a right
        // strip from x 100 to 120 and a bottom strip from y 80 to 90.
        const RECT right{oldClientWidth, 0, w->clientWidth(), w->clientHeight()};
        const RECT bottom{0, oldClientHeight, w->clientWidth(), w->clientHeight()};
        InvalidateLocked(core, w, &right, true);
        InvalidateLocked(core, w, &bottom, true);
      }
    }
    if (!topLevel && (moved || sized) && (w->style & WS_VISIBLE) != 0) {
      if (Window* parent = FindWindowLocked(core, w->parent)) {
        // The parent repaints both the place the child left and the place it now takes.
        InvalidateLocked(core, parent, &old, true);
        InvalidateLocked(core, parent, &w->rect, true);
      }
    }
    // The end of core.topLevel is the top, where CreateWindowEx also adds new windows. HWND_TOP is
    // the null handle, so a null insertAfter raises the window unless SWP_NOZORDER is given.
    if (topLevel && (flags & SWP_NOZORDER) == 0 && insertAfter == HWND_TOP) {
      std::erase(core.topLevel, window);
      core.topLevel.push_back(window);
    }
    // Copied under the lock for the backend call and messages below, which run without it.
    windowRect = w->rect;
    clientRect = ScreenClientRectLocked(core, w);
    size = MAKELPARAM(w->clientWidth(), w->clientHeight());
    move = MovePosition(w);
  }
  if (topLevel && (moved || sized)) BackendRef().placeWindow(window, windowRect, clientRect);
  // SW_SHOWNA shows without activating; SetWindowPos decides about activation afterwards.
  if ((flags & SWP_SHOWWINDOW) != 0) ShowInternal(window, SW_SHOWNA);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowInternal(window, SW_HIDE);
  SendMessageInternal(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  if (moved) SendMessageInternal(window, WM_MOVE, 0, move);
  if (sized) SendMessageInternal(window, WM_SIZE, sizeKind, size);
  return 1;
}

}  // namespace

// A negative side becomes 0. Only top-level windows have an upper limit: 10000 gives 8192 for them
// and stays 10000 for a child.
int WindowSide(bool child, int side) {
  return child ? std::max(0, side) : std::clamp(side, 0, kMaxTopLevelSide);
}

// Packs the client area's corner for WM_MOVE: in screen coordinates for a top-level window,
// relative to the parent's client area for a child.
LPARAM MovePosition(const Window* w) {
  return MAKELPARAM(w->rect.left + w->insets.left, w->rect.top + w->insets.top);
}

RECT ScreenClientRectLocked(Core& core, const Window* w) {
  const POINT origin = ClientOriginOnScreenLocked(core, w);
  return RECT{origin.x, origin.y, origin.x + w->clientWidth(), origin.y + w->clientHeight()};
}

// Adds up position and insets of each child level until it reaches a window that is not a child,
// whose own position is left out. A child at x 10 with inset 2, inside a child at x 5 with inset
// 1, gives 18. The depth limit ends the walk even if the parent links form a loop.
POINT ClientOriginInTopLevelLocked(Core& core, const Window* window) {
  POINT origin{0, 0};
  for (int depth = 0; window != nullptr && window->isChild() && depth < 256; ++depth) {
    origin.x += window->rect.left + window->insets.left;
    origin.y += window->rect.top + window->insets.top;
    window = FindWindowLocked(core, window->parent);
  }
  return origin;
}

// Adds the top-level window's position and insets to the origin within it. If no top-level window
// is found, the origin within it is returned alone.
POINT ClientOriginOnScreenLocked(Core& core, const Window* window) {
  const POINT inTop = ClientOriginInTopLevelLocked(core, window);
  Window* top = TopLevelOfLocked(core, const_cast<Window*>(window));
  if (top == nullptr) return inTop;
  return POINT{inTop.x + top->rect.left + top->insets.left,
               inTop.y + top->rect.top + top->insets.top};
}

}  // namespace detail

using detail::LockCore;
using detail::Window;

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (rect == nullptr) return 0;
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  *rect = detail::ScreenWindowRectLocked(core, w);
  return 1;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (rect == nullptr) return 0;
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  *rect = RECT{0, 0, w->clientWidth(), w->clientHeight()};
  return 1;
}

// Places the window on its own thread, then activates it if it is top-level and visible and
// neither SWP_NOACTIVATE nor SWP_HIDEWINDOW was given.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  BOOL result = 0;
  if (!detail::RunOnWindowThread(window, [&] {
        result = detail::PlaceInternal(window, insertAfter, x, y, width, height, flags);
      })) {
    return 0;
  }
  if (result != 0 && (flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) == 0 && IsWindowVisible(window)) {
    bool topLevel = false;
    {
      auto [core, lock] = LockCore();
      Window* w = detail::FindWindowLocked(core, window);
      // Looked up again, as the window may have gone since it was placed.
      topLevel = w != nullptr && !w->isChild();
    }
    if (topLevel)
      detail::RunOnWindowThread(window, [&] { detail::ActivateWindow(window, WA_ACTIVE); });
  }
  return result;
}

// SWP_NOZORDER is needed because the null insertAfter would otherwise mean HWND_TOP and raise the
// window.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint != 0 ? 0u : SWP_NOREDRAW));
}

// Shifts the point in place by the client origin on screen, and ScreenToClient takes the same
// origin off again. On failure the point is left unchanged.
BOOL ClientToScreen(HWND window, POINT* point) {
  if (point == nullptr) return 0;
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  const POINT origin = detail::ClientOriginOnScreenLocked(core, w);
  point->x += origin.x;
  point->y += origin.y;
  return 1;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (point == nullptr) return 0;
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  const POINT origin = detail::ClientOriginOnScreenLocked(core, w);
  point->x -= origin.x;
  point->y -= origin.y;
  return 1;
}

}  // namespace quorb::platform
