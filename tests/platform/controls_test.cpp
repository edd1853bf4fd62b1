// The child controls through the message path a person uses: clicks and drags injected on the
// headless backend reach "Button", "ScrollBar" and "Edit" controls in a parent window, and the
// parent sees what they report; a few pixels of their looks; the scroll calls' rules; and an
// edit subclassed the way a program does it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <string>
#include <vector>

#include "platform_test_support.h"

namespace quorb::platform::testing {
namespace {

constexpr int kParentWidth = 320;
constexpr int kParentHeight = 320;

HMENU IdOf(int id) {
  return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id));
}

std::uint32_t Pixel(COLORREF color) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

// A window's client pixels as shown, 0xAARRGGBB.
struct Pixels {
  std::vector<std::uint32_t> data;
  int width = 0;
  int height = 0;

  std::uint32_t at(int x, int y) const {
    return data[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
  int count(std::uint32_t pixel) const {
    int n = 0;
    for (std::uint32_t p : data) n += p == pixel ? 1 : 0;
    return n;
  }
  int countIn(const RECT& r, std::uint32_t pixel) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += at(x, y) == pixel ? 1 : 0;
    }
    return n;
  }
  // The first and last rows holding a pixel of this colour, -1 when none does.
  std::pair<int, int> rowsWith(std::uint32_t pixel) const {
    int first = -1;
    int last = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (at(x, y) != pixel) continue;
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
    return {first, last};
  }
  std::pair<int, int> columnsWith(std::uint32_t pixel) const {
    int first = -1;
    int last = -1;
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        if (at(x, y) != pixel) continue;
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
    return {first, last};
  }
};

Pixels PixelsOf(HWND window) {
  Pixels p;
  EXPECT_TRUE(CopyClientPixels(window, &p.data, &p.width, &p.height));
  return p;
}

class ControlsTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    parent_ = topLevel("Controls", WS_OVERLAPPEDWINDOW, kParentWidth, kParentHeight);
    ASSERT_NE(parent_, nullptr);
    ShowWindow(parent_, SW_SHOW);
    UpdateWindow(parent_);
    DispatchPendingMessages();
  }

  HWND control(const char* className, const char* text, DWORD style, int id, int x, int y,
               int width, int height) {
    HWND c = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                            parent_, IdOf(id), nullptr, nullptr);
    EXPECT_NE(c, nullptr) << className;
    DispatchPendingMessages();
    return c;
  }

  // A press and release of the left button at two points of the parent's client area, with a
  // move to the second point between them when they differ.
  void click(POINT down, POINT up) {
    input::MouseButton(parent_, input::Button::kLeft, true, down.x, down.y);
    DispatchPendingMessages();
    if (up.x != down.x || up.y != down.y) {
      input::MouseMove(parent_, up.x, up.y);
      DispatchPendingMessages();
    }
    input::MouseButton(parent_, input::Button::kLeft, false, up.x, up.y);
    DispatchPendingMessages();
  }
  void click(POINT at) { click(at, at); }

  std::vector<Recorded> commands() const { return RecordsOf(parent_, WM_COMMAND); }
  std::vector<Recorded> scrolls() const { return RecordsOf(parent_, WM_VSCROLL); }
  static std::vector<WORD> codesOf(const std::vector<Recorded>& records) {
    std::vector<WORD> codes;
    for (const Recorded& r : records) codes.push_back(LOWORD(r.wParam));
    return codes;
  }

  HWND parent_ = nullptr;
};

// ---- Button ----

TEST_F(ControlsTest, ButtonClickSendsCommandWithIdBnClickedAndHandle) {
  HWND button = control("Button", "Next Step", BS_PUSHBUTTON | BS_MULTILINE, 3, 131, 30, 55, 34);
  MessageLog::instance().clear();
  click(POINT{150, 45});
  const auto sent = commands();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wParam, MAKEWPARAM(3, BN_CLICKED));
  EXPECT_EQ(sent[0].lParam, reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(GetCapture(), nullptr);
}

