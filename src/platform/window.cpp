// Windows and their classes: creation and destruction with their message sequences, showing,
// placement, the frame metrics, activation and focus, window data, and the default procedure.
#include "platform/window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "platform/backend.h"
#include "platform/detail/core.h"
#include "platform/detail/rect_util.h"
#include "platform/detail/strings.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/menu.h"

namespace quorb::platform {
namespace detail {
namespace {

// Frame metrics, in pixels. Together they make an overlapped window with a menu 8 pixels wider
// and 46 pixels taller than its client area (4 + 4 across; 4 + 19 + 19 + 4 down), the sums the
// program's window arithmetic is written against.
constexpr int kSizingFrame = 4;  // a resizable frame, border included
constexpr int kFixedFrame = 3;   // a caption window that cannot be resized
constexpr int kBorder = 1;
constexpr int kClientEdge = 2;
constexpr int kCaption = 19;
constexpr int kSmallCaption = 15;
constexpr int kMenuBar = 19;
constexpr int kScrollBar = 17;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
// Default positions step this far right and down for each top-level window there is, starting over
// after ten: with three in the table the next one opens at 78, 78.
constexpr int kCascadeStep = 26;
// The largest side of a top-level window, frame included: what the widest screens show (8K),
// so that no size asked for, by the program or a script, makes client pixels of gigabytes.
constexpr int kMaxTopLevelSide = 8192;
constexpr UINT kDoubleClickMs = 500;

// A side of a window as asked for: never negative, and within kMaxTopLevelSide at the top level.
int WindowSide(bool child, int side) {
  // Top-level windows get a pixel buffer of their client size, so they have the upper limit;
  // children have no buffer of their own. A side of -5 becomes 0 for both kinds, while 10000
  // becomes 8192 at the top level and stays 10000 for a child.
  return child ? std::max(0, side) : std::clamp(side, 0, kMaxTopLevelSide);
}

// Looks a class up by atom when the pointer carries a small integer, else by name as SameName
// compares it. The caller holds core.mutex. The shared pointer keeps the class alive for whoever
// holds it, even after it has left core.classes.
std::shared_ptr<WindowClass> FindClassLocked(Core& core, LPCSTR name) {
  if (name == nullptr) return nullptr;
  if (IS_INTRESOURCE(name)) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& c : core.classes) {
      if (c->atom == atom) return c;
    }
    return nullptr;
  }
  // The same bound as in RegisterClassLocked, so that a name goes through the same conversion when
  // it is registered and when it is looked up.
  const std::string wanted = BoundedString(name, 256);
  for (auto& c : core.classes) {
    if (SameName(c->name, wanted)) return c;
  }
  return nullptr;
}

// Returns the new atom, or 0 when the class is refused: no procedure, no string name, a window
// extra outside 0 to 4096 bytes, or a name already taken. The caller holds core.mutex. A built-in
// name counts as taken once the built-in classes are in the list, which is why RegisterClassEx
// registers them first.
ATOM RegisterClassLocked(Core& core, const WNDCLASSEX& wc, bool builtIn) {
  if (wc.lpfnWndProc == nullptr || wc.lpszClassName == nullptr ||
      IS_INTRESOURCE(wc.lpszClassName) || wc.cbWndExtra < 0 || wc.cbWndExtra > 4096) {
    return 0;
  }
  const std::string name = BoundedString(wc.lpszClassName, 256);
  if (name.empty() || FindClassLocked(core, name.c_str()) != nullptr) return 0;
  auto c = std::make_shared<WindowClass>();
  c->name = name;
  c->atom = core.nextAtom++;
  c->style = wc.style;
  c->procedure = wc.lpfnWndProc;
  c->windowExtra = wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  if (wc.lpszMenuName != nullptr) {
    if (IS_INTRESOURCE(wc.lpszMenuName)) {
      // An integer menu name is kept as text, 129 as "#129", so that one string field holds both
      // forms. CreateWindowEx hands the string to LoadMenu as it stands, and an empty one means no
      // class menu.
      c->menuName.assign(1, '#');
      c->menuName.append(std::to_string(reinterpret_cast<std::uintptr_t>(wc.lpszMenuName)));
    } else {
      c->menuName = BoundedString(wc.lpszMenuName, 256);
    }
  }
  c->builtIn = builtIn;
  core.classes.push_back(c);
  return c->atom;
}

// Called at the start of each function that registers, removes or creates by class name. It takes
// core.mutex itself, and that mutex cannot be locked twice by one thread, so callers must call it
// before they take the lock.
void EnsureBuiltInClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    for (const WNDCLASSEX& wc : BuiltInClasses()) RegisterClassLocked(core, wc, true);
  });
}

// A child's rect is stored relative to its parent's client area, a top-level window's in screen
// coordinates. A child at 10, 20 in a parent whose client area starts at 104, 123 on the screen is
// therefore reported at 114, 143.
RECT ScreenWindowRectLocked(Core& core, const Window* w) {
  if (!w->isChild()) return w->rect;
  Window* parent = FindWindowLocked(core, w->parent);
  if (parent == nullptr) return w->rect;
  const POINT origin = ClientOriginOnScreenLocked(core, parent);
  return Offset(w->rect, origin.x, origin.y);
}

}  // namespace

// Right and bottom are exclusive, as in every RECT here, so width and height are the plain
// differences. The backend gets this rectangle beside the outer one when a top-level window is
// created or placed.
RECT ScreenClientRectLocked(Core& core, const Window* w) {
  const POINT origin = ClientOriginOnScreenLocked(core, w);
  return RECT{origin.x, origin.y, origin.x + w->clientWidth(), origin.y + w->clientHeight()};
}

namespace {

// The client origin as WM_MOVE reports it: screen coordinates for a top-level window, the
// parent's client coordinates for a child.
LPARAM MovePosition(const Window* w) {
  // A resizable window with a caption and no menu at 100, 50 has insets of 4 and 23, so 104, 73 is
  // reported. Each half keeps 16 bits; -10 is stored as 0xFFF6 and read back as -10 by
  // GET_X_LPARAM.
  return MAKELPARAM(w->rect.left + w->insets.left, w->rect.top + w->insets.top);
}

}  // namespace

