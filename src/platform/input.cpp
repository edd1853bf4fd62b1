// Input as a person causes it: the same messages, in the same order, that the desktop sends for
// a menu click, a mouse button, a key, or dragging a window's edge.
#include "platform/input.h"

#include <cstdlib>

#include "platform/backend.h"
#include "platform/detail/core.h"
#include "platform/detail/rect_util.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace quorb::platform::input {
namespace {

using detail::Core;
using detail::LockCore;
using detail::Window;

// Turns a simulated user action into the messages and shared state changes it causes. Mouse calls
// go through AimLocked, which moves the cursor and picks the receiver, and then PostMouseLocked;
// key calls pick theirs with KeyTargetLocked. Buttons and keys update core.keyDown and call
// KeyAhead before they post. Messages that are sent rather than posted go out with the core lock
// released, because window procedures run inside them, so MenuCommand looks its window up again
// afterwards. Frame drags share ClientProposal and SizeStep, and a stepped drag must run
// BeginSizing, SizingStep and EndSizing in that order.
constexpr int kDoubleClickDistance = 2;  // half of SM_CXDOUBLECLK either way

// The window under a client point of a top-level window: its deepest visible child there.
Window* TargetAtLocked(Core& core, Window* top, int x, int y) {
  // x and y stay in client pixels of `top` all the way down; each level subtracts its own client
  // origin instead. If the current window's client origin is (10, 20), the point (17, 28) is
  // tested against its children as (7, 8).
  Window* w = top;
  for (int depth = 0; depth < 256; ++depth) {
    const POINT origin = detail::ClientOriginInTopLevelLocked(core, w);
    Window* hit = nullptr;
    // Children are tried from the back of the list, so where siblings overlap the later one wins.
    // A handle that no longer resolves is passed over, and a hidden child is passed over with its
    // whole subtree.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
      Window* child = detail::FindWindowLocked(core, *it);
      if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
      if (detail::ContainsPoint(child->rect, x - origin.x, y - origin.y)) {
        hit = child;
        break;
      }
    }
    if (hit == nullptr) return w;
    w = hit;
  }
  return w;
}

// Reads the key state that the input calls keep in core. MouseButton changes that state before it
// posts, so a left press with Shift held carries MK_LBUTTON and MK_SHIFT, while its release
// carries just MK_SHIFT.
WPARAM ButtonFlagsLocked(const Core& core) {
  WPARAM flags = 0;
  if (core.keyDown[VK_LBUTTON]) flags |= MK_LBUTTON;
  if (core.keyDown[VK_RBUTTON]) flags |= MK_RBUTTON;
  if (core.keyDown[VK_MBUTTON]) flags |= MK_MBUTTON;
  if (core.keyDown[VK_SHIFT]) flags |= MK_SHIFT;
  if (core.keyDown[VK_CONTROL]) flags |= MK_CONTROL;
  return flags;
}

// Filled by AimLocked under the core lock. It holds a handle and copied values, not a Window
// pointer; `local` is in client pixels of the receiver and `screen` is the same point on the
// screen.
struct MouseTarget {
  HWND window = nullptr;
  POINT local;
  POINT screen;
  bool enabled = false;
  UINT classStyle = 0;
};

// Moves the cursor to the client point and finds who gets the mouse message.
bool AimLocked(Core& core, HWND window, int x, int y, MouseTarget* target) {
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return false;
  Window* top = &detail::RootOfLocked(core, *w);
  // With the top-level client origin at (100, 80) on the screen and `window` at (10, 20) inside
  // it, the point (5, 6) becomes (115, 106) on the screen. The hit test below gets it as (15, 26).
  const POINT inTop = detail::ClientOriginInTopLevelLocked(core, w);
  const POINT topScreen = detail::ClientOriginOnScreenLocked(core, top);
  target->screen = POINT{topScreen.x + inTop.x + x, topScreen.y + inTop.y + y};
  core.cursor = target->screen;
  // A window with the capture gets the message wherever the point lies, so `local` can be negative
  // or beyond its client area. Without one, the search starts at the top-level window, so a
  // sibling that covers `window` may be the receiver.
  Window* receiver = detail::FindWindowLocked(core, core.capture);
  if (receiver == nullptr) receiver = TargetAtLocked(core, top, inTop.x + x, inTop.y + y);
  const POINT origin = detail::ClientOriginOnScreenLocked(core, receiver);
  target->window = receiver->handle;
  target->local = POINT{target->screen.x - origin.x, target->screen.y - origin.y};
  target->enabled = (receiver->style & WS_DISABLED) == 0;
  target->classStyle = receiver->windowClass->style;
  return true;
}

