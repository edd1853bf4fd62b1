// Message queues: posting and sending (across threads too), getting and dispatching, quitting,
// timers and the invalid areas that turn into WM_PAINT.
//
// A thread's queue hands out, in this order: messages sent from other threads (carried out at
// once, never returned), posted messages and input in the order they came, WM_QUIT once nothing
// else is posted, WM_PAINT for a visible window with an invalid area (parents first), and
// WM_TIMER for a timer whose time has come (earliest first).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <map>
#include <optional>

#include "platform/detail/core.h"
#include "platform/detail/rect_util.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace quorb::platform {
namespace detail {
namespace {

// Marks the thread's queue as ended when the thread finishes, whoever created the thread.
struct QueueGuard {
  // Stays 0 in a thread that never had a queue made for it; such a thread ends without taking the
  // core lock.
  DWORD threadId = 0;
  ~QueueGuard() {
    if (threadId == 0) return;
    auto [core, lock] = LockCore();
    MarkThreadEndedLocked(core, threadId);
  }
};
thread_local QueueGuard t_queueGuard;

}  // namespace

// Finds the calling thread's queue, or makes one on its first use. Windows hold the same shared
// pointer, so a queue can be kept by a sender even while the window it was reached through goes
// away.
std::shared_ptr<ThreadQueue> CurrentQueueSharedLocked(Core& core) {
  const DWORD id = CurrentThreadId();
  auto it = core.queues.find(id);
  if (it != core.queues.end()) return it->second;
  auto queue = std::make_shared<ThreadQueue>();
  queue->threadId = id;
  core.queues[id] = queue;
  // Arms the guard, so that senders waiting on this thread are released when it ends.
  t_queueGuard.threadId = id;
  return queue;
}

namespace {

// A range of 0 to 0 lets every message through; otherwise both ends are included. A window filter
// also accepts the descendants of that window.
bool MatchesFilterLocked(Core& core, HWND filter, UINT first, UINT last, HWND window,
                         UINT message) {
  if ((first != 0 || last != 0) && (message < first || message > last)) return false;
  if (filter == nullptr) return true;
  return window == filter || IsDescendantLocked(core, window, filter);
}

// Depth first, a window before its children. A hidden or dying window cuts off its whole subtree.
// Windows of other threads are walked through but not returned, since their children may belong to
// this queue. Once the filter window is met, filterMatched carries the match down to everything
// below it.
Window* FindPaintInTreeLocked(Core& core, ThreadQueue& queue, Window* window, HWND filter,
                              bool filterMatched) {
  if (window == nullptr || window->destroying || (window->style & WS_VISIBLE) == 0) {
    return nullptr;
  }
  const bool matched = filterMatched || filter == nullptr || window->handle == filter;
  if (matched && window->queue.get() == &queue && !IsEmpty(window->update)) return window;
  for (HWND child : window->children) {
    if (Window* found =
            FindPaintInTreeLocked(core, queue, FindWindowLocked(core, child), filter, matched)) {
      return found;
    }
  }
  return nullptr;
}

enum class Taken { kNothing, kMessage, kQuit };

// A double click counts as a press because it arrives in place of the second button-down message;
// without those rows the button would read as up while held.
struct KeyTransition {
  UINT message;
  UINT virtualKey;  // 0: the message's wParam
  bool down;
};

constexpr KeyTransition kKeyTransitions[] = {
    {WM_KEYDOWN, 0, true},
    {WM_SYSKEYDOWN, 0, true},
    {WM_KEYUP, 0, false},
    {WM_SYSKEYUP, 0, false},
    {WM_LBUTTONDOWN, VK_LBUTTON, true},
    {WM_LBUTTONDBLCLK, VK_LBUTTON, true},
    {WM_LBUTTONUP, VK_LBUTTON, false},
    {WM_RBUTTONDOWN, VK_RBUTTON, true},
    {WM_RBUTTONDBLCLK, VK_RBUTTON, true},
    {WM_RBUTTONUP, VK_RBUTTON, false},
    {WM_MBUTTONDOWN, VK_MBUTTON, true},
    {WM_MBUTTONDBLCLK, VK_MBUTTON, true},
    {WM_MBUTTONUP, VK_MBUTTON, false},
};

// The keys held as of the message being handled, which TranslateAccelerator reads: a key and
// the modifiers pressed before it read as they were when it went down, however far the input
// has gone on since.
void TrackKeyStateLocked(ThreadQueue& queue, const MSG& message) {
  for (const KeyTransition& transition : kKeyTransitions) {
    if (transition.message != message.message) continue;
    // The mask keeps the index within 0 to 255, whatever wParam a posted key message carries.
    const UINT key = transition.virtualKey != 0 ? transition.virtualKey
                                                : static_cast<UINT>(message.wParam & 0xFFu);
    queue.keyState[key] = transition.down;
    return;
  }
}

// Counts the WM_PAINT messages handed out for each window during one driver pass, so that a
// procedure that never validates cannot keep the pass from ending.
using PaintCounts = std::map<HWND, int>;
constexpr int kMaxPaintsPerPass = 8;

// Finds the next message without waiting. Callers serve sent messages first, as those are not
// looked at here. Timers due after timerHorizon are passed over, and a null paintCounts means no
// limit on paints. With remove false, posted messages, the quit flag and timers stay as they are.
Taken TakeMessageLocked(Core& core, ThreadQueue& queue, MSG* out, HWND filter, UINT first,
                        UINT last, bool remove, std::uint64_t timerHorizon,
                        PaintCounts* paintCounts) {
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    // Messages that do not match are skipped and keep their place for a later call with another
    // filter.
    if (!MatchesFilterLocked(core, filter, first, last, it->hwnd, it->message)) continue;
    *out = *it;
    if (remove) {
      // Must come before the erase, which ends the life of *it. A mere peek does not touch the key
      // state.
      TrackKeyStateLocked(queue, *it);
      queue.posted.erase(it);
    }
    return Taken::kMessage;
  }
  // Reached only when no posted message matches. The window filter does not hold WM_QUIT back, but
  // a message range that excludes it does, and the flag then stays set.
  if (queue.quitPosted && (first == 0 && last == 0 ? true : WM_QUIT >= first && WM_QUIT <= last)) {
    *out = MSG{};
    out->message = WM_QUIT;
    // Going through unsigned avoids sign extension: -1 travels as 0xFFFFFFFF, and the cast back to
    // int in DispatchPendingMessages gives -1 again.
    out->wParam = static_cast<WPARAM>(static_cast<unsigned>(queue.quitCode));
    if (remove) queue.quitPosted = false;
    return Taken::kQuit;
  }
  // Only the message range is tested here; the window filter is applied during the tree walk.
  if (MatchesFilterLocked(core, nullptr, first, last, nullptr, WM_PAINT)) {
    for (;;) {
      Window* found = nullptr;
      for (HWND top : core.topLevel) {
        found = FindPaintInTreeLocked(core, queue, FindWindowLocked(core, top), filter, false);
        if (found != nullptr) break;
      }
      if (found == nullptr) break;
      // The ninth find of a window in one pass drops its invalid area instead of returning it, and
      // the search starts again so that other windows still get their paint.
      if (paintCounts != nullptr && ++(*paintCounts)[found->handle] > kMaxPaintsPerPass) {
        found->update = RECT{};
        found->eraseNeeded = false;
        continue;
      }
      *out = MSG{};
      // The update area is left in place, even with remove set: the window keeps yielding WM_PAINT
      // until something validates it.
      out->hwnd = found->handle;
      out->message = WM_PAINT;
      return Taken::kMessage;
    }
  }
  Timer* due = nullptr;
  for (Timer& timer : queue.timers) {
    // A timer due exactly at the horizon counts as due.
    if (timer.due > timerHorizon) continue;
    if (!MatchesFilterLocked(core, filter, first, last, timer.window, WM_TIMER)) continue;
    // Thread timers have no window, so a call that filters by window does not get them.
    if (filter != nullptr && timer.window == nullptr) continue;
    if (due == nullptr || timer.due < due->due) due = &timer;
  }
  if (due != nullptr) {
    *out = MSG{};
    out->hwnd = due->window;
    out->message = WM_TIMER;
    out->wParam = due->id;
    out->lParam = reinterpret_cast<LPARAM>(due->procedure);
    // The next time counts from now, not from the missed time, so a late timer fires once and does
    // not catch up: a 100 ms timer due at 1000 and taken at 1350 is next due at 1450.
    if (remove) due->due = NowMs() + due->elapse;
    return Taken::kMessage;
  }
  return Taken::kNothing;
}

std::optional<std::uint64_t> NextTimerLocked(const ThreadQueue& queue) {
  std::optional<std::uint64_t> next;
  for (const Timer& timer : queue.timers) {
    if (!next || timer.due < *next) next = timer.due;
  }
  return next;
}

// Called with the lock held and returns with it held, but releases it meanwhile so that other
// threads can post. A negative timeout has no limit. The wait may end with nothing new, so callers
// look at the queue again.
void WaitLocked(std::unique_lock<std::mutex>& lock, ThreadQueue& queue, int timeoutMs) {
  if (queue.pumpsBackend) {
    lock.unlock();
    BackendRef().pumpInput(timeoutMs);
    lock.lock();
    return;
  }
  if (timeoutMs < 0) {
    queue.wakeup.wait(lock);
  } else {
    queue.wakeup.wait_for(lock, std::chrono::milliseconds(timeoutMs));
  }
}

// Waits until something may have arrived. On the virtual clock a pending timer is not waited
// for: the clock moves to it.
void WaitForInputLocked(std::unique_lock<std::mutex>& lock, ThreadQueue& queue) {
  const std::optional<std::uint64_t> next = NextTimerLocked(queue);
  if (next && GetClockMode() == ClockMode::kVirtual) {
    SetVirtualNowMs(*next);
    return;
  }
  int timeout = -1;
  if (next) {
    const std::uint64_t now = NowMs();
    // An overdue timer gives 0, which also keeps the unsigned subtraction from wrapping. The cap
    // at INT_MAX must come before the cast; a wait cut short by it is simply begun again by the
    // caller's loop.
    timeout = *next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*next - now, INT_MAX));
  }
  WaitLocked(lock, queue, timeout);
}

