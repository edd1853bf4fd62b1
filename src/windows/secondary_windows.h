// The secondary windows: what the main window's commands open, and the procedure of the class
// QuorbSubWin that the Teacher, Color Options and Multi Views windows share. The About window
// has a class of its own.
#pragma once

#include "platform/types.h"

namespace quorb {

// Learn to Solve (40009): opens the Teacher window unless it is open (teacher_window.cpp).
void LearnToSolveCommand();
// Colors (40008): opens the Color Options window unless it is open (color_window.cpp).
void ColorsCommand();
// Multi Angles (40010): opens the Multi Views window unless it is open (multi_view_window.cpp).
void MultiAnglesCommand();
// About (40021): opens the About window unless it is open (about_window.cpp).
void ShowAbout(platform::HWND mainWindow);

// The procedure of the class QuorbSubWin: hands each message to the window it belongs to
// (sub_window_router.cpp).
platform::LRESULT SecondaryWindowProc(platform::HWND window, platform::UINT message,
                                      platform::WPARAM wParam, platform::LPARAM lParam);

}  // namespace quorb
