// The windows of the shared class QuorbSubWin each keep their handle in a variable of their
// own (g_teacherWindow, g_multiViewWindow, ...). CreateSubWindow stores the new window's handle
// there before the window's first message is handled, so that SecondaryWindowProc finds the
// window's procedure for every message, WM_NCCREATE included; the variable is cleared when the
// window is gone, and after a failed creation.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

namespace quorb {

// Creates a hidden, unowned QuorbSubWin window at (0, 0) with the given outer size and the
// style of the secondary windows (caption and close box, no sizing), whose messages go to
// `procedure`. Returns its handle, also stored in *handle; null after a failure, with *handle
// null too.
platform::HWND CreateSubWindow(platform::HWND* handle, platform::WNDPROC procedure,
                               const char* title, int outerWidth, int outerHeight);

}  // namespace quorb
