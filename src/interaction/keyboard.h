// The main window's keys: the digits turn slices (with Shift the other way), the face letters
// turn faces, 's' steps the solution.
#pragma once

#include "platform/types.h"

namespace quorb {

// The slice that digit key '1'..'9' turns forward, or -1 for any other character. The keys
// run in three rows of three, front to back, left to right and top to bottom: '1' F, '2' the
// middle z slice, '3' B; '4' L, '5' the middle x slice, '6' R; '7' U, '8' the middle y slice,
// '9' D.
int DigitKeySlice(platform::WPARAM character);

// The slice turn of face letter u d f b l r (clockwise as seen from the face) or, in capitals,
// U D F B L R (anticlockwise); false for any other character.
bool FaceKeyTurn(platform::WPARAM character, int* slice, bool* reverse);

// A turn that the user makes stops a playback under way: its position goes back to 0, its
// solution is forgotten and the title is the program's name again.
void AbandonPlaybackForTurn();

// WM_CHAR. A digit turns its slice forward with the animation, a face letter its face turn;
// 's' sends Step Solve to the main
// window once the solver's tables are built; every character redraws. While a slice drag is
// under way both are dropped, without a redraw (the drag owns the turning-slice record until
// the button is released).
void HandleCharacter(platform::WPARAM character);

// WM_KEYDOWN and WM_KEYUP. Shift's state is followed here. A digit key ('1'..'9', the key's own
// virtual key, whatever it types on the layout) with Shift held turns its slice backwards and
// takes the character it typed from the queue; during a slice drag it is dropped.
void HandleKeyDown(platform::HWND window, platform::WPARAM virtualKey);
void HandleKeyUp(platform::WPARAM virtualKey);

}  // namespace quorb
