#include "interaction/stopwatch.h"

#include <string>

#include "interaction/command_ids.h"
#include "model/cube_model.h"
#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "state/window_names.h"

namespace quorb {

void StartTimerCommand() {
  if (g_timerRunning.load(std::memory_order_relaxed)) return;
  g_timerRunning.store(true, std::memory_order_relaxed);
  const std::uint32_t now = platform::GetTickCount();
  // A paused count resumes from the time it holds; unsigned arithmetic wraps with the ticks.
  g_timerBase = g_timerBase != 0 ? now - g_timerBase : now;
  platform::SetTimer(g_mainWindow, kStopwatchTimerId, kStopwatchPeriodMs, nullptr);
}

void PauseTimerCommand() {
  if (!g_timerRunning.load(std::memory_order_relaxed)) return;
  platform::KillTimer(g_mainWindow, kStopwatchTimerId);
  g_timerBase = platform::GetTickCount() - g_timerBase;
  g_timerRunning.store(false, std::memory_order_relaxed);
}

void ClearTimerCommand() {
  if (g_timerRunning.load(std::memory_order_relaxed)) {
    platform::KillTimer(g_mainWindow, kStopwatchTimerId);
  }
  g_timerBase = 0;
  g_timerRunning.store(false, std::memory_order_relaxed);
  platform::SetWindowText(g_mainWindow, kMainWindowTitle);
}

void TimerTick() {
  if (IsSolved()) {
    // Through the menu's own path, as if the user had paused; the title keeps the last time.
    platform::SendMessage(g_mainWindow, platform::WM_COMMAND, kCommandPauseTimer, 0);
    return;
  }
  // A tick can still be queued after a pause; the paused count must not be shown as running.
  if (!g_timerRunning.load(std::memory_order_relaxed)) return;
  const std::uint32_t elapsed = platform::GetTickCount() - g_timerBase;
  const std::uint32_t minutes = elapsed / 60000u;
  const std::uint32_t seconds = (elapsed % 60000u) / 1000u;
  const std::string title = std::string("Quorb Cube - ") + std::to_string(minutes) + ":" +
                            (seconds < 10 ? "0" : "") + std::to_string(seconds);
  platform::SetWindowText(g_mainWindow, title.c_str());
}

}  // namespace quorb
