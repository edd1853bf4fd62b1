// Inside the platform: the close request that input told ahead of its messages (input_state.cpp).
#pragma once

#include "platform/types.h"

namespace quorb::platform::detail {

// The close box's request has reached the window (or the window is gone): no longer pending.
void ForgetCloseRequest(HWND window);

}  // namespace quorb::platform::detail
