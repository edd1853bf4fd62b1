// Windows: classes and procedures, creation and destruction, showing, placing, titles, the
// message queues and loop, timers, painting requests, focus and activation, the cursor, screen
// metrics and message boxes.
//
// Threads: a window belongs to the thread that created it, and its procedure only ever runs on
// that thread. PostMessage from any thread queues the message for the owner; SendMessage from
// another thread hands the call to the owner and waits for its result; the owner carries it out
// the next time it gets or peeks at a message, waits in SendMessage itself, or waits with
// WaitServingSentMessages (kernel.h). SetWindowText is a SendMessage of WM_SETTEXT.
//
// Order of messages (each one sent, i.e. the procedure runs before the call returns):
//   CreateWindowEx: WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, and, with WS_VISIBLE, the show
//   sequence.
//   ShowWindow (hidden to shown): WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, for a top-level window
//   WM_NCACTIVATE and WM_ACTIVATE (whose default handling sends WM_SETFOCUS), then
//   WM_WINDOWPOSCHANGED, and on the first showing WM_SIZE and WM_MOVE; the whole client area is
//   then invalid, so WM_PAINT follows from the queue (or at once from UpdateWindow).
//   A size change (SetWindowPos, MoveWindow, the user's sizing): WM_WINDOWPOSCHANGING,
//   WM_WINDOWPOSCHANGED, WM_MOVE when moved, WM_SIZE when resized. The user's sizing is preceded
//   by WM_ENTERSIZEMOVE and WM_SIZING (whose rectangle the procedure may change) and followed
//   by WM_EXITSIZEMOVE.
//   DestroyWindow: owned windows are destroyed first; a visible window is hidden and loses
//   activation and focus; WM_DESTROY to the window, then to its children (parents first);
//   WM_NCDESTROY children first. The window's timers, queued messages and menu go with it.
//   DefWindowProc(WM_CLOSE) calls DestroyWindow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/types.h"

namespace quorb::platform {

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000u;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_MINIMIZE = 0x20000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
constexpr DWORD WS_MAXIMIZE = 0x01000000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_DLGFRAME = 0x00400000u;
constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr DWORD WS_VSCROLL = 0x00200000u;
constexpr DWORD WS_HSCROLL = 0x00100000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended window styles.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001u;
constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080u;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100u;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200u;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0xFFFF));
inline const HWND HWND_TOP = nullptr;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// GetWindowLongPtr / SetWindowLongPtr indexes; 0 and above address the window's extra bytes.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;  // the owner of a top-level window
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

// GetAncestor.
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// RedrawWindow.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;

// Message boxes.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// GetSystemMetrics indexes.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CXSIZEFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CYSIZEFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_CXPADDEDBORDER = 92;

struct WNDCLASSEX {
  UINT cbSize = sizeof(WNDCLASSEX);
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;  // a brush, or a system colour index + 1
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// lParam of WM_WINDOWPOSCHANGING (may be changed) and WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

// Classes. Names are compared without regard to case; the instance is recorded but not part of
// the class's identity (the program is one module). A class cannot be unregistered while
// windows of it exist.
ATOM RegisterClassEx(const WNDCLASSEX* windowClass);
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
int GetClassName(HWND window, LPSTR buffer, int bufferSize);

// Creation. A WS_CHILD window is placed in its parent's client coordinates and `menu` is its
// control id; any other window is top-level, placed on the screen, with `parent` as its owner
// and `menu` as its menu bar.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* parameter);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL ShowWindow(HWND window, int command);  // whether the window was visible before
BOOL UpdateWindow(HWND window);
BOOL IsWindowVisible(HWND window);
// A top-level window shown with SW_SHOWMAXIMIZED (or SW_MAXIMIZE, the same) keeps its rectangle,
// takes the whole screen and carries WS_MAXIMIZE until SW_RESTORE (or SW_SHOWNORMAL) gives the
// rectangle back.
BOOL IsZoomed(HWND window);            // the window and all its parents are shown
BOOL EnableWindow(HWND window, BOOL enable);  // whether it was disabled before
BOOL IsWindowEnabled(HWND window);

BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int bufferSize);
int GetWindowTextLength(HWND window);

