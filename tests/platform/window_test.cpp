// Windows through their message path: the order of the messages of creation, showing, sizing,
// closing and destruction; the default procedure's duties; titles; frame metrics; classes;
// subclassing; children; and calls with handles that are not windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform_test_support.h"

namespace quorb::platform::testing {
namespace {

using WindowTest = PlatformTest;

// Creates windows of recording classes, acts on them through window calls or simulated input, and
// compares the logged messages with the expected order. A handler set on the log can answer a
// message itself or return nullopt to leave it to the default treatment. Clearing the log before
// an action keeps the messages of creation out of the comparison. This list works as a filter for
// MessagesTo: the result follows the order of arrival, not the order given here. Other tests check
// geometry, titles, classes and the answers to bad handles.
const std::vector<UINT> kLifecycle = {WM_NCCREATE,
                                      WM_CREATE,
                                      WM_SIZE,
                                      WM_MOVE,
                                      WM_SHOWWINDOW,
                                      WM_WINDOWPOSCHANGING,
                                      WM_WINDOWPOSCHANGED,
                                      WM_NCACTIVATE,
                                      WM_ACTIVATE,
                                      WM_SETFOCUS,
                                      WM_KILLFOCUS,
                                      WM_CLOSE,
                                      WM_DESTROY,
                                      WM_NCDESTROY,
                                      WM_ERASEBKGND,
                                      WM_PAINT};

TEST_F(WindowTest, CreationSendsNcCreateCreateSizeAndMoveWithTheClientSize) {
  int parameterSeen = 0;
  // Its address travels through CreateWindowEx as the creation parameter. Reading 7 back in
  // WM_CREATE shows that the pointer arrived unchanged.
  int marker = 7;
  MessageLog::instance().setHandler([&](HWND, UINT message, WPARAM,
                                        LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_CREATE) {
      // For WM_CREATE, lParam points to the creation record, which is read here while the message
      // is being handled.
      parameterSeen = *static_cast<int*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
    }
    return std::nullopt;
  });
  HWND w = CreateWindowEx(0, kRecordingClass, "Created", WS_OVERLAPPEDWINDOW, 10, 20, 200, 150,
                          nullptr, nullptr, nullptr, &marker);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(MessagesTo(w, kLifecycle),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(parameterSeen, 7);
  const auto sizes = RecordsOf(w, WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  // The sizing frame takes 4 pixels on each side, so 200 leaves 192. In height, 4 + 19 + 4 for
  // frame and caption leave 123 of 150.
  EXPECT_EQ(LOWORD(sizes[0].lParam), 200 - 8);
  EXPECT_EQ(HIWORD(sizes[0].lParam), 150 - 4 - 19 - 4);
  const auto moves = RecordsOf(w, WM_MOVE);
  ASSERT_EQ(moves.size(), 1u);
  // WM_MOVE carries the screen position of the client area, not of the window: 10 + 4 = 14 across
  // and 20 + 4 + 19 = 43 down.
  EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 10 + 4);
  EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 20 + 4 + 19);
  // The style has no WS_VISIBLE, so creation ends with a hidden window.
  EXPECT_FALSE(IsWindowVisible(w));
  DestroyWindow(w);
}

TEST_F(WindowTest, FirstShowingActivatesAndDeliversWmSizeLast) {
  HWND w = topLevel();
  ASSERT_NE(w, nullptr);
  MessageLog::instance().clear();
  // ShowWindow returns the earlier visibility, not success: 0 here because the window was hidden.
  EXPECT_EQ(ShowWindow(w, SW_SHOWNORMAL), 0);
  // Activation and focus come between the two position messages, and the size follows after both.
  // A procedure that sets up its drawing in WM_SIZE is thus already active by then.
  EXPECT_EQ(MessagesTo(w, kLifecycle),
            (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCACTIVATE, WM_ACTIVATE,
                               WM_SETFOCUS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);
  EXPECT_TRUE(backend().window(w).visible);

  // Hiding and showing again: no second WM_SIZE, the size has not changed.
  MessageLog::instance().clear();
  EXPECT_NE(ShowWindow(w, SW_HIDE), 0);
  EXPECT_EQ(ShowWindow(w, SW_SHOW), 0);
  EXPECT_TRUE(RecordsOf(w, WM_SIZE).empty());
  // One message for hiding and one for showing.
  EXPECT_EQ(RecordsOf(w, WM_SHOWWINDOW).size(), 2u);
}

TEST_F(WindowTest, PaintingErasesWithTheClassBrushAndValidates) {
  HWND w = topLevel();
  ShowWindow(w, SW_SHOW);
  RECT update;
  // Showing marks the client area as needing paint; the painting itself waits for the dispatch
  // below.
  EXPECT_NE(GetUpdateRect(w, &update, 0), 0);
  MessageLog::instance().clear();
  ASSERT_TRUE(DispatchPendingMessages());
  // The erase comes second because it is part of handling WM_PAINT, not a step before it.
  EXPECT_EQ(MessagesTo(w, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  // Painting has emptied the update region. If it had not, WM_PAINT would keep coming back.
  EXPECT_EQ(GetUpdateRect(w, &update, 0), 0);
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(CopyClientPixels(w, &pixels, &width, &height));
  EXPECT_EQ(width, 192);
  EXPECT_EQ(pixels[0], 0xFFC0C0C0u);  // the light grey stock brush
  EXPECT_EQ(pixels.back(), 0xFFC0C0C0u);

  // Validated: nothing more to paint.
  MessageLog::instance().clear();
  DispatchPendingMessages();
  EXPECT_TRUE(RecordsOf(w, WM_PAINT).empty());

  // Drawn over, then invalidated with erasing: the background comes back.
  HDC dc = GetDC(w);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(w, dc);
  ASSERT_TRUE(CopyClientPixels(w, &pixels, &width, &height));
  EXPECT_EQ(pixels[0], 0xFF000000u);
  // The last argument asks for erasing, so the black just drawn must give way to the class brush.
  InvalidateRect(w, nullptr, 1);
  // UpdateWindow has the paint carried out before it returns, so the pixels can be read without
  // dispatching messages.
  UpdateWindow(w);
  EXPECT_EQ(RecordsOf(w, WM_PAINT).size(), 1u);
  ASSERT_TRUE(CopyClientPixels(w, &pixels, &width, &height));
  EXPECT_EQ(pixels[0], 0xFFC0C0C0u);

  // Invalidated without erasing: painting leaves the pixels to the procedure.
  dc = GetDC(w);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(w, dc);
  InvalidateRect(w, nullptr, 0);
  UpdateWindow(w);
  ASSERT_TRUE(CopyClientPixels(w, &pixels, &width, &height));
  // The black survives: without the erase request, nothing in this painting touches the old
  // pixels.
  EXPECT_EQ(pixels[0], 0xFF000000u);
}

TEST_F(WindowTest, CloseDestroysParentBeforeChildrenAndNcDestroysChildrenFirst) {
  HWND w = topLevel();
  HWND a = child(w, 1, 0, 0, 10, 10);
  // A child of the child, so the order is tested over three levels.
  HWND b = child(a, 2, 0, 0, 5, 5);
  ASSERT_NE(b, nullptr);
  ShowWindow(w, SW_SHOW);
  MessageLog::instance().clear();
  // The default treatment of WM_CLOSE destroys the window, and SendMessage returns only
  // afterwards, so the log is complete here.
  EXPECT_EQ(SendMessage(w, WM_CLOSE, 0, 0), 0);
  std::vector<std::pair<HWND, UINT>> order;
  for (const Recorded& r : MessageLog::instance().entries()) {
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
      order.emplace_back(r.window, r.message);
  }
  // WM_DESTROY goes down the tree, when a parent can still reach its children. WM_NCDESTROY comes
  // back up, so each window gets its last message after those below it.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{w, WM_DESTROY},
                                                       {a, WM_DESTROY},
                                                       {b, WM_DESTROY},
                                                       {b, WM_NCDESTROY},
                                                       {a, WM_NCDESTROY},
                                                       {w, WM_NCDESTROY}}));
  EXPECT_EQ(MessagesTo(w, {WM_CLOSE, WM_DESTROY}), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
  // The destroyed window was the active one, and no other window is there to take its place.
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowTest, ClosingDoesNothingMoreWhenTheProcedureKeepsWmClose) {
  HWND w = topLevel();
  MessageLog::instance().setHandler(
      [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering here keeps the message from the default procedure, which would destroy the
        // window. A program asks whether to save at this point.
        if (message == WM_CLOSE) return 0;
        return std::nullopt;
      });
  input::Close(w);
  DispatchPendingMessages();
  // Closing through the input interface first arrives as a system command, and handling that leads
  // to WM_CLOSE.
  EXPECT_EQ(RecordsOf(w, WM_SYSCOMMAND).size(), 1u);
  EXPECT_EQ(RecordsOf(w, WM_CLOSE).size(), 1u);
  EXPECT_TRUE(IsWindow(w));
}

TEST_F(WindowTest, DestroyingAnOwnerDestroysItsOwnedWindowsFirst) {
  HWND owner = topLevel("Owner");
  // For a popup the parent argument names an owner, not a parent: the window is not placed inside
  // the other one but ends together with it.
  HWND owned = CreateWindowEx(0, kRecordingClass, "Owned", WS_POPUP, 0, 0, 50, 50, owner, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(GetParent(owned), owner);
  MessageLog::instance().clear();
  DestroyWindow(owner);
  std::vector<HWND> destroyed;
  for (const Recorded& r : MessageLog::instance().entries()) {
    if (r.message == WM_DESTROY) destroyed.push_back(r.window);
  }
  // The owned window goes first, so it does not exist for a moment without its owner.
  EXPECT_EQ(destroyed, (std::vector<HWND>{owned, owner}));
  EXPECT_FALSE(IsWindow(owned));
}

// One way of refusing creation: the message to answer, the answer that refuses, and the messages
// the half-made window should still see.
struct RefusalCase {
  const char* name;
  UINT message;
  LRESULT answer;
  std::vector<UINT> expected;
};

class CreationRefusalTest : public PlatformTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CreationRefusalTest, RefusedCreationLeavesNoWindow) {
  const RefusalCase& c = GetParam();
  MessageLog::instance().setHandler(
      [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Only the message under test gets the refusing answer; the others take their normal
        // course.
        if (message == c.message) return c.answer;
        return std::nullopt;
      });
  HWND w = CreateWindowEx(0, kRecordingClass, "Refused", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                          100, 100, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(w, nullptr);
  ASSERT_FALSE(MessageLog::instance().entries().empty());
  // The call returned null, so the log is the only source of the handle that the half-made window
  // had.
  const HWND attempted = MessageLog::instance().entries().front().window;
  EXPECT_FALSE(IsWindow(attempted));
  EXPECT_EQ(MessagesTo(attempted, kLifecycle), c.expected);
}

// Refusing WM_NCCREATE takes a 0, and the window gets just WM_NCDESTROY. Refusing WM_CREATE takes
// -1, and as that stage is later, WM_DESTROY comes as well. Although the style asks for a visible
// window, neither case reaches WM_SHOWWINDOW.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CreationRefusalTest,
    ::testing::Values(RefusalCase{"NcCreateFalse", WM_NCCREATE, 0, {WM_NCCREATE, WM_NCDESTROY}},
                      RefusalCase{"CreateMinusOne",
                                  WM_CREATE,
                                  -1,
                                  {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WindowTest, TitlesAreSetReadTruncatedAndShown) {
  HWND w = topLevel("Quorb Cube");
  ASSERT_NE(w, nullptr);
  char buffer[64] = {};
  // The count leaves out the terminating zero: 10 characters for this title.
  EXPECT_EQ(GetWindowText(w, buffer, sizeof(buffer)), 10);
  EXPECT_STREQ(buffer, "Quorb Cube");
  EXPECT_EQ(backend().window(w).title, "Quorb Cube");
  EXPECT_NE(SetWindowText(w, "Quorb Cube - Finding Solution"), 0);
  EXPECT_EQ(GetWindowTextLength(w), 29);
  char small[6] = {};
  // Six bytes hold five characters and the terminator. The text is cut to fit and always ended,
  // and the title itself stays whole.
  EXPECT_EQ(GetWindowText(w, small, sizeof(small)), 5);
  EXPECT_STREQ(small, "Quorb");
  EXPECT_EQ(backend().window(w).title, "Quorb Cube - Finding Solution");
  // A null class name matches windows of every class.
  EXPECT_EQ(FindWindow(nullptr, "Quorb Cube - Finding Solution"), w);
  EXPECT_EQ(FindWindow(kRecordingClass, "Quorb Cube - Finding Solution"), w);
  // Titles are compared whole. The old title is also the beginning of the new one, but a beginning
  // does not match.
  EXPECT_EQ(FindWindow(nullptr, "Quorb Cube"), nullptr);
  EXPECT_EQ(RecordsOf(w, WM_SETTEXT).size(), 1u);
}

// Pairs an outer size with the client size it should leave, so the difference is the frame that
// the style, extended style and menu take up.
struct FrameCase {
  const char* name;
  DWORD style;
  DWORD exStyle;
  bool menu;
  int outerWidth;
  int outerHeight;
  int clientWidth;
  int clientHeight;
};

class FrameMetricsTest : public PlatformTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameMetricsTest, ClientSizeAndAdjustWindowRectAgree) {
  const FrameCase& c = GetParam();
  // The menu's content does not matter here, only the height that its bar takes from the client
  // area.
  HMENU menu = c.menu ? LoadMenuFromText("POPUP \"File\" BEGIN MENUITEM \"Exit\", 1 END") : nullptr;
  HWND w = topLevel("Frame", c.style, c.outerWidth, c.outerHeight, menu, c.exStyle);
  ASSERT_NE(w, nullptr);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, c.clientWidth);
  EXPECT_EQ(client.bottom, c.clientHeight);
  // The calculation runs backwards: from the client size, AdjustWindowRectEx must arrive at the
  // outer size given above. It moves left and top below zero. For the window with a menu, {0, 0,
  // 392, 378} becomes {-4, -42, 396, 382}, which is 400 by 424.
  RECT adjusted{0, 0, c.clientWidth, c.clientHeight};
  ASSERT_NE(AdjustWindowRectEx(&adjusted, c.style, c.menu ? 1 : 0, c.exStyle), 0);
  EXPECT_EQ(adjusted.right - adjusted.left, c.outerWidth);
  EXPECT_EQ(adjusted.bottom - adjusted.top, c.outerHeight);
  // The client area sits where the frame puts it.
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  RECT outer;
  GetWindowRect(w, &outer);
  // The negated left and top are the distance from the window's corner to its client area, 4 and
  // 42 in the same example. This catches a frame with the right total but split wrongly between
  // its sides.
  EXPECT_EQ(origin.x - outer.left, -adjusted.left);
  EXPECT_EQ(origin.y - outer.top, -adjusted.top);
}

// The differences add up from parts. A sizing frame takes 4 per side, a caption 19, a menu bar 19:
// 8 + 19 + 19 = 46. A fixed frame takes 3 per side, so 390 - 6 - 19 = 365. A thin border takes 1
// per side, and the client edge adds 2 more, so 100 - 6 = 94. The tool window's caption is lower:
// 50 - 6 - 15 = 29.
INSTANTIATE_TEST_SUITE_P(
    Styles, FrameMetricsTest,
    ::testing::Values(
        // The main window: 8 and 46 pixels of frame, as the program's arithmetic expects.
        FrameCase{"OverlappedWithMenu", WS_OVERLAPPEDWINDOW, 0, true, 400, 424, 392, 378},
        FrameCase{"OverlappedPlain", WS_OVERLAPPEDWINDOW, 0, false, 400, 424, 392, 397},
        FrameCase{"CaptionFixedFrame", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, false, 306, 390,
                  300, 365},
        FrameCase{"PopupCaption", WS_POPUPWINDOW | WS_CAPTION, 0, false, 260, 133, 254, 108},
        FrameCase{"PopupBorder", WS_POPUP | WS_BORDER, 0, false, 100, 50, 98, 48},
        FrameCase{"PopupBare", WS_POPUP, 0, false, 100, 50, 100, 50},
        FrameCase{"ClientEdge", WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, false, 100, 50, 94, 44},
        FrameCase{"ToolWindow", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, false, 100, 50, 94, 29}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WindowTest, SystemMetricsMatchTheFrames) {
  EXPECT_EQ(2 * GetSystemMetrics(SM_CXSIZEFRAME), 8);
  // The metrics have to give the same sum as the real frame, 19 + 19 + 2 * 4 = 46, since a program
  // may compute its window size from them.
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                2 * GetSystemMetrics(SM_CYSIZEFRAME),
            46);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  // An unknown index answers 0.
  EXPECT_EQ(GetSystemMetrics(9999), 0);
}

TEST_F(WindowTest, UserSizingHandsTheRectangleToWmSizingAndTakesItBack) {
  HWND w = topLevel("Square", WS_OVERLAPPEDWINDOW, 400, 400);
  ShowWindow(w, SW_SHOW);
  DispatchPendingMessages();
  // The procedure keeps the window square, following the width, as the main window does.
  MessageLog::instance().setHandler(
      [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_SIZING) {
          auto* rect = reinterpret_cast<RECT*>(lParam);
          // The handler changes the proposed rectangle in place through the pointer in lParam. The
          // caller must read it back after the message, or the window would stay 400 high.
          rect->bottom = rect->top + (rect->right - rect->left);
        }
        return std::nullopt;
      });
  MessageLog::instance().clear();
  RECT outer;
  GetWindowRect(w, &outer);
  // Only the right edge is dragged, to a width of 500, while the proposed height remains 400. The
  // height of 500 found later can only come from the handler.
  ASSERT_TRUE(
      input::Resize(w, RECT{outer.left, outer.top, outer.left + 500, outer.bottom}, WMSZ_RIGHT));
  EXPECT_EQ(MessagesTo(w, {WM_ENTERSIZEMOVE, WM_SIZING, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
                           WM_SIZE, WM_EXITSIZEMOVE}),
            (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_SIZING, WM_WINDOWPOSCHANGING,
                               WM_WINDOWPOSCHANGED, WM_SIZE, WM_EXITSIZEMOVE}));
  const auto sizing = RecordsOf(w, WM_SIZING);
  ASSERT_EQ(sizing.size(), 1u);
  EXPECT_EQ(sizing[0].wParam, WMSZ_RIGHT);
  POINT cursor;
  GetCursorPos(&cursor);
  // The right edge of a rectangle is exclusive, so a window of width 500 has its last column at
  // left + 499.
  EXPECT_EQ(cursor.x, outer.left + 499) << "on the dragged edge";
  GetWindowRect(w, &outer);
  EXPECT_EQ(outer.right - outer.left, 500);
  EXPECT_EQ(outer.bottom - outer.top, 500);
  const auto sizes = RecordsOf(w, WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  // The client size follows from the square: 500 - 8 = 492 wide and 500 - 27 = 473 high, as there
  // is no menu.
  EXPECT_EQ(LOWORD(sizes[0].lParam), 492);
  EXPECT_EQ(HIWORD(sizes[0].lParam), 473);
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(CopyClientPixels(w, &pixels, &width, &height));
  // The pixel buffer must have grown along with the client area, or drawing at the new size would
  // not fit.
  EXPECT_EQ(width, 492);
  EXPECT_EQ(height, 473);
  EXPECT_EQ(backend().window(w).windowRect.right - backend().window(w).windowRect.left, 500);
  // The class redraws on any size change.
  RECT update;
  // The whole new width needs paint, not just the strip that was added on the right.
  EXPECT_NE(GetUpdateRect(w, &update, 0), 0);
  EXPECT_EQ(update.right, 492);
}

TEST_F(WindowTest, ResizeClientAimsAtTheClientSize) {
  HWND w = topLevel();
  // The arguments are a client size, so the frame has to be added before the window itself is
  // resized.
  ASSERT_TRUE(input::ResizeClient(w, 300, 250));
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 250);
  const auto sizing = RecordsOf(w, WM_SIZING);
  ASSERT_EQ(sizing.size(), 1u);
  EXPECT_EQ(sizing[0].wParam, WMSZ_BOTTOMRIGHT);
}

// A drag that the desktop reports step by step: one WM_ENTERSIZEMOVE before the steps, each
// step's sizing and size, one WM_EXITSIZEMOVE after them.
TEST_F(WindowTest, ADragInStepsIsOneSizeMoveLoop) {
  HWND w = topLevel();
  MessageLog::instance().clear();
  // Opens the loop by sending WM_ENTERSIZEMOVE. The steps have to come between this call and
  // EndSizing.
  ASSERT_TRUE(input::BeginSizing(w));
  ASSERT_TRUE(input::SizingStep(w, 300, 250));
  // Only the width changes from the step before, so this step counts as a drag of the right edge;
  // the last WM_SIZING must carry that edge.
  ASSERT_TRUE(input::SizingStep(w, 320, 250));
  ASSERT_TRUE(input::EndSizing(w));
  EXPECT_EQ(MessagesTo(w, {WM_ENTERSIZEMOVE, WM_SIZING, WM_SIZE, WM_EXITSIZEMOVE}),
            (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_SIZING, WM_SIZE, WM_SIZING, WM_SIZE,
                               WM_EXITSIZEMOVE}));
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 250);
  EXPECT_EQ(RecordsOf(w, WM_SIZING).back().wParam, WMSZ_RIGHT);
}