// Gives a top-level window a pixel buffer of its present client size. The old picture is kept
// where old and new overlap, from the top left corner, and the rest gets the class background,
// starting from white. It has to run after each change of a top-level window's rect or insets, or
// the buffer and the client area would disagree.
void ResizeFramebufferLocked(Core& core, Window* w) {
  const int width = w->clientWidth();
  const int height = w->clientHeight();
  if (width == w->pixelWidth && height == w->pixelHeight) return;
  COLORREF background = RGB(255, 255, 255);
  BrushColorLocked(w->windowClass->background, &background);
  std::vector<std::uint32_t> pixels(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
      PixelFromColor(background));
  const int keepWidth = std::min(width, w->pixelWidth);
  const int keepHeight = std::min(height, w->pixelHeight);
  // Copied row by row, as the two buffers have different row lengths. Going from 640x480 to
  // 800x400 copies 640 pixels in each of 400 rows, and the 160 columns on the right keep the
  // background.
  for (int y = 0; y < keepHeight; ++y) {
    std::copy_n(w->pixels.begin() + static_cast<std::ptrdiff_t>(y) * w->pixelWidth, keepWidth,
                pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  w->pixels = std::move(pixels);
  w->pixelWidth = width;
  w->pixelHeight = height;
  (void)core;
}

namespace {

// A copy of what the backend needs, taken under the lock, so that the backend can be called after
// the lock is released without touching the Window.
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

// Lists a window before its children, at every depth. FinishDestroy relies on this order: read
// backwards, the list gives each child before its parent. An unknown handle adds nothing.
void CollectSubtreeLocked(Core& core, HWND window, std::vector<HWND>* out) {
  Window* w = FindWindowLocked(core, window);
  if (w == nullptr) return;
  out->push_back(window);
  for (HWND child : w->children) CollectSubtreeLocked(core, child, out);
}

// The root counts as part of its own subtree, and a null window is in none. Hiding, disabling and
// destroying use this to see whether the focus or the capture sits on the window or anywhere below
// it.
bool SubtreeContainsLocked(Core& core, HWND root, HWND window) {
  if (window == nullptr) return false;
  std::vector<HWND> subtree;
  CollectSubtreeLocked(core, root, &subtree);
  return std::find(subtree.begin(), subtree.end(), window) != subtree.end();
}

// Takes one window out of the tables and clears the places in core that still name it, so that its
// handle is simply not found afterwards. The caller holds core.mutex. No message is sent from
// here; WM_DESTROY and WM_NCDESTROY must have gone out before, since a removed window can no
// longer be looked up.
void RemoveWindowLocked(Core& core, HWND window, bool subtreeRoot) {
  Window* w = FindWindowLocked(core, window);
  if (w == nullptr) return;
  RemoveQueuedMessagesLocked(*w->queue, window);
  ReleaseSentMessagesLocked(*w->queue, window);
  ReleaseWindowDcsLocked(window);
  w->windowClass->windowCount--;
  // A top-level window owns the menu attached to it, which goes with it. A child has no menu; its
  // menu argument was its control id.
  if (!w->isChild() && w->menu != nullptr) DestroyMenuLocked(w->menu);
  if (w->isChild()) {
    if (Window* parent = FindWindowLocked(core, w->parent)) {
      std::erase(parent->children, window);
      // Just the root of the destroyed subtree uncovers an area of a parent that lives on. For the
      // windows below it the parent is being removed as well, so there is nothing to repaint.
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
  // Windows owned by this one become unowned rather than keep the handle of a window that is gone.
  for (auto& [value, other] : core.windows) {
    if (other->owner == window) other->owner = nullptr;
  }
  // The map owns the Window, so this frees it and w dangles from here on. That is why it comes
  // last, after the steps that still read the queue, class, menu and style through w.
  core.windows.erase(HandleValue(window));
}

void ActivateInternal(HWND window, WORD how);

// Activates the window used most recently before, if any is left to activate.
void ActivateNextInternal(HWND leaving) {
  HWND next = nullptr;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    // Activation may have moved elsewhere already, for instance through a handler that ran in
    // between; then it must not be taken away again.
    if (core.active != leaving) return;
    // The latest activation is at the back of the history, so the search runs from the back and
    // skips windows that are hidden, disabled or being destroyed.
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
  // The lock is released by now, as ActivateInternal takes it again and sends messages. With no
  // candidate next is null, which leaves no window active and clears the focus.
  ActivateInternal(next, WA_ACTIVE);
}

// Makes a top-level window the active one, or none when window is null. The state changes under
// the lock and the messages go out after its release, because a procedure may call straight back
// into these functions. The window losing activation hears WM_NCACTIVATE and WM_ACTIVATE first,
// then the one gaining it. A child, an unknown handle or a window being destroyed is ignored.
void ActivateInternal(HWND window, WORD how) {
  HWND previous = nullptr;
  bool previousAlive = false;
  bool focusToClear = false;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    // This also ends the round trip through WM_ACTIVATE: a handler that calls SetFocus finds
    // core.active set already and no second activation starts.
    if (core.active == window) return;
    if (window != nullptr) {
      Window* w = FindWindowLocked(core, window);
      if (w == nullptr || w->destroying || w->isChild()) return;
      // Erasing before appending keeps each handle once in both lists. The back of the history is
      // the latest activation, and the back of topLevel is the frontmost window.
      std::erase(core.activationHistory, window);
      core.activationHistory.push_back(window);
      std::erase(core.topLevel, window);
      core.topLevel.push_back(window);
    }
    previous = core.active;
    core.active = window;
    // The previous handle may be null or name a window already removed; neither is sent anything.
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
    // With nothing activated no window gets an activating WM_ACTIVATE, whose default handling
    // would move the focus, so the focus is cleared here.
    SetFocus(nullptr);
  }
}

// Hides a window and passes on what it held. WM_WINDOWPOSCHANGING comes before the visible bit is
// cleared and WM_WINDOWPOSCHANGED after everything else. DestroyWindow passes false to leave out
// WM_SHOWWINDOW. The window is looked up again after each message, because its procedure may have
// destroyed it.
void HideInternal(HWND window, bool sendShowWindow) {
  if (sendShowWindow) SendMessageInternal(window, WM_SHOWWINDOW, 0, 0);
  WINDOWPOS position;
  bool topLevel = false;
  bool wasActive = false;
  bool focusInside = false;
  bool captureInside = false;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return;
    // The record describes the window where it is, with flags saying that place, size and order
    // stay. What a handler writes into it is not applied here, as hiding changes the visible bit
    // alone.
    position = WINDOWPOS{window,
                         nullptr,
                         w->rect.left,
                         w->rect.top,
                         w->rect.right - w->rect.left,
                         w->rect.bottom - w->rect.top,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER};
  }
  SendMessageInternal(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return;
    w->style &= ~WS_VISIBLE;
    topLevel = !w->isChild();
    if (!topLevel) {
      if (Window* parent = FindWindowLocked(core, w->parent)) {
        // The parent must repaint the part the child covered.
        InvalidateLocked(core, parent, &w->rect, true);
      }
    }
    wasActive = core.active == window;
    // Read while the lock is held and before the calls below move capture, focus and activation,
    // each of which runs handlers that could change the others.
    focusInside = SubtreeContainsLocked(core, window, core.focus);
    captureInside = SubtreeContainsLocked(core, window, core.capture);
  }
  if (topLevel) BackendRef().showWindow(window, false);
  if (captureInside) ReleaseCapture();
  // The focus is cleared before activation moves on. The next window usually takes the focus while
  // handling WM_ACTIVATE, and clearing it afterwards would take it away again.
  if (focusInside) SetFocus(nullptr);
  if (wasActive) ActivateNextInternal(window);
  SendMessageInternal(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

// Returns whether the window was visible before, not whether the call succeeded: 0 for a window
// that has just been shown, 1 for one just hidden. A window already in the wanted state gets no
// messages. The first show also sends WM_SIZE and WM_MOVE, after the window has become visible and
// possibly active.
BOOL ShowInternal(HWND window, int command) {
  bool wasVisible = false;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    wasVisible = (w->style & WS_VISIBLE) != 0;
  }
  // Each command other than SW_HIDE counts as showing; the differences between them matter below,
  // where activation is decided.
  const bool show = command != SW_HIDE;
  if (show == wasVisible) return wasVisible ? 1 : 0;
  if (!show) {
    HideInternal(window, true);
    return 1;
  }
  SendMessageInternal(window, WM_SHOWWINDOW, 1, 0);
  WINDOWPOS position;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    position = WINDOWPOS{window,
                         nullptr,
                         w->rect.left,
                         w->rect.top,
                         w->rect.right - w->rect.left,
                         w->rect.bottom - w->rect.top,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER};
  }
  SendMessageInternal(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  bool firstShow = false;
  bool topLevel = false;
  bool enabled = false;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    w->style |= WS_VISIBLE;
    // Read and set in one locked step, so that a handler that hides and shows the window again
    // does not bring on the first-show messages twice.
    firstShow = !w->shownBefore;
    w->shownBefore = true;
    topLevel = !w->isChild();
    enabled = (w->style & WS_DISABLED) == 0;
    InvalidateLocked(core, w, nullptr, true);
  }
  if (topLevel) BackendRef().showWindow(window, true);
  // The three commands named here show a window without taking activation from another one.
  // PlaceInternal shows with SW_SHOWNA for that reason and leaves the decision to SetWindowPos.
  const bool activate = topLevel && enabled && command != SW_SHOWNA &&
                        command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;
  if (activate) ActivateInternal(window, WA_ACTIVE);
  SendMessageInternal(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  if (firstShow) {
    LPARAM size = 0;
    LPARAM move = 0;
    {
      // The size and position are read now rather than earlier, since the handlers called in
      // between may have moved or resized the window, or destroyed it.
      Core& core = GetCore();
      std::lock_guard<std::mutex> lock(core.mutex);
      Window* w = FindWindowLocked(core, window);
      if (w == nullptr) return 0;
      size = MAKELPARAM(w->clientWidth(), w->clientHeight());
      move = MovePosition(w);
    }
    SendMessageInternal(window, WM_SIZE, SIZE_RESTORED, size);
    SendMessageInternal(window, WM_MOVE, 0, move);
  }
  return 0;
}

// Moves, resizes, reorders and, by flags, shows or hides a window. It proposes the new placement
// in WM_WINDOWPOSCHANGING, applies what comes back under the lock, tells the backend, and then
// sends WM_WINDOWPOSCHANGED, WM_MOVE and WM_SIZE as needed. It returns 0 if the window is unknown
// or vanishes during the proposal. SetWindowPos runs it on the window's own thread.
BOOL PlaceInternal(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WINDOWPOS position;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    position.hwnd = window;
    position.hwndInsertAfter = insertAfter;
    // A part the flags leave alone is filled in with its present value. The record is thus
    // complete, and the code that applies it can take all four numbers without asking the flags
    // again.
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
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    const RECT old = w->rect;
    const int oldClientWidth = w->clientWidth();
    const int oldClientHeight = w->clientHeight();
    // Again, since WM_WINDOWPOSCHANGING may have changed the size.
    position.cx = WindowSide(w->isChild(), position.cx);
    position.cy = WindowSide(w->isChild(), position.cy);
    w->rect = RECT{position.x, position.y, position.x + position.cx, position.y + position.cy};
    // The insets are stored, not worked out on each use, so a style changed through
    // SetWindowLongPtr reaches the client area when a caller passes this flag. The menu bar counts
    // for top-level windows alone.
    if ((flags & SWP_FRAMECHANGED) != 0) {
      w->insets = ComputeInsets(w->style, w->exStyle, !w->isChild() && w->menu != nullptr);
    }
    moved = old.left != w->rect.left || old.top != w->rect.top;
    // Client and outer size can change apart: a frame change with the same outer size alters just
    // the client area, and a larger window whose new frame takes up the gain alters just the outer
    // one. Either sends WM_SIZE, but repainting the client area depends on its own size.
    const bool clientSized =
        oldClientWidth != w->clientWidth() || oldClientHeight != w->clientHeight();
    sized = clientSized || (old.right - old.left) != (w->rect.right - w->rect.left) ||
            (old.bottom - old.top) != (w->rect.bottom - w->rect.top);
    topLevel = !w->isChild();
    if (topLevel) ResizeFramebufferLocked(core, w);
    if (clientSized && (flags & SWP_NOREDRAW) == 0) {
      const UINT classStyle = w->windowClass->style;
      const bool redrawAll =
          ((classStyle & CS_HREDRAW) != 0 && oldClientWidth != w->clientWidth()) ||
          ((classStyle & CS_VREDRAW) != 0 && oldClientHeight != w->clientHeight());
      // A class with CS_HREDRAW or CS_VREDRAW is repainted whole when that dimension changes.
      // Otherwise the strips gained are enough: growing from 100x80 to 120x90 invalidates columns
      // 100 to 119 over the full height and rows 80 to 89 over the full width.
      if (redrawAll) {
        InvalidateLocked(core, w, nullptr, true);
      } else {
        const RECT right{oldClientWidth, 0, w->clientWidth(), w->clientHeight()};
        const RECT bottom{0, oldClientHeight, w->clientWidth(), w->clientHeight()};
        InvalidateLocked(core, w, &right, true);
        InvalidateLocked(core, w, &bottom, true);
      }
    }
    // A child that moved or changed size uncovers part of its parent, so both the old and the new
    // place are invalidated there.
    if (!topLevel && (moved || sized) && (w->style & WS_VISIBLE) != 0) {
      if (Window* parent = FindWindowLocked(core, w->parent)) {
        InvalidateLocked(core, parent, &old, true);
        InvalidateLocked(core, parent, &w->rect, true);
      }
    }
    // The back of topLevel is the front on the screen: WindowFromPoint and FindWindow search from
    // there. Moving the handle to the back therefore raises the window.
    if (topLevel && (flags & SWP_NOZORDER) == 0 && insertAfter == HWND_TOP) {
      std::erase(core.topLevel, window);
      core.topLevel.push_back(window);
    }
    // Copied out because w must not be used once the lock is released; the backend and the
    // messages below work from these values.
    windowRect = w->rect;
    clientRect = ScreenClientRectLocked(core, w);
    size = MAKELPARAM(w->clientWidth(), w->clientHeight());
    move = MovePosition(w);
  }
  if (topLevel && (moved || sized)) BackendRef().placeWindow(window, windowRect, clientRect);
  // Shown without activation here. SetWindowPos decides about that afterwards from SWP_NOACTIVATE.
  if ((flags & SWP_SHOWWINDOW) != 0) ShowInternal(window, SW_SHOWNA);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowInternal(window, SW_HIDE);
  SendMessageInternal(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  if (moved) SendMessageInternal(window, WM_MOVE, 0, move);
  if (sized) SendMessageInternal(window, WM_SIZE, SIZE_RESTORED, size);
  return 1;
}

// Sends WM_DESTROY to a window before its children, the opposite of WM_NCDESTROY. The child list
// is read after the window's own message, so children that its handler has already destroyed are
// no longer in it.
void SendDestroyTree(HWND window) {
  SendMessageInternal(window, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return;
    // A copy, as the handlers called below run without the lock and may change the window's own
    // list.
    children = w->children;
    for (HWND child : children) {
      // Marked before any of them is sent a message. A DestroyWindow on such a child from a
      // handler then returns at once instead of starting a second sequence, and SetFocus refuses
      // the child.
      if (Window* c = FindWindowLocked(core, child)) c->destroying = true;
    }
  }
  for (HWND child : children) SendDestroyTree(child);
}

// Sends WM_NCDESTROY from the innermost children outwards, so that a window hears it after all
// below it have. The windows are still in the tables at this point, so handlers can look them up.
// CreateWindowEx also uses it for a window whose WM_NCCREATE was refused.
void SendNcDestroyTree(HWND window) {
  std::vector<HWND> children;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return;
    children = w->children;
  }
  for (HWND child : children) SendNcDestroyTree(child);
  SendMessageInternal(window, WM_NCDESTROY, 0, 0);
}

// The last part of destruction: the window and its children leave the tables.
void FinishDestroy(HWND window) {
  // Read before the removal below, which frees the Window; the backend is told afterwards, without
  // the lock, and knows top-level windows alone.
  bool topLevel = false;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = FindWindowLocked(core, window);
    if (w == nullptr) return;
    topLevel = !w->isChild();
    std::vector<HWND> subtree;
    CollectSubtreeLocked(core, window, &subtree);
    // Children first, so that each parent still exists while its child leaves it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
      RemoveWindowLocked(core, *it, *it == window);
    }
  }
  if (topLevel) BackendRef().destroyWindow(window);
}

}  // namespace

