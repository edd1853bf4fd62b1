#include "interaction/color_repaint.h"

#include "interaction/interaction_state.h"
#include "platform/window.h"

namespace quorb {

void RepaintColorWindows() {
  for (const platform::HWND window : {g_colorWindow, g_teacherWindow}) {
    if (window != nullptr) platform::InvalidateRect(window, nullptr, 1);
  }
}

}  // namespace quorb
