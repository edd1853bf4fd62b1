// Internal to the platform library: the state that windows, queues, menus and drawing share.
//
// One mutex guards all of it. It is never held while a window procedure, a timer procedure or
// a backend call runs (wake() excepted), so any of those may call back into the platform.
// Functions named ...Locked expect the caller to hold it.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/window.h"

namespace quorb::platform::detail {

template <class Handle>
std::uintptr_t HandleValue(Handle handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}
template <class Handle>
Handle MakeHandle(std::uintptr_t value) {
  return reinterpret_cast<Handle>(value);
}

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  bool builtIn = false;
  int windowCount = 0;
};

struct ThreadQueue;

// A SendMessage from another thread, waiting for the owner thread to carry it out.
struct SentMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  ThreadQueue* sender = nullptr;
  std::function<void()> call;  // set: run this instead of the window procedure
};

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  std::uint64_t due = 0;  // on the program's clock (NowMs)
  TIMERPROC procedure = nullptr;
};

struct ThreadQueue {
  DWORD threadId = 0;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> incoming;
  std::vector<Timer> timers;
  std::condition_variable wakeup;  // with the core mutex
  bool quitPosted = false;
  int quitCode = 0;
  bool alive = true;
  bool refusesSent = false;
  bool pumpsBackend = false;  // the backend's thread: waits in the backend's pumpInput
  DWORD lastMessageTime = 0;
  DWORD lastMessagePos = 0;
  UINT_PTR nextThreadTimerId = 1;
  DWORD lastDialogError = 0;
  // The keys and buttons held as of the last key or button message taken off this queue (what
  // TranslateAccelerator reads the modifiers from).
  bool keyState[256] = {};
};

// The non-client parts around the client area, in pixels.
struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  std::shared_ptr<ThreadQueue> queue;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  HWND parent = nullptr;       // child windows
  HWND owner = nullptr;        // top-level windows
  std::vector<HWND> children;  // in creation order
  RECT rect;      // outer rectangle: parent's client coordinates for a child, else screen
  RECT restoreRect;  // while WS_MAXIMIZE: the rectangle that SW_RESTORE gives back
  Insets insets;  // fixed at creation, SetMenu and SWP_FRAMECHANGED
  HMENU menu = nullptr;
  UINT_PTR id = 0;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;
  RECT update;  // invalid area, client coordinates; empty when valid
  bool eraseNeeded = false;
  bool destroying = false;
  bool shownBefore = false;
  // Top-level windows: the client pixels and what is still to be shown of them.
  std::vector<std::uint32_t> pixels;
  int pixelWidth = 0;
  int pixelHeight = 0;
  bool drawnSincePresent = false;
  bool menuChangePending = false;
  HACCEL menuAccelerators = nullptr;  // the keys its menu bar shows beside the items

  bool isChild() const { return (style & WS_CHILD) != 0; }
  int clientWidth() const {
    return std::max(0, rect.right - rect.left - insets.left - insets.right);
  }
  int clientHeight() const {
    return std::max(0, rect.bottom - rect.top - insets.top - insets.bottom);
  }
  Framebuffer framebuffer() { return {pixels.data(), pixelWidth, pixelHeight, pixelWidth}; }
};

struct Core {
  std::mutex mutex;
  std::condition_variable threadEnded;
  std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows;
  std::vector<HWND> topLevel;  // bottom of the z-order first
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  std::uintptr_t nextHandle = 0x10010;  // never reused, so stale handles stay invalid
  // The thread that created the first top-level window: the one that pumps the backend's input.
  DWORD backendThread = 0;
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  std::vector<HWND> activationHistory;  // most recent last
  POINT cursor;
  HCURSOR currentCursor = nullptr;
  bool keyDown[256] = {};
  // The last button press, to recognise a double click.
  HWND lastPressWindow = nullptr;
  UINT lastPressMessage = 0;
  DWORD lastPressTime = 0;
  POINT lastPressPoint;
};

// The one core (core.cpp), and a new handle value, never handed out before.
Core& GetCore();
std::uintptr_t NewHandleValueLocked(Core& core);

// The core with its mutex held until the end of the scope, the opening of nearly every call:
//   auto [core, lock] = LockCore();
struct LockedCore {
  Core& core;
  std::unique_lock<std::mutex> lock;
};
inline LockedCore LockCore() {
  Core& core = GetCore();
  return LockedCore{core, std::unique_lock<std::mutex>(core.mutex)};
}

// The program's clock in milliseconds (kernel.cpp); the tick count is its low 32 bits.
std::uint64_t NowMs();
void SetVirtualNowMs(std::uint64_t now);  // virtual clock only; never moves back
DWORD CurrentThreadId();

