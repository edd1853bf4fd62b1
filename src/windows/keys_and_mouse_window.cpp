// The Keys and Mouse window: the rows of KeysAndMouseRows in two columns, the keys in bold. It is
// as tall as its text where the screen allows, and otherwise scrolls, by its bar or by the
// arrow, page and Home and End keys. Esc or Enter closes it, as its close box does (and as they
// close About).
#include <algorithm>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "state/program_objects.h"
#include "windows/keys_and_mouse.h"

namespace quorb {

using namespace platform;

// Shows a list of rows in a scrolling window. Opening it runs WM_CREATE, which makes the fonts,
// measures and places the rows, then sizes the window and adds the scroll bar, in that order,
// since each step needs the one before. Keys and bar messages both end in ScrollTo, which moves
// the offset that Paint subtracts from each row's top. The layout lives in g_shown, which serves a
// single window at a time.
HWND g_keysAndMouseWindow = nullptr;

namespace {

// Without a sizing border the client height stays as FitToText set it, so viewHeight needs no
// update later.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr int kClientWidth = 640;
constexpr int kMargin = 10;
constexpr int kKeysWidth = 200;  // the keys' column
constexpr int kColumnGap = 14;
constexpr int kRowGap = 7;
constexpr int kScrollBarWidth = 17;
constexpr int kMeaningLeft = kMargin + kKeysWidth + kColumnGap;
// 640 - 17 - 10 - 224 = 389 pixels, the 224 being kMeaningLeft (10 + 200 + 14).
constexpr int kMeaningWidth = kClientWidth - kScrollBarWidth - kMargin - kMeaningLeft;
constexpr int kFontHeight = 15;
constexpr int kLineStep = kFontHeight + 2;  // what an arrow key or arrow scrolls, in pixels
constexpr int kScreenMargin = 60;           // kept free above and below the window
constexpr int kScrollBarId = 1;
// Shared by measuring and drawing, so that the lines break at the same places in both and the
// heights from LayOut hold in Paint. DT_NOPREFIX shows an ampersand as it is.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX;

struct PlacedRow {
  KeysAndMouseRow text;
  int top = 0;  // in the whole text, before scrolling
};

// The open window's text and where it stands; made with the window and gone with it.
struct Shown {
  std::vector<PlacedRow> rows;
  // Includes the margin above the first row and below the last.
  int textHeight = 0;
  int viewHeight = 0;
  // Pixels of text hidden above the client's top, kept within 0 to MaxScroll() by ScrollTo.
  int scroll = 0;
  HFONT font = nullptr;
  HFONT keysFont = nullptr;
  HWND scrollBar = nullptr;
};

Shown g_shown;

// DT_CALCRECT draws nothing and only extends the rectangle's bottom to fit the wrapped text. The
// result depends on the font selected into dc, so the caller selects it first.
int TextHeight(HDC dc, const std::string& text, int width) {
  RECT rect{0, 0, width, 0};
  DrawText(dc, text.c_str(), -1, &rect, kTextFormat | DT_CALCRECT);
  return rect.bottom - rect.top;
}

void LayOut(HWND window) {
  g_shown.rows.clear();
  const HDC dc = GetDC(window);
  int y = kMargin;
  for (KeysAndMouseRow& row : KeysAndMouseRows()) {
    SelectObject(dc, g_shown.keysFont);
    const int keys = TextHeight(dc, row.keys, kKeysWidth);
    SelectObject(dc, g_shown.font);
    const int meaning = TextHeight(dc, row.meaning, kMeaningWidth);
    // The row's strings are moved away here, so both heights must be taken before this.
    g_shown.rows.push_back({std::move(row), y});
    // The taller of the two cells sets the row's height: with 17 and 51 pixels the next row starts
    // 51 + 7 = 58 lower.
    y += std::max(keys, meaning) + kRowGap;
  }
  ReleaseDC(window, dc);
  // The last row has no gap after it, so its gap is replaced by the bottom margin.
  g_shown.textHeight = y - kRowGap + kMargin;
}

int MaxScroll() {
  return std::max(0, g_shown.textHeight - g_shown.viewHeight);
}

// Callers may pass a target outside the text, as it is clamped here. At either end a further step
// changes nothing and causes no repaint.
void ScrollTo(HWND window, int scroll) {
  scroll = std::clamp(scroll, 0, MaxScroll());
  if (scroll == g_shown.scroll) return;
  g_shown.scroll = scroll;
  SetScrollPos(g_shown.scrollBar, SB_CTL, scroll, 1);
  InvalidateRect(window, nullptr, 1);
}

// The client fits the text, up to the screen's height less its margins; the window stands in the
// middle of the screen.
void FitToText(HWND window) {
  RECT frame{0, 0, kClientWidth, 0};
  AdjustWindowRect(&frame, kStyle, false);
  const int frameHeight = frame.bottom - frame.top;
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The lower bound keeps the height positive on a very low screen, where the subtraction could go
  // below zero.
  g_shown.viewHeight = std::max(
      kLineStep, std::min(g_shown.textHeight, screenHeight - 2 * kScreenMargin - frameHeight));
  const int width = frame.right - frame.left;
  const int height = g_shown.viewHeight + frameHeight;
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (screenHeight - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  g_shown.scrollBar = CreateWindowEx(
      0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, kClientWidth - kScrollBarWidth, 0,
      kScrollBarWidth, g_shown.viewHeight, window,
      reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kScrollBarId)), g_instance, nullptr);
  SCROLLINFO info;
  // SIF_DISABLENOSCROLL greys the bar instead of hiding it when all the text fits, so its strip of
  // the client, which Paint leaves alone, stays covered.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // A bar's thumb stops at nMax - nPage + 1, which makes its last position equal MaxScroll(). For
  // a text of 1000 and a view of 600 that is 999 - 600 + 1 = 400.
  info.nMax = g_shown.textHeight - 1;
  info.nPage = static_cast<UINT>(g_shown.viewHeight);
  info.nPos = 0;
  SetScrollInfo(g_shown.scrollBar, SB_CTL, &info, 1);
}

void Create(HWND window) {
  g_shown = Shown{};
  g_shown.font = CreateFont(kFontHeight, 0, 0, 0, FW_NORMAL, false, false, false, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, "Arial");
  g_shown.keysFont = CreateFont(kFontHeight, 0, 0, 0, FW_BOLD, false, false, false, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, "Arial");
  LayOut(window);
  FitToText(window);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client{0, 0, kClientWidth - kScrollBarWidth, g_shown.viewHeight};
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  const HGDIOBJ previous = SelectObject(dc, g_shown.keysFont);
  for (const PlacedRow& row : g_shown.rows) {
    const int top = row.top - g_shown.scroll;
    // Rows are stored from top to bottom, so the first one below the view ends the loop. Rows
    // above the view are still drawn and get clipped.
    if (top >= g_shown.viewHeight) break;
    // The bottom edge is only a generous limit, since no row is taller than the whole text.
    RECT keys{kMargin, top, kMargin + kKeysWidth, top + g_shown.textHeight};
    SelectObject(dc, g_shown.keysFont);
    DrawText(dc, row.text.keys.c_str(), -1, &keys, kTextFormat);
    RECT meaning{kMeaningLeft, top, kMeaningLeft + kMeaningWidth, top + g_shown.textHeight};
    SelectObject(dc, g_shown.font);
    DrawText(dc, row.text.meaning.c_str(), -1, &meaning, kTextFormat);
  }
  SelectObject(dc, previous);
  EndPaint(window, &paint);
}

void ScrollByBar(HWND window, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      ScrollTo(window, g_shown.scroll - kLineStep);
      break;
    case SB_LINEDOWN:
      ScrollTo(window, g_shown.scroll + kLineStep);
      break;
    case SB_PAGEUP:
      ScrollTo(window, g_shown.scroll - g_shown.viewHeight);
      break;
    case SB_PAGEDOWN:
      ScrollTo(window, g_shown.scroll + g_shown.viewHeight);
      break;
    // Follows the thumb during the drag. The position comes in the message's high word, so it has
    // 16 bits.
    case SB_THUMBTRACK:
      ScrollTo(window, HIWORD(wParam));
      break;
    default:
      break;
  }
}

