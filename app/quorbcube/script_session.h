// A run of the program driven by script lines on the headless window system. The calling
// thread becomes the program's user-interface thread: it starts the program as the entry point
// does, then for each line sends what a person would cause and lets the program handle it (or
// prints what a person would see), and finally ends the program as Exit does.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/types.h"
#include "script.h"

namespace quorb::script {

inline constexpr int kExitOk = 0;
inline constexpr int kExitScriptError = 1;
inline constexpr int kExitStartupFailed = 3;

// Installs the process's headless backend (once; later calls do nothing). It must be in place
// before the program creates its first window.
void UseHeadlessBackend();

class Session {
 public:
  // Output lines of title, menu-state, cube and messages go to `out`, errors to `err`.
  Session(std::ostream& out, std::ostream& err);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The program's start-up up to its first frame, with everything it showed handled. False
  // after a start-up failure; its message boxes are then written to `err`.
  bool Start();
  // Carries out one line. False for a line that cannot be carried out (reported on `err` with
  // its line number); the program keeps running.
  bool Execute(const Line& line);
  // Carries out the lines in order and ends the program; the exit status of the run.
  int Run(const std::vector<Line>& lines);
  // Ends the program as Exit does, unless it has ended already, and shuts it down.
  void Finish();

  bool Started() const { return started_; }
  // The program's message loop has ended (after quit, or when the program quit by itself).
  bool Ended() const { return ended_; }

 private:
  bool Fail(const Line& line, const std::string& message);
  // Lets the program handle everything that is ready; notes when it has quit.
  void Settle();
  // The window that key, mouse and close lines go to: the main one, or the target's.
  bool TargetWindow(const Line& line, platform::HWND* window);
  bool RunMouse(const Line& line);
  bool PrintWindows();
  bool PrintMenuState(const Line& line);
  bool Screenshot(const Line& line);
  void WaitReady();
  bool ExecuteLine(const Line& line);
  // while-busy: the line waits, and the busy program's pauses and searches count its time.
  bool ScheduleWhileBusy(const Line& line);
  void CountBusyTime();
  // The waiting lines whose time has not come, given now that the program is idle.
  void GiveWaitingLines();

  // A while-busy line waiting for its time, with the window it goes to.
  struct WaitingLine {
    Line line;
    platform::HWND window = nullptr;
    std::int64_t elapsedUs = 0;
  };
  std::vector<WaitingLine> waiting_;
  platform::DWORD lastBusyTick_ = 0;
  std::chrono::steady_clock::time_point lastBusyReal_;

  std::ostream& out_;
  std::ostream& err_;
  bool started_ = false;
  bool ended_ = false;
  bool finished_ = false;
  std::string target_;  // the target line's title; empty = the main window
};

// UseHeadlessBackend, then a Session over the lines; the exit status.
int RunHeadless(const std::vector<Line>& lines, std::ostream& out, std::ostream& err);

}  // namespace quorb::script
