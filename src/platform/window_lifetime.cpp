// Creating and destroying windows, with their message sequences.
#include <mutex>

#include "platform/backend.h"
#include "platform/detail/core.h"
#include "platform/detail/strings.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace quorb::platform {
namespace detail {
namespace {

// Creates windows and takes them down again. Creation enters the window in the core tables under
// the lock, then releases it to tell the backend and send the creation messages. Destruction sends
// WM_DESTROY from parent to child, then WM_NCDESTROY from child to parent, and only then removes
// the records. Messages go out without the lock, since a procedure may call back into functions
// that take it. A procedure may also destroy the window, so code that goes on after a message
// finds it again by handle.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kCascadeStep = 26;

// Copies what the backend needs, so that it can be called after the lock is released.
TopLevelWindowInfo InfoLocked(Core& core, const Window* w) {
  TopLevelWindowInfo info;
  info.window = w->handle;
  info.owner = w->owner;
  info.title = w->text;
  info.style = w->style;
  info.exStyle = w->exStyle;
  info.windowRect = w->rect;
  info.clientRect = ScreenClientRectLocked(core, w);
  info.menu = w->menu;
  info.icon = w->windowClass->icon;
  return info;
}

// Removes one window and clears the places in the core that still name it. Children must go before
// their parent, which FinishDestroy ensures.
void RemoveWindowLocked(Core& core, HWND window, bool subtreeRoot) {
  Window* w = FindWindowLocked(core, window);
  if (w == nullptr) return;
  // These steps reach the queue and the class through w, so they must come before the record is
  // erased.
  RemoveQueuedMessagesLocked(*w->queue, window);
  ReleaseSentMessagesLocked(*w->queue, window);
  ReleaseWindowDcsLocked(window);
  w->windowClass->windowCount--;
  // A top-level window takes its menu with it. For a child, CreateWindowEx stores the menu
  // argument as an id instead.
  if (!w->isChild() && w->menu != nullptr) DestroyMenuLocked(w->menu);
  if (w->isChild()) {
    if (Window* parent = FindWindowLocked(core, w->parent)) {
      std::erase(parent->children, window);
      // Only the top of the removed subtree uncovers something that remains. The parents of the
      // deeper windows are leaving too.
      if (subtreeRoot && (w->style & WS_VISIBLE) != 0) {
        InvalidateLocked(core, parent, &w->rect, true);
      }
    }
  }
  std::erase(core.topLevel, window);
  std::erase(core.activationHistory, window);
  if (core.active == window) core.active = nullptr;
  if (core.focus == window) core.focus = nullptr;
  if (core.capture == window) core.capture = nullptr;
  if (core.lastPressWindow == window) core.lastPressWindow = nullptr;
  // Windows that named this one as owner lose the link, so no owner handle is left without a
  // window.
  for (auto& [value, other] : core.windows) {
    if (other->owner == window) other->owner = nullptr;
  }
  // This frees the Window itself, so w must not be used afterwards.
  core.windows.erase(HandleValue(window));
}

// The parent hears WM_DESTROY first, and its children are read only afterwards, so changes its
// handler makes to them are seen.
void SendDestroyTree(HWND window) {
  SendMessageInternal(window, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return;
    children = w->children;
    for (HWND child : children) {
      // The mark makes a DestroyWindow call on the child return at once instead of starting a
      // second sequence, and CreateWindowEx refuses the child as a parent.
      if (Window* c = FindWindowLocked(core, child)) c->destroying = true;
    }
  }
  for (HWND child : children) SendDestroyTree(child);
}

// Works from a copy of the child list, as handlers may change the original. Children come first,
// so a parent's WM_NCDESTROY follows those of its children.
void SendNcDestroyTree(HWND window) {
  std::vector<HWND> children;
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return;
    children = w->children;
  }
  for (HWND child : children) SendNcDestroyTree(child);
  SendMessageInternal(window, WM_NCDESTROY, 0, 0);
}

// The last part of destruction: the window and its children leave the tables.
void FinishDestroy(HWND window) {
  bool topLevel = false;
  {
    auto [core, lock] = LockCore();
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return;
    // Read now, because the record is gone by the time the backend is told.
    topLevel = !w->isChild();
    std::vector<HWND> subtree;
    CollectSubtreeLocked(core, window, &subtree);
    // Children first, so that each parent still exists while its child leaves it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
      RemoveWindowLocked(core, *it, *it == window);
    }
  }
  // Children were never given to the backend, so there is nothing to destroy there for them.
  if (topLevel) BackendRef().destroyWindow(window);
}

}  // namespace
}  // namespace detail