struct PressCase {
  const char* name;
  POINT down;
  std::vector<POINT> moves;
  POINT up;
  int clicks;
};

TEST_F(ControlsTest, ButtonClicksOnlyWhenPressedAndReleasedOverIt) {
  // The button spans x 20..99, y 20..49 of the parent.
  const std::vector<PressCase> cases = {
      {"press and release inside", {30, 30}, {}, {90, 40}, 1},
      {"release outside", {30, 30}, {{150, 150}}, {150, 150}, 0},
      {"leave and come back before the release", {30, 30}, {{150, 150}, {40, 40}}, {40, 40}, 1},
      {"press outside, release inside", {150, 150}, {{30, 30}}, {30, 30}, 0},
      {"release just past the right edge", {30, 30}, {{100, 30}}, {100, 30}, 0},
  };
  control("Button", "OK", BS_PUSHBUTTON, 9, 20, 20, 80, 30);
  for (const PressCase& c : cases) {
    MessageLog::instance().clear();
    input::MouseButton(parent_, input::Button::kLeft, true, c.down.x, c.down.y);
    DispatchPendingMessages();
    for (POINT p : c.moves) {
      input::MouseMove(parent_, p.x, p.y);
      DispatchPendingMessages();
    }
    input::MouseButton(parent_, input::Button::kLeft, false, c.up.x, c.up.y);
    DispatchPendingMessages();
    EXPECT_EQ(static_cast<int>(commands().size()), c.clicks) << c.name;
    EXPECT_EQ(GetCapture(), nullptr) << c.name;
  }
}

TEST_F(ControlsTest, DisabledButtonDrawsGrayTextAndSendsNothing) {
  HWND button = control("Button", "Previous Step", BS_PUSHBUTTON | BS_MULTILINE, 1, 2, 30, 68, 34);
  const std::uint32_t black = Pixel(GetSysColor(COLOR_BTNTEXT));
  const std::uint32_t gray = Pixel(GetSysColor(COLOR_GRAYTEXT));
  Pixels enabled = PixelsOf(button);
  EXPECT_GT(enabled.count(black), 10);

  EnableWindow(button, false);
  DispatchPendingMessages();
  Pixels disabled = PixelsOf(button);
  EXPECT_EQ(disabled.count(black), 0);
  EXPECT_GT(disabled.count(gray), 10);
  EXPECT_GT(disabled.count(gray), 5 * enabled.count(gray));  // not just the edges of letters
  MessageLog::instance().clear();
  click(POINT{30, 45});
  EXPECT_TRUE(commands().empty());

  EnableWindow(button, true);
  DispatchPendingMessages();
  EXPECT_GT(PixelsOf(button).count(black), 10);
  click(POINT{30, 45});
  EXPECT_EQ(commands().size(), 1u);
}

