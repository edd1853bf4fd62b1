// The shared class's procedure hands every message, from the first on, to the window it
// belongs to, and forgets a window once it is gone or could not be created.
#include "windows/sub_window_router.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/win_api.h"
#include "state/window_names.h"
#include "windows/secondary_windows.h"

namespace quorb {
namespace {

// CreateSubWindow gets the address of one of these and fills it in. The tests expect it to hold
// the handle from the window's first message on and to be null again after destruction or a failed
// creation.
platform::HWND g_first = nullptr;
platform::HWND g_second = nullptr;

struct Seen {
  platform::HWND window;
  platform::UINT message;
  platform::HWND storedHandle;  // what the window's variable held when the message came
};
std::vector<Seen> g_firstSeen;
std::vector<Seen> g_secondSeen;
// Read only by FirstProc, so a refused creation can be staged only for a window that uses that
// procedure.
bool g_failCreation = false;

platform::LRESULT FirstProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                            platform::LPARAM lParam) {
  // Logged before the refusal below, with g_first copied at that moment: looking at the variable
  // after the creation could not show whether it was set in time.
  g_firstSeen.push_back(Seen{window, message, g_first});
  // Answering WM_CREATE with -1 makes the system destroy the window and the creation return null.
  // WM_NCCREATE has already passed by then, so the router has to undo an entry it has already
  // made.
  if (message == platform::WM_CREATE && g_failCreation) return -1;
  return platform::DefWindowProc(window, message, wParam, lParam);
}

platform::LRESULT SecondProc(platform::HWND window, platform::UINT message,
                             platform::WPARAM wParam, platform::LPARAM lParam) {
  g_secondSeen.push_back(Seen{window, message, g_second});
  return platform::DefWindowProc(window, message, wParam, lParam);
}

class SubWindowRouterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::headless::Install();
    platform::WNDCLASSEX subClass;
    // The class knows only the shared procedure. FirstProc and SecondProc are not registered
    // anywhere; they reach the router as arguments of CreateSubWindow.
    subClass.lpfnWndProc = SecondaryWindowProc;
    subClass.lpszClassName = kSubWindowClass;
    ASSERT_NE(platform::RegisterClassEx(&subClass), 0);
  }
  void SetUp() override {
    g_firstSeen.clear();
    g_secondSeen.clear();
    g_failCreation = false;
  }
  void TearDown() override {
    // This relies on the router clearing the variable of a window that is gone; a stale handle
    // would be destroyed a second time here. It also runs after a failed ASSERT, so the next test
    // starts without open windows.
    if (g_first != nullptr) platform::DestroyWindow(g_first);
    if (g_second != nullptr) platform::DestroyWindow(g_second);
  }
};

TEST_F(SubWindowRouterTest, EveryMessageFromTheFirstReachesTheWindowsOwnProcedure) {
  const platform::HWND first = CreateSubWindow(&g_first, FirstProc, "First", 306, 390);
  const platform::HWND second = CreateSubWindow(&g_second, SecondProc, "Second", 596, 142);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(g_first, first);
  EXPECT_EQ(g_second, second);

  // The two numbers differ, so messages delivered to the wrong procedure would show up as the
  // wrong last entry in the logs.
  platform::SendMessage(first, platform::WM_USER, 0, 0);
  platform::SendMessage(second, platform::WM_USER + 1, 0, 0);

  ASSERT_FALSE(g_firstSeen.empty());
  ASSERT_FALSE(g_secondSeen.empty());
  // WM_NCCREATE arrives before CreateSubWindow has returned a handle, so the router cannot wait
  // for the return value to learn whose window this is.
  EXPECT_EQ(g_firstSeen.front().message, platform::WM_NCCREATE);
  for (const Seen& seen : g_firstSeen) {
    EXPECT_EQ(seen.window, first);
    EXPECT_EQ(seen.storedHandle, first) << "message " << seen.message;
  }
  for (const Seen& seen : g_secondSeen) EXPECT_EQ(seen.window, second);
  EXPECT_EQ(g_firstSeen.back().message, platform::WM_USER);
  EXPECT_EQ(g_secondSeen.back().message, platform::WM_USER + 1);
}

// The headless backend, except that showing a new window on the screen sends an open window a
// message first, before the new window has any: a desktop may do that while a window is made.
class NudgingBackend final : public platform::Backend {
 public:
  explicit NudgingBackend(platform::HWND nudged) : nudged_(nudged) {}

