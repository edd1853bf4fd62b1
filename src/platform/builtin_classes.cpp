// The window classes every program finds registered: the child controls ("Button",
// "ScrollBar", "Edit", in controls/). Their procedures draw with the core's GDI and report to
// their parents with WM_COMMAND, WM_VSCROLL and WM_CTLCOLOR...
//
// Called with the core's lock held: the class descriptions must not call into the platform.
#include "platform/controls/control_state.h"
#include "platform/detail/core.h"

namespace quorb::platform::detail {

std::vector<WNDCLASSEX> BuiltInClasses() {
  return {controls::ButtonClass(), controls::ScrollBarClass(), controls::EditClass()};
}

}  // namespace quorb::platform::detail