// The maximize box: the window takes the whole screen, says so in WM_SIZE and its style, and
// the restore box gives its rectangle back.
TEST_F(WindowTest, MaximizeFillsTheScreenAndRestoreGivesTheRectangleBack) {
  HWND w = topLevel("Wide", WS_OVERLAPPEDWINDOW, 400, 300);
  ShowWindow(w, SW_SHOW);
  // Gives the window a position and size of its own, so the restore has a definite rectangle to
  // return to.
  ASSERT_TRUE(MoveWindow(w, 30, 40, 400, 300, 1));
  DispatchPendingMessages();
  MessageLog::instance().clear();
  input::Maximize(w);
  EXPECT_TRUE(IsZoomed(w));
  // The state shows in the style bits as well, where a program may look instead of calling
  // IsZoomed.
  EXPECT_NE(GetWindowLong(w, GWL_STYLE) & static_cast<LONG>(WS_MAXIMIZE), 0);
  RECT outer;
  GetWindowRect(w, &outer);
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(outer.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(outer.bottom, GetSystemMetrics(SM_CYSCREEN));
  // No drag of the frame: no sizing and no size-move loop.
  EXPECT_TRUE(RecordsOf(w, WM_SIZING).empty());
  EXPECT_TRUE(RecordsOf(w, WM_ENTERSIZEMOVE).empty());
  auto sizes = RecordsOf(w, WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wParam, SIZE_MAXIMIZED);
  // Asked again, nothing changes.
  input::Maximize(w);
  // The count stays at 1 because the window was already maximized.
  EXPECT_EQ(RecordsOf(w, WM_SIZE).size(), 1u);

  input::Restore(w);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &outer);
  EXPECT_EQ(outer.left, 30);
  EXPECT_EQ(outer.top, 40);
  EXPECT_EQ(outer.right - outer.left, 400);
  EXPECT_EQ(outer.bottom - outer.top, 300);
  sizes = RecordsOf(w, WM_SIZE);
  ASSERT_EQ(sizes.size(), 2u);
  // The size message names the new state, so the procedure can tell a restore from becoming
  // maximized.
  EXPECT_EQ(sizes[1].wParam, SIZE_RESTORED);
  // A restored window has nothing to restore.
  input::Restore(w);
  // Still two: restoring a window that is not maximized sends nothing.
  EXPECT_EQ(RecordsOf(w, WM_SIZE).size(), 2u);
}

