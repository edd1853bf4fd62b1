// The program's clock, sleeping, and threads with their waits.
#include "platform/kernel.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "platform/detail/core.h"

namespace quorb::platform {
namespace detail {
namespace {

// Keeps one millisecond clock that can run in real or virtual time, and runs threads behind
// handles that can be waited on. NowMs reads the clock through atomics without a lock, while
// SetClockMode switches it so that the count carries on. A ThreadObject is shared by the handle
// table and its running thread, with its state guarded by the core mutex. Plain waits sleep on
// core.threadEnded, whereas WaitServingSentMessages sleeps on its own queue's condition, so a
// thread that ends must signal both.
std::uint64_t SteadyMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// The real clock reads the monotonic clock plus an offset that keeps the count going on from
// where the virtual clock stood when it was switched back.
struct Clock {
  // Serializes SetClockMode calls; readers of the clock do not take it.
  std::mutex switching;
  std::atomic<bool> virtualMode{false};
  std::atomic<std::uint64_t> virtualNow{0};
  std::atomic<std::int64_t> realOffset{0};
};

Clock& TheClock() {
  // Allocated once and not deleted, so detached threads can still read the clock while the
  // program's statics are being destroyed.
  static Clock* clock = new Clock;
  return *clock;
}

// Starts at 1 because 0 stands for a thread that has no id yet.
std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

struct ThreadObject {
  DWORD id = 0;
  LPTHREAD_START_ROUTINE routine = nullptr;
  void* parameter = nullptr;
  bool started = false;   // core mutex
  bool finished = false;  // core mutex
  DWORD exitCode = STILL_ACTIVE;
};

std::unordered_map<std::uintptr_t, std::shared_ptr<ThreadObject>>& ThreadTableLocked() {
  static auto* table = new std::unordered_map<std::uintptr_t, std::shared_ptr<ThreadObject>>;
  return *table;
}

std::shared_ptr<ThreadObject> FindThreadLocked(HANDLE handle) {
  auto& table = ThreadTableLocked();
  auto it = table.find(HandleValue(handle));
  // Returns a shared copy, so a waiter's object survives a CloseHandle on another thread.
  return it == table.end() ? nullptr : it->second;
}

// Wait limits run on the steady clock even in virtual mode.
std::chrono::steady_clock::time_point DeadlineAfter(DWORD timeoutMs) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

}  // namespace

std::uint64_t NowMs() {
  Clock& clock = TheClock();
  if (clock.virtualMode.load()) return clock.virtualNow.load();
  // The sum is signed because the offset may be negative. Switching back at virtual time 5000 with
  // the steady clock at 8000 stores -3000, so a steady 8010 reads as 5010.
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(SteadyMs()) +
                                    clock.realOffset.load());
}

void SetVirtualNowMs(std::uint64_t now) {
  Clock& clock = TheClock();
  std::uint64_t current = clock.virtualNow.load();
  // Raises the time without ever lowering it. A failed exchange reloads `current`, and the loop
  // stops once another thread has already moved the clock to `now` or past it.
  while (current < now && !clock.virtualNow.compare_exchange_weak(current, now)) {
  }
}

DWORD CurrentThreadId() {
  if (t_threadId == 0) t_threadId = g_nextThreadId.fetch_add(1);
  return t_threadId;
}

}  // namespace detail

using detail::LockCore;

DWORD GetTickCount() {
  return static_cast<DWORD>(detail::NowMs() & 0xFFFFFFFFu);
}