// The one way from a handle to its Window; null and stale handles give null. The pointer is good
// only while core.mutex is held, which is why callers that send a message look the window up again
// afterwards.
Window* FindWindowLocked(Core& core, HWND window) {
  if (window == nullptr) return nullptr;
  auto it = core.windows.find(HandleValue(window));
  return it == core.windows.end() ? nullptr : it->second.get();
}

Window* TopLevelOfLocked(Core& core, Window* window) {
  return window == nullptr ? nullptr : &RootOfLocked(core, *window);
}

// Climbs from a child to its top-level window. If a parent is no longer in the table, the climb
// ends at the last window found, so the result exists but may be a child. The limit of 256 steps
// ends the loop whatever the parent links say.
Window& RootOfLocked(Core& core, Window& window) {
  Window* w = &window;
  for (int depth = 0; w->isChild() && depth < 256; ++depth) {
    Window* parent = FindWindowLocked(core, w->parent);
    if (parent == nullptr) break;
    w = parent;
  }
  return *w;
}

// A window is visible when it and each ancestor up to the top-level window have WS_VISIBLE. Null,
// a missing parent or more than 256 levels count as not visible, so callers may pass the result of
// a lookup directly.
bool IsVisibleLocked(Core& core, const Window* window) {
  for (int depth = 0; window != nullptr && depth < 256; ++depth) {
    if ((window->style & WS_VISIBLE) == 0) return false;
    if (!window->isChild()) return true;
    window = FindWindowLocked(core, window->parent);
  }
  return false;
}

