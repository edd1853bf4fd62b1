/*
 * Passes text between callers' C strings and the backend's clipboard; both readers use one capped
 * fetch, so length and copy obey the same limit.
 */
#include "platform/clipboard.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/backend.h"

namespace quorb::platform {
namespace {

// What a caller can measure and copy in an int.
std::string ClipboardText() {
  std::string text = GetBackend().clipboardText();
  // One below the int maximum, so length plus NUL still fits an int.
  constexpr std::size_t kMaxBytes = static_cast<std::size_t>(std::numeric_limits<int>::max() - 1);
  if (text.size() > kMaxBytes) text.resize(kMaxBytes);
  return text;
}

}  // namespace

BOOL SetClipboardText(LPCSTR text) {
  if (text == nullptr) return 0;
  GetBackend().setClipboardText(std::string_view(text));
  return 1;
}

int GetClipboardTextLength() {
  return static_cast<int>(ClipboardText().size());
}

int GetClipboardText(LPSTR buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0) return 0;
  const std::string text = ClipboardText();
  // Room for the NUL: "hello" with maxCount 4 copies "hel" and returns 3.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace quorb::platform
