// A window's data: GetWindowLongPtr and SetWindowLongPtr over its fields and extra bytes.
#include <cstring>
#include <mutex>

#include "platform/detail/core.h"
#include "platform/window.h"

namespace quorb::platform {

using detail::LockCore;
using detail::Window;

// Reads and writes a window's fields by index under the core lock, sending no messages. An index
// the switch does not name is a byte offset into w->extra, which CreateWindowEx sizes from the
// class and fills with zeros. GetWindowLong and SetWindowLong convert their values and pass
// through the same two functions, so the same checks hold for them.
LONG_PTR GetWindowLongPtr(HWND window, int index) {
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->procedure);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->isChild() ? w->parent : w->owner);
    case GWLP_ID:
      return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
      return w->userData;
    default:
      break;
  }
  // The sign is tested before the cast, which would turn a negative index into a huge one. With 16
  // extra bytes and an 8-byte LONG_PTR, index 8 passes and 9 fails.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  LONG_PTR value = 0;
  // Copied bytewise because the offset need not be aligned for a LONG_PTR.
  std::memcpy(&value, w->extra.data() + index, sizeof(value));
  return value;
}

// Returns the value replaced. 0 also stands for failure, so a previous value of 0 looks the same.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC: {
      previous = reinterpret_cast<LONG_PTR>(w->procedure);
      auto procedure = reinterpret_cast<WNDPROC>(value);
      // A null procedure is refused, so the window keeps the one it has.
      if (procedure == nullptr) return 0;
      w->procedure = procedure;
      return previous;
    }
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_HWNDPARENT: {
      if (w->isChild()) return 0;
      previous = reinterpret_cast<LONG_PTR>(w->owner);
      HWND owner = reinterpret_cast<HWND>(value);
      Window* o = detail::FindWindowLocked(core, owner);
      if (owner != nullptr && o == nullptr) return 0;
      // An owner chain must not come back to the window.
      for (Window* step = o; step != nullptr; step = detail::FindWindowLocked(core, step->owner)) {
        if (step == w) return 0;
      }
      w->owner = o != nullptr ? detail::RootOfLocked(core, *o).handle : nullptr;
      return previous;
    }
    case GWLP_ID:
      previous = static_cast<LONG_PTR>(w->id);
      w->id = static_cast<UINT_PTR>(value);
      return previous;
    case GWL_STYLE:
      // The visible bit keeps its meaning; the frame follows with SWP_FRAMECHANGED.
      previous = static_cast<LONG_PTR>(w->style);
      // Only ShowInternal and HideInternal change visibility, with their messages. A visible
      // window with style 0x10CF0000 given 0x00C00000 ends with 0x10C00000.
      w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG_PTR>(w->exStyle);
      w->exStyle = static_cast<DWORD>(value);
      return previous;
    case GWLP_USERDATA:
      previous = w->userData;
      w->userData = value;
      return previous;
    default:
      break;
  }
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  // The old bytes must be read before the next line overwrites them.
  std::memcpy(&previous, w->extra.data() + index, sizeof(previous));
  std::memcpy(w->extra.data() + index, &value, sizeof(value));
  return previous;
}

LONG GetWindowLong(HWND window, int index) {
  return static_cast<LONG>(GetWindowLongPtr(window, index));
}

LONG SetWindowLong(HWND window, int index, LONG value) {
  // Styles are widened as unsigned bits, so 0x80000000 does not spread its top bit into the upper
  // half. Other values keep their sign, so -1 stays -1.
  const LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                            ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                            : static_cast<LONG_PTR>(value);
  return static_cast<LONG>(SetWindowLongPtr(window, index, wide));
}

}  // namespace quorb::platform