  void createWindow(const platform::TopLevelWindowInfo& info) override {
    headless_.createWindow(info);
    // SendMessage returns only after the receiving procedure has run, so the nudge is handled in
    // the middle of the second window's creation. A router that took the next message to arrive as
    // the new window's own would hand it to SecondProc.
    platform::SendMessage(nudged_, kNudge, 0, 0);
  }
  // From here on the calls pass through unchanged, so creation is the one point where the two
  // backends differ.
  void destroyWindow(platform::HWND window) override { headless_.destroyWindow(window); }
  void showWindow(platform::HWND window, bool visible) override {
    headless_.showWindow(window, visible);
  }
  void setTitle(platform::HWND window, std::string_view title) override {
    headless_.setTitle(window, title);
  }
  void placeWindow(platform::HWND window, const platform::RECT& windowRect,
                   const platform::RECT& clientRect) override {
    headless_.placeWindow(window, windowRect, clientRect);
  }
  void menuChanged(platform::HWND window, platform::HMENU menu) override {
    headless_.menuChanged(window, menu);
  }
  void present(platform::HWND window, const platform::Framebuffer& client) override {
    headless_.present(window, client);
  }
  void pumpInput(int timeoutMs) override { headless_.pumpInput(timeoutMs); }
  void wake() override { headless_.wake(); }
  platform::DialogResult runDialog(const platform::DialogRequest& request) override {
    return headless_.runDialog(request);
  }
  bool openAddress(std::string_view address) override { return headless_.openAddress(address); }
  platform::SIZE screenSize() override { return headless_.screenSize(); }

  static constexpr platform::UINT kNudge = platform::WM_USER + 2;

 private:
  platform::Backend& headless_ = platform::headless::Install();
  platform::HWND nudged_;
};

TEST_F(SubWindowRouterTest, AnOpenWindowsMessageDuringACreationStaysWithIt) {
  const platform::HWND first = CreateSubWindow(&g_first, FirstProc, "First", 306, 390);
  ASSERT_NE(first, nullptr);
  // Drops the first window's own creation messages, so that the count below covers only what
  // arrives while the second is made.
  g_firstSeen.clear();
  NudgingBackend nudging(first);
  platform::SetBackend(&nudging);
  const platform::HWND second = CreateSubWindow(&g_second, SecondProc, "Second", 596, 142);
  // Put back before the next ASSERT, which leaves the test on failure: the nudging backend is a
  // local object, and TearDown still has windows to destroy after it is gone.
  platform::SetBackend(&platform::headless::Install());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(g_first, first);
  EXPECT_EQ(g_second, second);

  // Exactly one entry means that the nudge was neither lost nor repeated and that none of the
  // second window's messages strayed here.
  ASSERT_EQ(g_firstSeen.size(), 1u);
  EXPECT_EQ(g_firstSeen[0].message, NudgingBackend::kNudge);
  EXPECT_EQ(g_firstSeen[0].window, first);
  ASSERT_FALSE(g_secondSeen.empty());
  EXPECT_EQ(g_secondSeen.front().message, platform::WM_NCCREATE);
  for (const Seen& seen : g_secondSeen) {
    EXPECT_EQ(seen.window, second);
    EXPECT_EQ(seen.storedHandle, second) << "message " << seen.message;
  }
}

TEST_F(SubWindowRouterTest, TheWindowsCreatedHiddenWithoutOwnerAtTheGivenOuterSize) {
  const platform::HWND window = CreateSubWindow(&g_first, FirstProc, "First", 306, 390);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(platform::IsWindowVisible(window));
  EXPECT_EQ(platform::GetParent(window), nullptr);
  platform::RECT rect;
  platform::GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  // GetWindowRect gives the outer rectangle, frame and caption included, with right and bottom
  // exclusive: from left 0, a right edge of 306 is a width of 306.
  EXPECT_EQ(rect.right - rect.left, 306);
  EXPECT_EQ(rect.bottom - rect.top, 390);
  EXPECT_EQ(platform::GetWindowTextString(window), "First");
}

TEST_F(SubWindowRouterTest, ADestroyedWindowIsForgottenAndItsVariableCleared) {
  const platform::HWND window = CreateSubWindow(&g_first, FirstProc, "First", 306, 390);
  ASSERT_NE(window, nullptr);
  platform::DestroyWindow(window);
  EXPECT_EQ(g_first, nullptr);
  // WM_NCDESTROY is the last message a window gets and must still reach FirstProc, so the router
  // may drop its entry only once that message is being handled.
  EXPECT_EQ(g_firstSeen.back().message, platform::WM_NCDESTROY);

  // A new window of the same kind routes again.
  const platform::HWND again = CreateSubWindow(&g_first, FirstProc, "First", 306, 390);
  ASSERT_NE(again, nullptr);
  // Without this the log would still hold the old window's messages and the new one's creation,
  // and the count of one below would fail.
  g_firstSeen.clear();
  platform::SendMessage(again, platform::WM_USER, 0, 0);
  ASSERT_EQ(g_firstSeen.size(), 1u);
  EXPECT_EQ(g_firstSeen[0].window, again);
}

TEST_F(SubWindowRouterTest, AFailedCreationLeavesTheVariableNullAndTheNextOneWorks) {
  g_failCreation = true;
  EXPECT_EQ(CreateSubWindow(&g_first, FirstProc, "First", 306, 390), nullptr);
  EXPECT_EQ(g_first, nullptr);

  g_failCreation = false;
  // Same variable and procedure as in the refused attempt, so anything left over from it would get
  // in the way here.
  const platform::HWND window = CreateSubWindow(&g_first, FirstProc, "First", 306, 390);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(g_first, window);
}

}  // namespace
}  // namespace quorb
