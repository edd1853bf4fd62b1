// Time and threads: the millisecond tick count, sleeping, the program's clock (real or virtual),
// thread creation and waiting for a thread.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace quorb::platform {

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD CREATE_SUSPENDED = 0x4;

// Milliseconds of the program's clock; wraps after 49.7 days like any 32-bit tick count.
DWORD GetTickCount();
// Waits `ms` milliseconds of the program's clock. On the virtual clock the time passes at once.
// Whatever the calling thread drew into its windows is shown first, so a frame drawn before a
// pause is on the screen during the pause; the pause ends with KeepResponsive.
void Sleep(DWORD ms);
// For a long task on the thread of the windows (a search, the pauses of an animation), now and
// then: the windows are shown again where the desktop lost their picture (from their last frame)
// and the window manager is answered, so the program never looks frozen. The input that arrives
// meanwhile stays queued, in order, for when the thread reads its messages again; what a long
// task may look for is told at once (GetAsyncKeyState, IsClosePending). Does nothing on other
// threads.
void KeepResponsive();

// The program's clock is real by default. Tests and scripts switch to a virtual clock in which
// only Sleep, AdvanceVirtualClock and message waits move time forward (timers fire in virtual
// time, see window.h). Switching either way never makes the tick count go back.
enum class ClockMode { kReal, kVirtual };
void SetClockMode(ClockMode mode);
ClockMode GetClockMode();
// Moves the virtual clock forward; does nothing on the real clock.
void AdvanceVirtualClock(DWORD ms);

// Threads. The routine runs with `parameter` on a new thread; its result becomes the exit code.
// `security` and `stackSize` are accepted and ignored. The handle may be closed at once; the
// thread runs on.
HANDLE CreateThread(void* security, std::size_t stackSize, LPTHREAD_START_ROUTINE routine,
                    void* parameter, DWORD flags, DWORD* threadId);
DWORD ResumeThread(HANDLE thread);  // starts a thread created with CREATE_SUSPENDED
DWORD GetCurrentThreadId();
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);  // STILL_ACTIVE while it runs
BOOL CloseHandle(HANDLE handle);
// Waits (in real time) for the thread to end: WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
// It does not handle messages; a thread that owns windows should wait with
// WaitServingSentMessages instead, because the thread it waits for may be inside a
// SendMessage (or SetWindowText) to one of those windows.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);

// Waits like WaitForSingleObject while carrying out every message that other threads send to
// the calling thread's windows, so the two threads never wait on each other. Posted messages,
// input, painting and timers stay queued.
DWORD WaitServingSentMessages(HANDLE thread, DWORD timeoutMs);
// From now on, messages that other threads send to the calling thread's windows are not carried
// out: those already waiting and all later ones return 0 at once. For the end of the program,
// when the windows' state is being torn down and a worker may still report to them. A thread's
// windows also stop taking sent messages when the thread ends.
void ReleaseSentMessages();

}  // namespace quorb::platform
