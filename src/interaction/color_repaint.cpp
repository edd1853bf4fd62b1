/*
 * Marks the whole of each open colour window for repainting, background included, skipping null
 * handles.
 */
#include "interaction/color_repaint.h"

#include "platform/window.h"
#include "state/interaction_state.h"

namespace quorb {

void RepaintColorWindows() {
  for (const platform::HWND window : {g_colorWindow, g_teacherWindow}) {
    if (window != nullptr) platform::InvalidateRect(window, nullptr, 1);
  }
}

}  // namespace quorb