ThreadQueue& CurrentQueueLocked(Core& core);
std::shared_ptr<ThreadQueue> CurrentQueueSharedLocked(Core& core);
// Wakes the queue's thread wherever it waits (condition or backend).
void NotifyQueueLocked(Core& core, ThreadQueue& queue);
// Carries out one message sent from another thread to the calling thread; false when none.
// Takes and gives back the lock.
bool ServeOneSentMessage(std::unique_lock<std::mutex>& lock, ThreadQueue& queue);
// Answers every pending sent message for `window` (null = all of the queue) with 0.
void ReleaseSentMessagesLocked(ThreadQueue& queue, HWND window);
void RemoveQueuedMessagesLocked(ThreadQueue& queue, HWND window);
// The thread has ended: nothing more is carried out for its windows.
void MarkThreadEndedLocked(Core& core, DWORD threadId);
// Runs `call` on the window's thread, waiting for it, as a SendMessage does; at once when that
// is the calling thread. False when the window or its thread is gone.
bool RunOnWindowThread(HWND window, const std::function<void()>& call);

// Classes (window_classes.cpp), by name or atom. The built-in classes are registered on the
// first call that needs a class.
std::shared_ptr<WindowClass> FindClassLocked(Core& core, LPCSTR name);
void EnsureBuiltInClasses();

// The window tree (window_tree.cpp).
Window* FindWindowLocked(Core& core, HWND window);
Window* TopLevelOfLocked(Core& core, Window* window);  // null only for null
// The top-level window above a window (itself when top-level), or the last ancestor found.
Window& RootOfLocked(Core& core, Window& window);
bool IsDescendantLocked(Core& core, HWND window, HWND ancestor);
// The window and all below it, each parent before its children.
void CollectSubtreeLocked(Core& core, HWND window, std::vector<HWND>* out);
bool SubtreeContainsLocked(Core& core, HWND root, HWND window);

// Placement (window_placement.cpp).
// A side of a window as asked for: never negative, and within the largest side of a screen at
// the top level.
int WindowSide(bool child, int side);
// The client origin as WM_MOVE reports it: screen coordinates for a top-level window, the
// parent's client coordinates for a child.
LPARAM MovePosition(const Window* window);
RECT ScreenClientRectLocked(Core& core, const Window* window);
// Where the window's client area starts, in its top-level window's client pixels and on screen.
POINT ClientOriginInTopLevelLocked(Core& core, const Window* window);
POINT ClientOriginOnScreenLocked(Core& core, const Window* window);
// The frame around the client area for these styles (system_metrics.cpp).
Insets ComputeInsets(DWORD style, DWORD exStyle, bool hasMenu);

// Showing and hiding (window_showing.cpp). ShowInternal is ShowWindow on the window's own
// thread; both send the messages of their sequence, so they are called without the lock.
BOOL ShowInternal(HWND window, int command);
void HideInternal(HWND window, bool sendShowWindow);
bool IsVisibleLocked(Core& core, const Window* window);

// Activation (focus_capture.cpp), with its messages: called without the lock.
// Makes a top-level window the active one, with the activation messages (`how` is a WA_ code).
void ActivateWindow(HWND window, WORD how);
// When `leaving` is the active window: activates the window used most recently before it, if
// any is left to activate.
void ActivateNextWindow(HWND leaving);

void InvalidateLocked(Core& core, Window* window, const RECT* clientRect, bool erase);

// The windows' pixels (surface.cpp).
// Reallocates a top-level window's pixels for its client size, keeping what still fits.
void ResizeFramebufferLocked(Core& core, Window* window);
// Shows every window of the calling thread that has been drawn into since it was last shown,
// and tells the backend about menus changed meanwhile. Without the lock.
void PresentPendingWindows();
void MarkDrawnLocked(Window* topLevel);

// Menus (menu.cpp).
void DestroyMenuLocked(HMENU menu);
bool MenuExistsLocked(HMENU menu);
bool MenuContainsLocked(HMENU root, HMENU menu);
// Finds a command item by id: whether it exists as a command, and whether it and every popup on
// the way are enabled; `popups` gets the popups opened on the way, with the positions in them.
struct MenuPathStep {
  HMENU popup;
  int position;
};
bool FindMenuCommandLocked(HMENU root, UINT id, bool* enabled, std::vector<MenuPathStep>* path);
// Marks the windows showing `changed` (their menu bar, or a popup in it) for the backend.
void NotifyMenuChangedLocked(Core& core, HMENU changed);

// Device contexts and drawing (gdi.cpp).
void ReleaseWindowDcsLocked(HWND window);
// The colour of a brush or of a "system colour index + 1" value; false for a hollow or bad one.
bool BrushColorLocked(HBRUSH brush, COLORREF* color);
std::uint32_t PixelFromColor(COLORREF color);

// Messages (messages.cpp): the window's procedure on the calling thread, or handed to its owner.
LRESULT SendMessageInternal(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageLocked(Core& core, Window* window, const MSG& message);

// The built-in classes ("Button", "ScrollBar", "Edit", ...) that every program finds
// registered (builtin_classes.cpp).
std::vector<WNDCLASSEX> BuiltInClasses();

Backend& BackendRef();

}  // namespace quorb::platform::detail