struct ScrollKey {
  WPARAM key;
  WORD code;
};

constexpr ScrollKey kScrollKeys[] = {
    {VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
    {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM},
};

// Translates keys into scroll bar codes, so that they move by the same steps as the bar. Home and
// End are handled here because ScrollByBar ignores SB_TOP and SB_BOTTOM.
void KeyDown(HWND window, WPARAM key) {
  if (key == VK_ESCAPE || key == VK_RETURN) {
    // SendMessage returns after the window has been destroyed, so nothing may use the window
    // afterwards.
    SendMessage(window, WM_CLOSE, 0, 0);
    return;
  }
  for (const ScrollKey& scroll : kScrollKeys) {
    if (scroll.key != key) continue;
    if (scroll.code == SB_TOP) {
      ScrollTo(window, 0);
    } else if (scroll.code == SB_BOTTOM) {
      ScrollTo(window, MaxScroll());
    } else {
      ScrollByBar(window, MAKEWPARAM(scroll.code, 0));
    }
  }
}

// Runs on WM_DESTROY, so it also cleans up when the window goes because its owner does. The scroll
// bar is a child window and is destroyed by the system.
void Destroy(HWND window) {
  for (HFONT* font : {&g_shown.font, &g_shown.keysFont}) {
    if (*font != nullptr) DeleteObject(*font);
    *font = nullptr;
  }
  g_shown.rows.clear();
  if (window == g_keysAndMouseWindow) g_keysAndMouseWindow = nullptr;
}

LRESULT KeysAndMouseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Create(window);
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_VSCROLL:
      // lParam holds the handle of the scroll bar control that sent the message.
      if (reinterpret_cast<HWND>(lParam) == g_shown.scrollBar) ScrollByBar(window, wParam);
      return 0;
    case WM_KEYDOWN:
      KeyDown(window, wParam);
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      Destroy(window);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void ShowKeysAndMouse(HWND mainWindow) {
  // IsWindow guards against a handle left over from a window that no longer exists.
  if (g_keysAndMouseWindow != nullptr && IsWindow(g_keysAndMouseWindow)) {
    SetActiveWindow(g_keysAndMouseWindow);
    return;
  }
  WNDCLASSEX windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &KeysAndMouseWindowProc;
  windowClass.hInstance = g_instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  windowClass.lpszClassName = kKeysAndMouseWindowClass;
  RegisterClassEx(&windowClass);  // fails when still registered from an earlier opening
  // WM_CREATE gives the window its size and place, from its text.
  g_keysAndMouseWindow =
      CreateWindowEx(0, kKeysAndMouseWindowClass, kKeysAndMouseTitle, kStyle, 0, 0, kClientWidth,
                     kClientWidth, mainWindow, nullptr, g_instance, nullptr);
  // kStyle lacks WS_VISIBLE, so the window first appears here, already at its final size and
  // place. After a failed creation the handle stays null and the next call tries again.
  if (g_keysAndMouseWindow != nullptr) ShowWindow(g_keysAndMouseWindow, SW_SHOW);
}

}  // namespace quorb
