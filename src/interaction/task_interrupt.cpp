#include "interaction/task_interrupt.h"

#include <chrono>

#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "state/program_objects.h"

namespace quorb {

namespace {

using Clock = std::chrono::steady_clock;

// Often enough that repaints and Escape feel immediate, rarely enough that the search loses
// no speed to it.
constexpr auto kSearchPollInterval = std::chrono::milliseconds(10);

bool g_interrupted = false;
Clock::time_point g_lastSearchPoll;

}  // namespace

void BeginInterruptibleTask() {
  g_interrupted = false;
  // Reading the key forgets a press from before the task.
  platform::GetAsyncKeyState(platform::VK_ESCAPE);
  g_lastSearchPoll = Clock::now();
}

bool TaskInterrupted() {
  platform::KeepResponsive();
  if ((platform::GetAsyncKeyState(platform::VK_ESCAPE) & 1) != 0 || CloseRequested()) {
    g_interrupted = true;
  }
  return g_interrupted;
}

bool SearchInterrupted() {
  const Clock::time_point now = Clock::now();
  if (g_interrupted || now - g_lastSearchPoll < kSearchPollInterval) return g_interrupted;
  g_lastSearchPoll = now;
  return TaskInterrupted();
}

bool CloseRequested() {
  return platform::IsClosePending(g_mainWindow) != 0;
}

}  // namespace quorb