// The position of a window's client area within the top-level client area, which is also its place
// in the top-level pixel buffer; a top-level window gives 0, 0. Each level adds its rect and its
// frame: a child at 10, 20 with a 1 pixel border, holding a frameless child at 5, 5, gives 16, 26
// for the inner one.
POINT ClientOriginInTopLevelLocked(Core& core, const Window* window) {
  POINT origin{0, 0};
  for (int depth = 0; window != nullptr && window->isChild() && depth < 256; ++depth) {
    origin.x += window->rect.left + window->insets.left;
    origin.y += window->rect.top + window->insets.top;
    window = FindWindowLocked(core, window->parent);
  }
  return origin;
}

// Adds the top-level window's own position and frame to the offset inside it. With the window at
// 100, 50, insets of 4 and 23 and an inner offset of 16, 26, the result is 120, 99.
POINT ClientOriginOnScreenLocked(Core& core, const Window* window) {
  const POINT inTop = ClientOriginInTopLevelLocked(core, window);
  // The lookup takes a non-const pointer, but the window is only read through it.
  Window* top = TopLevelOfLocked(core, const_cast<Window*>(window));
  if (top == nullptr) return inTop;
  return POINT{inTop.x + top->rect.left + top->insets.left,
               inTop.y + top->rect.top + top->insets.top};
}

// The room the frame takes on each side. One frame kind applies, the widest that the styles ask
// for, while caption, menu bar, client edge and scroll bars add up. A bordered child with a client
// edge and a vertical scroll bar gets 3 on the left, top and bottom and 1 + 2 + 17 = 20 on the
// right.
Insets ComputeInsets(DWORD style, DWORD exStyle, bool hasMenu) {
  int frame = 0;
  if ((style & WS_THICKFRAME) != 0) {
    frame = kSizingFrame;
  } else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
    frame = kFixedFrame;
  } else if ((style & WS_BORDER) != 0) {
    frame = kBorder;
  }
  Insets insets{frame, frame, frame, frame};
  // WS_CAPTION is made of two style bits, WS_BORDER and WS_DLGFRAME, so both must be set. A test
  // for any bit would give a caption to a window that asked just for a border.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    insets.top += (exStyle & WS_EX_TOOLWINDOW) != 0 ? kSmallCaption : kCaption;
  }
  if (hasMenu) insets.top += kMenuBar;
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
    insets.left += kClientEdge;
    insets.top += kClientEdge;
    insets.right += kClientEdge;
    insets.bottom += kClientEdge;
  }
  if ((style & WS_VSCROLL) != 0) insets.right += kScrollBar;
  if ((style & WS_HSCROLL) != 0) insets.bottom += kScrollBar;
  return insets;
}

// Hands the calling thread's finished drawing and menu changes to the backend. Jobs are gathered
// under the lock and carried out after its release. Windows of other threads are passed over;
// their own thread presents them.
void PresentPendingWindows() {
  struct Job {
    HWND window;
    Framebuffer pixels;
    bool present;
    bool menu;
    HMENU menuHandle;
  };
  std::vector<Job> jobs;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    const DWORD self = CurrentThreadId();
    for (HWND top : core.topLevel) {
      Window* w = FindWindowLocked(core, top);
      if (w == nullptr || w->queue->threadId != self) continue;
      if (!w->drawnSincePresent && !w->menuChangePending) continue;
      jobs.push_back(
          Job{top, w->framebuffer(), w->drawnSincePresent, w->menuChangePending, w->menu});
      // Cleared while gathering, not after presenting, so that something drawn or changed while
      // the backend is being called stays marked for the next round.
      w->drawnSincePresent = false;
      w->menuChangePending = false;
    }
  }
  // The pixels are only ever changed on this thread, so they stay as they are during the call.
  Backend& backend = BackendRef();
  for (const Job& job : jobs) {
    if (job.present) backend.present(job.window, job.pixels);
    if (job.menu) backend.menuChanged(job.window, job.menuHandle);
  }
}

void ActivateWindow(HWND window, WORD how) {
  ActivateInternal(window, how);
}

// Sets the mark that PresentPendingWindows looks for. The pixels live in the top-level window, so
// that is the one to pass; null is accepted and does nothing.
void MarkDrawnLocked(Window* topLevel) {
  if (topLevel != nullptr) topLevel->drawnSincePresent = true;
}

}  // namespace detail

using detail::Core;
using detail::GetCore;
using detail::Window;

// A cbSize other than the record's real size is refused with 0. The built-in classes are
// registered before the lock is taken and before the new one, so the program cannot take one of
// their names.
ATOM RegisterClassEx(const WNDCLASSEX* windowClass) {
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEX)) return 0;
  detail::EnsureBuiltInClasses();
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  return detail::RegisterClassLocked(core, *windowClass, false);
}

// Carries the smaller record over field by field, so that the checks of RegisterClassEx and
// RegisterClassLocked serve both forms.
ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (windowClass == nullptr) return 0;
  WNDCLASSEX ex;
  ex.style = windowClass->style;
  ex.lpfnWndProc = windowClass->lpfnWndProc;
  ex.cbClsExtra = windowClass->cbClsExtra;
  ex.cbWndExtra = windowClass->cbWndExtra;
  ex.hInstance = windowClass->hInstance;
  ex.hIcon = windowClass->hIcon;
  ex.hCursor = windowClass->hCursor;
  ex.hbrBackground = windowClass->hbrBackground;
  ex.lpszMenuName = windowClass->lpszMenuName;
  ex.lpszClassName = windowClass->lpszClassName;
  return RegisterClassEx(&ex);
}

// Built-in classes stay, and so does a class that still has windows; windowCount goes up in
// CreateWindowEx and down when a window leaves the tables. The class list is one for all
// instances, so the instance is not looked at.
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  (void)instance;
  detail::EnsureBuiltInClasses();
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  auto c = detail::FindClassLocked(core, className);
  if (c == nullptr || c->builtIn || c->windowCount > 0) return 0;
  std::erase(core.classes, c);
  return 1;
}

