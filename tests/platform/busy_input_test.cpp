// What a long task on the windows' thread can learn before it reads its messages: the key
// state as the keyboard has it (GetAsyncKeyState), a click on the close box (IsClosePending),
// and KeepResponsive reaching the backend only from that thread.
#include <gtest/gtest.h>

#include <thread>

#include "platform_test_support.h"

namespace quorb::platform::testing {
namespace {

using BusyInputTest = PlatformTest;

constexpr SHORT kHeld = static_cast<SHORT>(0x8000);
constexpr SHORT kPressedSince = 1;

TEST_F(BusyInputTest, AsyncKeyStateHoldsAPressUntilItIsAskedFor) {
  HWND w = topLevel();
  GetAsyncKeyState(VK_ESCAPE);  // forgets presses of earlier tests
  input::KeyDown(w, VK_ESCAPE, 0x1B);
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), kHeld | kPressedSince);
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), kHeld) << "the press was told once";
  input::KeyUp(w, VK_ESCAPE);
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  // A tap between two looks is not lost.
  input::Character(w, 0x1B);
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), kPressedSince);
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  // Ahead of its messages: none of them has been read yet.
  MSG queued;
  EXPECT_NE(PeekMessage(&queued, w, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE), 0);
  // A backend that holds its input back tells the key itself.
  input::KeyAhead('S', true);
  EXPECT_EQ(GetAsyncKeyState('S'), kHeld | kPressedSince);
  input::KeyAhead('S', false);
  EXPECT_EQ(GetAsyncKeyState('S'), 0);
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(256), 0);
}

TEST_F(BusyInputTest, ACloseBoxClickIsPendingUntilItsRequestIsHandled) {
  HWND w = topLevel("Closing");
  HWND other = topLevel("Staying");
  EXPECT_FALSE(IsClosePending(w));
  input::Close(w);
  EXPECT_TRUE(IsClosePending(w));
  EXPECT_FALSE(IsClosePending(other));
  DispatchPendingMessages();
  EXPECT_FALSE(IsWindow(w)) << "the default handling closes the window";
  EXPECT_FALSE(IsClosePending(w));
  input::CloseAhead(other);
  EXPECT_TRUE(IsClosePending(other));
}

TEST_F(BusyInputTest, KeepResponsiveReachesTheBackendFromTheWindowsThreadOnly) {
  topLevel();
  int calls = 0;
  backend().setBusyInput([&calls] { ++calls; });
  KeepResponsive();
  EXPECT_EQ(calls, 1);
  Sleep(0);
  EXPECT_EQ(calls, 2) << "a pause keeps the windows responsive too";
  std::thread([] { KeepResponsive(); }).join();
  EXPECT_EQ(calls, 2);
  backend().setBusyInput(nullptr);
  KeepResponsive();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace quorb::platform::testing
