// The step texts as the Teacher lays them out: word-wrapped with the window's default font in
// its 283-pixel text area, scrolling 17 pixels a line past the 14 lines that 240 pixels show.
// Each step's scroll range must take the whole text and no more.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/win_api.h"
#include "tutorial/tutorial_data.h"

namespace quorb::tutorial {
namespace {

using namespace quorb::platform;

constexpr int kTextWidth = 283;
constexpr int kScrollLine = 17;
constexpr int kShownLines = 14;  // 240 pixels of text area

LRESULT CanvasProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

class StepTextLayoutTest : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    headless::Install();
    WNDCLASSEX wc;
    wc.lpfnWndProc = CanvasProcedure;
    wc.lpszClassName = "TutorialLayoutCanvas";
    RegisterClassEx(&wc);
    // The Teacher's own window size and style.
    window_ = CreateWindowEx(0, "TutorialLayoutCanvas", "Teacher",
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 306, 390, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  static void TearDownTestSuite() {
    DestroyWindow(window_);
    window_ = nullptr;
  }

  // Height of the text as the Teacher's DrawText call lays it out, on a fresh window DC with
  // its default font.
  static int TextHeight(const std::string& text) {
    HDC dc = GetDC(window_);
    RECT rect{0, 0, kTextWidth, 0};
    const int height = DrawText(dc, text.c_str(), -1, &rect, DT_WORDBREAK | DT_LEFT | DT_CALCRECT);
    EXPECT_LE(rect.right, kTextWidth) << "a word is wider than the text area";
    ReleaseDC(window_, dc);
    return height;
  }

  static HWND window_;
};

HWND StepTextLayoutTest::window_ = nullptr;

TEST_P(StepTextLayoutTest, ScrollRangeTakesTheWholeTextAndNoMore) {
  const int step = GetParam();
  const std::string text = StepText(step);
  ASSERT_FALSE(text.empty());
  const int count = StepLineCounts[static_cast<std::size_t>(step)];
  const int height = TextHeight(text);
  EXPECT_LE(height, kScrollLine * (kShownLines + count)) << "the last lines cannot be reached";
  if (count > 0) {
    EXPECT_GT(height, kScrollLine * (kShownLines + count - 1)) << "the range scrolls past the end";
  }
}

// Drawn with mnemonic marks on, an "&" would vanish; a tab would be dropped.
TEST_P(StepTextLayoutTest, TextHasOnlyCharactersDrawnAsWritten) {
  const std::string text = StepText(GetParam());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_TRUE(c == '\n' || (u >= 0x20 && u < 0x7F && c != '&')) << "character " << int{u};
  }
  EXPECT_NE(text.back(), '\n') << "a trailing line break adds an empty line";
}

INSTANTIATE_TEST_SUITE_P(Steps, StepTextLayoutTest, ::testing::Range(0, kStepCount),
                         [](const auto& testCase) {
                           return "Step" + std::to_string(testCase.param);
                         });

}  // namespace
}  // namespace quorb::tutorial
