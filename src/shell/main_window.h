// The procedure of the main window (class QuorbCube): every menu command, key, mouse message,
// timer tick and sizing of the main window arrives here.
#pragma once

#include "platform/types.h"

namespace quorb {

// The Mix command's number of instant elementary turns, each followed by a frame.
inline constexpr int kMixTurns = 50;

platform::LRESULT MainWindowProc(platform::HWND window, platform::UINT message,
                                 platform::WPARAM wParam, platform::LPARAM lParam);

}  // namespace quorb