// A peek at the queue first lets the backend turn the input waiting for it into messages, as
// looking at a real queue does; on other threads there is no backend input.
void PumpWaitingInput() {
  bool pumps = false;
  {
    // The lock is held only to read the flag and is gone before the backend is called.
    auto [core, lock] = LockCore();
    pumps = CurrentQueueLocked(core).pumpsBackend;
  }
  if (pumps) BackendRef().pumpInput(0);
}

void RecordMessageLocked(ThreadQueue& queue, MSG* message) {
  // Posted messages were stamped when they were queued; a time of 0 marks one made on the spot,
  // such as WM_PAINT or WM_TIMER, which gets the time it is handed out.
  if (message->time == 0) message->time = static_cast<DWORD>(NowMs() & 0xFFFFFFFFu);
  queue.lastMessageTime = message->time;
  queue.lastMessagePos = MAKELONG(message->pt.x, message->pt.y);
}

void WaitForSentMessage(std::unique_lock<std::mutex>& lock, ThreadQueue& self,
                        const std::shared_ptr<SentMessage>& sent) {
  // While waiting, carry out what others send to this thread: two threads sending to each
  // other then both get their answers.
  while (!sent->done) {
    // Serving a message drops the lock for a while, so sent->done is tested again before any wait.
    // The flag is set and the wakeup given under the lock, so neither can slip in between the test
    // and the wait.
    if (ServeOneSentMessage(lock, self)) continue;
    self.wakeup.wait(lock);
  }
}