void Sleep(DWORD ms) {
  detail::PresentPendingWindows();
  if (GetClockMode() == ClockMode::kVirtual) {
    AdvanceVirtualClock(ms);
    // Virtual time costs no real waiting, so the yield gives other threads a chance to run in a
    // loop of sleeps.
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  KeepResponsive();
}

void KeepResponsive() {
  {
    auto [core, lock] = LockCore();
    // The check is made under the lock, which is released before the backend is called.
    if (core.backendThread == 0 || core.backendThread != detail::CurrentThreadId()) return;
  }
  detail::BackendRef().keepAlive();
}

void SetClockMode(ClockMode mode) {
  detail::Clock& clock = detail::TheClock();
  std::lock_guard<std::mutex> lock(clock.switching);
  const bool toVirtual = mode == ClockMode::kVirtual;
  // Repeating the current mode must stop here: recomputing the offset from an old virtualNow would
  // throw the real clock back.
  if (clock.virtualMode.load() == toVirtual) return;
  if (toVirtual) {
    // In both directions the new source is stored before the flag, so a reader that sees the new
    // mode finds its value ready.
    clock.virtualNow.store(detail::NowMs());
    clock.virtualMode.store(true);
  } else {
    clock.realOffset.store(static_cast<std::int64_t>(clock.virtualNow.load()) -
                           static_cast<std::int64_t>(detail::SteadyMs()));
    clock.virtualMode.store(false);
  }
  // Threads waiting for a timer must work out their wait again on the other clock.
  auto [core, coreLock] = LockCore();
  // The core mutex is taken while `switching` is still held, so code that needs both must take
  // them in this order.
  for (auto& [id, queue] : core.queues) detail::NotifyQueueLocked(core, *queue);
}

ClockMode GetClockMode() {
  return detail::TheClock().virtualMode.load() ? ClockMode::kVirtual : ClockMode::kReal;
}

void AdvanceVirtualClock(DWORD ms) {
  detail::Clock& clock = detail::TheClock();
  if (clock.virtualMode.load()) clock.virtualNow.fetch_add(ms);
}

HANDLE CreateThread(void* security, std::size_t stackSize, LPTHREAD_START_ROUTINE routine,
                    void* parameter, DWORD flags, DWORD* threadId) {
  (void)security;
  (void)stackSize;
  if (routine == nullptr) return nullptr;
  auto thread = std::make_shared<detail::ThreadObject>();
  thread->id = detail::g_nextThreadId.fetch_add(1);
  thread->routine = routine;
  thread->parameter = parameter;
  HANDLE handle = nullptr;
  {
    auto [core, lock] = LockCore();
    thread->started = (flags & CREATE_SUSPENDED) == 0;
    handle = detail::MakeHandle<HANDLE>(detail::NewHandleValueLocked(core));
    detail::ThreadTableLocked()[detail::HandleValue(handle)] = thread;
  }
  if (threadId != nullptr) *threadId = thread->id;
  // Detached: the program may close the handle and never wait; the object lives on through
  // this shared pointer until the routine returns.
  std::thread([thread] {
    // Set before the routine runs, so GetCurrentThreadId inside it matches the id handed to the
    // creator.
    detail::t_threadId = thread->id;
    {
      auto [threadCore, lock] = LockCore();
      // The same condition serves starting and ending; ResumeThread signals it, and the predicate
      // sorts out wakeups meant for others.
      threadCore.threadEnded.wait(lock, [&] { return thread->started; });
    }
    const DWORD exitCode = thread->routine(thread->parameter);
    auto [threadCore, lock] = LockCore();
    detail::MarkThreadEndedLocked(threadCore, thread->id);
    thread->exitCode = exitCode;
    // Set under the same lock as the exit code, so whoever sees `finished` also reads the final
    // code.
    thread->finished = true;
    threadCore.threadEnded.notify_all();
    // A thread waiting in WaitServingSentMessages waits on its queue's condition.
    for (auto& [id, queue] : threadCore.queues) queue->wakeup.notify_all();
  }).detach();
  return handle;
}

DWORD ResumeThread(HANDLE handle) {
  auto [core, lock] = LockCore();
  auto thread = detail::FindThreadLocked(handle);
  if (!thread) return 0xFFFFFFFFu;
  // The result is the earlier suspend count: 1 for the call that starts the thread, 0 for later
  // ones.
  const DWORD previous = thread->started ? 0 : 1;
  thread->started = true;
  core.threadEnded.notify_all();
  return previous;
}

DWORD GetCurrentThreadId() {
  return detail::CurrentThreadId();
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
  if (exitCode == nullptr) return 0;
  auto [core, lock] = LockCore();
  auto thread = detail::FindThreadLocked(handle);
  if (!thread) return 0;
  *exitCode = thread->exitCode;
  return 1;
}

BOOL CloseHandle(HANDLE handle) {
  auto [core, lock] = LockCore();
  // Drops the table's reference; a running thread keeps its own.
  return detail::ThreadTableLocked().erase(detail::HandleValue(handle)) > 0 ? 1 : 0;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  auto [core, lock] = LockCore();
  auto thread = detail::FindThreadLocked(handle);
  if (!thread) return WAIT_FAILED;
  const auto finished = [&] { return thread->finished; };
  if (timeoutMs == INFINITE) {
    core.threadEnded.wait(lock, finished);
    return WAIT_OBJECT_0;
  }
  // A timeout of 0 works as a poll, because the predicate is still checked once.
  return core.threadEnded.wait_until(lock, detail::DeadlineAfter(timeoutMs), finished)
             ? WAIT_OBJECT_0
             : WAIT_TIMEOUT;
}

DWORD WaitServingSentMessages(HANDLE handle, DWORD timeoutMs) {
  auto [core, lock] = LockCore();
  auto thread = detail::FindThreadLocked(handle);
  if (!thread) return WAIT_FAILED;
  detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
  const auto deadline = detail::DeadlineAfter(timeoutMs == INFINITE ? 0 : timeoutMs);
  for (;;) {
    if (thread->finished) return WAIT_OBJECT_0;
    // After each message served the loop looks at `finished` again before it sleeps.
    if (detail::ServeOneSentMessage(lock, queue)) continue;
    if (timeoutMs == INFINITE) {
      queue.wakeup.wait(lock);
    } else if (queue.wakeup.wait_until(lock, deadline) == std::cv_status::timeout) {
      if (thread->finished) return WAIT_OBJECT_0;
      // At the timeout, messages already waiting are still carried out, and the thread may have
      // finished by the end of that, hence the last check.
      while (detail::ServeOneSentMessage(lock, queue)) {
      }
      return thread->finished ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
  }
}

void ReleaseSentMessages() {
  auto [core, lock] = LockCore();
  detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
  // Set under the same lock that releases the waiting messages, so none can slip in between.
  queue.refusesSent = true;
  detail::ReleaseSentMessagesLocked(queue, nullptr);
}

}  // namespace quorb::platform
