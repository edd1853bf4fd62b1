/*
 * Turns mouse messages into view rotation, slice turns or painting, according to the button and
 * g_arrowStyle. A left press in the Drag style and both right-button messages also go through
 * HandleMouseMove, so they act at their own point without waiting for motion. A true result comes
 * only from SliceDragMove and is handed on to the caller.
 */
#include "interaction/mouse_input.h"

#include "interaction/mouse_turning.h"
#include "interaction/view_rotation.h"
#include "platform/messages.h"
#include "state/interaction_state.h"

namespace quorb {
namespace {

bool HandleMouseMove(int x, int y) {
  if (g_arrowStyle != kDragSideStyle) ArrowHover();
  if (ViewState.rightDown) RotateView(x, y);
  // SliceDragMove stores the cursor itself before anything else, so this early return loses no
  // position.
  if (ViewState.leftDown && SliceDragMove(x, y)) return true;
  ViewState.mouseX = static_cast<float>(x);
  ViewState.mouseY = static_cast<float>(y) + kMouseYOffset;
  return false;
}

}  // namespace

bool HandleMouseMessage(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                        platform::LPARAM lParam) {
  (void)window;
  (void)wParam;
  // Signed halves: a button released outside the client area reports negative coordinates.
  const int x = platform::GET_X_LPARAM(lParam);
  const int y = platform::GET_Y_LPARAM(lParam);
  const bool dragStyle = g_arrowStyle == kDragSideStyle;
  switch (message) {
    case platform::WM_MOUSEMOVE:
      return HandleMouseMove(x, y);
    case platform::WM_LBUTTONDOWN:
      if (!dragStyle) {
        ArrowClick(x, y);
        return false;
      }
      BeginSliceDrag();
      return HandleMouseMove(x, y);
    case platform::WM_LBUTTONUP:
      // An Arrow click does its work on the press, so its release has nothing to snap.
      if (dragStyle) ReleaseSliceDrag();
      return false;
    case platform::WM_RBUTTONDOWN:
      BeginViewRotation(x, y);
      return HandleMouseMove(x, y);
    case platform::WM_RBUTTONUP:
      EndViewRotation();
      return HandleMouseMove(x, y);
    default:
      return false;
  }
}

}  // namespace quorb
