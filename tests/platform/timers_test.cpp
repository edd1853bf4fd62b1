// The program's clock and window timers. On the virtual clock Sleep passes its time at once and
// timers fire at exact virtual times, so these tests need no real waiting.
#include <gtest/gtest.h>

#include <vector>

#include "platform_test_support.h"

namespace quorb::platform::testing {
namespace {

// Moves a virtual clock forward and checks which timers fire, at which tick and in what order.
// SetUp switches to that clock after the base fixture is ready. A test that compares times calls
// recordTimes before its timers run; the handler notes the tick count of each WM_TIMER, and ticks
// later pairs these with the logged messages by position. That pairing holds only while a single
// window receives timer messages. Timers with a procedure bypass the window and are collected in a
// global list instead.
class TimersTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    SetClockMode(ClockMode::kVirtual);
  }

  // (timer id, tick count) of every WM_TIMER the window's procedure got.
  std::vector<std::pair<UINT_PTR, DWORD>> ticks(HWND window) {
    std::vector<std::pair<UINT_PTR, DWORD>> result;
    // The n-th logged WM_TIMER takes the n-th noted time, as result.size() is the index of the
    // entry being added.
    for (const Recorded& r : RecordsOf(window, WM_TIMER))
      result.emplace_back(r.wParam, times_[result.size()]);
    return result;
  }

  // The handler only notes the time and returns nullopt, so the message goes on to its normal
  // treatment.
  void recordTimes() {
    MessageLog::instance().setHandler(
        [this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
          if (message == WM_TIMER) times_.push_back(GetTickCount());
          return std::nullopt;
        });
  }

  // One tick count for each WM_TIMER the handler saw, in order of arrival.
  std::vector<DWORD> times_;
};

TEST_F(TimersTest, SleepPassesVirtualTimeAtOnceAndSwitchingNeverGoesBack) {
  const DWORD start = GetTickCount();
  Sleep(10000);
  // Times are compared as differences from the start. DWORD subtraction wraps, so the result stays
  // right even if the tick count passes its maximum.
  EXPECT_EQ(GetTickCount() - start, 10000u);
  AdvanceVirtualClock(250);
  EXPECT_EQ(GetTickCount() - start, 10250u);
  SetClockMode(ClockMode::kReal);
  // Going back to real time must carry the virtual lead of 10250 ms along, because code that
  // computes elapsed times would break if the clock jumped back.
  EXPECT_GE(GetTickCount() - start, 10250u);
  const DWORD real = GetTickCount();
  SetClockMode(ClockMode::kVirtual);
  EXPECT_GE(GetTickCount(), real);
  const DWORD frozen = GetTickCount();
  EXPECT_EQ(GetTickCount(), frozen) << "virtual time stands still unless moved";
}

TEST_F(TimersTest, ATimerFiresOncePerPeriodOfVirtualTime) {
  HWND w = topLevel();
  recordTimes();
  const DWORD start = GetTickCount();
  ASSERT_EQ(SetTimer(w, 1, 1000, nullptr), 1u);
  ASSERT_TRUE(DispatchMessagesFor(3500));
  // The clock stops at the end of the requested span, not at the last tick: the timer fires at
  // 1000, 2000 and 3000, and the remaining 500 ms still pass.
  EXPECT_EQ(GetTickCount() - start, 3500u);
  EXPECT_EQ(ticks(w), (std::vector<std::pair<UINT_PTR, DWORD>>{
                          {1, start + 1000}, {1, start + 2000}, {1, start + 3000}}));
}

TEST_F(TimersTest, TimersInterleaveByTheirDueTimes) {
  HWND w = topLevel();
  recordTimes();
  const DWORD start = GetTickCount();
  SetTimer(w, 7, 300, nullptr);
  SetTimer(w, 8, 500, nullptr);
  ASSERT_TRUE(DispatchMessagesFor(1000));
  // Timer 7 is due at 300, 600 and 900, timer 8 at 500 and 1000. The tick at 1000 falls exactly on
  // the end of the span and still counts.
  EXPECT_EQ(ticks(w), (std::vector<std::pair<UINT_PTR, DWORD>>{{7, start + 300},
                                                               {8, start + 500},
                                                               {7, start + 600},
                                                               {7, start + 900},
                                                               {8, start + 1000}}));
}