TEST_F(ControlsTest, ButtonLooksPushedOnlyWhileHeldOverIt) {
  HWND button = control("Button", "Redo", BS_PUSHBUTTON, 2, 20, 20, 60, 30);
  const std::uint32_t highlight = Pixel(GetSysColor(COLOR_3DHIGHLIGHT));
  const std::uint32_t darkShadow = Pixel(GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(PixelsOf(button).at(0, 0), highlight);  // raised: lit from the top left
  input::MouseButton(parent_, input::Button::kLeft, true, 40, 30);
  DispatchPendingMessages();
  EXPECT_EQ(GetCapture(), button);
  EXPECT_EQ(PixelsOf(button).at(0, 0), darkShadow);
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  input::MouseMove(parent_, 200, 200);
  DispatchPendingMessages();
  EXPECT_EQ(PixelsOf(button).at(0, 0), highlight);
  input::MouseMove(parent_, 40, 30);
  DispatchPendingMessages();
  EXPECT_EQ(PixelsOf(button).at(0, 0), darkShadow);
  input::MouseButton(parent_, input::Button::kLeft, false, 40, 30);
  DispatchPendingMessages();
  EXPECT_EQ(PixelsOf(button).at(0, 0), highlight);
}

TEST_F(ControlsTest, MultiLineButtonWrapsItsTextAndCentresIt) {
  HWND wrapped = control("Button", "Show Example Solution", BS_PUSHBUTTON | BS_MULTILINE, 4, 10,
                         30, 110, 60);
  HWND single = control("Button", "Show Example Solution", BS_PUSHBUTTON, 5, 10, 100, 110, 60);
  const std::uint32_t ink = Pixel(GetSysColor(COLOR_BTNTEXT));
  const Pixels w = PixelsOf(wrapped);
  const Pixels s = PixelsOf(single);
  const auto [wTop, wBottom] = w.rowsWith(ink);
  const auto [sTop, sBottom] = s.rowsWith(ink);
  ASSERT_GE(wTop, 0);
  ASSERT_GE(sTop, 0);
  // Two lines or more: much taller than the single line, and centred up and down and across.
  EXPECT_GT(wBottom - wTop, 2 * (sBottom - sTop) - 2);
  EXPECT_LE(std::abs(wTop - (w.height - 1 - wBottom)), 3);
  const auto [wLeft, wRight] = w.columnsWith(ink);
  EXPECT_LE(std::abs(wLeft - (w.width - 1 - wRight)), 3);
  EXPECT_GT(wLeft, 3);
}

TEST_F(ControlsTest, FocusedButtonClicksWithTheSpaceBar) {
  HWND button = control("Button", "OK", BS_PUSHBUTTON, 6, 20, 20, 60, 30);
  SetFocus(button);
  MessageLog::instance().clear();
  input::KeyDown(parent_, VK_SPACE, U' ');
  DispatchPendingMessages();
  EXPECT_TRUE(commands().empty());  // a click comes with the key's release
  input::KeyUp(parent_, VK_SPACE);
  DispatchPendingMessages();
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(commands()[0].wParam, MAKEWPARAM(6, BN_CLICKED));
}

TEST_F(ControlsTest, ParentMayDestroyTheButtonFromItsClickHandler) {
  HWND button = control("Button", "Close", BS_PUSHBUTTON, 8, 20, 20, 60, 30);
  MessageLog::instance().setHandler([&](HWND, UINT message, WPARAM, LPARAM lParam)
                                        -> std::optional<LRESULT> {
    if (message == WM_COMMAND) DestroyWindow(reinterpret_cast<HWND>(lParam));
    return std::nullopt;
  });
  click(POINT{30, 30});
  EXPECT_FALSE(IsWindow(button));
  EXPECT_EQ(GetCapture(), nullptr);
}

// ---- ScrollBar ----

// The Teacher's bar: 17 x 240 at (283, 0); arrows 17 pixels long, the trough 17..222.
class ScrollBarTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    bar_ = control("ScrollBar", "", SBS_VERT, 5, 283, 0, 17, 240);
  }
  void set(int minimum, int maximum, UINT page, int position, UINT extra = 0) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | extra;
    info.nMin = minimum;
    info.nMax = maximum;
    info.nPage = page;
    info.nPos = position;
    SetScrollInfo(bar_, SB_CTL, &info, true);
    DispatchPendingMessages();
  }
  SCROLLINFO get() {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(bar_, SB_CTL, &info));
    return info;
  }
  HWND bar_ = nullptr;
};

struct ScrollInfoCase {
  const char* name;
  int minimum;
  int maximum;
  UINT page;
  int position;
  int wantMinimum;
  int wantMaximum;
  UINT wantPage;
  int wantPosition;
};

