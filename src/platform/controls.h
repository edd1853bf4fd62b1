// The child controls every program finds registered: "Button" (push buttons), "ScrollBar" and
// "Edit" (one line), with their styles, notifications and messages, and the scroll bar calls.
//
// They are ordinary windows of built-in classes: created with CreateWindowEx as WS_CHILD
// windows (the `menu` argument is the control id), drawn by the window system into their
// parent's top-level framebuffer with the system colours, and subclassed the usual way
// (SetWindowLongPtr(GWLP_WNDPROC) returns the control's own procedure, CallWindowProc calls it).
//
// What they tell their parent (always sent, so the parent's procedure runs before the control
// goes on; the parent may even destroy the control from its handler):
//   Button:    WM_COMMAND, wParam = MAKEWPARAM(id, BN_CLICKED), lParam = the button, when the
//              left button is released over it after a press on it, or on BM_CLICK.
//   ScrollBar: WM_VSCROLL (SBS_VERT) or WM_HSCROLL, wParam = MAKEWPARAM(SB_ code, position),
//              lParam = the bar. The position is the thumb's for SB_THUMBTRACK and
//              SB_THUMBPOSITION, else 0. The bar never moves its own position: the parent
//              does, with SetScrollInfo or SetScrollPos.
//              Before it paints, it asks for its trough's brush with WM_CTLCOLORSCROLLBAR
//              (wParam = its device context, lParam = the bar; 0 = DefWindowProc's).
//   Edit:      WM_CTLCOLORSTATIC (read-only or disabled) or WM_CTLCOLOREDIT before it paints,
//              wParam = its device context, lParam = the edit; the parent sets the text and
//              background colours on the context and returns the brush to fill with (0: the
//              defaults of DefWindowProc). A writable edit sends WM_COMMAND with EN_CHANGE.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

namespace quorb::platform {

// Button styles. Every button is drawn as a push button.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;  // a dark frame around: the default button
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFT = 0x0100;
constexpr DWORD BS_RIGHT = 0x0200;
constexpr DWORD BS_CENTER = 0x0300;
constexpr DWORD BS_TOP = 0x0400;
constexpr DWORD BS_BOTTOM = 0x0800;
constexpr DWORD BS_VCENTER = 0x0C00;
constexpr DWORD BS_MULTILINE = 0x2000;  // the text word-wraps

// Button notifications (high word of WM_COMMAND's wParam).
constexpr WORD BN_CLICKED = 0;

// Button messages and states.
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;  // wParam nonzero: drawn pushed
constexpr UINT BM_SETSTYLE = 0x00F4;  // wParam = the new style, lParam nonzero: redraw
constexpr UINT BM_CLICK = 0x00F5;
constexpr LRESULT BST_UNCHECKED = 0x0000;
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;

// Scroll bar control styles.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// Which scroll bar the scroll calls address. Only SB_CTL (the window is a "ScrollBar"
// control) is kept by this window system; the others fail.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// SCROLLINFO fMask.
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;  // nothing to scroll: shown disabled
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// EnableScrollBar arrows.
constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_LTUP = 0x0001;
constexpr UINT ESB_DISABLE_LEFT = 0x0001;
constexpr UINT ESB_DISABLE_UP = 0x0001;
constexpr UINT ESB_DISABLE_RTDN = 0x0002;
constexpr UINT ESB_DISABLE_RIGHT = 0x0002;
constexpr UINT ESB_DISABLE_DOWN = 0x0002;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// Scroll bar messages: what the scroll calls below send to the control.
constexpr UINT SBM_SETPOS = 0x00E0;            // wParam = position, lParam = redraw
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;          // wParam = min, lParam = max
constexpr UINT SBM_GETRANGE = 0x00E3;          // wParam = int* min, lParam = int* max
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;     // wParam = ESB_ value
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;     // wParam = redraw, lParam = const SCROLLINFO*
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;     // lParam = SCROLLINFO*

// The scroll bar's range min..max (inclusive), the page (how much one screenful shows; 0 for
// none) and the position, which stays within min..max - page + 1 (min..max without a page).
struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;  // the thumb's position while it is dragged
};

// The new position, or 0 for a window that is not a scroll bar control.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);  // the previous position
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);

// Edit styles. The edit is one line; without ES_READONLY the user may type at its end.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;

// Edit notifications and messages.
constexpr WORD EN_CHANGE = 0x0300;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LIMITTEXT = 0x00C5;  // wParam = the most bytes the user may type; 0 = default
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_SETREADONLY = 0x00CF;  // wParam nonzero: read-only
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

}  // namespace quorb::platform