// The core lock must not be held here: procedures call back into functions that take it, and the
// mutex is not recursive.
LRESULT CallProcedure(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure == nullptr) return DefWindowProc(window, message, wParam, lParam);
  return procedure(window, message, wParam, lParam);
}

}  // namespace

ThreadQueue& CurrentQueueLocked(Core& core) {
  return *CurrentQueueSharedLocked(core);
}

// Both wakeups are needed. A thread that pumps the backend usually sleeps inside pumpInput, but
// while it waits for an answer to a sent message it sleeps on the condition variable.
void NotifyQueueLocked(Core& core, ThreadQueue& queue) {
  (void)core;
  queue.wakeup.notify_all();
  if (queue.pumpsBackend) BackendRef().wake();
}

// Takes one message sent by another thread and answers it; false means there was none. The lock is
// released around the call, so anything the caller learned under it may have changed afterwards.
bool ServeOneSentMessage(std::unique_lock<std::mutex>& lock, ThreadQueue& queue) {
  if (queue.incoming.empty()) return false;
  Core& core = GetCore();
  std::shared_ptr<SentMessage> sent = queue.incoming.front();
  // Taken out before the call, because the procedure may itself send or get messages and so come
  // back here; it then finds the next entry, not this one again.
  queue.incoming.pop_front();
  Window* window = FindWindowLocked(core, sent->window);
  // The window may have gone since the message was sent. The call is then skipped, but the sender
  // is still released below.
  if (window != nullptr && window->queue.get() == &queue) {
    // Read while the lock is held, since the Window may be destroyed as soon as it is released.
    const WNDPROC procedure = window->procedure;
    lock.unlock();
    if (sent->call) {
      sent->call();
    } else {
      sent->result =
          CallProcedure(procedure, sent->window, sent->message, sent->wParam, sent->lParam);
    }
    lock.lock();
  }
  // Set only after the lock is taken again, so that a sender who sees done also sees the finished
  // result.
  sent->done = true;
  NotifyQueueLocked(core, *sent->sender);
  return true;
}