TEST_F(ScrollBarTest, GetScrollInfoReturnsWhatWasSetClampedTheUsualWay) {
  const std::vector<ScrollInfoCase> cases = {
      {"inside the range", 0, 10, 1, 4, 0, 10, 1, 4},
      {"the last position keeps a page on screen", 0, 10, 3, 20, 0, 10, 3, 8},
      {"a page of one reaches the maximum", 0, 10, 1, 99, 0, 10, 1, 10},
      {"no page reaches the maximum", 0, 10, 0, 99, 0, 10, 0, 10},
      {"below the minimum", 5, 10, 2, -3, 5, 10, 2, 5},
      {"a page larger than the range", 0, 4, 10, 3, 0, 4, 5, 0},
      {"a range that ends before it starts", 10, 2, 1, 5, 0, 0, 1, 0},
      {"negative range", -20, -10, 5, -1, -20, -10, 5, -14},
  };
  for (const ScrollInfoCase& c : cases) {
    set(c.minimum, c.maximum, c.page, c.position);
    const SCROLLINFO info = get();
    EXPECT_EQ(info.nMin, c.wantMinimum) << c.name;
    EXPECT_EQ(info.nMax, c.wantMaximum) << c.name;
    EXPECT_EQ(info.nPage, c.wantPage) << c.name;
    EXPECT_EQ(info.nPos, c.wantPosition) << c.name;
    EXPECT_EQ(info.nTrackPos, c.wantPosition) << c.name;
    EXPECT_EQ(GetScrollPos(bar_, SB_CTL), c.wantPosition) << c.name;
    int minimum = 1;
    int maximum = 1;
    EXPECT_TRUE(GetScrollRange(bar_, SB_CTL, &minimum, &maximum));
    EXPECT_EQ(minimum, c.wantMinimum) << c.name;
    EXPECT_EQ(maximum, c.wantMaximum) << c.name;
  }
}

TEST_F(ScrollBarTest, PositionAndRangeCallsClampAndReportThePreviousPosition) {
  set(0, 10, 1, 4);
  EXPECT_EQ(SetScrollPos(bar_, SB_CTL, 50, true), 4);
  EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 10);
  EXPECT_TRUE(SetScrollRange(bar_, SB_CTL, 0, 6, true));
  EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 6);
  // Only the fields asked for change.
  SCROLLINFO position;
  position.fMask = SIF_POS;
  position.nPos = 2;
  EXPECT_EQ(SetScrollInfo(bar_, SB_CTL, &position, true), 2);
  const SCROLLINFO info = get();
  EXPECT_EQ(info.nMax, 6);
  EXPECT_EQ(info.nPage, 1u);
}

TEST_F(ScrollBarTest, ScrollCallsRefuseWhatIsNotAScrollBarControl) {
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  EXPECT_FALSE(GetScrollInfo(parent_, SB_CTL, &info));
  EXPECT_FALSE(GetScrollInfo(bar_, SB_VERT, &info));
  EXPECT_FALSE(GetScrollInfo(bar_, SB_CTL, nullptr));
  EXPECT_EQ(SetScrollInfo(reinterpret_cast<HWND>(std::uintptr_t{5}), SB_CTL, &info, true), 0);
  info.cbSize = 3;
  EXPECT_FALSE(GetScrollInfo(bar_, SB_CTL, &info));
  int minimum = 7;
  int maximum = 7;
  EXPECT_FALSE(GetScrollRange(parent_, SB_CTL, &minimum, &maximum));
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 0);
  EXPECT_FALSE(GetScrollRange(bar_, SB_CTL, nullptr, &maximum));
}

struct ScrollClickCase {
  const char* name;
  int y;  // in the bar, which starts at the parent's top
  WORD code;
};