// Cuts the name to fit and terminates it: "Button" into a buffer of 4 gives "But" and returns 3.
// For an unknown window it returns 0 and leaves the buffer as it was.
int GetClassName(HWND window, LPSTR buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  const std::string& name = w->windowClass->name;
  const std::size_t count = std::min(name.size(), static_cast<std::size_t>(bufferSize - 1));
  std::memcpy(buffer, name.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

// Builds the record and enters it in the tables under the lock, tells the backend about a
// top-level window, then takes the procedure through WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE,
// and shows the window last if WS_VISIBLE was asked for. It returns null when the class or parent
// will not do, when the procedure refuses, or when a handler destroys the window on the way. The
// window belongs to the calling thread.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* parameter) {
  detail::EnsureBuiltInClasses();
  const bool child = (style & WS_CHILD) != 0;
  HWND handle = nullptr;
  TopLevelWindowInfo info;
  // A class menu is loaded before the window exists, as part of creating it.
  HMENU classMenu = nullptr;
  if (!child && menu == nullptr) {
    std::string classMenuName;
    {
      Core& core = GetCore();
      std::lock_guard<std::mutex> lock(core.mutex);
      // The menu name is copied out so that LoadMenu can be called after the lock is released.
      if (auto windowClass = detail::FindClassLocked(core, className)) {
        classMenuName = windowClass->menuName;
      }
    }
    if (!classMenuName.empty()) classMenu = LoadMenu(instance, classMenuName.c_str());
  }
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    // Looked up again, as the lock was released while the menu was loaded and the class may have
    // been unregistered meanwhile.
    auto windowClass = detail::FindClassLocked(core, className);
    Window* parentWindow = detail::FindWindowLocked(core, parent);
    // A parent or owner that is given must exist and not be on its way out. A child cannot do
    // without one; a top-level window can.
    const bool badParent =
        (parent != nullptr && (parentWindow == nullptr || parentWindow->destroying)) ||
        (child && parentWindow == nullptr);
    if (windowClass == nullptr || badParent) {
      // No window has taken over the class menu yet, so nothing else would destroy it.
      if (classMenu != nullptr) detail::DestroyMenuLocked(classMenu);
      return nullptr;
    }
    // An overlapped window always has a caption.
    if (!child && (style & WS_POPUP) == 0) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    HMENU windowMenu = classMenu;
    if (!child && menu != nullptr) {
      // A menu passed by the caller means no class menu was loaded above, so there is nothing to
      // clean up on this way out.
      if (!detail::MenuExistsLocked(menu)) return nullptr;
      windowMenu = menu;
    }

    auto w = std::make_unique<Window>();
    handle = detail::MakeHandle<HWND>(detail::NewHandleValueLocked(core));
    w->handle = handle;
    w->windowClass = windowClass;
    w->queue = detail::CurrentQueueSharedLocked(core);
    w->procedure = windowClass->procedure;
    // The visible bit is held back until the end. If it were set now, ShowInternal would find the
    // window visible already and return without telling the backend or sending the show messages.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->text = detail::BoundedString(windowName);
    w->instance = instance;
    w->extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    if (child) {
      w->parent = parent;
      // For a child the menu argument carries its control id, which GetDlgItem later searches for.
      w->id = detail::HandleValue(menu);
      // The default marker in x stands for both coordinates, and in width for both sides; y and
      // height are then not looked at. A child has no default placement, so it gets zeros.
      if (x == CW_USEDEFAULT) x = y = 0;
      if (width == CW_USEDEFAULT) width = height = 0;
    } else {
      // Given a child as owner, its top-level window is taken instead, so that owner links run
      // between top-level windows.
      w->owner =
          parentWindow != nullptr ? detail::RootOfLocked(core, *parentWindow).handle : nullptr;
      w->menu = windowMenu;
      if (x == CW_USEDEFAULT) {
        const int step = static_cast<int>(core.topLevel.size() % 10) * detail::kCascadeStep;
        // Popups with a default position open at 0, 0 and with a default size at 0x0; overlapped
        // windows cascade and get 640x480.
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
    w->insets = detail::ComputeInsets(w->style, exStyle, windowMenu != nullptr);
    if (!child) {
      // The first thread to create a top-level window becomes the backend's thread for good, and
      // pumpsBackend is set for queues of that thread.
      if (core.backendThread == 0) core.backendThread = w->queue->threadId;
      w->queue->pumpsBackend = w->queue->threadId == core.backendThread;
      // Needs rect and insets, which are set just above. Children get no buffer, since they are
      // drawn into that of their top-level window.
      detail::ResizeFramebufferLocked(core, w.get());
      core.topLevel.push_back(handle);
    } else {
      parentWindow->children.push_back(handle);
    }
    windowClass->windowCount++;
    // Taken before the move, which leaves w empty; the map owns the window from then on.
    Window* created = w.get();
    core.windows[detail::HandleValue(handle)] = std::move(w);
    if (!child) info = detail::InfoLocked(core, created);
  }
  // Told before the first message, because a handler may already set the title or move the window,
  // and both go on to the backend.
  if (!child) detail::BackendRef().createWindow(info);

  // Position and size are the ones worked out above, not the default markers, and style still
  // holds WS_VISIBLE if it was asked for. The name and class are the caller's own pointers, so a
  // procedure that needs them after the message must copy them.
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
  // Zero means refused; DefWindowProc answers 1. The window never counted as created, so
  // WM_DESTROY is left out and it gets WM_NCDESTROY alone before it is removed.
  if (detail::SendMessageInternal(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
    detail::SendNcDestroyTree(handle);
    detail::FinishDestroy(handle);
    return nullptr;
  }
  // Here -1 is the refusal and 0 means go on. The window has been through WM_NCCREATE, so it gets
  // the full sequence of DestroyWindow.
  if (detail::SendMessageInternal(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  LPARAM size = 0;
  LPARAM move = 0;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = detail::FindWindowLocked(core, handle);
    if (w == nullptr || w->destroying) return nullptr;  // destroyed while being created
    size = MAKELPARAM(w->clientWidth(), w->clientHeight());
    move = detail::MovePosition(w);
  }
  detail::SendMessageInternal(handle, WM_SIZE, SIZE_RESTORED, size);
  detail::SendMessageInternal(handle, WM_MOVE, 0, move);
  if ((style & WS_VISIBLE) != 0) detail::ShowInternal(handle, SW_SHOW);
  // The messages and the first show may have ended the window, so the caller does not get a handle
  // that is already stale.
  return IsWindow(handle) ? handle : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                        instance, parameter);
}

// Destroys owned windows first, then hides the window, sends WM_DESTROY from the top down and
// WM_NCDESTROY from the bottom up, and takes the subtree out of the tables. A second call while
// this runs returns 1 at once, so handlers may ask again. An unknown window or one of another
// thread gives 0.
BOOL DestroyWindow(HWND window) {
  std::vector<HWND> owned;
  bool visible = false;
  bool focusInside = false;
  bool captureInside = false;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = detail::FindWindowLocked(core, window);
    // Only the owner thread destroys a window, as its procedure must run there.
    if (w == nullptr || w->queue->threadId != detail::CurrentThreadId()) return 0;
    if (w->destroying) return 1;
    // Set before the first message goes out: it stops re-entry and keeps ActivateInternal and
    // SetFocus from choosing this window again.
    w->destroying = true;
    // Collected first and destroyed after the lock is released, since each DestroyWindow takes the
    // lock and changes this map.
    for (auto& [value, other] : core.windows) {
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
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    // Covers a window that was active while hidden, for which HideInternal, and with it the
    // handing on of activation, did not run.
    if (core.active == window) core.active = nullptr;
  }
  detail::SendDestroyTree(window);
  detail::SendNcDestroyTree(window);
  detail::FinishDestroy(window);
  return 1;
}

// A window being destroyed still counts until FinishDestroy removes it. The answer holds for the
// moment of the call; another thread may end its window right after.
BOOL IsWindow(HWND window) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  return detail::FindWindowLocked(core, window) != nullptr ? 1 : 0;
}

// Meant for subclassing: a replaced procedure, as returned by SetWindowLongPtr, is called directly
// on the caller's thread. A null procedure falls back to the default handling.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure == nullptr) return DefWindowProc(window, message, wParam, lParam);
  return procedure(window, message, wParam, lParam);
}

// The answers for messages a procedure does not handle itself. The lock is taken just around the
// reads and writes of window data, and is released before any call that takes it again or runs a
// handler. Unlisted messages return 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // CreateWindowEx takes 0 from WM_NCCREATE as a refusal, so a procedure that passes the message
    // on here lets the creation proceed.
    case WM_NCCREATE:
    case WM_NCACTIVATE:
    case WM_SIZING:
    case WM_MOVING:
      return 1;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are masked off, as Win32 keeps them for its own use, so 0xF063 still
      // means SC_CLOSE. WM_CLOSE goes through the procedure, which can thus ask the user before
      // DestroyWindow is reached.
      if ((wParam & 0xFFF0u) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Nothing is drawn, but as in Win32 the pair marks the update area as painted; without it
      // the window would stay due for painting.
      if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = nullptr;
      {
        Core& core = GetCore();
        std::lock_guard<std::mutex> lock(core.mutex);
        Window* w = detail::FindWindowLocked(core, window);
        COLORREF unused = 0;
        // The colour itself is not needed; the call tells whether the class has a background brush
        // to paint with.
        if (w == nullptr || !detail::BrushColorLocked(w->windowClass->background, &unused)) {
          return 0;  // no background to erase with
        }
        brush = w->windowClass->background;
      }
      // The lock is released before this, since GetClientRect takes it too. If the window has
      // vanished in between, the rectangle stays empty.
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_SETTEXT: {
      const std::string text = detail::BoundedString(reinterpret_cast<LPCSTR>(lParam));
      bool topLevel = false;
      {
        Core& core = GetCore();
        std::lock_guard<std::mutex> lock(core.mutex);
        Window* w = detail::FindWindowLocked(core, window);
        if (w == nullptr) return 0;
        // Stored under the lock, while the backend is given the local copy after its release. A
        // child's text is kept the same way but has no title to update.
        w->text = text;
        topLevel = !w->isChild();
      }
      if (topLevel) detail::BackendRef().setTitle(window, text);
      return 1;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const std::string text = GetWindowTextString(window);
      // wParam counts the terminator. With 5 and the text "Hello", four bytes are copied and 4 is
      // returned.
      const std::size_t count = std::min(text.size(), static_cast<std::size_t>(wParam - 1));
      std::memcpy(buffer, text.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(GetWindowTextString(window).size());
    case WM_ACTIVATE:
      // This is how a newly activated window comes by the focus. A procedure that wants it on a
      // child handles WM_ACTIVATE itself.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(window);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_CTLCOLORSCROLLBAR: {
      // A scroll bar control fills its trough with this brush.
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_SCROLLBAR));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
    }
    // Text and background colours are set on the control's device context and the brush for its
    // background is returned. A parent that wants other colours answers the message itself.
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_3DFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    default:
      return 0;
  }
}

