// Threads and the window system: a SendMessage from another thread is carried out on the window's
// own thread and the caller waits for its result; two threads sending to each other both get
// their answers; a thread waiting for another at shut-down either serves or releases the calls
// made to it, so neither waits forever.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform_test_support.h"

namespace quorb::platform::testing {
namespace {

using ThreadsTest = PlatformTest;

// Starts worker threads that send or post to windows owned by another thread, and checks on which
// thread the window procedure ran and what the caller got back. Workers take their arguments and
// leave their results in a SendJob, which the test reads after waiting for the thread. The owner
// must serve sent messages while it waits, or first release them or destroy the window; otherwise
// the worker's SendMessage and the owner's wait would block each other. The last tests cover
// posting across threads and the thread handles themselves.
constexpr UINT kAsk = WM_USER + 5;
constexpr UINT kForward = WM_USER + 6;

// Carries one call to a worker and its outcome back. The worker gets a bare pointer to it, so the
// job must outlive the thread and its results are read only after the wait. The result starts at
// -1 so that a 0 shows the call really came back with that answer.
struct SendJob {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = -1;
  DWORD thread = 0;
  std::string titleAfter;
};

SendJob Job(HWND window, UINT message = 0, WPARAM wParam = 0, LPARAM lParam = 0) {
  SendJob job;
  job.window = window;
  job.message = message;
  job.wParam = wParam;
  job.lParam = lParam;
  return job;
}

// The thread id is stored before the send, because the send blocks until the owner has answered.
// The return value 17 becomes the thread's exit code, which a test reads back through the handle.
DWORD SendFromWorker(void* parameter) {
  auto* job = static_cast<SendJob*>(parameter);
  job->thread = GetCurrentThreadId();
  job->result = SendMessage(job->window, job->message, job->wParam, job->lParam);
  return 17;
}

// Reads the title back on the worker itself, straight after setting it, so the test can tell
// whether the call waited or only queued the change.
DWORD SetTitleFromWorker(void* parameter) {
  auto* job = static_cast<SendJob*>(parameter);
  SetWindowText(job->window, "Quorb Cube: Loading Solve - 53%");
  // SetWindowText has waited for the owner thread, so the title is there now.
  job->titleAfter = GetWindowTextString(job->window);
  return 0;
}

TEST_F(ThreadsTest, SendFromAnotherThreadRunsOnTheOwnerThreadAndReturnsTheResult) {
  HWND w = topLevel();
  MessageLog::instance().setHandler(
      [](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // Both parameters go into the answer: 2 and 3 give 2 * 10 + 3 = 23, so swapped or lost
        // parameters would show.
        if (message == kAsk) return static_cast<LRESULT>(wParam) * 10 + lParam;
        return std::nullopt;
      });
  SendJob job = Job(w, kAsk, 2, 3);
  HANDLE thread = CreateThread(nullptr, 0, SendFromWorker, &job, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The worker is blocked until this thread runs the window procedure, so the wait has to serve
  // sent messages. A plain endless wait here would hang both threads.
  EXPECT_EQ(WaitServingSentMessages(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(job.result, 23);
  const auto asks = RecordsOf(w, kAsk);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].thread, GetCurrentThreadId());
  EXPECT_NE(job.thread, GetCurrentThreadId());
  DWORD exitCode = 0;
  EXPECT_NE(GetExitCodeThread(thread, &exitCode), 0);
  EXPECT_EQ(exitCode, 17u);
  EXPECT_NE(CloseHandle(thread), 0);
}

TEST_F(ThreadsTest, GetMessageCarriesOutSentMessagesWithoutReturningThem) {
  HWND w = topLevel();
  // Clears what creating the window may have left in the queue, so that the first message
  // GetMessage returns below comes from the worker.
  DispatchPendingMessages();
  std::atomic<bool> sent{false};
  std::thread worker([&] {
    SendMessage(w, kAsk, 1, 0);
    // Set between the send and the post. When the posted message arrives, the flag is therefore
    // already true, and the send must have been carried out inside the same GetMessage call.
    sent = true;
    PostMessage(w, WM_USER + 9, 0, 0);
  });
  MSG m;
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_USER + 9u) << "the sent message is never returned";
  EXPECT_TRUE(sent);
  EXPECT_EQ(RecordsOf(w, kAsk).size(), 1u);
  worker.join();
}

TEST_F(ThreadsTest, SetWindowTextFromAnotherThreadWaitsForTheOwner) {
  HWND w = topLevel("Quorb Cube");
  SendJob job = Job(w);
  HANDLE thread = CreateThread(nullptr, 0, SetTitleFromWorker, &job, 0, nullptr);
  ASSERT_EQ(WaitServingSentMessages(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(job.titleAfter, "Quorb Cube: Loading Solve - 53%");
  const auto texts = RecordsOf(w, WM_SETTEXT);
  // A single record also shows that creating the window with a title logs no WM_SETTEXT of its
  // own.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].thread, GetCurrentThreadId());
  EXPECT_EQ(backend().window(w).title, "Quorb Cube: Loading Solve - 53%");
  CloseHandle(thread);
}

TEST_F(ThreadsTest, TwoThreadsSendingToEachOtherBothGetAnswers) {
  HWND here = topLevel();
  // Written by the other thread and read in the handler on this one, hence atomic.
  std::atomic<HWND> there{nullptr};
  std::atomic<bool> finish{false};
  // The other thread owns a window and, while it waits for its own send to `here`, is asked
  // (by the handler of that send) for an answer of its own.
  std::thread other([&] {
    HWND mine = CreateWindowEx(0, kRecordingChildClass, "Other", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
    // Stored before the send, since the handler that the send triggers needs this handle to ask
    // back.
    there = mine;
    const LRESULT answer = SendMessage(here, kForward, 0, 0);
    EXPECT_EQ(answer, 1000 + 7);
    finish = true;
    DestroyWindow(mine);
    PostMessage(here, WM_NULL, 0, 0);  // wakes the waiting loop below to see `finish`
  });
  MessageLog::instance().setHandler(
      [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Runs on this thread while the other is still blocked in its own send. That thread has to
        // serve kAsk during its wait; it answers 7, and 1000 + 7 goes back as the answer to
        // kForward.
        if (message == kForward && window == here) return 1000 + SendMessage(there, kAsk, 0, 0);
        if (message == kAsk) return 7;
        return std::nullopt;
      });
  while (!finish) WaitMessage(), DispatchPendingMessages();
  // Joining is possible only after the loop: until finish is set, the other thread may still need
  // this one to serve its messages.
  other.join();
  const auto asks = RecordsOf(there, kAsk);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_NE(asks[0].thread, GetCurrentThreadId()) << "carried out on the other window's thread";
}

TEST_F(ThreadsTest, ReleasingSentMessagesLetsAPlainWaitEnd) {
  // The "program" runs on a thread of its own here, since releasing is for good.
  std::thread program([] {
    HWND w = CreateWindowEx(0, kRecordingClass, "Ending", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    SendJob job = Job(w, kAsk, 1, 1);
    HANDLE worker = CreateThread(nullptr, 0, SendFromWorker, &job, 0, nullptr);
    // The worker may send before or after this line. A call already waiting is let go and a later
    // one is refused, so both orders end with result 0 and the plain wait below returns.
    ReleaseSentMessages();
    EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
    // The job started with -1, so 0 comes from the released call.
    EXPECT_EQ(job.result, 0);
    EXPECT_TRUE(RecordsOf(w, kAsk).empty()) << "a released call is not carried out";
    // Later calls are refused at once as well.
    HANDLE late = CreateThread(nullptr, 0, SendFromWorker, &job, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(late, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(job.result, 0);
    CloseHandle(worker);
    CloseHandle(late);
    DestroyWindow(w);
  });
  program.join();
}

TEST_F(ThreadsTest, DestroyingAWindowAnswersCallsWaitingForIt) {
  HWND w = topLevel();
  SendJob job = Job(w, kAsk, 1, 1);
  HANDLE worker = CreateThread(nullptr, 0, SendFromWorker, &job, 0, nullptr);
  // It does not matter whether the worker's call is already waiting or comes later. In the first
  // case destruction answers it, in the second the handle is no longer a window; both give 0.
  DestroyWindow(w);
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(job.result, 0);
  EXPECT_TRUE(RecordsOf(w, kAsk).empty());
  CloseHandle(worker);
}

TEST_F(ThreadsTest, WindowsOfAnEndedThreadTakeNoMoreMessages) {
  HWND orphan = nullptr;
  std::thread owner([&] {
    orphan = CreateWindowEx(0, kRecordingChildClass, "Orphan", WS_POPUP, 0, 0, 10, 10, nullptr,
                            nullptr, nullptr, nullptr);
  });
  // After the join the owning thread is gone, but the handle value remains for the calls below.
  owner.join();
  ASSERT_NE(orphan, nullptr);
  // Nobody is left to carry the message out, so the call must return 0 at once instead of waiting
  // for an answer.
  EXPECT_EQ(SendMessage(orphan, kAsk, 0, 0), 0);
  EXPECT_EQ(PostMessage(orphan, kAsk, 0, 0), 0);
  EXPECT_EQ(SetWindowText(orphan, "x"), 0);
  EXPECT_TRUE(RecordsOf(orphan, kAsk).empty());
  EXPECT_EQ(DestroyWindow(orphan), 0) << "only its own thread destroys a window";
}

TEST_F(ThreadsTest, PostingFromAnotherThreadWakesGetMessage) {
  HWND w = topLevel();
  // Empties the queue so that the GetMessage below has to wait for the poster's message.
  DispatchPendingMessages();
  std::thread poster([&] { PostMessage(w, WM_USER + 3, 4, 5); });
  MSG m;
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_USER + 3u);
  EXPECT_EQ(m.wParam, 4u);
  EXPECT_EQ(m.lParam, 5);
  poster.join();
}

// Turns the pointer-sized parameter back into a number and makes it the exit code, so one value
// proves both the way in and the way out.
DWORD ReturnParameter(void* parameter) {
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

TEST_F(ThreadsTest, SuspendedThreadsStartOnResumeAndReportTheirExitCode) {
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, ReturnParameter,
                               reinterpret_cast<void*>(std::uintptr_t{99}), CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD exitCode = 0;
  ASSERT_NE(GetExitCodeThread(thread, &exitCode), 0);
  EXPECT_EQ(exitCode, STILL_ACTIVE);
  // A timeout of 0 only looks at the state: the suspended thread has not ended, so the answer is a
  // timeout.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  // ResumeThread returns the suspend count from before the call; 1 means this call let the thread
  // start.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  ASSERT_NE(GetExitCodeThread(thread, &exitCode), 0);
  EXPECT_EQ(exitCode, 99u);
  EXPECT_NE(CloseHandle(thread), 0);
  // Once closed, the handle is refused both by a wait and by a second close.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
  EXPECT_EQ(CloseHandle(thread), 0);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  // The number 5 was not handed out as a handle, so the wait must fail at once rather than time
  // out.
  EXPECT_EQ(WaitServingSentMessages(reinterpret_cast<HANDLE>(std::uintptr_t{5}), 0), WAIT_FAILED);
}

}  // namespace
}  // namespace quorb::platform::testing
