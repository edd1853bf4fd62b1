// What the input left behind for the program to ask: the cursor's position, the keys held
// and the double-click time.
#include <algorithm>
#include <mutex>

#include "platform/backend.h"
#include "platform/detail/core.h"
#include "platform/window.h"

namespace quorb::platform {
namespace {

constexpr UINT kDoubleClickMs = 500;

}  // namespace

using detail::LockCore;

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return 0;
  auto [core, lock] = LockCore();
  *point = core.cursor;
  return 1;
}

BOOL SetCursorPos(int x, int y) {
  const SIZE screen = detail::BackendRef().screenSize();
  const POINT point{std::clamp(x, 0, std::max(0, screen.cx - 1)),
                    std::clamp(y, 0, std::max(0, screen.cy - 1))};
  {
    auto [core, lock] = LockCore();
    core.cursor = point;
  }
  detail::BackendRef().cursorMoved(point);
  return 1;
}

SHORT GetKeyState(int virtualKey) {
  auto [core, lock] = LockCore();
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return core.keyDown[virtualKey] ? static_cast<SHORT>(-32768) : static_cast<SHORT>(0);
}

SHORT GetAsyncKeyState(int virtualKey) {
  return GetKeyState(virtualKey);
}

UINT GetDoubleClickTime() {
  return kDoubleClickMs;
}

}  // namespace quorb::platform
