// "Edit": one line of text in the edit's font, on the colours its parent gives it through
// WM_CTLCOLORSTATIC (read-only or disabled) or WM_CTLCOLOREDIT. Without ES_READONLY the user
// may type at the end of the text and take characters back with Backspace; there is no
// selection and no caret movement.
#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/controls/control_state.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace quorb::platform::controls {
namespace {

constexpr int kMargin = 1;  // pixels between the edges and the text
constexpr std::size_t kDefaultLimit = 30000;  // bytes the user may type, as usual
constexpr std::size_t kLargestLimit = 0x7FFFFFFE;

struct EditState {
  HFONT font = nullptr;
  std::size_t limit = kDefaultLimit;
  bool focused = false;
};

StateTable<EditState>& Edits() {
  static auto* table = new StateTable<EditState>;
  return *table;
}

DWORD StyleOf(HWND edit) {
  return static_cast<DWORD>(GetWindowLongPtr(edit, GWL_STYLE));
}

bool Writable(HWND edit) {
  const DWORD style = StyleOf(edit);
  return (style & ES_READONLY) == 0 && (style & WS_DISABLED) == 0;
}

void Paint(HWND edit, const EditState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(edit, &paint);
  if (dc == nullptr) return;
  const DWORD style = StyleOf(edit);
  const bool enabled = (style & WS_DISABLED) == 0;
  if (state.font != nullptr) SelectObject(dc, state.font);
  // The parent picks the colours on our context; with no brush back, the defaults apply.
  const UINT ask = (style & ES_READONLY) != 0 || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = nullptr;
  if (HWND parent = NotifyTarget(edit)) {
    brush = reinterpret_cast<HBRUSH>(
        SendMessage(parent, ask, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
  }
  if (brush == nullptr) {
    brush = reinterpret_cast<HBRUSH>(
        DefWindowProc(edit, ask, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
  }
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT client;
  GetClientRect(edit, &client);
  FillRect(dc, &client, brush);

  UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_TOP;
  if ((style & ES_RIGHT) != 0) {
    format |= DT_RIGHT;
  } else if ((style & ES_CENTER) != 0) {
    format |= DT_CENTER;
  }
  RECT text{client.left + kMargin, client.top, client.right - kMargin, client.bottom};
  const std::string content = GetWindowTextString(edit);
  DrawText(dc, content.c_str(), -1, &text, format);
  if (state.focused && Writable(edit)) {
    // The caret sits after the last character (text is only ever added at the end).
    SIZE extent;
    GetTextExtentPoint32(dc, content.c_str(), -1, &extent);
    int x = text.left + extent.cx;
    if ((format & DT_RIGHT) != 0) x = text.right;
    if ((format & DT_CENTER) != 0) x = text.left + (text.right - text.left + extent.cx) / 2;
    HBRUSH caret = CreateSolidBrush(GetTextColor(dc));
    const RECT bar{x, text.top, x + 1, text.top + extent.cy};
    FillRect(dc, &bar, caret);
    DeleteObject(caret);
  }
  EndPaint(edit, &paint);
}

void NotifyChanged(HWND edit) {
  SendMessage(NotifyTarget(edit), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), EN_CHANGE),
              reinterpret_cast<LPARAM>(edit));
}

void AppendUtf8(std::string* text, char32_t c) {
  if (c < 0x80) {
    text->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    text->push_back(static_cast<char>(0xC0 | (c >> 6)));
    text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    text->push_back(static_cast<char>(0xE0 | (c >> 12)));
    text->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    text->push_back(static_cast<char>(0xF0 | (c >> 18)));
    text->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// A typed character: printable ones are added at the end, Backspace takes the last one back
// (a whole UTF-8 sequence). False when nothing changed.
bool Type(HWND edit, const EditState& state, WPARAM character) {
  std::string text = GetWindowTextString(edit);
  if (character == '\b') {
    if (text.empty()) return false;
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
  } else {
    const auto c = static_cast<char32_t>(character);
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (c < 0x20 || c == 0x7F || c > 0x10FFFF || surrogate) return false;
    std::string added;
    AppendUtf8(&added, c);
    if (text.size() + added.size() > state.limit) return false;
    text += added;
  }
  DefWindowProc(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return true;
}

LRESULT EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    Edits().create(edit);
    return DefWindowProc(edit, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    Edits().erase(edit);
    return 0;
  }
  EditState* state = Edits().find(edit);
  if (state == nullptr) return DefWindowProc(edit, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the painting fills with the parent's brush
    case WM_PAINT:
      Paint(edit, *state);
      return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) RepaintNow(edit);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(edit, message, wParam, lParam);
      RepaintNow(edit);
      return result;
    }
    case WM_ENABLE:
      RepaintNow(edit);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      RepaintNow(edit);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(edit);
      return 0;
    case WM_CHAR:
      if (Writable(edit) && Type(edit, *state, wParam)) {
        RepaintNow(edit);
        NotifyChanged(edit);
      }
      return 0;
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(edit);
      const DWORD changed = wParam != 0 ? style | ES_READONLY : style & ~ES_READONLY;
      SetWindowLongPtr(edit, GWL_STYLE, static_cast<LONG_PTR>(changed));
      RepaintNow(edit);
      return 1;
    }
    case EM_LIMITTEXT:
      state->limit = wParam == 0 ? kLargestLimit : std::min<std::size_t>(wParam, kLargestLimit);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(state->limit);
    case EM_GETSEL: {
      // No selection: start and end are both where the caret is, after the text.
      const auto end = static_cast<DWORD>(GetWindowTextString(edit).size());
      if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = end;
      if (auto* stop = reinterpret_cast<DWORD*>(lParam)) *stop = end;
      return MAKELRESULT(std::min<DWORD>(end, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL:
      return 0;
    default:
      return DefWindowProc(edit, message, wParam, lParam);
  }
}

}  // namespace

WNDCLASSEX EditClass() {
  WNDCLASSEX wc;
  // Double-clicks arrive as WM_LBUTTONDBLCLK: a subclassing program may act on them.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = EditProcedure;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = "Edit";
  return wc;
}

}  // namespace quorb::platform::controls
