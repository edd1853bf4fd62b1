/*
 * Keeps the secondary windows' commands as empty functions and gives their window class a
 * pass-through procedure.
 */
#include "interaction/pending_handlers.h"

#include "platform/window.h"

namespace quorb {

void LearnToSolveCommand() {}
void ColorsCommand() {}
void MultiAnglesCommand() {}
void AboutCommand(platform::HWND mainWindow) {
  (void)mainWindow;
}

platform::LRESULT SecondaryWindowProc(platform::HWND window, platform::UINT message,
                                      platform::WPARAM wParam, platform::LPARAM lParam) {
  // Default handling alone means that WM_CLOSE destroys the window.
  return platform::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace quorb
