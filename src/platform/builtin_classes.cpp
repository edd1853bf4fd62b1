// The window classes every program finds registered. The child controls ("Button",
// "ScrollBar", "Edit") add their class descriptions here; their procedures draw with the
// core's GDI and report to their parents with WM_COMMAND, WM_VSCROLL and WM_CTLCOLOR...
#include "platform/detail/core.h"

namespace quorb::platform::detail {

std::vector<WNDCLASSEX> BuiltInClasses() {
  return {};
}

}  // namespace quorb::platform::detail
