// The main window's handlers whose behaviour comes with later work: the secondary windows
// (Teacher, Colour Options, Multi Views, About). The main window procedure already routes their
// commands here, in the place and order where they belong; each handler does nothing yet.
#pragma once

#include "interaction/cube_file_commands.h"
#include "interaction/solve_bridge.h"
#include "interaction/stopwatch.h"
#include "platform/types.h"

namespace quorb {

// Learn to Solve (40009), Colors (40008), Multi Angles (40010) and About (40021).
void LearnToSolveCommand();
void ColorsCommand();
void MultiAnglesCommand();
void AboutCommand(platform::HWND mainWindow);

// The procedure of the secondary windows' class QuorbSubWin.
platform::LRESULT SecondaryWindowProc(platform::HWND window, platform::UINT message,
                                      platform::WPARAM wParam, platform::LPARAM lParam);

}  // namespace quorb
