#include "windows/teacher_drawing.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi.h"
#include "state/interaction_state.h"
#include "tutorial/tutorial_data.h"
#include "windows/paint_helpers.h"
#include "windows/teacher_window.h"

namespace quorb {
namespace {

using platform::HDC;

// Steps 0..10 show the legend, the later ones their formula.
constexpr int kFirstFormulaStep = 11;

// The legend: one row per pair of opposite colours, 28-pixel squares 29 pixels apart.
constexpr int kLegendTop = 241;
constexpr int kLegendPitch = 29;
constexpr int kLegendSquare = 28;
constexpr int kLegendFirstX = 5;
constexpr int kLegendSecondX = 34;
constexpr int kLegendLabelX = 63;
constexpr int kLegendLabelRight = 162;

// The diagrams: a 3 x 3 grid of 8-pixel squares at a pitch of 9, 42 pixels apart.
constexpr int kDiagramPitch = 42;
constexpr int kDiagramFirstX = 10;
constexpr int kDiagramFirstRowY = 250;
constexpr int kDiagramSecondRowY = 292;
constexpr int kDiagramLastFirstRowX = 262;  // 10 + 6 * 42: seven diagrams in the first row
constexpr int kDiagramWrap = 294;           // 7 * 42
constexpr int kCellPitch = 9;
constexpr int kCellSize = 8;
constexpr int kGridSize = 27;  // 3 * kCellPitch

// Diagram codes (see tutorial_data.h).
constexpr int kColumnUpFirst = 0;
constexpr int kColumnDownFirst = 3;
constexpr int kRowLeftFirst = 6;
constexpr int kRowRightFirst = 9;
constexpr int kFaceTickAbove = 12;
constexpr int kFaceTickBelow = 13;

void DrawTextIn(HDC dc, const std::string& text, platform::RECT rect) {
  platform::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                     platform::DT_LEFT | platform::DT_TOP | platform::DT_WORDBREAK);
}

void DrawLegend(HDC dc) {
  for (int k = 0; k < 3; ++k) {
    const int top = kLegendTop + kLegendPitch * k;
    const int bottom = top + kLegendSquare;
    const std::size_t first = static_cast<std::size_t>(2 * k);
    FillSolid(dc, {kLegendFirstX, top, kLegendFirstX + kLegendSquare, bottom},
              ColorRefOfArgb(g_faceColors[first]));
    FillSolid(dc, {kLegendSecondX, top, kLegendSecondX + kLegendSquare, bottom},
              ColorRefOfArgb(g_faceColors[first + 1]));
    DrawTextIn(dc, std::string(tutorial::LegendLabels[static_cast<std::size_t>(k)]),
               {kLegendLabelX, top, kLegendLabelRight, bottom});
  }
}

// A column arrow above (pointing up, d = +1) or below (down, d = -1) the grid, or a row arrow
// left (pointing left, d = +1) or right (right, d = -1) of it: a 5-pixel shaft whose tip has
// two barbs reaching back past its base.
void DrawArrow(HDC dc, int x, int y, int code) {
  if (code < kRowLeftFirst) {
    const bool up = code < kColumnDownFirst;
    const int d = up ? 1 : -1;
    const int ax = x + kCellPitch * (code % 3) + 4;
    const int ay = up ? y - 2 : y + kGridSize;
    DrawLine(dc, ax, ay, ax, ay - 5 * d);
    DrawLine(dc, ax, ay - 5 * d, ax + 2, ay + 2 * d);
    DrawLine(dc, ax, ay - 5 * d, ax - 2, ay + 2 * d);
    return;
  }
  const bool left = code < kRowRightFirst;
  const int d = left ? 1 : -1;
  const int ay = y + kCellPitch * (code % 3) + 4;
  const int ax = left ? x - 2 : x + kGridSize;
  DrawLine(dc, ax, ay, ax - 5 * d, ay);
  DrawLine(dc, ax - 5 * d, ay, ax + 2 * d, ay + 2);
  DrawLine(dc, ax - 5 * d, ay, ax + 2 * d, ay - 2);
}

// A tick beside the grid's top right (one direction of a whole-face turn) or bottom right
// (the other).
void DrawFaceTick(HDC dc, int x, int y, bool above) {
  const platform::POINT points[3] = {
      above ? platform::POINT{x + 28, y - 2} : platform::POINT{x + 28, y + 30},
      above ? platform::POINT{x + 31, y + 1} : platform::POINT{x + 31, y + 27},
      above ? platform::POINT{x + 34, y - 3} : platform::POINT{x + 34, y + 31},
  };
  platform::Polyline(dc, points, 3);
}

void DrawDiagram(HDC dc, platform::POINT at, int code, bool showsB) {
  const int x = at.x;
  const int y = at.y;
  const platform::HBRUSH black =
      static_cast<platform::HBRUSH>(platform::GetStockObject(platform::BLACK_BRUSH));
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const platform::RECT cell{x + kCellPitch * column, y + kCellPitch * row,
                                x + kCellPitch * column + kCellSize,
                                y + kCellPitch * row + kCellSize};
      platform::FillRect(dc, &cell, black);
    }
  }
  if (code >= kColumnUpFirst && code < kFaceTickAbove) {
    DrawArrow(dc, x, y, code);
  } else if (code == kFaceTickAbove || code == kFaceTickBelow) {
    DrawFaceTick(dc, x, y, code == kFaceTickAbove);
  }
  if (showsB) platform::TextOut(dc, x + 9, y + 25, "B", 1);
}

void DrawFormula(HDC dc, int step) {
  const auto codes = tutorial::StepFormulaMoves(step);
  const int first = tutorial::FormulaStarts[static_cast<std::size_t>(step - kFirstFormulaStep)];
  for (std::size_t n = 0; n < codes.size(); ++n) {
    const int index = static_cast<int>(n);
    DrawDiagram(dc, FormulaDiagramPosition(index), codes[n],
                tutorial::FormulaMoveShowsB(first + index));
  }
}

}  // namespace

platform::POINT FormulaDiagramPosition(int n) {
  const int x = kDiagramFirstX + kDiagramPitch * n;
  if (x <= kDiagramLastFirstRowX) return {x, kDiagramFirstRowY};
  return {x - kDiagramWrap, kDiagramSecondRowY};
}

void PaintTeacherStep(HDC dc, int step, int scroll) {
  platform::SetTextColor(dc, platform::RGB(0, 0, 0));
  platform::SetBkMode(dc, platform::TRANSPARENT);
  platform::SelectObject(dc, platform::GetStockObject(platform::BLACK_PEN));
  // The text starts above the window by the lines scrolled past; they are cut off there.
  DrawTextIn(dc, tutorial::StepText(step),
             {0, -kTextLineHeight * scroll, kTextAreaWidth, kTextAreaHeight});
  DrawLine(dc, 0, kSeparatorY, kSeparatorEndX, kSeparatorY);
  if (step < kFirstFormulaStep) {
    DrawLegend(dc);
  } else if (step <= kLastTeacherStep) {
    DrawFormula(dc, step);
  }
}

}  // namespace quorb