// Answers waiting senders with 0 in place of a call, for one window or, with null, for the whole
// queue. Without this they would wait for an answer that no one is left to give.
void ReleaseSentMessagesLocked(ThreadQueue& queue, HWND window) {
  Core& core = GetCore();
  for (auto it = queue.incoming.begin(); it != queue.incoming.end();) {
    if (window != nullptr && (*it)->window != window) {
      ++it;
      continue;
    }
    (*it)->result = 0;
    (*it)->done = true;
    NotifyQueueLocked(core, *(*it)->sender);
    it = queue.incoming.erase(it);
  }
}

void RemoveQueuedMessagesLocked(ThreadQueue& queue, HWND window) {
  // A key released after its window went is released all the same.
  std::erase_if(queue.posted, [&queue, window](const MSG& m) {
    if (m.hwnd != window) return false;
    TrackKeyStateLocked(queue, m);
    return true;
  });
  // A due timer is not stored as a message, so dropping the timer is enough to stop its WM_TIMER.
  std::erase_if(queue.timers, [window](const Timer& t) { return t.window == window; });
}

// The queue stays in the map with alive false, which is what later posts and sends test before
// they refuse. Senders already waiting are let go with a result of 0.
void MarkThreadEndedLocked(Core& core, DWORD threadId) {
  auto it = core.queues.find(threadId);
  if (it == core.queues.end()) return;
  ThreadQueue& queue = *it->second;
  queue.alive = false;
  if (core.backendThread == threadId) core.backendThread = 0;
  ReleaseSentMessagesLocked(queue, nullptr);
  queue.posted.clear();
  queue.timers.clear();
}

// Runs the call on the window's own thread and returns once it has been dealt with. False means it
// was not handed over. True does not promise that it ran: if the window goes before its thread
// gets to the request, the call is skipped.
bool RunOnWindowThread(HWND window, const std::function<void()>& call) {
  auto [core, lock] = LockCore();
  Window* w = FindWindowLocked(core, window);
  if (w == nullptr) return false;
  if (w->queue->threadId == CurrentThreadId()) {
    lock.unlock();
    call();
    return true;
  }
  // A copy of the pointer, because the wait below releases the lock and the window, with its own
  // reference, may vanish meanwhile.
  std::shared_ptr<ThreadQueue> target = w->queue;
  if (!target->alive || target->refusesSent) return false;
  ThreadQueue& self = CurrentQueueLocked(core);
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  // A plain pointer will do, as this thread does not leave the wait until the receiver has marked
  // the message done.
  sent->sender = &self;
  sent->call = call;
  target->incoming.push_back(sent);
  NotifyQueueLocked(core, *target);
  WaitForSentMessage(lock, self, sent);
  return true;
}

// On the window's own thread this is a direct call that passes by everything queued. For another
// thread it queues the message and blocks until it is answered. The result is 0 when the window is
// unknown or its thread has ended or refuses sent messages.
LRESULT SendMessageInternal(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto [core, lock] = LockCore();
  Window* w = FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  if (w->queue->threadId == CurrentThreadId()) {
    const WNDPROC procedure = w->procedure;
    // Released before the call so that the procedure can use the functions here.
    lock.unlock();
    return CallProcedure(procedure, window, message, wParam, lParam);
  }
  std::shared_ptr<ThreadQueue> target = w->queue;
  if (!target->alive || target->refusesSent) return 0;
  ThreadQueue& self = CurrentQueueLocked(core);
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->sender = &self;
  target->incoming.push_back(sent);
  NotifyQueueLocked(core, *target);
  WaitForSentMessage(lock, self, sent);
  return sent->result;
}

