// The window tree: parents and children, owners, and finding windows by handle, id, name or
// point.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/detail/core.h"
#include "platform/detail/rect_util.h"
#include "platform/detail/strings.h"
#include "platform/window.h"

namespace quorb::platform {
namespace detail {

// The lookup that the other functions here build on. The pointer belongs to core.windows, so use
// it only while the lock is held and the entry still exists.
Window* FindWindowLocked(Core& core, HWND window) {
  if (window == nullptr) return nullptr;
  auto it = core.windows.find(HandleValue(window));
  return it == core.windows.end() ? nullptr : it->second.get();
}

Window* TopLevelOfLocked(Core& core, Window* window) {
  return window == nullptr ? nullptr : &RootOfLocked(core, *window);
}

// Climbs parent links until it meets a window that is not a child, or one whose parent handle is
// no longer known. The limit of 256 steps ends the walk even if the links form a loop.
Window& RootOfLocked(Core& core, Window& window) {
  Window* w = &window;
  for (int depth = 0; w->isChild() && depth < 256; ++depth) {
    Window* parent = FindWindowLocked(core, w->parent);
    if (parent == nullptr) break;
    w = parent;
  }
  return *w;
}

// Compares each parent handle on the way up, so a window does not count as its own descendant. The
// climb stops at the first window that is not a child; owner links are not followed.
bool IsDescendantLocked(Core& core, HWND window, HWND ancestor) {
  Window* w = FindWindowLocked(core, window);
  for (int depth = 0; w != nullptr && w->isChild() && depth < 256; ++depth) {
    if (w->parent == ancestor) return true;
    w = FindWindowLocked(core, w->parent);
  }
  return false;
}

// Appends a window before its children, depth first, and does not clear what the list already
// holds. An unknown handle adds nothing.
void CollectSubtreeLocked(Core& core, HWND window, std::vector<HWND>* out) {
  Window* w = FindWindowLocked(core, window);
  if (w == nullptr) return;
  out->push_back(window);
  for (HWND child : w->children) CollectSubtreeLocked(core, child, out);
}

// Unlike IsDescendantLocked, this counts the root itself as inside.
bool SubtreeContainsLocked(Core& core, HWND root, HWND window) {
  if (window == nullptr) return false;
  std::vector<HWND> subtree;
  CollectSubtreeLocked(core, root, &subtree);
  return std::find(subtree.begin(), subtree.end(), window) != subtree.end();
}

}  // namespace detail

using detail::LockCore;
using detail::Window;

HWND GetParent(HWND window) {
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return nullptr;
  // A window that is not a child reports its owner here, which may be null; GA_PARENT in
  // GetAncestor gives null for it instead.
  return w->isChild() ? w->parent : w->owner;
}

HWND GetAncestor(HWND window, UINT flags) {
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->isChild() ? w->parent : nullptr;
    case GA_ROOT:
      return detail::RootOfLocked(core, *w).handle;
    // Goes up to the root by parents first, then from owner to owner. For a dialog owned by a main
    // window that has no owner, the result is the main window.
    case GA_ROOTOWNER: {
      Window* root = &detail::RootOfLocked(core, *w);
      for (int depth = 0; root->owner != nullptr && depth < 256; ++depth) {
        Window* owner = detail::FindWindowLocked(core, root->owner);
        if (owner == nullptr) break;
        root = owner;
      }
      return root->handle;
    }
    default:
      return nullptr;
  }
}

BOOL IsChild(HWND parent, HWND window) {
  auto [core, lock] = LockCore();
  return detail::IsDescendantLocked(core, window, parent) ? 1 : 0;
}

HWND GetDlgItem(HWND parent, int id) {
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, parent);
  if (w == nullptr) return nullptr;
  // Looks at direct children only; if several share an id, the first in the list wins.
  for (HWND child : w->children) {
    Window* c = detail::FindWindowLocked(core, child);
    // Going through unsigned keeps a negative id from being sign-extended: -1 is compared as
    // 0xFFFFFFFF even where UINT_PTR has 64 bits.
    if (c != nullptr && c->id == static_cast<UINT_PTR>(static_cast<unsigned>(id))) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  return w != nullptr && w->isChild() ? static_cast<int>(w->id) : 0;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  const std::string wantedClass = detail::BoundedString(className, 256);
  const std::string wantedTitle = detail::BoundedString(windowName);
  auto [core, lock] = LockCore();
  // Searches from the end of the list, so the last matching entry wins. A null class or title
  // matches any window, while an empty title matches only windows without text.
  for (auto it = core.topLevel.rbegin(); it != core.topLevel.rend(); ++it) {
    Window* w = detail::FindWindowLocked(core, *it);
    if (w == nullptr || w->destroying) continue;
    if (className != nullptr && !detail::SameName(w->windowClass->name, wantedClass)) continue;
    if (windowName != nullptr && w->text != wantedTitle) continue;
    return *it;
  }
  return nullptr;
}

// Works on a snapshot, so changes made by the procedure do not disturb the loop; a window
// destroyed by an earlier call is still passed on. The result is false if the procedure stops the
// walk by returning 0.
BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam) {
  if (procedure == nullptr) return false;
  std::vector<HWND> windows;
  {
    auto [core, lock] = LockCore();
    for (auto it = core.topLevel.rbegin(); it != core.topLevel.rend(); ++it) {
      const Window* w = detail::FindWindowLocked(core, *it);
      if (w != nullptr && !w->destroying) windows.push_back(*it);
    }
  }
  // Called without the lock, so that the procedure may use any window call.
  for (HWND window : windows) {
    if (procedure(window, lParam) == 0) return false;
  }
  return true;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  // Written before the handle is looked up, so it is set even for an unknown window; only the
  // returned 0 tells that case.
  if (processId != nullptr) *processId = 1;
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  return w == nullptr ? 0 : w->queue->threadId;
}

HWND WindowFromPoint(POINT screenPoint) {
  auto [core, lock] = LockCore();
  for (auto it = core.topLevel.rbegin(); it != core.topLevel.rend(); ++it) {
    Window* w = detail::FindWindowLocked(core, *it);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0 ||
        !detail::ContainsPoint(w->rect, screenPoint.x, screenPoint.y)) {
      continue;
    }
    // Each pass goes one level deeper, to the last visible child in the list that holds the point.
    // Child rectangles are relative to the parent's client area, so the point is converted anew:
    // screen (110, 90) with the origin at (100, 50) becomes (10, 40). When no child is hit, the
    // current window is the answer.
    for (int depth = 0; depth < 256; ++depth) {
      const POINT origin = detail::ClientOriginOnScreenLocked(core, w);
      const int cx = screenPoint.x - origin.x;
      const int cy = screenPoint.y - origin.y;
      Window* hit = nullptr;
      for (auto c = w->children.rbegin(); c != w->children.rend(); ++c) {
        Window* child = detail::FindWindowLocked(core, *c);
        if (child != nullptr && (child->style & WS_VISIBLE) != 0 &&
            detail::ContainsPoint(child->rect, cx, cy)) {
          hit = child;
          break;
        }
      }
      if (hit == nullptr) break;
      w = hit;
    }
    return w->handle;
  }
  return nullptr;
}

}  // namespace quorb::platform
