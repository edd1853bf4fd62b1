// The main window's keys: the digits turn slices, 's' steps the solution.
#pragma once

#include "platform/types.h"

namespace quorb {

// The slice that digit key '1'..'9' turns forward, or -1 for any other character. The keys
// run in three rows of three, front to back, left to right and top to bottom: '1' F, '2' the
// middle z slice, '3' B; '4' L, '5' the middle x slice, '6' R; '7' U, '8' the middle y slice,
// '9' D.
int DigitKeySlice(platform::WPARAM character);

// A turn that the user makes stops a playback under way: its position goes back to 0, its
// solution is forgotten and the title is the program's name again.
void AbandonPlaybackForTurn();

// WM_CHAR. A digit turns its slice forward with the animation; 's' sends Step Solve to the main
// window once the solver's tables are built; every character redraws. While a slice drag is
// under way both are dropped, without a redraw (the drag owns the turning-slice record until
// the button is released).
void HandleCharacter(platform::WPARAM character);

}  // namespace quorb