BOOL PostMessageLocked(Core& core, Window* window, const MSG& message) {
  if (window == nullptr || !window->queue->alive) return 0;
  MSG queued = message;
  queued.time = static_cast<DWORD>(NowMs() & 0xFFFFFFFFu);
  // A position of 0,0 is taken as not given and replaced by the cursor's.
  if (queued.pt.x == 0 && queued.pt.y == 0) queued.pt = core.cursor;
  window->queue->posted.push_back(queued);
  NotifyQueueLocked(core, *window->queue);
  return 1;
}

// Adds a client area, or the whole client with null, to what must be painted, and passes it down
// to visible children. The area is one bounding rectangle: 10,10-20,20 joined with 50,50-60,60
// becomes 10,10-60,60.
void InvalidateLocked(Core& core, Window* window, const RECT* clientRect, bool erase) {
  if (window == nullptr || window->destroying) return;
  const RECT client{0, 0, window->clientWidth(), window->clientHeight()};
  const RECT area = clientRect != nullptr ? Intersect(*clientRect, client) : client;
  if (IsEmpty(area)) return;
  window->update = Union(window->update, area);
  // Once asked for, erasing stays due until the area is validated; a later call without erase does
  // not cancel it.
  window->eraseNeeded = window->eraseNeeded || erase;
  for (HWND childHandle : window->children) {
    Window* child = FindWindowLocked(core, childHandle);
    if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
    const RECT overlap = Intersect(area, child->rect);
    if (IsEmpty(overlap)) continue;
    // Moves the overlap from this window's client coordinates into the child's. With a child at
    // left 100 and a left inset of 2, x 150 here is x 48 there.
    const RECT inChild = Offset(overlap, -(child->rect.left + child->insets.left),
                                -(child->rect.top + child->insets.top));
    InvalidateLocked(core, child, &inChild, erase);
  }
  // The area is not a message in itself, so a sleeping thread has to be woken to find it.
  NotifyQueueLocked(core, *window->queue);
}

}  // namespace detail

using detail::LockCore;
using detail::Window;

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    std::vector<HWND> targets;
    {
      auto [core, lock] = LockCore();
      // A copy, because the lock cannot be held while procedures run and they may open or close
      // windows. A target closed meanwhile just yields 0.
      targets = core.topLevel;
    }
    for (HWND target : targets) detail::SendMessageInternal(target, message, wParam, lParam);
    return 0;
  }
  return detail::SendMessageInternal(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto [core, lock] = LockCore();
  MSG m;
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  // Without a window the message goes to the calling thread's own queue.
  if (window == nullptr) {
    detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
    m.time = static_cast<DWORD>(detail::NowMs() & 0xFFFFFFFFu);
    m.pt = core.cursor;
    queue.posted.push_back(m);
    detail::NotifyQueueLocked(core, queue);
    return 1;
  }
  if (window == HWND_BROADCAST) {
    for (HWND target : core.topLevel) {
      m.hwnd = target;
      detail::PostMessageLocked(core, detail::FindWindowLocked(core, target), m);
    }
    // Success is reported even if some of the windows could not take the message.
    return 1;
  }
  return detail::PostMessageLocked(core, detail::FindWindowLocked(core, window), m);
}

// Fails for a thread that has no queue yet; one is made the first time the thread calls a function
// here that needs it.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  auto [core, lock] = LockCore();
  auto it = core.queues.find(threadId);
  if (it == core.queues.end() || !it->second->alive) return 0;
  MSG m;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = static_cast<DWORD>(detail::NowMs() & 0xFFFFFFFFu);
  m.pt = core.cursor;
  it->second->posted.push_back(m);
  detail::NotifyQueueLocked(core, *it->second);
  return 1;
}

// Sets a flag rather than queuing a message, so whatever is already posted still comes out first.
// A second call before the quit is taken replaces the exit code.
void PostQuitMessage(int exitCode) {
  auto [core, lock] = LockCore();
  detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
  queue.quitPosted = true;
  queue.quitCode = exitCode;
  detail::NotifyQueueLocked(core, queue);
}

