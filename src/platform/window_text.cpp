// A window's text: its title, or a control's content.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/detail/core.h"
#include "platform/window.h"

namespace quorb::platform {

using detail::LockCore;
using detail::Window;

// The window's nonzero answer to WM_SETTEXT, whatever its value, comes back as exactly 1; an
// unknown handle gives 0 before anything is sent.
BOOL SetWindowText(HWND window, LPCSTR text) {
  if (!IsWindow(window)) return 0;
  return detail::SendMessageInternal(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0
             ? 1
             : 0;
}

// Hands back a copy made under the lock, so it stays usable once the window changes or goes. An
// unknown handle reads the same as empty text.
std::string GetWindowTextString(HWND window) {
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  return w == nullptr ? std::string() : w->text;
}

int GetWindowText(HWND window, LPSTR buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  DWORD owner = 0;
  {
    // This block drops the lock before the message is sent or GetWindowTextString locks again;
    // only the thread id leaves it.
    auto [core, lock] = LockCore();
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr) {
      buffer[0] = '\0';
      return 0;
    }
    owner = w->queue->threadId;
  }
  if (owner == detail::CurrentThreadId()) {
    return static_cast<int>(detail::SendMessageInternal(
        window, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
  }
  // From another thread the text is read as it stands, without waiting for the owner.
  const std::string text = GetWindowTextString(window);
  // One byte is kept for the terminator: with bufferSize 5, "Window" is cut to "Wind" and 4 is
  // returned.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(bufferSize - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

int GetWindowTextLength(HWND window) {
  return static_cast<int>(GetWindowTextString(window).size());
}

}  // namespace quorb::platform
