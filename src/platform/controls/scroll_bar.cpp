// "ScrollBar": a scroll bar control, vertical (SBS_VERT) or horizontal. Two arrow buttons at
// the ends, the trough between them and the thumb in the trough, as long against the trough
// as the page is against the range. A press on an arrow or on the trough beside the thumb
// scrolls by a line or a page, again and again while held; dragging the thumb tracks it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/controls.h"
#include "platform/controls/control_draw.h"
#include "platform/controls/control_state.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace quorb::platform::controls {
namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;  // a click, held this long, starts repeating
constexpr UINT kRepeatMs = 50;
constexpr int kMinimumThumb = 8;  // pixels along the bar, so a huge range keeps a usable thumb

enum class Part { kNone, kBackArrow, kForwardArrow, kPageBack, kPageForward, kThumb };

struct ScrollBarState {
  int minimum = 0;
  int maximum = 0;
  UINT page = 0;
  int position = 0;
  int trackPosition = 0;
  UINT disabledArrows = ESB_ENABLE_BOTH;
  // A press in progress (the mouse is captured while `pressed` is not kNone).
  Part pressed = Part::kNone;
  POINT cursor;           // the latest cursor point, client coordinates
  int grab = 0;           // where on the thumb it was taken, pixels from its start
  int dragOffset = 0;     // the dragged thumb's start, pixels from the trough's start
  // The thumb was let go and the parent is being told its final position.
  bool finishingThumb = false;

  bool thumbHeld() const { return pressed == Part::kThumb || finishingThumb; }
};

StateTable<ScrollBarState>& ScrollBars() {
  static auto* table = new StateTable<ScrollBarState>;
  return *table;
}

bool IsVertical(HWND bar) {
  return (static_cast<DWORD>(GetWindowLongPtr(bar, GWL_STYLE)) & SBS_VERT) != 0;
}

bool NothingToScroll(const ScrollBarState& s) {
  const std::int64_t extent = static_cast<std::int64_t>(s.maximum) - s.minimum;
  return extent <= 0 || (s.page > 0 && static_cast<std::int64_t>(s.page) > extent);
}

// The last position the thumb can take: the page's first line when the page ends the range.
int LastPosition(const ScrollBarState& s) {
  const std::int64_t last =
      s.page > 0 ? static_cast<std::int64_t>(s.maximum) - (static_cast<std::int64_t>(s.page) - 1)
                 : s.maximum;
  return static_cast<int>(std::max<std::int64_t>(last, s.minimum));
}

void Normalize(ScrollBarState& s) {
  const std::int64_t size = static_cast<std::int64_t>(s.maximum) - s.minimum + 1;
  if (static_cast<std::int64_t>(s.page) > size) s.page = static_cast<UINT>(size);
  s.position = std::clamp(s.position, s.minimum, LastPosition(s));
}

// Scales `value` by numerator / denominator, rounded to the nearest. Positions span up to
// 2^32 values, so this is wide.
std::int64_t Scale(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  if (denominator <= 0) return 0;
  return (value * numerator + denominator / 2) / denominator;
}

// The bar along its length: everything in pixels from its top (or left) end.
struct Layout {
  bool vertical = true;
  int length = 0;
  int thickness = 0;
  int arrow = 0;  // each arrow button's length
  int troughStart = 0;
  int troughEnd = 0;
  bool hasThumb = false;
  int thumbStart = 0;
  int thumbLength = 0;

  int trough() const { return troughEnd - troughStart; }
  int travel() const { return trough() - thumbLength; }
  // A stretch of the bar as a client rectangle.
  RECT span(int from, int to) const {
    return vertical ? RECT{0, from, thickness, to} : RECT{from, 0, to, thickness};
  }
  int along(POINT p) const { return vertical ? p.y : p.x; }
  int across(POINT p) const { return vertical ? p.x : p.y; }
};

bool BarEnabled(HWND bar, const ScrollBarState& s) {
  return IsWindowEnabled(bar) && s.disabledArrows != ESB_DISABLE_BOTH;
}