// Blocks until a message matches. The result is 0 for WM_QUIT, -1 for a null message or an unknown
// window, and 1 otherwise, so a loop that tests only for nonzero would run on after -1.
BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last) {
  if (message == nullptr) return -1;
  auto [core, lock] = LockCore();
  if (window != nullptr && detail::FindWindowLocked(core, window) == nullptr) return -1;
  detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
  for (;;) {
    // Presenting is done without the lock, and again on each round, as messages served in the last
    // round may have changed windows.
    lock.unlock();
    detail::PresentPendingWindows();
    lock.lock();
    // All sent messages are served before the queue is looked at, so messages their procedures
    // post can be taken in this same round.
    while (detail::ServeOneSentMessage(lock, queue)) {
    }
    const detail::Taken taken = detail::TakeMessageLocked(core, queue, message, window, first, last,
                                                          true, detail::NowMs(), nullptr);
    if (taken == detail::Taken::kQuit) return 0;
    if (taken == detail::Taken::kMessage) {
      detail::RecordMessageLocked(queue, message);
      return 1;
    }
    detail::WaitForInputLocked(lock, queue);
  }
}

// Does not wait. Unlike GetMessage it reports WM_QUIT with 1, so the caller has to look at the
// message itself. Sent messages are served here even when nothing is returned.
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  if (message == nullptr) return 0;
  detail::PresentPendingWindows();
  detail::PumpWaitingInput();
  auto [core, lock] = LockCore();
  detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
  while (detail::ServeOneSentMessage(lock, queue)) {
  }
  const detail::Taken taken =
      detail::TakeMessageLocked(core, queue, message, window, first, last,
                                (remove & PM_REMOVE) != 0, detail::NowMs(), nullptr);
  if (taken == detail::Taken::kNothing) return 0;
  detail::RecordMessageLocked(queue, message);
  return 1;
}

BOOL WaitMessage() {
  detail::PresentPendingWindows();
  auto [core, lock] = LockCore();
  detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
  while (detail::ServeOneSentMessage(lock, queue)) {
  }
  // Looks without removing, so that a message already there ends the call at once and remains for
  // the caller. After a wait nothing is checked again: a return does not promise a message.
  MSG probe;
  if (detail::TakeMessageLocked(core, queue, &probe, nullptr, 0, 0, false, detail::NowMs(),
                                nullptr) != detail::Taken::kNothing) {
    return 1;
  }
  detail::WaitForInputLocked(lock, queue);
  return 1;
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr) return 0;
  const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
  const bool keyMessage =
      keyDown || message->message == WM_KEYUP || message->message == WM_SYSKEYUP;
  // lPrivate carries the character of a key press, 0 for a key without one. The result tells only
  // that this was a key message, not that a character was posted.
  if (!keyDown || message->lPrivate == 0) return keyMessage ? 1 : 0;
  auto [core, lock] = LockCore();
  MSG character = *message;
  character.message = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  character.wParam = message->lPrivate;
  character.lPrivate = 0;
  // First in the queue: the character belongs between its key's down and up.
  detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
  queue.posted.push_front(character);
  detail::NotifyQueueLocked(core, queue);
  return 1;
}

LRESULT DispatchMessage(const MSG* message) {
  if (message == nullptr) return 0;
  auto [core, lock] = LockCore();
  // A timer without a procedure carries 0 in lParam and goes on to the window procedure like any
  // other message.
  if (message->message == WM_TIMER && message->lParam != 0) {
    // Only a procedure that a live timer of this thread was set with is called, whatever a
    // posted WM_TIMER carries.
    detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
    const auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    // The timer may have been killed or given another procedure since the message was taken, so
    // window, id and procedure must all still match.
    const bool known = std::any_of(queue.timers.begin(), queue.timers.end(), [&](auto& t) {
      return t.window == message->hwnd && t.id == message->wParam && t.procedure == procedure;
    });
    lock.unlock();
    if (known) {
      procedure(message->hwnd, WM_TIMER, message->wParam,
                static_cast<DWORD>(detail::NowMs() & 0xFFFFFFFFu));
    }
    return 0;
  }
  Window* w = detail::FindWindowLocked(core, message->hwnd);
  // Messages for windows of other threads are dropped here, so a procedure runs only on its own
  // window's thread.
  if (w == nullptr || w->queue->threadId != detail::CurrentThreadId()) return 0;
  const WNDPROC procedure = w->procedure;
  lock.unlock();
  return detail::CallProcedure(procedure, message->hwnd, message->message, message->wParam,
                               message->lParam);
}