TEST_F(ScrollBarTest, ArrowAndTroughClicksSendTheirCodesThenEndScroll) {
  set(0, 20, 5, 8);  // the thumb sits in the middle of the trough
  const std::vector<ScrollClickCase> cases = {
      {"upper arrow", 8, SB_LINEUP},
      {"lower arrow", 232, SB_LINEDOWN},
      {"trough above the thumb", 25, SB_PAGEUP},
      {"trough below the thumb", 215, SB_PAGEDOWN},
  };
  for (const ScrollClickCase& c : cases) {
    MessageLog::instance().clear();
    click(POINT{291, c.y});
    const auto sent = scrolls();
    EXPECT_EQ(codesOf(sent), (std::vector<WORD>{c.code, SB_ENDSCROLL})) << c.name;
    for (const Recorded& r : sent) {
      EXPECT_EQ(r.lParam, reinterpret_cast<LPARAM>(bar_)) << c.name;
      EXPECT_EQ(HIWORD(r.wParam), 0) << c.name;
    }
    // The bar leaves its position to the parent.
    EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 8) << c.name;
  }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
  set(0, 10, 1, 0);  // trough 17..222, 206 pixels; thumb 206/11 = 19 pixels, at the top
  std::vector<int> trackedDuringHandler;
  MessageLog::instance().setHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam)
                                        -> std::optional<LRESULT> {
    if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK) {
      SCROLLINFO info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(reinterpret_cast<HWND>(lParam), SB_CTL, &info);
      trackedDuringHandler.push_back(info.nTrackPos);
    }
    return std::nullopt;
  });
  MessageLog::instance().clear();
  input::MouseButton(parent_, input::Button::kLeft, true, 291, 25);
  DispatchPendingMessages();
  EXPECT_TRUE(scrolls().empty());  // taking the thumb is not scrolling yet
  for (int y : {60, 120, 400}) {
    input::MouseMove(parent_, 291, y);
    DispatchPendingMessages();
  }
  input::MouseButton(parent_, input::Button::kLeft, false, 291, 400);
  DispatchPendingMessages();
  const auto sent = scrolls();
  EXPECT_EQ(codesOf(sent), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK,
                                              SB_THUMBPOSITION, SB_ENDSCROLL}));
  ASSERT_EQ(sent.size(), 5u);
  // 35 pixels of 187 of travel is 1.9 lines; 95 is 5.1; past the end is the last position.
  EXPECT_EQ(HIWORD(sent[0].wParam), 2);
  EXPECT_EQ(HIWORD(sent[1].wParam), 5);
  EXPECT_EQ(HIWORD(sent[2].wParam), 10);
  EXPECT_EQ(HIWORD(sent[3].wParam), 10);
  EXPECT_EQ(trackedDuringHandler, (std::vector<int>{2, 5, 10}));
  EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 0);  // still the parent's to set
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, ThumbLengthFollowsThePageAndItsPlaceThePosition) {
  const std::uint32_t trough = Pixel(GetSysColor(COLOR_SCROLLBAR));
  const RECT troughColumn{8, 17, 9, 223};
  set(0, 9, 5, 0);  // half the range on a page: half the trough
  Pixels half = PixelsOf(bar_);
  EXPECT_NEAR(half.countIn(troughColumn, trough), 103, 1);
  EXPECT_NE(half.at(8, 20), trough);   // the thumb is at the top
  EXPECT_EQ(half.at(8, 215), trough);
  set(0, 9, 5, 5);
  Pixels end = PixelsOf(bar_);
  EXPECT_EQ(end.at(8, 20), trough);
  EXPECT_NE(end.at(8, 215), trough);   // and now at the bottom
}

TEST_F(ScrollBarTest, NothingToScrollWithDisableNoScrollShowsDisabledAndSendsNothing) {
  const std::uint32_t trough = Pixel(GetSysColor(COLOR_SCROLLBAR));
  const std::uint32_t gray = Pixel(GetSysColor(COLOR_GRAYTEXT));
  const std::uint32_t black = Pixel(GetSysColor(COLOR_BTNTEXT));
  const RECT troughArea{0, 17, 17, 223};
  struct Case {
    const char* name;
    int maximum;
    UINT page;
  };
  for (const Case& c : {Case{"range 0..0, page 1", 0, 1}, Case{"range 0..0, no page", 0, 0},
                        Case{"range smaller than the page", 3, 5}}) {
    set(0, c.maximum, c.page, 0, SIF_DISABLENOSCROLL);
    const Pixels p = PixelsOf(bar_);
    EXPECT_EQ(p.countIn(troughArea, trough), 17 * 206) << c.name;  // no thumb
    EXPECT_GT(p.count(gray), 4) << c.name;
    EXPECT_EQ(p.count(black), 0) << c.name;
    MessageLog::instance().clear();
    for (int y : {8, 100, 232}) click(POINT{291, y});
    EXPECT_TRUE(scrolls().empty()) << c.name;
  }
  // Something to scroll again: enabled again.
  set(0, 12, 1, 0, SIF_DISABLENOSCROLL);
  EXPECT_GT(PixelsOf(bar_).count(black), 4);
  MessageLog::instance().clear();
  click(POINT{291, 232});
  EXPECT_EQ(codesOf(scrolls()), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, ParentMayColourTheTrough) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HWND askedBy = nullptr;
  MessageLog::instance().setHandler([&](HWND, UINT message, WPARAM, LPARAM lParam)
                                        -> std::optional<LRESULT> {
    if (message != WM_CTLCOLORSCROLLBAR) return std::nullopt;
    askedBy = reinterpret_cast<HWND>(lParam);
    return reinterpret_cast<LRESULT>(red);
  });
  set(0, 9, 5, 0);
  EXPECT_EQ(askedBy, bar_);
  const Pixels p = PixelsOf(bar_);
  EXPECT_EQ(p.at(8, 215), Pixel(RGB(255, 0, 0)));
  EXPECT_NE(p.at(8, 20), Pixel(RGB(255, 0, 0)));  // the thumb keeps its face
  MessageLog::instance().setHandler(nullptr);
  DeleteObject(red);
}

