// The default window procedure: what a window does with a message its own procedure passes on.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/backend.h"
#include "platform/detail/ahead_input.h"
#include "platform/detail/core.h"
#include "platform/detail/strings.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace quorb::platform {

using detail::LockCore;
using detail::Window;

// Gives each message its fallback handling in one switch, and lets a caller run a chosen
// procedure, where null means this same fallback. A window's text and background brush sit in the
// shared core and are reached here under its lock, while drawing and backend calls wait until that
// lock is released. Closing takes two steps: SC_CLOSE sends WM_CLOSE back through the window's own
// procedure, which may keep the window, and a WM_CLOSE that still arrives here destroys it.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure == nullptr) return DefWindowProc(window, message, wParam, lParam);
  return procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // By the Win32 convention a zero answer to WM_NCCREATE refuses the window; the Edit and
    // ScrollBar procedures return this value as their own.
    case WM_NCCREATE:
    case WM_NCACTIVATE:
    case WM_SIZING:
    case WM_MOVING:
      return 1;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are masked off before comparing, so 0xF061 still matches SC_CLOSE
      // (0xF060).
      if ((wParam & 0xFFF0u) == SC_CLOSE) {
        detail::ForgetCloseRequest(window);
        SendMessage(window, WM_CLOSE, 0, 0);
      }
      if ((wParam & 0xFFF0u) == SC_MAXIMIZE) ShowWindow(window, SW_MAXIMIZE);
      if ((wParam & 0xFFF0u) == SC_RESTORE) ShowWindow(window, SW_RESTORE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = nullptr;
      {
        auto [core, lock] = LockCore();
        Window* w = detail::FindWindowLocked(core, window);
        COLORREF unused = 0;
        // The colour itself is dropped; the call only tests whether the class has a brush that can
        // fill.
        if (w == nullptr || !detail::BrushColorLocked(w->windowClass->background, &unused)) {
          return 0;  // no background to erase with
        }
        brush = w->windowClass->background;
      }
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_SETTEXT: {
      const std::string text = detail::BoundedString(reinterpret_cast<LPCSTR>(lParam));
      bool topLevel = false;
      {
        auto [core, lock] = LockCore();
        Window* w = detail::FindWindowLocked(core, window);
        if (w == nullptr) return 0;
        w->text = text;
        // Noted under the lock because w must not be used after it; only top-level windows pass
        // their text on as a title.
        topLevel = !w->isChild();
      }
      if (topLevel) detail::BackendRef().setTitle(window, text);
      return 1;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      // A zero size has to leave here, or wParam - 1 below would wrap to a huge count.
      if (buffer == nullptr || wParam == 0) return 0;
      const std::string text = GetWindowTextString(window);
      // The size includes the terminator: with wParam 5, "window" gives four bytes, a zero at
      // index 4 and the result 4.
      const std::size_t count = std::min(text.size(), static_cast<std::size_t>(wParam - 1));
      std::memcpy(buffer, text.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(GetWindowTextString(window).size());
    case WM_ACTIVATE:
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
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    // Read-only and disabled Edit controls ask with this message, so they get the face colour;
    // writable ones get the window colour below.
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

}  // namespace quorb::platform