Layout LayoutOf(HWND bar, const ScrollBarState& s) {
  Layout layout;
  RECT client;
  GetClientRect(bar, &client);
  layout.vertical = IsVertical(bar);
  layout.length = layout.vertical ? client.bottom : client.right;
  layout.thickness = layout.vertical ? client.right : client.bottom;
  // Square arrow buttons, sharing the length when the bar is too short for two.
  layout.arrow = std::min(layout.thickness, layout.length / 2);
  layout.troughStart = layout.arrow;
  layout.troughEnd = layout.length - layout.arrow;
  if (!BarEnabled(bar, s) || NothingToScroll(s)) return layout;
  const int trough = layout.trough();
  if (s.page == 0) {
    layout.thumbLength = layout.thickness;
  } else {
    const std::int64_t size = static_cast<std::int64_t>(s.maximum) - s.minimum + 1;
    layout.thumbLength = std::max(kMinimumThumb, static_cast<int>(Scale(trough, s.page, size)));
  }
  if (layout.thumbLength > trough || layout.thumbLength <= 0) return layout;
  layout.hasThumb = true;
  if (s.thumbHeld()) {
    // The parent may have changed the range under the drag: the thumb stays in the trough.
    layout.thumbStart = layout.troughStart + std::min(s.dragOffset, layout.travel());
  } else {
    const std::int64_t positions = static_cast<std::int64_t>(LastPosition(s)) - s.minimum;
    layout.thumbStart = layout.troughStart +
                        static_cast<int>(Scale(layout.travel(),
                                               static_cast<std::int64_t>(s.position) - s.minimum,
                                               positions));
  }
  return layout;
}

Part PartAt(const Layout& layout, POINT p) {
  const int a = layout.along(p);
  const int c = layout.across(p);
  if (c < 0 || c >= layout.thickness || a < 0 || a >= layout.length) return Part::kNone;
  if (a < layout.troughStart) return Part::kBackArrow;
  if (a >= layout.troughEnd) return Part::kForwardArrow;
  if (!layout.hasThumb) return Part::kNone;
  if (a < layout.thumbStart) return Part::kPageBack;
  if (a >= layout.thumbStart + layout.thumbLength) return Part::kPageForward;
  return Part::kThumb;
}

WORD CodeOf(Part part) {
  switch (part) {
    case Part::kBackArrow:
      return SB_LINEUP;
    case Part::kForwardArrow:
      return SB_LINEDOWN;
    case Part::kPageBack:
      return SB_PAGEUP;
    case Part::kPageForward:
      return SB_PAGEDOWN;
    default:
      return SB_ENDSCROLL;
  }
}

bool ArrowDisabled(const ScrollBarState& s, Part arrow) {
  if (arrow == Part::kBackArrow) return (s.disabledArrows & ESB_DISABLE_LTUP) != 0;
  if (arrow == Part::kForwardArrow) return (s.disabledArrows & ESB_DISABLE_RTDN) != 0;
  return false;
}

// The parent may do anything in its answer, even destroy the bar: callers look the state up
// again afterwards.
void SendScroll(HWND bar, WORD code, int position) {
  const UINT message = IsVertical(bar) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(NotifyTarget(bar), message, MAKEWPARAM(code, static_cast<WORD>(position & 0xFFFF)),
              reinterpret_cast<LPARAM>(bar));
}