TEST_F(ScrollBarTest, DisabledWindowSendsNothing) {
  set(0, 12, 1, 0);
  EnableWindow(bar_, false);
  DispatchPendingMessages();
  EXPECT_EQ(PixelsOf(bar_).count(Pixel(GetSysColor(COLOR_BTNTEXT))), 0);
  MessageLog::instance().clear();
  for (int y : {8, 100, 232}) click(POINT{291, y});
  EXPECT_TRUE(scrolls().empty());
}

TEST_F(ScrollBarTest, HeldArrowRepeatsUntilReleased) {
  SetClockMode(ClockMode::kVirtual);
  set(0, 100, 1, 0);
  MessageLog::instance().clear();
  input::MouseButton(parent_, input::Button::kLeft, true, 291, 232);
  DispatchMessagesFor(600);  // the press, then 400 to the first repeat and one every 50
  const auto held = codesOf(scrolls());
  EXPECT_EQ(held, std::vector<WORD>(6, SB_LINEDOWN));
  input::MouseButton(parent_, input::Button::kLeft, false, 291, 232);
  DispatchMessagesFor(600);
  EXPECT_EQ(codesOf(scrolls()).size(), held.size() + 1);
  EXPECT_EQ(codesOf(scrolls()).back(), SB_ENDSCROLL);
}

TEST_F(ControlsTest, HorizontalBarSendsWmHscroll) {
  HWND bar = control("ScrollBar", "", SBS_HORZ, 6, 10, 200, 200, 17);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = 20;
  info.nPage = 5;
  info.nPos = 8;
  SetScrollInfo(bar, SB_CTL, &info, true);
  DispatchPendingMessages();
  const std::vector<ScrollClickCase> cases = {
      {"left arrow", 15, SB_LINELEFT},
      {"right arrow", 205, SB_LINERIGHT},
      {"trough left of the thumb", 30, SB_PAGELEFT},
      {"trough right of the thumb", 190, SB_PAGERIGHT},
  };
  for (const ScrollClickCase& c : cases) {
    MessageLog::instance().clear();
    click(POINT{c.y, 208});
    const auto sent = RecordsOf(parent_, WM_HSCROLL);
    EXPECT_EQ(codesOf(sent), (std::vector<WORD>{c.code, SB_ENDSCROLL})) << c.name;
    EXPECT_TRUE(scrolls().empty()) << c.name;
  }
}