TEST_F(TimersTest, KillTimerStopsItAndSettingAgainRestartsThePeriod) {
  HWND w = topLevel();
  recordTimes();
  const DWORD start = GetTickCount();
  SetTimer(w, 1, 1000, nullptr);
  DispatchMessagesFor(600);
  SetTimer(w, 1, 1000, nullptr);  // restarts: next at 1600, not 1000
  // The clock reaches 600 + 1100 = 1700, past the old due time of 1000 and the new one of 1600, so
  // just one tick may appear.
  DispatchMessagesFor(1100);
  EXPECT_EQ(ticks(w), (std::vector<std::pair<UINT_PTR, DWORD>>{{1, start + 1600}}));
  EXPECT_NE(KillTimer(w, 1), 0);
  // The second call finds no timer and says so with 0.
  EXPECT_EQ(KillTimer(w, 1), 0);
  DispatchMessagesFor(5000);
  EXPECT_EQ(RecordsOf(w, WM_TIMER).size(), 1u);
}

TEST_F(TimersTest, GetMessageMovesTheVirtualClockToTheNextTimer) {
  HWND w = topLevel();
  DispatchPendingMessages();
  const DWORD start = GetTickCount();
  SetTimer(w, 3, 5000, nullptr);
  MSG m;
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.hwnd, w);
  EXPECT_EQ(m.wParam, 3u);
  // With nothing else in the queue, waiting for a message takes the clock straight to the due
  // time, 5000 ms on.
  EXPECT_EQ(GetTickCount() - start, 5000u);
}

TEST_F(TimersTest, TimersComeAfterPostedMessages) {
  HWND w = topLevel();
  DispatchPendingMessages();
  SetTimer(w, 1, 100, nullptr);
  // The timer is due before the other message is posted, yet the posted one must come first:
  // timers wait until the queue has nothing else.
  AdvanceVirtualClock(100);
  PostMessage(w, WM_USER, 0, 0);
  DispatchPendingMessages();
  EXPECT_EQ(MessagesTo(w, {WM_USER, WM_TIMER}), (std::vector<UINT>{WM_USER, WM_TIMER}));
}

// A timer procedure is a plain function without a context pointer, so its calls are collected in a
// global. The test clears it before each part.
std::vector<std::pair<UINT_PTR, DWORD>> g_procedureCalls;

void RecordTimer(HWND, UINT message, UINT_PTR id, DWORD time) {
  if (message == WM_TIMER) g_procedureCalls.emplace_back(id, time);
}

TEST_F(TimersTest, TimerProceduresAreCalledInsteadOfTheWindow) {
  HWND w = topLevel();
  g_procedureCalls.clear();
  const DWORD start = GetTickCount();
  SetTimer(w, 4, 250, RecordTimer);
  // Without a window the requested id does not count. The returned id is the one that the
  // procedure receives and that KillTimer needs.
  const UINT_PTR threadTimer = SetTimer(nullptr, 0, 400, RecordTimer);
  ASSERT_NE(threadTimer, 0u);
  DispatchMessagesFor(500);
  // The window's timer is due at 250 and 500, the thread's at 400 and next at 800, which lies
  // beyond the 500 ms that pass.
  EXPECT_EQ(g_procedureCalls, (std::vector<std::pair<UINT_PTR, DWORD>>{
                                  {4, start + 250}, {threadTimer, start + 400}, {4, start + 500}}));
  EXPECT_TRUE(RecordsOf(w, WM_TIMER).empty());
  EXPECT_NE(KillTimer(nullptr, threadTimer), 0);

  // A posted WM_TIMER naming a procedure no timer has is not called.
  g_procedureCalls.clear();
  // With the timer gone, the message posted below carries a procedure address that belongs to no
  // live timer.
  KillTimer(w, 4);
  PostMessage(w, WM_TIMER, 4, reinterpret_cast<LPARAM>(&RecordTimer));
  DispatchPendingMessages();
  EXPECT_TRUE(g_procedureCalls.empty());
}

TEST_F(TimersTest, DestroyingTheWindowEndsItsTimers) {
  HWND w = topLevel();
  SetTimer(w, 1, 100, nullptr);
  DestroyWindow(w);
  // Zero shows that destruction already removed the timer.
  EXPECT_EQ(KillTimer(w, 1), 0);
  const DWORD start = GetTickCount();
  DispatchMessagesFor(1000);
  // With no timer left to stop at, the clock still has to cover the whole span.
  EXPECT_EQ(GetTickCount() - start, 1000u);
  EXPECT_TRUE(RecordsOf(w, WM_TIMER).empty());
}

}  // namespace
}  // namespace quorb::platform::testing
