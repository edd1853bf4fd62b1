// The stopwatch in the main window's title: Start, Pause and Clear Timer and its once-a-second
// tick, which pauses it by itself when the cube is solved.
#pragma once

namespace quorb {

// The main window's timer of the stopwatch and its period.
inline constexpr unsigned kStopwatchTimerId = 1;
inline constexpr unsigned kStopwatchPeriodMs = 1000;

// Its count is g_timerBase of state/interaction_state.h.

// Start (40023), Pause (40024) and Clear Timer (40025).
void StartTimerCommand();
void PauseTimerCommand();
void ClearTimerCommand();
// WM_TIMER of the main window.
void TimerTick();

}  // namespace quorb