// Showing sends messages whose handlers must run on the window's own thread, so the work is handed
// there. The lambda writes to a local by reference and therefore relies on having finished when
// RunOnWindowThread returns.
BOOL ShowWindow(HWND window, int command) {
  BOOL result = 0;
  if (!detail::RunOnWindowThread(window, [&] { result = detail::ShowInternal(window, command); })) {
    return 0;
  }
  return result;
}

// Paints at once by sending WM_PAINT directly, to the window and those below it that are visible
// and have an update area. Parents come before their children, so that children are painted over
// them.
BOOL UpdateWindow(HWND window) {
  std::vector<HWND> toPaint;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    std::vector<HWND> subtree;
    detail::CollectSubtreeLocked(core, window, &subtree);
    for (HWND h : subtree) {
      Window* s = detail::FindWindowLocked(core, h);
      if (s != nullptr && !detail::IsEmpty(s->update) && detail::IsVisibleLocked(core, s)) {
        toPaint.push_back(h);
      }
    }
  }
  // The list is complete and the lock released before the first handler runs, as painting may
  // create, destroy or invalidate windows.
  for (HWND h : toPaint) detail::SendMessageInternal(h, WM_PAINT, 0, 0);
  return 1;
}

BOOL IsWindowVisible(HWND window) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  return detail::IsVisibleLocked(core, detail::FindWindowLocked(core, window)) ? 1 : 0;
}

// Returns whether the window was disabled before, not whether the call succeeded. WM_ENABLE is
// sent on a real change alone.
BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled = false;
  bool changed = false;
  bool focusInside = false;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    // Both sides being true or both false means a change: a disabled window to be enabled compares
    // true with true, while an enabled one to be enabled compares false with true.
    changed = wasDisabled == (enable != 0);
    if (enable != 0) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
    focusInside = enable == 0 && detail::SubtreeContainsLocked(core, window, core.focus);
  }
  // The focus must not stay on a disabled window or on one inside it, or keys would still reach
  // it.
  if (focusInside) SetFocus(nullptr);
  if (changed) detail::SendMessageInternal(window, WM_ENABLE, enable != 0 ? 1 : 0, 0);
  return wasDisabled ? 1 : 0;
}

BOOL IsWindowEnabled(HWND window) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? 1 : 0;
}

// Goes through WM_SETTEXT so that the procedure can react to the new text or refuse it;
// DefWindowProc stores it. A procedure that returns 0 makes this report failure.
BOOL SetWindowText(HWND window, LPCSTR text) {
  if (!IsWindow(window)) return 0;
  return detail::SendMessageInternal(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0
             ? 1
             : 0;
}

// Reads the stored text without asking the procedure, from any thread. The result is a copy, good
// after the lock is released.
std::string GetWindowTextString(HWND window) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  return w == nullptr ? std::string() : w->text;
}

int GetWindowText(HWND window, LPSTR buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  DWORD owner = 0;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr) {
      // The buffer is emptied for an unknown window, so that a caller who ignores the result still
      // has a terminated string.
      buffer[0] = '\0';
      return 0;
    }
    owner = w->queue->threadId;
  }
  if (owner == detail::CurrentThreadId()) {
    // On its own thread the procedure is asked, so one that handles WM_GETTEXT itself may answer
    // with something other than the stored text.
    return static_cast<int>(detail::SendMessageInternal(
        window, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
  }
  // From another thread the text is read as it stands, without waiting for the owner.
  const std::string text = GetWindowTextString(window);
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(bufferSize - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

// Bytes of the stored text without the terminator, so a buffer for GetWindowText needs one more.
int GetWindowTextLength(HWND window) {
  return static_cast<int>(GetWindowTextString(window).size());
}

// Screen coordinates for children as well, although their stored rect is relative to the parent.
BOOL GetWindowRect(HWND window, RECT* rect) {
  if (rect == nullptr) return 0;
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  *rect = detail::ScreenWindowRectLocked(core, w);
  return 1;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (rect == nullptr) return 0;
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  *rect = RECT{0, 0, w->clientWidth(), w->clientHeight()};
  return 1;
}

// Placement and activation are two steps, each run on the window's own thread. The result is that
// of the placement; whether the activation took effect does not show in it.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  BOOL result = 0;
  if (!detail::RunOnWindowThread(window, [&] {
        result = detail::PlaceInternal(window, insertAfter, x, y, width, height, flags);
      })) {
    return 0;
  }
  // A window that stays hidden, is being hidden or was placed with SWP_NOACTIVATE leaves the
  // active window alone.
  if (result != 0 && (flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) == 0 && IsWindowVisible(window)) {
    Core& core = GetCore();
    bool topLevel = false;
    {
      std::lock_guard<std::mutex> lock(core.mutex);
      // Looked up anew, since the handlers run by the placement may have destroyed the window.
      Window* w = detail::FindWindowLocked(core, window);
      topLevel = w != nullptr && !w->isChild();
    }
    if (topLevel)
      detail::RunOnWindowThread(window, [&] { detail::ActivateInternal(window, WA_ACTIVE); });
  }
  return result;
}

// Leaves order and activation alone. With repaint false, the client area is resized without being
// invalidated.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint != 0 ? 0u : SWP_NOREDRAW));
}

// For a top-level window at 100, 50 with insets of 4 and 23, the client point 10, 10 becomes 114,
// 83. ScreenToClient is the exact reverse.
BOOL ClientToScreen(HWND window, POINT* point) {
  if (point == nullptr) return 0;
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  const POINT origin = detail::ClientOriginOnScreenLocked(core, w);
  point->x += origin.x;
  point->y += origin.y;
  return 1;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (point == nullptr) return 0;
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  const POINT origin = detail::ClientOriginOnScreenLocked(core, w);
  point->x -= origin.x;
  point->y -= origin.y;
  return 1;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return 0;
  // As the frame of a created window, but scroll bars are the caller's to add, as usual.
  const detail::Insets insets =
      detail::ComputeInsets(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, menu != 0);
  // The rectangle comes in as the wanted client area and leaves as the outer one. For a resizable
  // captioned window with a menu, 0, 0, 640, 480 becomes -4, -42, 644, 484, which is 648x526.
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return 1;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

// A top-level window answers with its owner, which may be null. GetAncestor with GA_PARENT gives
// null there instead.
HWND GetParent(HWND window) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return nullptr;
  return w->isChild() ? w->parent : w->owner;
}

HWND GetAncestor(HWND window, UINT flags) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->isChild() ? w->parent : nullptr;
    case GA_ROOT:
      return detail::RootOfLocked(core, *w).handle;
    case GA_ROOTOWNER: {
      Window* root = &detail::RootOfLocked(core, *w);
      // CreateWindowEx stores the top-level window of whatever owner it is given, so each step
      // goes from owner to owner without climbing parents. The count bounds the loop.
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
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  return detail::IsDescendantLocked(core, window, parent) ? 1 : 0;
}

// Searches the direct children alone, in list order, so the first of several with the same id is
// found.
HWND GetDlgItem(HWND parent, int id) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, parent);
  if (w == nullptr) return nullptr;
  for (HWND child : w->children) {
    Window* c = detail::FindWindowLocked(core, child);
    // The detour through unsigned keeps -1 at 0xFFFFFFFF; widened directly it would become a value
    // with all 64 bits set.
    if (c != nullptr && c->id == static_cast<UINT_PTR>(static_cast<unsigned>(id))) return child;
  }
  return nullptr;
}