TEST_F(ControlsTest, OddlySizedBarsAndExtremeRangesStaySane) {
  struct Case {
    const char* name;
    int width;
    int height;
    int minimum;
    int maximum;
    UINT page;
  };
  const std::vector<Case> cases = {
      {"no size at all", 0, 0, 0, 10, 1},
      {"shorter than its two arrows", 17, 20, 0, 10, 1},
      {"one pixel thin", 1, 200, 0, 10, 0},
      {"the widest range", 17, 240, -2147483647 - 1, 2147483647, 1000},
      {"a page as large as the range", 17, 240, 0, 2147483647, 4294967295u},
  };
  for (const Case& c : cases) {
    HWND bar = control("ScrollBar", "", SBS_VERT, 7, 0, 0, c.width, c.height);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = c.minimum;
    info.nMax = c.maximum;
    info.nPage = c.page;
    info.nPos = 0;
    SetScrollInfo(bar, SB_CTL, &info, true);
    DispatchPendingMessages();
    MessageLog::instance().clear();
    for (int y = 0; y < c.height + 2; y += 3) {
      click(POINT{0, y}, POINT{0, y + 40});
      SCROLLINFO now;
      now.fMask = SIF_ALL;
      ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &now)) << c.name;
      EXPECT_GE(now.nTrackPos, now.nMin) << c.name;
      EXPECT_LE(now.nTrackPos, now.nMax) << c.name;
    }
    for (const Recorded& r : scrolls()) EXPECT_LE(LOWORD(r.wParam), SB_ENDSCROLL) << c.name;
    DestroyWindow(bar);
  }
}

TEST_F(ScrollBarTest, AnotherThreadsScrollCallsAreCarriedOutOnTheBarsThread) {
  set(0, 10, 1, 0);
  std::atomic<bool> done{false};
  int seen = -1;
  std::thread worker([&] {
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = 7;
    SetScrollInfo(bar_, SB_CTL, &info, true);
    seen = GetScrollPos(bar_, SB_CTL);
    done = true;
  });
  while (!done) DispatchMessagesFor(5);
  worker.join();
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 7);
}

// ---- Edit ----

TEST_F(ControlsTest, ReadOnlyEditPaintsWithTheColoursItsParentGives) {
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HWND askedBy = nullptr;
  HDC askedWith = nullptr;
  MessageLog::instance().setHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam)
                                        -> std::optional<LRESULT> {
    if (message != WM_CTLCOLORSTATIC) return std::nullopt;
    askedWith = reinterpret_cast<HDC>(wParam);
    askedBy = reinterpret_cast<HWND>(lParam);
    SetTextColor(askedWith, RGB(255, 0, 0));
    SetBkColor(askedWith, RGB(0, 255, 0));
    return reinterpret_cast<LRESULT>(blue);
  });
  HFONT font = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HWND edit = control("Edit", "IIIIII", ES_READONLY | ES_LEFT, 10, 0, 92, 254, 24);
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), true);
  DispatchPendingMessages();
  EXPECT_EQ(askedBy, edit);
  EXPECT_NE(askedWith, nullptr);
  const Pixels p = PixelsOf(edit);
  EXPECT_EQ(p.at(250, 12), Pixel(RGB(0, 0, 255)));  // beyond the text: the brush
  EXPECT_GT(p.count(Pixel(RGB(255, 0, 0))), 20);    // the letters
  EXPECT_GT(p.count(Pixel(RGB(0, 255, 0))), 20);    // between them, the text background
  // The text starts at the left.
  EXPECT_LT(p.columnsWith(Pixel(RGB(255, 0, 0))).first, 5);
  MessageLog::instance().setHandler(nullptr);
  DestroyWindow(edit);
  DeleteObject(font);
  DeleteObject(blue);
}

TEST_F(ControlsTest, EditTakesTheDefaultColoursWhenItsParentReturnsNoBrush) {
  HWND edit = control("Edit", "IIIIII", ES_READONLY, 10, 0, 92, 254, 16);
  const Pixels p = PixelsOf(edit);
  EXPECT_EQ(p.at(250, 8), Pixel(GetSysColor(COLOR_3DFACE)));
  EXPECT_GT(p.count(Pixel(GetSysColor(COLOR_WINDOWTEXT))), 10);
  // A writable edit asks with WM_CTLCOLOREDIT and gets the window colour.
  MessageLog::instance().clear();
  HWND writable = control("Edit", "x", 0, 11, 0, 120, 100, 16);
  EXPECT_FALSE(RecordsOf(parent_, WM_CTLCOLOREDIT).empty());
  EXPECT_EQ(PixelsOf(writable).at(90, 8), Pixel(GetSysColor(COLOR_WINDOW)));
}