void PostMouseLocked(Core& core, const MouseTarget& target, UINT message) {
  MSG m;
  m.hwnd = target.window;
  m.message = message;
  m.wParam = ButtonFlagsLocked(core);
  // Each coordinate keeps 16 bits here, so a receiver must read the halves as signed to get
  // negative positions back.
  m.lParam = MAKELPARAM(target.local.x, target.local.y);
  m.pt = target.screen;
  detail::PostMessageLocked(core, detail::FindWindowLocked(core, target.window), m);
}

// Letters map to their capital, since virtual key codes for letters and digits equal the ASCII
// capitals and digits: both 'a' and 'A' give 0x41. Characters with no entry give 0; Character
// still posts the key messages then, with the text carried beside the code.
UINT VirtualKeyFor(char32_t character) {
  if (character >= 'a' && character <= 'z') return static_cast<UINT>(character - 'a' + 'A');
  if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9')) {
    return static_cast<UINT>(character);
  }
  switch (character) {
    case ' ':
      return VK_SPACE;
    case '\r':
    case '\n':
      return VK_RETURN;
    case '\b':
      return VK_BACK;
    case '\t':
      return VK_TAB;
    case 0x1B:
      return VK_ESCAPE;
    default:
      return 0;
  }
}

HWND KeyTargetLocked(Core& core, HWND window) {
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return nullptr;
  Window* focus = detail::FindWindowLocked(core, core.focus);
  // The focus counts if it lies under the same top-level window as `window`; otherwise the key
  // goes to `window` itself.
  if (focus != nullptr &&
      detail::TopLevelOfLocked(core, focus) == detail::TopLevelOfLocked(core, w)) {
    return focus->handle;
  }
  return window;
}

}  // namespace

bool MenuCommand(HWND window, UINT id) {
  HMENU menu = nullptr;
  std::vector<detail::MenuPathStep> path;
  {
    auto [core, lock] = LockCore();
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr || w->isChild() || w->menu == nullptr) return false;
    menu = w->menu;
    bool enabled = false;
    // `enabled` is ignored in this first search, because the program may enable or gray the item
    // while it handles the messages below. The search is needed here for the path of popups.
    if (!detail::FindMenuCommandLocked(menu, id, &enabled, &path)) return false;
  }
  // Opening the menu: the program may still change its items here.
  SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  // The path runs from the outermost popup to the innermost, the order in which a person would
  // open them.
  for (const detail::MenuPathStep& step : path) {
    SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(step.popup),
                MAKELPARAM(step.position, 0));
  }
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr || w->menu == nullptr) return false;
  bool enabled = false;
  std::vector<detail::MenuPathStep> again;
  // The second search sees the menu as the program left it, including a different menu bar set
  // meanwhile, and this time the enabled state decides.
  if (!detail::FindMenuCommandLocked(w->menu, id, &enabled, &again) || !enabled) return false;
  MSG m;
  m.hwnd = window;
  m.message = WM_COMMAND;
  m.wParam = MAKEWPARAM(id, 0);
  m.lParam = 0;
  return detail::PostMessageLocked(core, w, m) != 0;
}

