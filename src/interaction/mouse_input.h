// The main window's mouse messages, in the order their parts run: the Arrow style's hover, the
// view rotation of the right button, the slice drag of the left button, then the cursor is
// stored for the next message.
#pragma once

#include "platform/types.h"

namespace quorb {

// WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP. True when the
// handling ended early and the message must not reach the default window procedure.
bool HandleMouseMessage(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                        platform::LPARAM lParam);

}  // namespace quorb
