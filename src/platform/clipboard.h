// The clipboard's text: the desktop's clipboard on the desktop backend, one kept for the run
// by the others.
#pragma once

#include "platform/types.h"

namespace quorb::platform {

// Puts the text (up to its NUL) on the clipboard; zero for a null text.
BOOL SetClipboardText(LPCSTR text);
// The length of the clipboard's text in bytes, without a NUL; 0 when it holds none.
int GetClipboardTextLength();
// Copies at most maxCount - 1 bytes of the clipboard's text and a NUL into buffer, as
// GetWindowText does, and returns how many bytes it copied before the NUL.
int GetClipboardText(LPSTR buffer, int maxCount);

}  // namespace quorb::platform
