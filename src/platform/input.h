// Input as a person causes it, for backends and for test and script drivers: each call posts
// (or, where the desktop does so, sends) exactly the messages that the same action on the
// desktop produces, so a driven program runs the same code as a person at the screen.
// Coordinates are client pixels of the named top-level window. Call on the window's thread.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

namespace quorb::platform::input {

enum class Button { kLeft, kRight, kMiddle };

// A click on the menu item with this command id: WM_INITMENU and WM_INITMENUPOPUP as the menu
// opens, then WM_COMMAND (low word of wParam = id) posted to the window. False, and nothing
// posted, when the window has no such command item or it (or a popup on the way) is grayed
// or disabled.
bool MenuCommand(HWND window, UINT id);

// A button press or release at (x, y): the cursor moves there; the message goes to the
// window with the mouse capture, else to the deepest visible, enabled child under the point;
// a press first activates an inactive window. A second press soon and near enough on a window
// whose class has CS_DBLCLKS comes as the double-click message.
void MouseButton(HWND window, Button button, bool down, int x, int y);
void MouseMove(HWND window, int x, int y);

// A key going down and up: WM_KEYDOWN and WM_KEYUP to the focus window (or the window itself
// when the focus is elsewhere). `character` is what the key types, 0 for none; TranslateMessage
// turns the key-down into WM_CHAR with it.
void KeyDown(HWND window, UINT virtualKey, char32_t character = 0);
void KeyUp(HWND window, UINT virtualKey);
// A key press that types `character`: KeyDown and KeyUp with the key that types it.
void Character(HWND window, char32_t character);

// The user drags the window's `edge` (a WMSZ_ value) so that the window would get `proposed`
// (screen coordinates): WM_ENTERSIZEMOVE, WM_SIZING with the rectangle (which the procedure may
// change), the move and size messages for the rectangle that results, WM_EXITSIZEMOVE.
// False for a bad window.
bool Resize(HWND window, const RECT& proposed, WPARAM edge);
// The same, for the client size the user aims at, dragging the right or bottom edge (or the
// bottom-right corner when both change).
bool ResizeClient(HWND window, int clientWidth, int clientHeight);
// A drag of the frame that the desktop reports step by step, for a backend that sees its sizes
// come one after another: WM_ENTERSIZEMOVE as it starts, at each step what ResizeClient sends
// between the two, WM_EXITSIZEMOVE once the sizes have stopped coming. False for a bad window.
bool BeginSizing(HWND window);
bool SizingStep(HWND window, int clientWidth, int clientHeight);
bool EndSizing(HWND window);

// The user moves the window on the screen to (x, y).
bool Move(HWND window, int x, int y);
// The close box: WM_SYSCOMMAND with SC_CLOSE, whose default handling sends WM_CLOSE.
void Close(HWND window);
// The maximize box and, on a maximized window, the restore box: WM_SYSCOMMAND with SC_MAXIMIZE
// or SC_RESTORE (sent, as the frame's click handler sends it), whose default handling is
// ShowWindow with SW_MAXIMIZE or SW_RESTORE.
void Maximize(HWND window);
void Restore(HWND window);

// A backend that holds input back while the program is busy (KeepResponsive) tells at once
// what a long task may look for meanwhile: a key going down or up (GetAsyncKeyState) and a
// click on the close box (IsClosePending). The calls above tell it themselves.
void KeyAhead(UINT virtualKey, bool down);
void CloseAhead(HWND window);
// The window comes to the front and gets the keyboard.
void Activate(HWND window);

}  // namespace quorb::platform::input