DWORD GetMessageTime() {
  auto [core, lock] = LockCore();
  return detail::CurrentQueueLocked(core).lastMessageTime;
}

DWORD GetMessagePos() {
  auto [core, lock] = LockCore();
  return detail::CurrentQueueLocked(core).lastMessagePos;
}

namespace {

// Atomic because the loop reads it without the core lock while another thread may be setting it.
std::atomic<LoopMessageFilter> g_loopMessageFilter{nullptr};

}  // namespace

void SetLoopMessageFilter(LoopMessageFilter filter) {
  g_loopMessageFilter.store(filter);
}

// Handles everything now waiting, then returns true; WM_QUIT ends it with false and the exit code.
// The horizon is fixed at the start and a timer taken is set at least 10 ms ahead, so a timer
// cannot keep the pass going. Posted messages have no such limit: a handler that always posts
// another one prolongs it.
bool DispatchPendingMessages(int* exitCode) {
  const std::uint64_t horizon = detail::NowMs();
  detail::PaintCounts paintCounts;
  for (;;) {
    detail::PresentPendingWindows();
    detail::PumpWaitingInput();
    MSG message;
    detail::Taken taken = detail::Taken::kNothing;
    {
      auto [core, lock] = LockCore();
      detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
      while (detail::ServeOneSentMessage(lock, queue)) {
      }
      taken = detail::TakeMessageLocked(core, queue, &message, nullptr, 0, 0, true, horizon,
                                        &paintCounts);
      if (taken != detail::Taken::kNothing) detail::RecordMessageLocked(queue, &message);
    }
    if (taken == detail::Taken::kNothing) {
      // Sent messages served in this round may have left more to present.
      detail::PresentPendingWindows();
      return true;
    }
    if (taken == detail::Taken::kQuit) {
      if (exitCode != nullptr) *exitCode = static_cast<int>(message.wParam);
      return false;
    }
    const LoopMessageFilter filter = g_loopMessageFilter.load();
    // A filter that returns true has used up the message, which is then neither translated nor
    // dispatched.
    if (filter != nullptr && filter(&message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

// Alternates passes over the waiting messages with waits, or with jumps of the virtual clock. The
// deadline is tested after a pass, so even 0 ms handles what is already there.
bool DispatchMessagesFor(DWORD ms, int* exitCode) {
  const std::uint64_t deadline = detail::NowMs() + ms;
  for (;;) {
    if (!DispatchPendingMessages(exitCode)) return false;
    auto [core, lock] = LockCore();
    const std::uint64_t now = detail::NowMs();
    if (now >= deadline) return true;
    detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
    // Anything that came in after the pass is handled before the clock moves or the thread sleeps.
    if (!queue.incoming.empty() || !queue.posted.empty() || queue.quitPosted) continue;
    const std::optional<std::uint64_t> next = detail::NextTimerLocked(queue);
    if (GetClockMode() == ClockMode::kVirtual) {
      // Moves the clock from timer to timer, then to the deadline. From 1000 with 100 ms to go and
      // a 40 ms timer due at 1040, it stops at 1040, 1080 and 1100. The max keeps an overdue timer
      // from turning the clock back.
      detail::SetVirtualNowMs(next && *next < deadline ? std::max(*next, now) : deadline);
      continue;
    }
    const std::uint64_t wakeAt = next ? std::min(*next, deadline) : deadline;
    detail::WaitLocked(lock, queue,
                       static_cast<int>(std::min<std::uint64_t>(wakeAt - now, INT_MAX)));
  }
}

// Only the window's own thread may set its timers. Setting an existing window and id again
// restarts that timer in place with the new pace and procedure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure) {
  constexpr UINT kMinimumElapse = 10;  // shorter timers run at this pace
  constexpr UINT kMaximumElapse = 0x7FFFFFFF;
  auto [core, lock] = LockCore();
  detail::ThreadQueue* queue = nullptr;
  if (window != nullptr) {
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr || w->destroying || w->queue->threadId != detail::CurrentThreadId()) {
      return 0;
    }
    queue = w->queue.get();
  } else {
    queue = &detail::CurrentQueueLocked(core);
  }
  // A request for 0 or 1 ms therefore runs at 10 ms.
  const UINT elapse = std::clamp(elapseMs, kMinimumElapse, kMaximumElapse);
  const std::uint64_t due = detail::NowMs() + elapse;
  for (detail::Timer& timer : queue->timers) {
    // Without a window, id 0 asks for a new timer, so it is not matched against existing ones.
    if (timer.window == window && timer.id == id && (window != nullptr || id != 0)) {
      timer.elapse = elapse;
      timer.due = due;
      timer.procedure = procedure;
      detail::NotifyQueueLocked(core, *queue);
      return window != nullptr ? (id != 0 ? id : 1) : id;
    }
  }
  detail::Timer timer;
  timer.window = window;
  timer.id = id;
  if (window == nullptr) {
    // Thread timers get ids of their own, well away from the small ids windows use.
    timer.id = 0x7FFF0000u + queue->nextThreadTimerId++;
  }
  timer.elapse = elapse;
  timer.due = due;
  timer.procedure = procedure;
  queue->timers.push_back(timer);
  detail::NotifyQueueLocked(core, *queue);
  if (window == nullptr) return timer.id;
  // 0 would mean failure, so a window timer with id 0 reports 1. It is still listed under 0, and
  // that is the id KillTimer must be given.
  return id != 0 ? id : 1;
}

// Returns 0 if there was no such timer.
BOOL KillTimer(HWND window, UINT_PTR id) {
  auto [core, lock] = LockCore();
  detail::ThreadQueue* queue = nullptr;
  if (window != nullptr) {
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    queue = w->queue.get();
  } else {
    queue = &detail::CurrentQueueLocked(core);
  }
  const auto removed = std::erase_if(
      queue->timers, [&](const detail::Timer& t) { return t.window == window && t.id == id; });
  return removed > 0 ? 1 : 0;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  auto [core, lock] = LockCore();
  if (window == nullptr) {
    // Without a window the rectangle is ignored and every top-level window is invalidated whole.
    for (HWND top : core.topLevel) {
      detail::InvalidateLocked(core, detail::FindWindowLocked(core, top), nullptr, erase != 0);
    }
    return 1;
  }
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  detail::InvalidateLocked(core, w, rect, erase != 0);
  return 1;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  // The invalid area is kept as one rectangle: validating a part of it that spans its whole
  // width (or height) shrinks it, any other part leaves it as it is.
  if (rect == nullptr || detail::Contains(*rect, w->update)) {
    w->update = RECT{};
    w->eraseNeeded = false;
    return 1;
  }
  RECT& u = w->update;
  // With 0,0-100,50 invalid, validating 0,0-100,20 leaves 0,20-100,50. A full-width strip from 20
  // to 30 touches neither edge and changes nothing, since the rest would no longer be one
  // rectangle.
  if (rect->left <= u.left && rect->right >= u.right) {
    if (rect->top <= u.top && rect->bottom > u.top) u.top = rect->bottom;
    if (rect->bottom >= u.bottom && rect->top < u.bottom) u.bottom = rect->top;
  } else if (rect->top <= u.top && rect->bottom >= u.bottom) {
    if (rect->left <= u.left && rect->right > u.left) u.left = rect->right;
    if (rect->right >= u.right && rect->left < u.right) u.right = rect->left;
  }
  if (detail::IsEmpty(u)) u = RECT{};
  return 1;
}

// Only reports the area; it does not validate it.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  (void)erase;
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  if (rect != nullptr) *rect = w->update;
  return detail::IsEmpty(w->update) ? 0 : 1;
}

BOOL RedrawWindow(HWND window, const RECT* rect, void* region, UINT flags) {
  (void)region;
  if (window == nullptr) return 0;
  {
    // The inner scope ends the lock before UpdateWindow, which may run the window's paint
    // procedure.
    auto [core, lock] = LockCore();
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr) return 0;
    if ((flags & RDW_INVALIDATE) != 0) {
      detail::InvalidateLocked(core, w, rect, (flags & RDW_ERASE) != 0);
    }
    if ((flags & RDW_VALIDATE) != 0) {
      w->update = RECT{};
      w->eraseNeeded = false;
    }
  }
  if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) != 0) UpdateWindow(window);
  return 1;
}

}  // namespace quorb::platform
