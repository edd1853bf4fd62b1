// The Color Options window: the seven entries of g_faceColors as a grid of swatches, face
// names, letters and red, green and blue values. A click selects a row, which is also the colour
// that a press on a sticker paints (g_paintColor); a click on the selected row opens the colour
// chooser for it.
#include "windows/color_window.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "interaction/color_repaint.h"
#include "interaction/cube_history.h"
#include "model/cube_model.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "state/interaction_state.h"
#include "view/scene.h"
#include "windows/paint_helpers.h"
#include "windows/secondary_windows.h"
#include "windows/sub_window_router.h"

namespace quorb {

using namespace platform;

namespace {

constexpr int kOuterWidth = 306;
constexpr int kOuterHeight = 390;

constexpr int kGridRight = 300;   // the Blue column's right edge; the last column stays empty
constexpr int kGridBottom = 390;  // the vertical lines run past the client area's bottom
constexpr int kHeadingLineY = kColorHeadingHeight - 1;
constexpr int kGridColumns = 7;
constexpr int kTextTop = 16;  // of each row's texts, below the row's top
// Where each row's texts start: the face name is centred in its cell, the rest left-aligned.
constexpr int kFaceLeft = 51;
constexpr int kLetterLeft = 119;
constexpr int kRedLeft = 155;
constexpr int kGreenLeft = 205;
constexpr int kBlueLeft = 255;

constexpr std::array<const char*, kGridColumns> kHeadings = {"Color", "Face",  "Letter", "Red",
                                                             "Green", "Blue", ""};
constexpr std::array<const char*, kColorCount> kRowNames = {"Top",  "Bottom", "Front", "Back",
                                                            "Left", "Right",  "Empty"};
constexpr std::string_view kRowLetters = "UDFBLRN";
static_assert(kRowLetters.size() == kColorCount);
static_assert(kGridColumns == kColorCount);  // one pass draws a column and a row together

constexpr COLORREF kSelectionBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr std::uint32_t kOpaque = 0xFF000000u;

// The chooser's 16 custom colours, kept for the run so that colours the user mixed stay offered.
constexpr int kCustomColorCount = 16;
std::array<COLORREF, kCustomColorCount> g_customColors = [] {
  std::array<COLORREF, kCustomColorCount> colors{};
  colors.fill(kWhite);
  return colors;
}();

int RowTop(int row) {
  return kColorHeadingHeight + kColorRowHeight * row;
}

int Red(std::uint32_t argb) {
  return static_cast<int>((argb >> 16) & 0xFFu);
}
int Green(std::uint32_t argb) {
  return static_cast<int>((argb >> 8) & 0xFFu);
}
int Blue(std::uint32_t argb) {
  return static_cast<int>(argb & 0xFFu);
}

void Text(HDC dc, int x, int y, const std::string& text) {
  TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void PaintColorWindow(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  if (dc == nullptr) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kBlack);

  // With no selection (-1) this is the heading band right of the Color column.
  const int selectedTop = RowTop(g_paintColor);
  FillSolid(dc, RECT{kColorColumnWidth, selectedTop, kGridRight, selectedTop + kColorRowHeight},
       kSelectionBlue);
  DrawLine(dc, 0, kHeadingLineY, kGridRight, kHeadingLineY);

  const HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
  const HGDIOBJ previousPen = SelectObject(dc, pen);
  for (int i = 0; i < kGridColumns; ++i) {
    const int top = RowTop(i);
    const int bottom = top + kColorRowHeight - 1;  // the row's grid line
    const std::uint32_t color = g_faceColors[static_cast<std::size_t>(i)];
    FillSolid(dc, RECT{1, top, kColorColumnWidth, bottom}, ColorRefOfArgb(color));
    DrawLine(dc, kColorColumnWidth * (i + 1), 0, kColorColumnWidth * (i + 1), kGridBottom);
    DrawLine(dc, 0, bottom, kGridRight, bottom);

    RECT heading{kColorColumnWidth * i, 0, kColorColumnWidth * (i + 1), kColorHeadingHeight};
    DrawText(dc, kHeadings[static_cast<std::size_t>(i)], -1, &heading, DT_CENTER);
    const int textTop = top + kTextTop;
    RECT name{kFaceLeft, textTop, 2 * kColorColumnWidth, bottom};
    DrawText(dc, kRowNames[static_cast<std::size_t>(i)], -1, &name, DT_CENTER);
    Text(dc, kLetterLeft, textTop, std::string(1, kRowLetters[static_cast<std::size_t>(i)]));
    Text(dc, kRedLeft, textTop, std::to_string(Red(color)));
    Text(dc, kGreenLeft, textTop, std::to_string(Green(color)));
    Text(dc, kBlueLeft, textTop, std::to_string(Blue(color)));
  }
  SelectObject(dc, previousPen);
  DeleteObject(pen);
  EndPaint(window, &paint);
}

// The colour chooser for one row, owned by the window and starting at the row's colour; the
// chosen colour goes into the table opaque. A cancel leaves the entry exactly as it was.
void ChooseRowColor(HWND window, int row) {
  std::uint32_t& entry = g_faceColors[static_cast<std::size_t>(row)];
  CHOOSECOLOR chooser;
  chooser.hwndOwner = window;
  chooser.rgbResult = ColorRefOfArgb(entry);
  chooser.lpCustColors = g_customColors.data();
  chooser.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
  if (ChooseColor(&chooser) != 0) {
    const CubeSnapshot before = CurrentCube();
    entry = kOpaque | (static_cast<std::uint32_t>(GetRValue(chooser.rgbResult)) << 16) |
            (static_cast<std::uint32_t>(GetGValue(chooser.rgbResult)) << 8) |
            GetBValue(chooser.rgbResult);
    RecordCubeChange(CubeChange::kColors, before);
    RepaintColorWindows();
  }
  RenderFrame();
}

void ClickColorWindow(HWND window, int y) {
  const int row = ColorRowAt(y);
  if (row != kNoPaintColor && row == g_paintColor) ChooseRowColor(window, row);
  g_paintColor = row;
  InvalidateRect(window, nullptr, true);
  UpdateWindow(window);
}

LRESULT ColorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintColorWindow(window);
      return 0;
    case WM_LBUTTONDOWN:
      ClickColorWindow(window, GET_Y_LPARAM(lParam));
      return 0;
    case WM_DESTROY:
      g_colorWindowOpen = false;
      g_paintColor = kNoPaintColor;
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int ColorRowAt(int y) {
  if (y < kColorHeadingHeight) return kNoPaintColor;
  const int row = (y - kColorHeadingHeight) / kColorRowHeight;
  return row < kColorCount ? row : kNoPaintColor;
}

void ColorsCommand() {
  if (g_colorWindowOpen) return;
  g_colorWindowOpen = true;
  const HWND window =
      CreateSubWindow(&g_colorWindow, ColorWindowProc, kColorWindowTitle, kOuterWidth, kOuterHeight);
  if (window == nullptr) {
    // Without the window nothing would ever clear the marker, and Colors would stay dead.
    g_colorWindowOpen = false;
    g_paintColor = kNoPaintColor;
    return;
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
}

}  // namespace quorb
