// Test helpers for the window system: a window class whose procedure records every message and
// can hand messages to the test, and a fixture that installs the headless backend and destroys
// the test's windows afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/win_api.h"

namespace quorb::platform::testing {

// The thread is the one the window procedure ran on, which need not be the one that sent or posted
// the message.
struct Recorded {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD thread;
};

// What a test does with a message before (or instead of) the default handling; nullopt passes it
// on to DefWindowProc.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// One log serves the windows of both recording classes, because a window procedure is a plain
// function with no place for a test's own object. The mutex guards the entries and the handler, as
// messages may arrive on several threads.
class MessageLog {
 public:
  static MessageLog& instance() {
    // The log is never deleted, so a message arriving while the program's static objects are
    // destroyed still finds it.
    static MessageLog* log = new MessageLog;
    return *log;
  }
  void add(const Recorded& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(r);
  }
  // Returns a copy, so a caller can walk through it while new messages are being added.
  std::vector<Recorded> entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }
  void setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
  }
  // Returns a copy so that the handler runs without the lock. A handler may cause further
  // messages, which enter add() again; with this non-recursive mutex still held, that would
  // deadlock.
  Handler handler() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handler_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Recorded> entries_;
  Handler handler_;
};

// The message is recorded before the handler sees it, so the log also shows messages that the
// handler answers itself and that never reach DefWindowProc.
inline LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageLog::instance().add(Recorded{window, message, wParam, lParam, GetCurrentThreadId()});
  if (Handler handler = MessageLog::instance().handler()) {
    if (std::optional<LRESULT> result = handler(window, message, wParam, lParam)) return *result;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

inline constexpr const char* kRecordingClass = "PlatformTestWindow";
inline constexpr const char* kRecordingChildClass = "PlatformTestChild";

// The static initializer runs once per process, since a class name can be registered only once.
// The result is kept, so a failed registration is reported again in each test that calls this.
inline void RegisterRecordingClasses() {
  static const bool registered = [] {
    WNDCLASSEX wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RecordingProcedure;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kRecordingClass;
    const bool top = RegisterClassEx(&wc) != 0;
    // The same structure is reused for the child class, so the window procedure carries over; just
    // the style, the brush and the name differ.
    wc.style = CS_DBLCLKS;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kRecordingChildClass;
    return top && RegisterClassEx(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
}

// The messages a window got, in order, keeping only those in `wanted` (all when empty).
inline std::vector<UINT> MessagesTo(HWND window, const std::vector<UINT>& wanted = {}) {
  std::vector<UINT> result;
  // Walks through a snapshot of the log; messages that arrive meanwhile are not included.
  for (const Recorded& r : MessageLog::instance().entries()) {
    if (r.window != window) continue;
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), r.message) == wanted.end()) {
      continue;
    }
    result.push_back(r.message);
  }
  return result;
}

// Gives the whole records, in order of arrival, for tests that check the parameters or count the
// messages.
inline std::vector<Recorded> RecordsOf(HWND window, UINT message) {
  std::vector<Recorded> result;
  for (const Recorded& r : MessageLog::instance().entries()) {
    if (r.window == window && r.message == message) result.push_back(r);
  }
  return result;
}

// A derived fixture that overrides SetUp or TearDown must call the versions here, or it runs
// without a backend or leaves windows and a handler behind.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &headless::Install();
    backend_->clearRecords();
    RegisterRecordingClasses();
    MessageLog::instance().clear();
    MessageLog::instance().setHandler(nullptr);
    SetClockMode(ClockMode::kReal);
  }

  void TearDown() override {
    // The handler goes first: destroying windows sends messages, and a handler may refer to
    // objects of the test that are already gone.
    MessageLog::instance().setHandler(nullptr);
    // The newest window goes first. The check skips windows that the test, or the destruction of
    // another window, has already removed.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
      if (IsWindow(*it)) DestroyWindow(*it);
    }
    windows_.clear();
    // Leftovers of one test (a quit, posted messages) must not reach the next.
    DispatchPendingMessages();
    SetClockMode(ClockMode::kReal);
  }

  // A window made here is remembered and destroyed after the test, along with the menu given to
  // it. A failed creation returns null and is not remembered.
  HWND topLevel(const char* title = "Test", DWORD style = WS_OVERLAPPEDWINDOW, int width = 200,
                int height = 150, HMENU menu = nullptr, DWORD exStyle = 0) {
    HWND w = CreateWindowEx(exStyle, kRecordingClass, title, style, 10, 20, width, height, nullptr,
                            menu, nullptr, nullptr);
    if (w != nullptr) windows_.push_back(w);
    return w;
  }

  // Child windows aren't remembered, because destroying the parent destroys them too. For a child,
  // the menu argument carries its id; the cast goes through an integer as wide as a pointer.
  HWND child(HWND parent, int id, int x, int y, int width, int height,
             DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateWindowEx(0, kRecordingChildClass, "", style, x, y, width, height, parent,
                          reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr,
                          nullptr);
  }

  // Valid only once SetUp has run; until then the pointer is null.
  headless::HeadlessBackend& backend() { return *backend_; }

 private:
  headless::HeadlessBackend* backend_ = nullptr;
  std::vector<HWND> windows_;
};

}  // namespace quorb::platform::testing