POINT PointOf(LPARAM lParam) {
  return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Whether a held arrow or trough press still applies where the cursor is now: over the arrow,
// or in the trough on the same side of the thumb (which moves as the parent scrolls).
bool PressStillApplies(HWND bar, const ScrollBarState& s) {
  const Layout layout = LayoutOf(bar, s);
  return PartAt(layout, s.cursor) == s.pressed;
}

void DrawArrowButton(HDC dc, const Layout& layout, const ScrollBarState& s, Part arrow,
                     bool enabled, bool heldDown) {
  const RECT box = arrow == Part::kBackArrow
                       ? layout.span(0, layout.arrow)
                       : layout.span(layout.length - layout.arrow, layout.length);
  RECT inside = heldDown ? DrawFlatBox(dc, box) : DrawRaisedBox(dc, box);
  if (heldDown) inside = RECT{inside.left + 1, inside.top + 1, inside.right + 1, inside.bottom + 1};
  const ArrowDirection direction =
      layout.vertical ? (arrow == Part::kBackArrow ? ArrowDirection::kUp : ArrowDirection::kDown)
                      : (arrow == Part::kBackArrow ? ArrowDirection::kLeft : ArrowDirection::kRight);
  const bool active = enabled && !ArrowDisabled(s, arrow);
  DrawArrowGlyph(dc, inside, direction, active ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

void Paint(HWND bar, const ScrollBarState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(bar, &paint);
  if (dc == nullptr) return;
  const Layout layout = LayoutOf(bar, s);
  const bool enabled = BarEnabled(bar, s);
  const bool overPressed = s.pressed != Part::kNone && PressStillApplies(bar, s);
  if (layout.arrow > 0) {
    DrawArrowButton(dc, layout, s, Part::kBackArrow, enabled,
                    s.pressed == Part::kBackArrow && overPressed);
    DrawArrowButton(dc, layout, s, Part::kForwardArrow, enabled,
                    s.pressed == Part::kForwardArrow && overPressed);
  }
  // The parent may colour the trough, as with any control's background.
  HBRUSH trough = reinterpret_cast<HBRUSH>(SendMessage(
      NotifyTarget(bar), WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc),
      reinterpret_cast<LPARAM>(bar)));
  if (trough == nullptr) {
    trough = reinterpret_cast<HBRUSH>(DefWindowProc(
        bar, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(bar)));
  }
  const RECT troughRect = layout.span(layout.troughStart, layout.troughEnd);
  if (troughRect.right > troughRect.left && troughRect.bottom > troughRect.top) {
    FillRect(dc, &troughRect, trough);
  }
  if (layout.hasThumb) {
    // The part of the trough being paged through shows dark while held.
    const int thumbEnd = layout.thumbStart + layout.thumbLength;
    if (s.pressed == Part::kPageBack && overPressed) {
      FillWithSystemColor(dc, layout.span(layout.troughStart, layout.thumbStart),
                          COLOR_3DDKSHADOW);
    } else if (s.pressed == Part::kPageForward && overPressed) {
      FillWithSystemColor(dc, layout.span(thumbEnd, layout.troughEnd), COLOR_3DDKSHADOW);
    }
    DrawRaisedBox(dc, layout.span(layout.thumbStart, thumbEnd));
  }
  EndPaint(bar, &paint);
}

void EndPress(HWND bar, ScrollBarState& s) {
  KillTimer(bar, kRepeatTimer);
  s.pressed = Part::kNone;
  if (GetCapture() == bar) ReleaseCapture();
}

void Press(HWND bar, ScrollBarState& s, POINT point) {
  if (!BarEnabled(bar, s)) return;
  const Layout layout = LayoutOf(bar, s);
  const Part part = PartAt(layout, point);
  if (part == Part::kNone || ArrowDisabled(s, part)) return;
  s.pressed = part;
  s.cursor = point;
  SetCapture(bar);
  if (part == Part::kThumb) {
    s.grab = layout.along(point) - layout.thumbStart;
    s.dragOffset = layout.thumbStart - layout.troughStart;
    s.trackPosition = s.position;
    RepaintNow(bar);
    return;
  }
  SetTimer(bar, kRepeatTimer, kFirstRepeatMs, nullptr);
  RepaintNow(bar);
  SendScroll(bar, CodeOf(part), 0);
}

void Drag(HWND bar, ScrollBarState& s, POINT point) {
  s.cursor = point;
  if (s.pressed != Part::kThumb) {
    RepaintNow(bar);  // an arrow or the trough shows held only while the cursor is over it
    return;
  }
  // The thumb follows the cursor along the trough; the position is where it is in its travel.
  ScrollBarState resting = s;
  resting.pressed = Part::kNone;
  resting.finishingThumb = false;
  const Layout layout = LayoutOf(bar, resting);
  const int travel = std::max(0, layout.travel());
  s.dragOffset = std::clamp(layout.along(point) - s.grab - layout.troughStart, 0, travel);
  const std::int64_t positions = static_cast<std::int64_t>(LastPosition(s)) - s.minimum;
  s.trackPosition = static_cast<int>(s.minimum + Scale(s.dragOffset, positions, travel));
  RepaintNow(bar);
  SendScroll(bar, SB_THUMBTRACK, s.trackPosition);
}

void Release(HWND bar, ScrollBarState& s) {
  const Part part = s.pressed;
  if (part == Part::kNone) return;
  KillTimer(bar, kRepeatTimer);
  // Until the parent has the final position, the thumb stays where it was dropped and
  // GetScrollInfo's SIF_TRACKPOS still answers the dragged position.
  s.pressed = Part::kNone;
  s.finishingThumb = part == Part::kThumb;
  if (GetCapture() == bar) ReleaseCapture();
  if (part == Part::kThumb) {
    SendScroll(bar, SB_THUMBPOSITION, s.trackPosition);
    ScrollBarState* again = ScrollBars().find(bar);
    if (again == nullptr) return;
    again->finishingThumb = false;
  }
  RepaintNow(bar);
  if (ScrollBars().find(bar) != nullptr) SendScroll(bar, SB_ENDSCROLL, 0);
}

void Repeat(HWND bar, ScrollBarState& s) {
  if (s.pressed == Part::kNone || s.pressed == Part::kThumb) {
    KillTimer(bar, kRepeatTimer);
    return;
  }
  SetTimer(bar, kRepeatTimer, kRepeatMs, nullptr);
  if (PressStillApplies(bar, s)) SendScroll(bar, CodeOf(s.pressed), 0);
}

void Redraw(HWND bar, bool redraw) {
  if (redraw) RepaintNow(bar);
}

// SetScrollInfo's rules: a range whose start passes its end becomes 0..0; the page is at most
// the whole range; the position stays within its range; SIF_DISABLENOSCROLL disables the bar
// while there is nothing to scroll, and enables it again as soon as there is.
int ApplyScrollInfo(ScrollBarState& s, const SCROLLINFO& info) {
  if ((info.fMask & SIF_RANGE) != 0) {
    if (info.nMin > info.nMax) {
      s.minimum = 0;
      s.maximum = 0;
    } else {
      s.minimum = info.nMin;
      s.maximum = info.nMax;
    }
  }
  if ((info.fMask & SIF_PAGE) != 0) s.page = info.nPage;
  if ((info.fMask & SIF_POS) != 0) s.position = info.nPos;
  Normalize(s);
  if ((info.fMask & SIF_DISABLENOSCROLL) != 0) {
    s.disabledArrows = NothingToScroll(s) ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH;
  }
  return s.position;
}

bool ValidInfoSize(UINT size) {
  // Records written before the tracking position existed are accepted too.
  return size == sizeof(SCROLLINFO) || size == sizeof(SCROLLINFO) - sizeof(int);
}

LRESULT ScrollBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    ScrollBars().create(bar);
    return DefWindowProc(bar, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    ScrollBars().erase(bar);
    return 0;
  }
  ScrollBarState* s = ScrollBars().find(bar);
  if (s == nullptr) return DefWindowProc(bar, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the painting covers every pixel
    case WM_PAINT:
      Paint(bar, *s);
      return 0;
    case WM_ENABLE:
      if (wParam == 0 && s->pressed != Part::kNone) EndPress(bar, *s);
      RepaintNow(bar);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // quick clicks on an arrow each scroll
      if (s->pressed == Part::kNone) Press(bar, *s, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (s->pressed != Part::kNone) Drag(bar, *s, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      Release(bar, *s);
      return 0;
    case WM_CAPTURECHANGED:
      // Taken away by someone else: the press ends as a release would.
      if (s->pressed != Part::kNone && reinterpret_cast<HWND>(lParam) != bar) {
        KillTimer(bar, kRepeatTimer);
        s->pressed = Part::kNone;
        RepaintNow(bar);
        if (ScrollBars().find(bar) != nullptr) SendScroll(bar, SB_ENDSCROLL, 0);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) Repeat(bar, *s);
      return 0;
    case SBM_SETSCROLLINFO: {
      const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (info == nullptr || !ValidInfoSize(info->cbSize)) return s->position;
      SCROLLINFO copy;
      std::memcpy(&copy, info, info->cbSize);
      const int position = ApplyScrollInfo(*s, copy);
      Redraw(bar, wParam != 0);
      return position;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (info == nullptr || !ValidInfoSize(info->cbSize) || (info->fMask & SIF_ALL) == 0) {
        return 0;
      }
      if ((info->fMask & SIF_RANGE) != 0) {
        info->nMin = s->minimum;
        info->nMax = s->maximum;
      }
      if ((info->fMask & SIF_PAGE) != 0) info->nPage = s->page;
      if ((info->fMask & SIF_POS) != 0) info->nPos = s->position;
      if ((info->fMask & SIF_TRACKPOS) != 0 && info->cbSize == sizeof(SCROLLINFO)) {
        info->nTrackPos = s->thumbHeld() ? s->trackPosition : s->position;
      }
      return 1;
    }
    case SBM_SETPOS: {
      const int previous = s->position;
      s->position = static_cast<int>(static_cast<LONG_PTR>(wParam));
      Normalize(*s);
      Redraw(bar, lParam != 0);
      return previous;
    }
    case SBM_GETPOS:
      return s->position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      const int previous = s->position;
      SCROLLINFO info;
      info.fMask = SIF_RANGE;
      info.nMin = static_cast<int>(static_cast<LONG_PTR>(wParam));
      info.nMax = static_cast<int>(lParam);
      ApplyScrollInfo(*s, info);
      Redraw(bar, message == SBM_SETRANGEREDRAW);
      return previous;
    }
    case SBM_GETRANGE:
      if (auto* minimum = reinterpret_cast<int*>(wParam)) *minimum = s->minimum;
      if (auto* maximum = reinterpret_cast<int*>(lParam)) *maximum = s->maximum;
      return 0;
    case SBM_ENABLE_ARROWS: {
      const UINT arrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
      if (arrows == s->disabledArrows) return 0;
      s->disabledArrows = arrows;
      if (arrows == ESB_DISABLE_BOTH && s->pressed != Part::kNone) EndPress(bar, *s);
      RepaintNow(bar);
      return 1;
    }
    default:
      return DefWindowProc(bar, message, wParam, lParam);
  }
}

// Only SB_CTL on a "ScrollBar" control is kept here.
bool IsScrollBarControl(HWND window, int bar) {
  return bar == SB_CTL && ScrollBars().find(window) != nullptr;
}

}  // namespace

WNDCLASSEX ScrollBarClass() {
  WNDCLASSEX wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ScrollBarProcedure;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_SCROLLBAR + 1));
  wc.lpszClassName = "ScrollBar";
  return wc;
}

}  // namespace quorb::platform::controls