// Geometry: window rectangles are in screen coordinates, client rectangles start at (0, 0).
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// The outer rectangle for a client rectangle: frame, caption and menu bar added, with the same
// metrics that every window of these styles is laid out with.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// Family.
HWND GetParent(HWND window);  // the parent of a child window, the owner of a top-level one
HWND GetAncestor(HWND window, UINT flags);
BOOL IsChild(HWND parent, HWND window);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
HWND FindWindow(LPCSTR className, LPCSTR windowName);           // top-level windows only
// Calls `procedure` for each top-level window, the top of the z-order first, until it returns 0.
BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam);
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);  // the owner thread's id
HWND WindowFromPoint(POINT screenPoint);

// Window data and subclassing (GWLP_WNDPROC replaces the procedure and returns the old one).
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);

// Messages.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);  // null = this thread
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// 1 for a message, 0 for WM_QUIT, -1 for a bad window filter. Waits while nothing is ready;
// on the virtual clock, a wait with a timer pending moves the clock to that timer.
BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last);
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* message);  // a key-down that types a character posts WM_CHAR
LRESULT DispatchMessage(const MSG* message);
DWORD GetMessageTime();
DWORD GetMessagePos();

// Message-loop helpers for drivers (tests, scripts) that run the program's thread themselves.
// Each gets, translates and dispatches messages like the program's loop does and returns false
// once WM_QUIT has been taken, with its exit code in *exitCode.
// Everything that is ready now: sent and posted messages, painting, and the timers that are due
// (each at most once, so a timer shorter than its handler cannot keep this from returning).
bool DispatchPendingMessages(int* exitCode = nullptr);
// Lets `ms` milliseconds of the program's clock pass while dispatching. On the virtual clock
// the clock jumps from timer to timer; on the real one the call waits for messages.
bool DispatchMessagesFor(DWORD ms, int* exitCode = nullptr);
// The step that the program's own loop takes before TranslateMessage (its TranslateAccelerator),
// for the two helpers above to take as well: true when the message is done with. Set by the
// driver for the whole process; null (the start) for none.
using LoopMessageFilter = bool (*)(MSG* message);
void SetLoopMessageFilter(LoopMessageFilter filter);

// Timers: WM_TIMER (wParam = id) to the window when the time has passed, one at a time, after
// every other queued message and painting. With a procedure, DispatchMessage calls it instead.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// Painting requests (the drawing itself is in gdi.h). A window's invalid area also invalidates
// the children over it; WM_PAINT comes to parents before their children.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);  // null rect = whole client
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
BOOL RedrawWindow(HWND window, const RECT* rect, void* region, UINT flags);

// Focus, activation, capture.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// Cursor and keys.
BOOL GetCursorPos(POINT* point);  // screen coordinates
BOOL SetCursorPos(int x, int y);
SHORT GetKeyState(int virtualKey);  // high bit set while held
// The key as the keyboard has it now, ahead of the messages still queued (which a program busy
// on its thread has not read): high bit set while held, low bit set when it went down since
// the last call asked for this key. A long task asks between its steps (with KeepResponsive).
SHORT GetAsyncKeyState(int virtualKey);
// The user clicked the window's close box and the request still waits in the queue: a long
// task on the window's thread ends early, so that the window can close.
BOOL IsClosePending(HWND window);
UINT GetDoubleClickTime();

int GetSystemMetrics(int index);

// The caption defaults to "Error". The backend shows (or records) the box; the result is the
// button chosen (IDOK, IDCANCEL, ...).
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL MessageBeep(UINT type);

// Our own: a copy of a window's client pixels (0xAARRGGBB, rows from the top) as it is shown,
// children included. For screenshots and tests.
bool CopyClientPixels(HWND window, std::vector<std::uint32_t>* pixels, int* width, int* height);
// Our own: the window's text without sending it a message, from any thread.
std::string GetWindowTextString(HWND window);

}  // namespace quorb::platform