void MouseButton(HWND window, Button button, bool down, int x, int y) {
  HWND activate = nullptr;
  {
    auto [core, lock] = LockCore();
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr) return;
    Window* top = &detail::RootOfLocked(core, *w);
    // The handle is noted under the lock and used after it is released. A disabled top-level
    // window is not activated.
    if (down && core.active != top->handle && (top->style & WS_DISABLED) == 0) {
      activate = top->handle;
    }
  }
  // A press on an inactive window activates it before the press arrives.
  if (activate != nullptr) detail::ActivateWindow(activate, WA_CLICKACTIVE);

  auto [core, lock] = LockCore();
  UINT downMessage = WM_LBUTTONDOWN;
  UINT upMessage = WM_LBUTTONUP;
  UINT doubleMessage = WM_LBUTTONDBLCLK;
  UINT key = VK_LBUTTON;
  if (button == Button::kRight) {
    downMessage = WM_RBUTTONDOWN;
    upMessage = WM_RBUTTONUP;
    doubleMessage = WM_RBUTTONDBLCLK;
    key = VK_RBUTTON;
  } else if (button == Button::kMiddle) {
    downMessage = WM_MBUTTONDOWN;
    upMessage = WM_MBUTTONUP;
    doubleMessage = WM_MBUTTONDBLCLK;
    key = VK_MBUTTON;
  }
  // Recorded before aiming, so a release over a disabled window still clears the button, and the
  // flags posted below already match this press or release.
  core.keyDown[key] = down;
  KeyAhead(key, down);
  MouseTarget target;
  if (!AimLocked(core, window, x, y, &target) || !target.enabled) return;
  if (!down) {
    PostMouseLocked(core, target, upMessage);
    return;
  }
  const DWORD now = GetTickCount();
  // The tick difference is unsigned, so it survives the wrap of the counter: from 0xFFFFFF00 to
  // 0x64 it gives 356 ms, within the limit of 500. The points are compared on the screen, so a
  // window that moved between the presses does not disturb the distance.
  const bool isDouble =
      (target.classStyle & CS_DBLCLKS) != 0 && core.lastPressWindow == target.window &&
      core.lastPressMessage == downMessage && now - core.lastPressTime <= GetDoubleClickTime() &&
      std::abs(core.lastPressPoint.x - target.screen.x) <= kDoubleClickDistance &&
      std::abs(core.lastPressPoint.y - target.screen.y) <= kDoubleClickDistance;
  PostMouseLocked(core, target, isDouble ? doubleMessage : downMessage);
  // After a double click the next press starts over.
  core.lastPressWindow = isDouble ? nullptr : target.window;
  // Presses are remembered for classes without CS_DBLCLKS too. With the window cleared after a
  // double click, four quick presses come as down, double, down, double.
  core.lastPressMessage = downMessage;
  core.lastPressTime = now;
  core.lastPressPoint = target.screen;
}

void MouseMove(HWND window, int x, int y) {
  auto [core, lock] = LockCore();
  MouseTarget target;
  if (!AimLocked(core, window, x, y, &target) || !target.enabled) return;
  PostMouseLocked(core, target, WM_MOUSEMOVE);
}

void KeyDown(HWND window, UINT virtualKey, char32_t character) {
  auto [core, lock] = LockCore();
  HWND target = KeyTargetLocked(core, window);
  // An unknown window leaves the key state untouched, since nothing will be posted for it.
  if (target == nullptr) return;
  core.keyDown[virtualKey & 0xFFu] = true;
  KeyAhead(virtualKey, true);
  MSG m;
  m.hwnd = target;
  m.message = WM_KEYDOWN;
  m.wParam = virtualKey;
  m.lParam = 1;  // one repeat, the key was up before
  // The typed character travels with the key message, so text that has no virtual key, or whose
  // case the key code loses, still arrives.
  m.lPrivate = static_cast<DWORD>(character);
  detail::PostMessageLocked(core, detail::FindWindowLocked(core, target), m);
}

void KeyUp(HWND window, UINT virtualKey) {
  auto [core, lock] = LockCore();
  // The target is worked out anew, so if the focus moved after the key went down, the release goes
  // to the new focus window.
  HWND target = KeyTargetLocked(core, window);
  if (target == nullptr) return;
  core.keyDown[virtualKey & 0xFFu] = false;
  KeyAhead(virtualKey, false);
  MSG m;
  m.hwnd = target;
  m.message = WM_KEYUP;
  m.wParam = virtualKey;
  m.lParam = static_cast<LPARAM>(0xC0000001u);  // one repeat, was down, going up
  detail::PostMessageLocked(core, detail::FindWindowLocked(core, target), m);
}

void Character(HWND window, char32_t character) {
  const UINT key = VirtualKeyFor(character);
  KeyDown(window, key, character);
  KeyUp(window, key);
}