TEST_F(ControlsTest, EditKeepsItsFont) {
  HFONT font = CreateFont(12, 0, 0, 0, 0, 0, 1, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  HWND edit = control("Edit", "address", ES_READONLY, 10, 0, 92, 254, 16);
  EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), 0);
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), true);
  EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  DestroyWindow(edit);
  DeleteObject(font);
}

TEST_F(ControlsTest, WritableEditTakesTypedTextAndReadOnlyRefusesIt) {
  HWND edit = control("Edit", "ab", 0, 12, 0, 92, 254, 16);
  HWND locked = control("Edit", "ab", ES_READONLY, 13, 0, 120, 254, 16);
  SetFocus(edit);
  MessageLog::instance().clear();
  for (char32_t c : {U'c', U'\x00e9', U'\b', U'd', U'\r'}) input::Character(parent_, c);
  DispatchPendingMessages();
  EXPECT_EQ(GetWindowTextString(edit), "abcd");
  const auto changes = commands();
  ASSERT_EQ(changes.size(), 4u);  // Return types nothing
  EXPECT_EQ(changes[0].wParam, MAKEWPARAM(12, EN_CHANGE));
  SetFocus(locked);
  input::Character(parent_, U'z');
  DispatchPendingMessages();
  EXPECT_EQ(GetWindowTextString(locked), "ab");
}

// The About window's way with its address line: its own procedure wraps the edit's.
WNDPROC g_editProcedure = nullptr;
int g_doubleClicks = 0;
int g_wrappedMessages = 0;

LRESULT LinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ++g_wrappedMessages;
  if (message == WM_LBUTTONDBLCLK) ++g_doubleClicks;
  return CallWindowProc(g_editProcedure, window, message, wParam, lParam);
}

TEST_F(ControlsTest, SubclassedEditGetsDoubleClicksAndItsOwnProcedureStillWorks) {
  HWND edit = control("Edit", "https://quorbcube.org/", WS_CHILD | ES_READONLY, 20, 0, 92, 254,
                      16);
  const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtr(edit, GWLP_WNDPROC));
  ASSERT_NE(own, nullptr);
  g_editProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LinkProcedure)));
  EXPECT_EQ(g_editProcedure, own);
  g_doubleClicks = 0;
  g_wrappedMessages = 0;

  click(POINT{20, 100});
  EXPECT_EQ(g_doubleClicks, 0);
  click(POINT{20, 100});
  EXPECT_EQ(g_doubleClicks, 1);
  EXPECT_GT(g_wrappedMessages, 2);

  // The edit's own procedure still answers through the wrapper: font, text, painting.
  HFONT font = CreateFont(12, 0, 0, 0, 0, 0, 1, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), true);
  EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  MessageLog::instance().clear();
  InvalidateRect(edit, nullptr, true);
  DispatchPendingMessages();
  EXPECT_EQ(RecordsOf(parent_, WM_CTLCOLORSTATIC).size(), 1u);
  DestroyWindow(edit);
  DeleteObject(font);
}

TEST_F(ControlsTest, ControlsWorkInsideAChildWindow) {
  HWND panel = child(parent_, 50, 40, 40, 200, 200);
  ASSERT_NE(panel, nullptr);
  HWND button = CreateWindowEx(0, "Button", "Inner", WS_CHILD | WS_VISIBLE, 10, 10, 60, 30, panel,
                               IdOf(51), nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  DispatchPendingMessages();
  MessageLog::instance().clear();
  click(POINT{40 + 20, 40 + 20});
  const auto sent = RecordsOf(panel, WM_COMMAND);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wParam, MAKEWPARAM(51, BN_CLICKED));
  EXPECT_TRUE(commands().empty());
}

}  // namespace
}  // namespace quorb::platform::testing
