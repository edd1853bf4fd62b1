// What the input left behind for the program to ask: the cursor's position, the keys held
// (as the messages have them, and as the keyboard has them now), the close boxes clicked and
// the double-click time.
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/detail/ahead_input.h"
#include "platform/detail/core.h"
#include "platform/input.h"
#include "platform/window.h"

namespace quorb::platform {
namespace {

constexpr UINT kDoubleClickMs = 500;

// Told by the input as it happens, ahead of its messages, which a busy program reads only later.
struct AheadState {
  std::array<std::atomic<bool>, 256> down{};
  // Went down since GetAsyncKeyState last looked at the key.
  std::array<std::atomic<bool>, 256> pressed{};
  std::mutex closing;
  std::vector<HWND> closeRequested;
};

AheadState& Ahead() {
  static AheadState* state = new AheadState;
  return *state;
}

}  // namespace

namespace input {

void KeyAhead(UINT virtualKey, bool down) {
  const std::size_t key = virtualKey & 0xFFu;
  Ahead().down[key].store(down);
  if (down) Ahead().pressed[key].store(true);
}

void CloseAhead(HWND window) {
  AheadState& ahead = Ahead();
  std::lock_guard<std::mutex> lock(ahead.closing);
  if (std::find(ahead.closeRequested.begin(), ahead.closeRequested.end(), window) ==
      ahead.closeRequested.end()) {
    ahead.closeRequested.push_back(window);
  }
}

}  // namespace input

namespace detail {

void ForgetCloseRequest(HWND window) {
  AheadState& ahead = Ahead();
  std::lock_guard<std::mutex> lock(ahead.closing);
  std::erase(ahead.closeRequested, window);
}

}  // namespace detail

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
  if (virtualKey < 0 || virtualKey > 255) return 0;
  AheadState& ahead = Ahead();
  const auto key = static_cast<std::size_t>(virtualKey);
  const bool pressed = ahead.pressed[key].exchange(false);
  return static_cast<SHORT>((ahead.down[key].load() ? 0x8000 : 0) | (pressed ? 1 : 0));
}

BOOL IsClosePending(HWND window) {
  AheadState& ahead = Ahead();
  std::lock_guard<std::mutex> lock(ahead.closing);
  return std::find(ahead.closeRequested.begin(), ahead.closeRequested.end(), window) !=
                 ahead.closeRequested.end()
             ? 1
             : 0;
}

UINT GetDoubleClickTime() {
  return kDoubleClickMs;
}

}  // namespace quorb::platform
