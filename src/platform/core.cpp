// The state that windows, queues, menus and drawing share, and the handles they are known by.
#include "platform/detail/core.h"

namespace quorb::platform::detail {

Core& GetCore() {
  // Never destroyed: detached threads may still use the window system while the program ends.
  static Core* core = new Core;
  return *core;
}

std::uintptr_t NewHandleValueLocked(Core& core) {
  const std::uintptr_t value = core.nextHandle;
  core.nextHandle += 4;
  return value;
}

}  // namespace quorb::platform::detail