namespace quorb::platform {

using controls::IsScrollBarControl;

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  if (info == nullptr || !IsScrollBarControl(window, bar)) return 0;
  return static_cast<int>(
      SendMessage(window, SBM_SETSCROLLINFO, redraw != 0 ? 1 : 0, reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  if (info == nullptr || !IsScrollBarControl(window, bar)) return 0;
  return SendMessage(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0 ? 1 : 0;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  if (!IsScrollBarControl(window, bar)) return 0;
  return static_cast<int>(SendMessage(window, SBM_SETPOS,
                                      static_cast<WPARAM>(static_cast<LONG_PTR>(position)),
                                      redraw != 0 ? 1 : 0));
}

int GetScrollPos(HWND window, int bar) {
  if (!IsScrollBarControl(window, bar)) return 0;
  return static_cast<int>(SendMessage(window, SBM_GETPOS, 0, 0));
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  if (!IsScrollBarControl(window, bar)) return 0;
  SendMessage(window, redraw != 0 ? SBM_SETRANGEREDRAW : SBM_SETRANGE,
              static_cast<WPARAM>(static_cast<LONG_PTR>(minimum)), static_cast<LPARAM>(maximum));
  return 1;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  if (minimum == nullptr || maximum == nullptr) return 0;
  *minimum = 0;
  *maximum = 0;
  if (!IsScrollBarControl(window, bar)) return 0;
  SendMessage(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(minimum),
              reinterpret_cast<LPARAM>(maximum));
  return 1;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
  if (bar > static_cast<UINT>(SB_BOTH) || !IsScrollBarControl(window, static_cast<int>(bar))) {
    return 0;
  }
  return SendMessage(window, SBM_ENABLE_ARROWS, arrows, 0) != 0 ? 1 : 0;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  if (!IsScrollBarControl(window, bar)) return 0;
  ShowWindow(window, show != 0 ? SW_SHOW : SW_HIDE);
  return 1;
}

}  // namespace quorb::platform
