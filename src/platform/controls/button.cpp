// "Button": a push button. A press of the left button on it captures the mouse and draws it
// pushed while the cursor stays over it; the release over it clicks, anywhere else it does
// nothing. The space bar clicks the focused button the same way.
#include <string>

#include "platform/controls.h"
#include "platform/controls/control_draw.h"
#include "platform/controls/control_state.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace quorb::platform::controls {
namespace {

struct ButtonState {
  HFONT font = nullptr;
  bool tracking = false;  // the left button went down on it and the mouse is captured
  bool spaceDown = false;
  bool pushed = false;  // drawn held down
  bool focused = false;
};

StateTable<ButtonState>& Buttons() {
  static auto* table = new StateTable<ButtonState>;
  return *table;
}

bool InClient(HWND button, LPARAM position) {
  RECT client;
  GetClientRect(button, &client);
  const int x = GET_X_LPARAM(position);
  const int y = GET_Y_LPARAM(position);
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void SetPushed(HWND button, ButtonState& state, bool pushed) {
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  RepaintNow(button);
}

// Last thing a handler does: the parent may destroy the button in its answer.
void NotifyClicked(HWND button) {
  const int id = GetDlgCtrlID(button);
  SendMessage(NotifyTarget(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
              reinterpret_cast<LPARAM>(button));
}

void StopTracking(HWND button, ButtonState& state) {
  const bool hadCapture = state.tracking;
  state.tracking = false;
  state.spaceDown = false;
  SetPushed(button, state, false);
  if (hadCapture && GetCapture() == button) ReleaseCapture();
}

UINT TextFormat(DWORD style) {
  UINT format = DT_CENTER;
  switch (style & BS_CENTER) {
    case BS_LEFT:
      format = DT_LEFT;
      break;
    case BS_RIGHT:
      format = DT_RIGHT;
      break;
    default:
      break;
  }
  if ((style & BS_MULTILINE) != 0) return format | DT_WORDBREAK;
  switch (style & BS_VCENTER) {
    case BS_TOP:
      return format | DT_SINGLELINE | DT_TOP;
    case BS_BOTTOM:
      return format | DT_SINGLELINE | DT_BOTTOM;
    default:
      return format | DT_SINGLELINE | DT_VCENTER;
  }
}

void Paint(HWND button, const ButtonState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(button, &paint);
  if (dc == nullptr) return;
  const auto style = static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE));
  const bool enabled = (style & WS_DISABLED) == 0;
  RECT box;
  GetClientRect(button, &box);
  if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
    DrawFrame(dc, box, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    box = RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  }
  const RECT inside = state.pushed ? DrawPushedBox(dc, box) : DrawRaisedBox(dc, box);

  if (state.font != nullptr) SelectObject(dc, state.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  // The text keeps a pixel off the edge and moves with the face when pushed.
  const int shift = state.pushed ? 1 : 0;
  RECT text{inside.left + 1 + shift, inside.top + shift, inside.right - 1 + shift,
            inside.bottom + shift};
  const std::string caption = GetWindowTextString(button);
  const UINT format = TextFormat(style);
  if ((format & DT_WORDBREAK) != 0) {
    // DrawText places wrapped lines from the top: centre (or align) the block by hand.
    RECT measured = text;
    const int height = DrawText(dc, caption.c_str(), -1, &measured, format | DT_CALCRECT);
    const int room = text.bottom - text.top;
    switch (style & BS_VCENTER) {
      case BS_TOP:
        break;
      case BS_BOTTOM:
        text.top = text.bottom - height;
        break;
      default:
        text.top += (room - height) / 2;
        break;
    }
    text.bottom = text.top + height;
    // Lines that do not fit are cut at the face, not the rectangle of the text block.
    DrawText(dc, caption.c_str(), -1, &text, format | DT_NOCLIP);
  } else {
    DrawText(dc, caption.c_str(), -1, &text, format);
  }
  EndPaint(button, &paint);
}

LRESULT ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    Buttons().create(button);
    return DefWindowProc(button, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    Buttons().erase(button);
    return 0;
  }
  ButtonState* state = Buttons().find(button);
  if (state == nullptr) return DefWindowProc(button, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the painting covers every pixel
    case WM_PAINT:
      Paint(button, *state);
      return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) RepaintNow(button);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(button, message, wParam, lParam);
      RepaintNow(button);
      return result;
    }
    case WM_ENABLE:
      if (wParam == 0) StopTracking(button, *state);
      RepaintNow(button);
      return 0;
    // No focus mark is drawn: there is no keyboard way between controls to need one.
    case WM_SETFOCUS:
      state->focused = true;
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      if (state->spaceDown) StopTracking(button, *state);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second click is a click too
      SetFocus(button);
      state = Buttons().find(button);
      if (state == nullptr || !IsWindowEnabled(button)) return 0;
      state->tracking = true;
      state->spaceDown = false;
      SetCapture(button);
      SetPushed(button, *state, true);
      return 0;
    case WM_MOUSEMOVE:
      if (state->tracking) SetPushed(button, *state, InClient(button, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!state->tracking) return 0;
      const bool click = InClient(button, lParam);
      StopTracking(button, *state);
      if (click) NotifyClicked(button);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (state->tracking && reinterpret_cast<HWND>(lParam) != button) {
        state->tracking = false;
        SetPushed(button, *state, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !state->tracking) {
        state->spaceDown = true;
        SetPushed(button, *state, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state->spaceDown) {
        StopTracking(button, *state);
        NotifyClicked(button);
      }
      return 0;
    case BM_CLICK:
      if (IsWindowEnabled(button)) NotifyClicked(button);
      return 0;
    case BM_GETSTATE:
      return (state->pushed ? BST_PUSHED : BST_UNCHECKED) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(button, *state, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const auto style = static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE));
      SetWindowLongPtr(button, GWL_STYLE,
                       static_cast<LONG_PTR>((style & 0xFFFF0000u) | (wParam & 0xFFFFu)));
      if (LOWORD(lParam) != 0) RepaintNow(button);
      return 0;
    }
    default:
      return DefWindowProc(button, message, wParam, lParam);
  }
}

}  // namespace

WNDCLASSEX ButtonClass() {
  WNDCLASSEX wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ButtonProcedure;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "Button";
  return wc;
}

}  // namespace quorb::platform::controls