int g_subclassCalls = 0;
// Holds the procedure that was replaced. SubclassProcedure passes each message on to it, so it has
// to be set while the subclass is installed.
WNDPROC g_previousProcedure = nullptr;

// Adds 42 to the old procedure's answer for one message and passes the others through unchanged.
// The visible sum shows that both procedures ran.
LRESULT SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    ++g_subclassCalls;
    return 42 + CallWindowProc(g_previousProcedure, window, message, wParam, lParam);
  }
  return CallWindowProc(g_previousProcedure, window, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedureAndChainsToTheOld) {
  HWND w = topLevel();
  MessageLog::instance().setHandler(
      [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 1) return 100;
        return std::nullopt;
      });
  g_subclassCalls = 0;
  // Replacing the procedure returns the old one, and keeping it is the only way to chain.
  g_previousProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProcedure)));
  EXPECT_EQ(g_previousProcedure, &RecordingProcedure);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(w, GWLP_WNDPROC)), &SubclassProcedure);
  // The handler answers 100 in the old procedure and the subclass adds 42, which makes 142.
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 142);
  EXPECT_EQ(g_subclassCalls, 1);
  EXPECT_EQ(RecordsOf(w, WM_USER + 1).size(), 1u);
  // Puts the old procedure back, so messages sent while the test is torn down no longer pass
  // through the globals.
  SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProcedure));
}

