// What the control procedures share.
#include "platform/controls/control_state.h"

namespace quorb::platform::controls {

HWND NotifyTarget(HWND control) {
  return GetParent(control);
}

void RepaintNow(HWND control) {
  InvalidateRect(control, nullptr, false);
  UpdateWindow(control);
}

}  // namespace quorb::platform::controls
