// The system metrics: the frame sizes that every window is laid out with, and what
// GetSystemMetrics reports.
#include "platform/backend.h"
#include "platform/detail/core.h"
#include "platform/window.h"

namespace quorb::platform {
namespace detail {
namespace {

// Frame metrics, in pixels. Together they make an overlapped window with a menu 8 pixels wider
// and 46 pixels taller than its client area (4 + 4 across; 4 + 19 + 19 + 4 down), the sums the
// program's window arithmetic is written against.
constexpr int kSizingFrame = 4;  // a resizable frame, border included
constexpr int kFixedFrame = 3;   // a caption window that cannot be resized
constexpr int kBorder = 1;
constexpr int kClientEdge = 2;
constexpr int kCaption = 19;
constexpr int kSmallCaption = 15;
constexpr int kMenuBar = 19;
constexpr int kScrollBar = 17;

}  // namespace

Insets ComputeInsets(DWORD style, DWORD exStyle, bool hasMenu) {
  int frame = 0;
  if ((style & WS_THICKFRAME) != 0) {
    frame = kSizingFrame;
  } else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
    frame = kFixedFrame;
  } else if ((style & WS_BORDER) != 0) {
    frame = kBorder;
  }
  Insets insets{frame, frame, frame, frame};
  if ((style & WS_CAPTION) == WS_CAPTION) {
    insets.top += (exStyle & WS_EX_TOOLWINDOW) != 0 ? kSmallCaption : kCaption;
  }
  if (hasMenu) insets.top += kMenuBar;
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
    insets.left += kClientEdge;
    insets.top += kClientEdge;
    insets.right += kClientEdge;
    insets.bottom += kClientEdge;
  }
  if ((style & WS_VSCROLL) != 0) insets.right += kScrollBar;
  if ((style & WS_HSCROLL) != 0) insets.bottom += kScrollBar;
  return insets;
}

}  // namespace detail

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return 0;
  // As the frame of a created window, but scroll bars are the caller's to add, as usual.
  const detail::Insets insets =
      detail::ComputeInsets(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, menu != 0);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return 1;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
      return detail::BackendRef().screenSize().cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return detail::BackendRef().screenSize().cy;
    case SM_CYFULLSCREEN:
      return detail::BackendRef().screenSize().cy - detail::kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return detail::kScrollBar;
    case SM_CYCAPTION:
      return detail::kCaption;
    case SM_CYSMCAPTION:
      return detail::kSmallCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return detail::kBorder;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return detail::kFixedFrame;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
      return detail::kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return detail::kClientEdge;
    case SM_CYMENU:
      return detail::kMenuBar;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return detail::kCaption - 1;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return detail::kCaption + 2 * detail::kSizingFrame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_MOUSEPRESENT:
    case SM_CMONITORS:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    default:
      return 0;
  }
}

}  // namespace quorb::platform