TEST_F(WindowTest, WindowDataAndStylesAreKept) {
  HWND w = topLevel();
  // Setting returns the previous value, which for a new window is 0; it does not report success.
  EXPECT_EQ(SetWindowLongPtr(w, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 1234);
  EXPECT_EQ(GetWindowLongPtr(w, GWL_STYLE) & static_cast<LONG_PTR>(WS_THICKFRAME),
            static_cast<LONG_PTR>(WS_THICKFRAME));
  const LONG_PTR ex = GetWindowLongPtr(w, GWL_EXSTYLE);
  // The old bits are read first and combined with the new one, because the call replaces the whole
  // value.
  SetWindowLongPtr(w, GWL_EXSTYLE, ex | static_cast<LONG_PTR>(WS_EX_APPWINDOW));
  EXPECT_NE(GetWindowLongPtr(w, GWL_EXSTYLE) & static_cast<LONG_PTR>(WS_EX_APPWINDOW), 0);
  // Extra bytes the class did not ask for are not there.
  EXPECT_EQ(SetWindowLongPtr(w, 0, 5), 0);
  EXPECT_EQ(GetWindowLongPtr(w, 0), 0);
  // An owner chain cannot loop.
  HWND other = topLevel("Other");
  // The 0 is the previous owner, meaning none. The next line shows that the change took effect.
  EXPECT_EQ(SetWindowLongPtr(other, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(w)), 0);
  EXPECT_EQ(GetParent(other), w);
  // Would make the two windows own each other. It has to be refused, since code that follows
  // owners upwards would then not come to an end.
  SetWindowLongPtr(w, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(other));
  EXPECT_EQ(GetParent(w), nullptr);
}

TEST_F(WindowTest, ClassesAreUniqueWithoutCaseAndStayWhileWindowsExist) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = RecordingProcedure;
  wc.lpszClassName = "platformtestwindow";
  EXPECT_EQ(RegisterClassEx(&wc), 0) << "the same name in other letters";
  wc.lpszClassName = "SecondTestClass";
  wc.lpfnWndProc = nullptr;
  EXPECT_EQ(RegisterClassEx(&wc), 0) << "no procedure";
  wc.lpfnWndProc = RecordingProcedure;
  wc.cbSize = 12;
  EXPECT_EQ(RegisterClassEx(&wc), 0) << "wrong record size";
  EXPECT_EQ(RegisterClassEx(nullptr), 0);
  wc.cbSize = sizeof(WNDCLASSEX);
  const ATOM atom = RegisterClassEx(&wc);
  ASSERT_NE(atom, 0);
  // The atom from registration stands in for the class name, packed into the pointer argument.
  HWND w = CreateWindowEx(0, MAKEINTATOM(atom), "ByAtom", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  char name[32];
  // The length of the registered name without its terminator. The window was created by atom and
  // still reports the name as it was first spelled.
  EXPECT_EQ(GetClassName(w, name, sizeof(name)), 15);
  EXPECT_STREQ(name, "SecondTestClass");
  // Class names are looked up without regard to case, so this finds the class and fails only
  // because of the window.
  EXPECT_EQ(UnregisterClass("secondtestclass", nullptr), 0) << "a window of it exists";
  DestroyWindow(w);
  // The same call succeeds as soon as the last window of the class is gone.
  EXPECT_NE(UnregisterClass("secondtestclass", nullptr), 0);
  EXPECT_EQ(CreateWindowEx(0, "SecondTestClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, nullptr),
            nullptr);
}

TEST_F(WindowTest, ChildrenArePlacedInTheirParentsClientArea) {
  // A bare popup has no frame, so its client area begins at the window's own corner, (10, 20).
  HWND w = topLevel("Parent", WS_POPUP, 300, 200);
  HWND c = child(w, 7, 20, 30, 40, 50);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(GetDlgItem(w, 7), c);
  EXPECT_EQ(GetDlgCtrlID(c), 7);
  EXPECT_EQ(GetParent(c), w);
  EXPECT_EQ(GetAncestor(c, GA_ROOT), w);
  EXPECT_NE(IsChild(w, c), 0);
  POINT p{0, 0};
  ClientToScreen(c, &p);
  // The child's corner on screen is the parent's client corner plus its own offset: 30 across and
  // 50 down.
  EXPECT_EQ(p.x, 10 + 20);
  EXPECT_EQ(p.y, 20 + 30);
  ShowWindow(w, SW_SHOW);
  // The point (35, 55) lies inside the child, which covers 30 to 70 across and 50 to 100 down. The
  // next point, (15, 25), is outside it and belongs to the parent.
  EXPECT_EQ(WindowFromPoint(POINT{10 + 25, 20 + 35}), c);
  EXPECT_EQ(WindowFromPoint(POINT{10 + 5, 20 + 5}), w);
  EXPECT_EQ(CreateWindowEx(0, kRecordingChildClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, nullptr),
            nullptr)
      << "a child needs a parent";
}

TEST_F(WindowTest, PostedMessagesComeInOrderAndQuitComesLast) {
  HWND w = topLevel();
  DispatchPendingMessages();
  PostMessage(w, WM_USER + 1, 1, 0);
  // Asked for between the two posts, yet it arrives after both: the quit is held back until the
  // posted messages have been taken, so work already queued is not lost.
  PostQuitMessage(3);
  PostMessage(w, WM_USER + 2, 2, 0);
  MSG m;
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_USER + 1);
  EXPECT_EQ(m.hwnd, w);
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_USER + 2);
  // GetMessage returns 0 only for the quit message, which is what ends an ordinary message loop.
  // The exit code arrives in wParam.
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  PostQuitMessage(4);
  int exitCode = 0;
  // The driver reports a quit by returning false and handing out the exit code, so the code that
  // calls it knows to stop.
  EXPECT_FALSE(DispatchPendingMessages(&exitCode));
  EXPECT_EQ(exitCode, 4);
}