// Gives 0 for a top-level window and for an unknown one, which cannot be told from a child whose
// id is 0.
int GetDlgCtrlID(HWND window) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  return w != nullptr && w->isChild() ? static_cast<int>(w->id) : 0;
}

// Searches top-level windows from the front backwards. A null class or title matches anything; the
// class is compared as SameName does, the title exactly. Windows being destroyed are passed over.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  const std::string wantedClass = detail::BoundedString(className, 256);
  const std::string wantedTitle = detail::BoundedString(windowName);
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  for (auto it = core.topLevel.rbegin(); it != core.topLevel.rend(); ++it) {
    Window* w = detail::FindWindowLocked(core, *it);
    if (w == nullptr || w->destroying) continue;
    if (className != nullptr && !detail::SameName(w->windowClass->name, wantedClass)) continue;
    if (windowName != nullptr && w->text != wantedTitle) continue;
    return *it;
  }
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam) {
  if (procedure == nullptr) return false;
  std::vector<HWND> windows;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    for (auto it = core.topLevel.rbegin(); it != core.topLevel.rend(); ++it) {
      const Window* w = detail::FindWindowLocked(core, *it);
      if (w != nullptr && !w->destroying) windows.push_back(*it);
    }
  }
  // Called without the lock, so that the procedure may use any window call.
  for (HWND window : windows) {
    // The first 0 from the procedure ends the walk and is passed on as false. The handles were
    // gathered beforehand, so a window destroyed by an earlier call is still handed over.
    if (procedure(window, lParam) == 0) return false;
  }
  return true;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  // The process id is 1 for any handle, known or not; the result tells whether the window exists,
  // as 0 is returned for one that does not.
  if (processId != nullptr) *processId = 1;
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  return w == nullptr ? 0 : w->queue->threadId;
}

// Picks the frontmost visible top-level window containing the point and then goes down to the
// deepest visible child under it. A point on the frame stops at the window that owns the frame.
HWND WindowFromPoint(POINT screenPoint) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  for (auto it = core.topLevel.rbegin(); it != core.topLevel.rend(); ++it) {
    Window* w = detail::FindWindowLocked(core, *it);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0 ||
        !detail::ContainsPoint(w->rect, screenPoint.x, screenPoint.y)) {
      continue;
    }
    for (int depth = 0; depth < 256; ++depth) {
      // Child rects are relative to their parent's client area, so the point is converted afresh
      // at each level.
      const POINT origin = detail::ClientOriginOnScreenLocked(core, w);
      const int cx = screenPoint.x - origin.x;
      const int cy = screenPoint.y - origin.y;
      Window* hit = nullptr;
      // Children later in the list are tried first, so where siblings overlap the later one wins.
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

// The named indexes read fields of the window; an index of 0 or more is a byte offset into the
// extra bytes the class asked for. An unknown window, or an index that fits neither, gives 0.
LONG_PTR GetWindowLongPtr(HWND window, int index) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->procedure);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->isChild() ? w->parent : w->owner);
    case GWLP_ID:
      return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
      return w->userData;
    default:
      break;
  }
  // The whole value must lie inside the extra bytes. With 16 of them and 8-byte values, offsets up
  // to 8 are accepted and 9 gives 0. The sign is tested first, because the cast would turn a
  // negative index into a huge one.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  LONG_PTR value = 0;
  // Copied byte by byte, since the offset need not be aligned for the type.
  std::memcpy(&value, w->extra.data() + index, sizeof(value));
  return value;
}

// Returns the value replaced. Failure is also 0, so a caller cannot tell it from an old value of
// 0.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC: {
      previous = reinterpret_cast<LONG_PTR>(w->procedure);
      auto procedure = reinterpret_cast<WNDPROC>(value);
      // RegisterClassLocked refuses a null procedure too, so a window has one from creation on.
      if (procedure == nullptr) return 0;
      w->procedure = procedure;
      return previous;
    }
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_HWNDPARENT: {
      // A child's parent is not changed here; this index sets the owner of a top-level window.
      if (w->isChild()) return 0;
      previous = reinterpret_cast<LONG_PTR>(w->owner);
      HWND owner = reinterpret_cast<HWND>(value);
      Window* o = detail::FindWindowLocked(core, owner);
      if (owner != nullptr && o == nullptr) return 0;
      // An owner chain must not come back to the window.
      for (Window* step = o; step != nullptr; step = detail::FindWindowLocked(core, step->owner)) {
        if (step == w) return 0;
      }
      w->owner = o != nullptr ? detail::RootOfLocked(core, *o).handle : nullptr;
      return previous;
    }
    case GWLP_ID:
      previous = static_cast<LONG_PTR>(w->id);
      w->id = static_cast<UINT_PTR>(value);
      return previous;
    case GWL_STYLE:
      // The visible bit keeps its meaning; the frame follows with SWP_FRAMECHANGED.
      previous = static_cast<LONG_PTR>(w->style);
      w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG_PTR>(w->exStyle);
      w->exStyle = static_cast<DWORD>(value);
      return previous;
    case GWLP_USERDATA:
      previous = w->userData;
      w->userData = value;
      return previous;
    default:
      break;
  }
  // The same bounds as in GetWindowLongPtr; outside them nothing is written.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  std::memcpy(&previous, w->extra.data() + index, sizeof(previous));
  std::memcpy(w->extra.data() + index, &value, sizeof(value));
  return previous;
}

// Keeps the low 32 bits, so a pointer such as the procedure has to be read with GetWindowLongPtr.
LONG GetWindowLong(HWND window, int index) {
  return static_cast<LONG>(GetWindowLongPtr(window, index));
}

LONG SetWindowLong(HWND window, int index, LONG value) {
  // Styles are sets of bits and are widened without a sign, so that WS_POPUP, the top bit, does
  // not fill the upper half. Other values keep their sign: -1 stays -1.
  const LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                            ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                            : static_cast<LONG_PTR>(value);
  return static_cast<LONG>(SetWindowLongPtr(window, index, wide));
}

// Activates the top-level window of the target first, then moves the focus, in two locked steps
// because activation sends messages in between. WM_KILLFOCUS goes out before WM_SETFOCUS. Null
// takes the focus from whatever has it and leaves activation alone.
HWND SetFocus(HWND window) {
  HWND top = nullptr;
  bool needActivate = false;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    if (window != nullptr) {
      Window* w = detail::FindWindowLocked(core, window);
      if (w == nullptr || w->destroying) return nullptr;
      top = detail::RootOfLocked(core, *w).handle;
      needActivate = core.active != top;
    }
  }
  if (needActivate) detail::ActivateInternal(top, WA_ACTIVE);
  HWND previous = nullptr;
  bool previousAlive = false;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    previous = core.focus;
    // The activation above may already have brought the focus here through the default WM_ACTIVATE
    // handling; then there is nothing left to send.
    if (previous == window) return previous;
    // Checked again, since a handler may have destroyed the window during activation.
    if (window != nullptr && detail::FindWindowLocked(core, window) == nullptr) return nullptr;
    // Set before the messages go out, so that GetFocus called from either handler names the new
    // window.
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
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  return core.focus;
}

HWND SetActiveWindow(HWND window) {
  // Read before activating, as the call below replaces it. ActivateInternal ignores a child, and
  // the active window then stays the same.
  HWND previous = GetActiveWindow();
  if (window != nullptr && !IsWindow(window)) return nullptr;
  detail::ActivateInternal(window, WA_ACTIVE);
  return previous;
}

HWND GetActiveWindow() {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  return core.active;
}

BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return 0;
  // Only a top-level window can be active, so a child stands for the window it is in.
  detail::ActivateInternal(GetAncestor(window, GA_ROOT), WA_ACTIVE);
  return 1;
}

HWND GetForegroundWindow() {
  return GetActiveWindow();
}

