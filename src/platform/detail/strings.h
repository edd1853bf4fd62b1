// Internal to the platform library: reading strings that come from callers.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace quorb::platform::detail {

// A caller's zero-terminated string, read no further than `limit` bytes; "" for null.
inline std::string BoundedString(LPCSTR text, std::size_t limit = 1u << 20) {
  if (text == nullptr) return {};
  return std::string(text, strnlen(text, limit));
}

// A text with a count in bytes, -1 meaning up to the terminating zero. A count past the
// terminating zero stops there, so a wrong count cannot read beyond the string.
inline std::string_view CountedText(LPCSTR text, int count) {
  if (text == nullptr) return {};
  const std::size_t limit = count < 0 ? std::size_t{1} << 20 : static_cast<std::size_t>(count);
  return std::string_view(text, strnlen(text, limit));
}

inline bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Copies into a caller's buffer of `size` bytes, always terminated; the bytes copied.
inline int CopyToBuffer(std::string_view text, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace quorb::platform::detail