namespace {

// One step of a drag of the frame: WM_SIZING with the proposed rectangle (which the procedure
// may change), then the move and size messages for the rectangle that results.
void SizeStep(HWND window, const RECT& proposed, WPARAM edge) {
  // The cursor is on the edge or corner being dragged, where a person's hand would be.
  const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
  const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
  const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
  const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
  // The right and bottom of a RECT lie just outside it, hence the minus one. Dragging WMSZ_RIGHT
  // on a rectangle from (100, 50) to (300, 150) puts the cursor at (299, 100).
  const int x = left    ? proposed.left
                : right ? proposed.right - 1
                        : (proposed.left + proposed.right) / 2;
  const int y = top      ? proposed.top
                : bottom ? proposed.bottom - 1
                         : (proposed.top + proposed.bottom) / 2;
  SetCursorPos(x, y);
  // The procedure writes its corrections into this copy, and SetWindowPos below uses whatever it
  // holds afterwards.
  RECT rect = proposed;
  SendMessage(window, WM_SIZING, edge, reinterpret_cast<LPARAM>(&rect));
  SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The outer rectangle for the client size aimed at, and the edge that a drag to it takes: the
// right or bottom edge, or the bottom-right corner when both change.
bool ClientProposal(HWND window, int clientWidth, int clientHeight, RECT* proposed, WPARAM* edge) {
  RECT outer;
  RECT client;
  if (GetWindowRect(window, &outer) == 0 || GetClientRect(window, &client) == 0) return false;
  // A client rectangle starts at (0, 0), so its right is its width. An outer width of 316 around a
  // client width of 300 leaves 16 for the frame, and aiming at 400 proposes 416.
  const int frameWidth = (outer.right - outer.left) - client.right;
  const int frameHeight = (outer.bottom - outer.top) - client.bottom;
  // When neither size changes, the edge falls through to the bottom-right corner, and the drag
  // messages are still sent.
  const bool widthChanges = clientWidth != client.right;
  const bool heightChanges = clientHeight != client.bottom;
  *edge = widthChanges && !heightChanges   ? WMSZ_RIGHT
          : heightChanges && !widthChanges ? WMSZ_BOTTOM
                                           : WMSZ_BOTTOMRIGHT;
  *proposed = RECT{outer.left, outer.top, outer.left + std::max(0, clientWidth) + frameWidth,
                   outer.top + std::max(0, clientHeight) + frameHeight};
  return true;
}

}  // namespace

bool Resize(HWND window, const RECT& proposed, WPARAM edge) {
  if (!IsWindow(window)) return false;
  SendMessage(window, WM_ENTERSIZEMOVE, 0, 0);
  SizeStep(window, proposed, edge);
  SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
  return true;
}

bool ResizeClient(HWND window, int clientWidth, int clientHeight) {
  RECT proposed;
  WPARAM edge = 0;
  if (!ClientProposal(window, clientWidth, clientHeight, &proposed, &edge)) return false;
  return Resize(window, proposed, edge);
}

bool BeginSizing(HWND window) {
  if (!IsWindow(window)) return false;
  // Nothing here remembers that a drag is open; the caller must pair this with EndSizing.
  SendMessage(window, WM_ENTERSIZEMOVE, 0, 0);
  return true;
}

bool SizingStep(HWND window, int clientWidth, int clientHeight) {
  RECT proposed;
  WPARAM edge = 0;
  if (!ClientProposal(window, clientWidth, clientHeight, &proposed, &edge)) return false;
  // The frame and edge are measured again at each step, so a size that the program corrected in
  // the previous step is the starting point of this one.
  SizeStep(window, proposed, edge);
  return true;
}

bool EndSizing(HWND window) {
  if (!IsWindow(window)) return false;
  SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
  return true;
}

bool Move(HWND window, int x, int y) {
  RECT outer;
  if (GetWindowRect(window, &outer) == 0) return false;
  SendMessage(window, WM_ENTERSIZEMOVE, 0, 0);
  // Keeps the size: a window spanning 100 to 400 moved to x = 50 is proposed as 50 to 350. The
  // procedure may shift the rectangle, and just its left and top are used afterwards.
  RECT rect{x, y, x + outer.right - outer.left, y + outer.bottom - outer.top};
  SendMessage(window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
  SetWindowPos(window, nullptr, rect.left, rect.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
  return true;
}

void Close(HWND window) {
  // Noted before posting, so IsClosePending can already answer yes while the message waits in the
  // queue.
  CloseAhead(window);
  PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Maximize(HWND window) {
  SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

void Restore(HWND window) {
  SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void Activate(HWND window) {
  // A child handle activates the top-level window it belongs to.
  HWND top = GetAncestor(window, GA_ROOT);
  if (top != nullptr) detail::ActivateWindow(top, WA_ACTIVE);
}

}  // namespace quorb::platform::input