// Gives the mouse to one window for the whole program. The new holder is in place before the old
// one hears WM_CAPTURECHANGED, and taking the capture again sends nothing. An unknown handle
// leaves the capture where it is.
HWND SetCapture(HWND window) {
  HWND previous = nullptr;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    if (detail::FindWindowLocked(core, window) == nullptr) return nullptr;
    previous = core.capture;
    core.capture = window;
  }
  if (previous != nullptr && previous != window) {
    detail::SendMessageInternal(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  return previous;
}

// Returns 1 whether or not anything was captured. The capture is cleared first, so a handler of
// WM_CAPTURECHANGED that calls this again finds none and the calls end.
BOOL ReleaseCapture() {
  HWND previous = nullptr;
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    previous = core.capture;
    core.capture = nullptr;
  }
  if (previous != nullptr) detail::SendMessageInternal(previous, WM_CAPTURECHANGED, 0, 0);
  return 1;
}

HWND GetCapture() {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  return core.capture;
}

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return 0;
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  *point = core.cursor;
  return 1;
}

BOOL SetCursorPos(int x, int y) {
  const SIZE screen = detail::BackendRef().screenSize();
  // Kept on the screen: on one 1920 wide, an x of 5000 becomes 1919. The inner max holds the upper
  // bound at 0 or above for a screen of size 0, since std::clamp needs its bounds in order.
  const POINT point{std::clamp(x, 0, std::max(0, screen.cx - 1)),
                    std::clamp(y, 0, std::max(0, screen.cy - 1))};
  {
    Core& core = GetCore();
    std::lock_guard<std::mutex> lock(core.mutex);
    core.cursor = point;
  }
  detail::BackendRef().cursorMoved(point);
  return 1;
}

SHORT GetKeyState(int virtualKey) {
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  if (virtualKey < 0 || virtualKey > 255) return 0;
  // -32768 is the top bit of a SHORT, so callers can test for a negative value or mask with
  // 0x8000. The low bit, which in Win32 tells a toggled key, is not set.
  return core.keyDown[virtualKey] ? static_cast<SHORT>(-32768) : static_cast<SHORT>(0);
}

// One table of keys serves both calls, so there is no separate state as of the last message.
SHORT GetAsyncKeyState(int virtualKey) {
  return GetKeyState(virtualKey);
}

UINT GetDoubleClickTime() {
  return detail::kDoubleClickMs;
}

// Frame sizes come from the constants ComputeInsets uses, so sums the program makes from these
// metrics match its real windows. An index not listed gives 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
      return detail::BackendRef().screenSize().cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return detail::BackendRef().screenSize().cy;
    case SM_CYFULLSCREEN:
      // The screen less one caption: 1080 gives 1061.
      return detail::BackendRef().screenSize().cy - detail::kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return detail::kScrollBar;
    case SM_CYCAPTION:
      return detail::kCaption;
    case SM_CYSMCAPTION:
      return detail::kSmallCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return detail::kBorder;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return detail::kFixedFrame;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
      return detail::kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return detail::kClientEdge;
    case SM_CYMENU:
      return detail::kMenuBar;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return detail::kCaption - 1;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      // The caption and the frame above and below it, 19 + 4 + 4 = 27, which leaves no client
      // area.
      return detail::kCaption + 2 * detail::kSizingFrame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_MOUSEPRESENT:
    case SM_CMONITORS:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    default:
      return 0;
  }
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  DialogRequest request;
  request.kind = DialogKind::kMessageBox;
  // A stale or made-up owner is dropped, so the backend gets a handle that was live at this check,
  // or null.
  request.owner = IsWindow(owner) ? owner : nullptr;
  request.text = detail::BoundedString(text);
  request.caption = caption != nullptr ? detail::BoundedString(caption) : std::string("Error");
  request.type = type;
  const DialogResult result = detail::BackendRef().runDialog(request);
  // A backend that knows which button was pressed reports it directly. One that reports just
  // accepted or not is mapped to OK or Cancel.
  if (result.button != 0) return result.button;
  return result.accepted ? IDOK : IDCANCEL;
}

// Reports success without making a sound.
BOOL MessageBeep(UINT type) {
  (void)type;
  return 1;
}

// Copies a window's client area out of the pixel buffer of its top-level window, where children
// are drawn as well. All three outputs must be given, and they are left alone when the window is
// unknown.
bool CopyClientPixels(HWND window, std::vector<std::uint32_t>* pixels, int* width, int* height) {
  if (pixels == nullptr || width == nullptr || height == nullptr) return false;
  Core& core = GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return false;
  Window* top = &detail::RootOfLocked(core, *w);
  if (top == nullptr) return false;
  const POINT origin = detail::ClientOriginInTopLevelLocked(core, w);
  *width = w->clientWidth();
  *height = w->clientHeight();
  // Pixels that fall outside the top-level buffer stay 0. For a child 100 wide starting at column
  // 600 of a buffer 640 wide, columns 0 to 39 are copied and 40 to 99 stay 0.
  pixels->assign(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height), 0);
  for (int y = 0; y < *height; ++y) {
    const int sy = origin.y + y;
    if (sy < 0 || sy >= top->pixelHeight) continue;
    for (int x = 0; x < *width; ++x) {
      const int sx = origin.x + x;
      if (sx < 0 || sx >= top->pixelWidth) continue;
      (*pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(*width) +
                static_cast<std::size_t>(x)] =
          top->pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(top->pixelWidth) +
                      static_cast<std::size_t>(sx)];
    }
  }
  return true;
}

}  // namespace quorb::platform

namespace quorb::platform {

// A child gives null, as what it was created with in that argument is its id.
HMENU GetMenu(HWND window) {
  detail::Core& core = detail::GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  detail::Window* w = detail::FindWindowLocked(core, window);
  return w == nullptr || w->isChild() ? nullptr : w->menu;
}

// Attaches a menu, or removes the bar when menu is null. The work runs on the window's own thread.
// The result stays 0 if the window is a child or unknown, or the menu does not exist. The menu
// replaced is not destroyed, so it remains the caller's.
BOOL SetMenu(HWND window, HMENU menu) {
  BOOL result = 0;
  detail::RunOnWindowThread(window, [&] {
    LPARAM size = 0;
    bool resized = false;
    RECT windowRect;
    RECT clientRect;
    {
      detail::Core& core = detail::GetCore();
      std::lock_guard<std::mutex> lock(core.mutex);
      detail::Window* w = detail::FindWindowLocked(core, window);
      if (w == nullptr || w->isChild()) return;
      if (menu != nullptr && !detail::MenuExistsLocked(menu)) return;
      const int oldWidth = w->clientWidth();
      const int oldHeight = w->clientHeight();
      w->menu = menu;
      // The outer rectangle stays; the menu bar takes its room from the client area.
      w->insets = detail::ComputeInsets(w->style, w->exStyle, menu != nullptr);
      detail::ResizeFramebufferLocked(core, w);
      resized = oldWidth != w->clientWidth() || oldHeight != w->clientHeight();
      if (resized) detail::InvalidateLocked(core, w, nullptr, true);
      // Set even when the client size stays the same, as one menu may have replaced another.
      // PresentPendingWindows passes the change on to the backend.
      w->menuChangePending = true;
      detail::NotifyQueueLocked(core, *w->queue);
      size = MAKELPARAM(w->clientWidth(), w->clientHeight());
      windowRect = w->rect;
      clientRect = detail::ScreenClientRectLocked(core, w);
      result = 1;
    }
    if (resized) {
      // The backend learns of the new client area before the handler of WM_SIZE runs and may start
      // to draw. Both come after the lock is released.
      detail::BackendRef().placeWindow(window, windowRect, clientRect);
      detail::SendMessageInternal(window, WM_SIZE, SIZE_RESTORED, size);
    }
  });
  return result;
}

// Draws nothing itself: it marks the menu as changed, to be passed on with the next
// PresentPendingWindows of the window's thread. It is needed after items of an attached menu
// change, where SetMenu is not called.
BOOL DrawMenuBar(HWND window) {
  detail::Core& core = detail::GetCore();
  std::lock_guard<std::mutex> lock(core.mutex);
  detail::Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr || w->isChild()) return 0;
  w->menuChangePending = true;
  detail::NotifyQueueLocked(core, *w->queue);
  return 1;
}

}  // namespace quorb::platform