TEST_F(WindowTest, APaintThatNeverValidatesCannotHoldUpTheDriver) {
  HWND w = topLevel();
  MessageLog::instance().setHandler(
      [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The update region stays as it was, so the window goes on asking for paint and each
        // dispatch finds another WM_PAINT.
        if (message == WM_PAINT) return 0;  // neither BeginPaint nor the default
        return std::nullopt;
      });
  ShowWindow(w, SW_SHOW);
  ASSERT_TRUE(DispatchPendingMessages());
  const auto paints = RecordsOf(w, WM_PAINT).size();
  EXPECT_GE(paints, 1u);
  // The exact number is left open; what counts is that the driver gives up after a few repeats and
  // returns.
  EXPECT_LE(paints, 8u);
}

TEST_F(WindowTest, HandlesThatAreNotWindowsAreRefusedQuietly) {
  HWND stale = topLevel();
  DestroyWindow(stale);
  // Two kinds of bad handle: a number that was not handed out, and the handle of a window that has
  // since been destroyed. The second must not reach leftover state.
  for (HWND bad : {reinterpret_cast<HWND>(static_cast<std::uintptr_t>(5)), stale}) {
    // Names the handle in failure messages, since the same checks run for both.
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(bad));
    RECT r;
    POINT p{};
    char text[8];
    PAINTSTRUCT ps;
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
    EXPECT_EQ(PostMessage(bad, WM_USER, 0, 0), 0);
    EXPECT_EQ(DestroyWindow(bad), 0);
    EXPECT_EQ(ShowWindow(bad, SW_SHOW), 0);
    EXPECT_EQ(SetWindowText(bad, "x"), 0);
    EXPECT_EQ(GetWindowText(bad, text, sizeof(text)), 0);
    EXPECT_EQ(GetWindowRect(bad, &r), 0);
    EXPECT_EQ(GetClientRect(bad, &r), 0);
    EXPECT_EQ(ClientToScreen(bad, &p), 0);
    EXPECT_EQ(SetWindowPos(bad, nullptr, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(SetTimer(bad, 1, 100, nullptr), 0u);
    EXPECT_EQ(KillTimer(bad, 1), 0);
    EXPECT_EQ(InvalidateRect(bad, nullptr, 1), 0);
    EXPECT_EQ(GetDC(bad), nullptr);
    EXPECT_EQ(BeginPaint(bad, &ps), nullptr);
    EXPECT_EQ(GetMenu(bad), nullptr);
    EXPECT_EQ(SetMenu(bad, nullptr), 0);
    EXPECT_EQ(GetWindowLongPtr(bad, GWLP_WNDPROC), 0);
    EXPECT_EQ(SetWindowLongPtr(bad, GWLP_USERDATA, 1), 0);
    // The default procedure is called directly here, so it has to check the handle itself before
    // painting or setting a title.
    EXPECT_EQ(DefWindowProc(bad, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(DefWindowProc(bad, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")), 0);
    // A bad parent has the same effect as none: the child is not created.
    EXPECT_EQ(CreateWindowEx(0, kRecordingChildClass, "", WS_CHILD, 0, 0, 1, 1, bad, nullptr,
                             nullptr, nullptr),
              nullptr);
    EXPECT_FALSE(input::MenuCommand(bad, 1));
    // Input functions that give no result to check; the test is that they return without
    // disturbing anything.
    input::MouseButton(bad, input::Button::kLeft, true, 1, 1);
    input::MouseButton(bad, input::Button::kLeft, false, 1, 1);
    input::Character(bad, 'a');
    EXPECT_FALSE(input::ResizeClient(bad, 10, 10));
    MSG m{};
    m.hwnd = bad;
    m.message = WM_PAINT;
    // A message filled in by hand can name a bad window too, and dispatching it must answer 0.
    EXPECT_EQ(DispatchMessage(&m), 0);
  }
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                           nullptr),
            nullptr);
  EXPECT_EQ(
      CreateWindowEx(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  // The third possible answer besides 1 and 0: -1 reports an error, here because there is nowhere
  // to store the message.
  EXPECT_EQ(GetMessage(nullptr, nullptr, 0, 0), -1);
  // After all the refused calls the queue still works, and none of them has caused a quit.
  EXPECT_TRUE(DispatchPendingMessages());
}

}  // namespace
}  // namespace quorb::platform::testing