using detail::LockCore;
using detail::Window;

// Returns null for an unknown class, a missing or dying parent, a menu that does not exist, or a
// procedure that refuses or destroys the window. For a child, parent is the containing window and
// menu carries its id; otherwise they give the owner and the menu bar.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* parameter) {
  detail::EnsureBuiltInClasses();
  const bool child = (style & WS_CHILD) != 0;
  HWND handle = nullptr;
  TopLevelWindowInfo info;
  // A class menu is loaded before the window exists, as part of creating it.
  HMENU classMenu = nullptr;
  // LoadMenu runs without the lock, so the class is looked up once here for its menu name and
  // again below. The second lookup decides, since the class may have been unregistered in between.
  if (!child && menu == nullptr) {
    std::string classMenuName;
    {
      auto [core, lock] = LockCore();
      if (auto windowClass = detail::FindClassLocked(core, className)) {
        classMenuName = windowClass->menuName;
      }
    }
    if (!classMenuName.empty()) classMenu = LoadMenu(instance, classMenuName.c_str());
  }
  {
    auto [core, lock] = LockCore();
    auto windowClass = detail::FindClassLocked(core, className);
    Window* parentWindow = detail::FindWindowLocked(core, parent);
    const bool badParent =
        (parent != nullptr && (parentWindow == nullptr || parentWindow->destroying)) ||
        (child && parentWindow == nullptr);
    if (windowClass == nullptr || badParent) {
      // No window owns the loaded menu yet, so it has to be destroyed here.
      if (classMenu != nullptr) detail::DestroyMenuLocked(classMenu);
      return nullptr;
    }
    // An overlapped window always has a caption.
    if (!child && (style & WS_POPUP) == 0) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    HMENU windowMenu = classMenu;
    if (!child && menu != nullptr) {
      if (!detail::MenuExistsLocked(menu)) return nullptr;
      windowMenu = menu;
    }

    auto w = std::make_unique<Window>();
    handle = detail::MakeHandle<HWND>(detail::NewHandleValueLocked(core));
    w->handle = handle;
    w->windowClass = windowClass;
    w->queue = detail::CurrentQueueSharedLocked(core);
    w->procedure = windowClass->procedure;
    // The visible bit is held back until ShowInternal sets it at the end. Were it set now,
    // ShowInternal would find nothing to change and send nothing.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->text = detail::BoundedString(windowName);
    w->instance = instance;
    w->extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    if (child) {
      w->parent = parent;
      w->id = detail::HandleValue(menu);
      // CW_USEDEFAULT is looked for in x and width only; y and height are then replaced along with
      // them.
      if (x == CW_USEDEFAULT) x = y = 0;
      if (width == CW_USEDEFAULT) width = height = 0;
    } else {
      w->owner =
          parentWindow != nullptr ? detail::RootOfLocked(core, *parentWindow).handle : nullptr;
      w->menu = windowMenu;
      if (x == CW_USEDEFAULT) {
        // Each new window starts 26 pixels further along, and after ten the steps begin again.
        // Three existing windows give 78, ten give 0.
        const int step = static_cast<int>(core.topLevel.size() % 10) * detail::kCascadeStep;
        x = (style & WS_POPUP) != 0 ? 0 : step;
        y = (style & WS_POPUP) != 0 ? 0 : step;
      }
      if (width == CW_USEDEFAULT) {
        width = (style & WS_POPUP) != 0 ? 0 : detail::kDefaultWidth;
        height = (style & WS_POPUP) != 0 ? 0 : detail::kDefaultHeight;
      }
    }
    w->rect =
        RECT{x, y, x + detail::WindowSide(child, width), y + detail::WindowSide(child, height)};
    // Computed from the final style, after the caption may have been added above.
    w->insets = detail::ComputeInsets(w->style, exStyle, windowMenu != nullptr);
    if (!child) {
      // The first thread to create a top-level window becomes the backend thread, and only a queue
      // of that thread is marked as pumping the backend.
      if (core.backendThread == 0) core.backendThread = w->queue->threadId;
      w->queue->pumpsBackend = w->queue->threadId == core.backendThread;
      detail::ResizeFramebufferLocked(core, w.get());
      core.topLevel.push_back(handle);
    } else {
      parentWindow->children.push_back(handle);
    }
    windowClass->windowCount++;
    // Taken before the move below, which leaves w empty.
    Window* created = w.get();
    core.windows[detail::HandleValue(handle)] = std::move(w);
    if (!child) info = detail::InfoLocked(core, created);
  }
  if (!child) detail::BackendRef().createWindow(info);

  // The procedure gets the caller's own class, title, menu and parent, but the position and size
  // after defaults were filled in. The style still includes WS_VISIBLE if it was asked for.
  CREATESTRUCT create;
  create.lpCreateParams = parameter;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cy = height;
  create.cx = width;
  create.y = y;
  create.x = x;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  // A window refused here gets WM_NCDESTROY but no WM_DESTROY, as it never reached WM_CREATE. A
  // refusal at WM_CREATE goes through the whole of DestroyWindow.
  if (detail::SendMessageInternal(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
    detail::SendNcDestroyTree(handle);
    detail::FinishDestroy(handle);
    return nullptr;
  }
  if (detail::SendMessageInternal(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  LPARAM size = 0;
  LPARAM move = 0;
  {
    auto [core, lock] = LockCore();
    Window* w = detail::FindWindowLocked(core, handle);
    if (w == nullptr || w->destroying) return nullptr;  // destroyed while being created
    size = MAKELPARAM(w->clientWidth(), w->clientHeight());
    move = detail::MovePosition(w);
  }
  detail::SendMessageInternal(handle, WM_SIZE, SIZE_RESTORED, size);
  detail::SendMessageInternal(handle, WM_MOVE, 0, move);
  if ((style & WS_VISIBLE) != 0) detail::ShowInternal(handle, SW_SHOW);
  // The size, move and show handlers may have destroyed the window, so a dead handle is not
  // returned.
  return IsWindow(handle) ? handle : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                        instance, parameter);
}

BOOL DestroyWindow(HWND window) {
  std::vector<HWND> owned;
  bool visible = false;
  bool focusInside = false;
  bool captureInside = false;
  {
    auto [core, lock] = LockCore();
    Window* w = detail::FindWindowLocked(core, window);
    // Only the owner thread destroys a window, as its procedure must run there.
    if (w == nullptr || w->queue->threadId != detail::CurrentThreadId()) return 0;
    // A procedure may call DestroyWindow again while handling its own destruction. That call
    // succeeds without repeating the sequence.
    if (w->destroying) return 1;
    w->destroying = true;
    for (auto& [value, other] : core.windows) {
      // Collected first and destroyed after the lock is released, since each destruction erases
      // entries from the map being walked.
      if (other->owner == window && !other->isChild()) owned.push_back(other->handle);
    }
    visible = (w->style & WS_VISIBLE) != 0;
    focusInside = detail::SubtreeContainsLocked(core, window, core.focus);
    captureInside = detail::SubtreeContainsLocked(core, window, core.capture);
  }
  for (HWND o : owned) DestroyWindow(o);
  if (visible) detail::HideInternal(window, false);
  if (captureInside) ReleaseCapture();
  if (focusInside) SetFocus(nullptr);
  {
    auto [core, lock] = LockCore();
    // A window that was not visible skips HideInternal, so the active window is cleared here as
    // well.
    if (core.active == window) core.active = nullptr;
  }
  detail::SendDestroyTree(window);
  detail::SendNcDestroyTree(window);
  detail::FinishDestroy(window);
  return 1;
}

BOOL IsWindow(HWND window) {
  auto [core, lock] = LockCore();
  return detail::FindWindowLocked(core, window) != nullptr ? 1 : 0;
}

}  // namespace quorb::platform
