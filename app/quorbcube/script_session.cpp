/*
 * Plays script lines against the program by sending it input and dispatching its messages on the
 * calling thread. Start brings the program up, Execute carries out one line, and Finish shuts the
 * program down once, whether a quit line, the end of Run or the destructor gets there first. The
 * flags keep the order: started_ after a good start, ended_ once the message loop has quit,
 * finished_ when no more lines are taken. While-busy lines collect in waiting_ until a line of
 * another kind runs; a backend callback gives them during that line when their time comes, and the
 * rest follow after it.
 */
#include "script_session.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "headless_host.h"
#include "interaction/command_ids.h"
#include "interaction/solve_bridge.h"
#include "model/cube_model.h"
#include "platform/clipboard.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "state/program_objects.h"

namespace quorb::script {

namespace {

// A client area without a pixel (a window sized down to its frame and menu) makes no picture.
constexpr const char* kWindowTooSmall = "the window is too small to take a picture";

// What a key types with Shift held, as on a US keyboard; letters and digits only.
char32_t ShiftedCharacter(char key) {
  // Indexed by the digit's value: '2' picks the third character, '@'.
  constexpr char kShiftedDigits[] = ")!@#$%^&*(";
  if (key >= '0' && key <= '9') return static_cast<char32_t>(kShiftedDigits[key - '0']);
  if (key >= 'a' && key <= 'z') return static_cast<char32_t>(key - 'a' + 'A');
  return static_cast<char32_t>(key);
}

// The key of a letter or digit: its capital, or the digit.
platform::UINT VirtualKeyOf(char key) {
  if (key >= 'a' && key <= 'z') return static_cast<platform::UINT>(key - 'a' + 'A');
  return static_cast<platform::UINT>(static_cast<unsigned char>(key));
}

// Shift goes down, the key goes down (typing its shifted character) and up, then Shift up.
void TypeShifted(platform::HWND window, char key) {
  const platform::UINT virtualKey = VirtualKeyOf(key);
  platform::input::KeyDown(window, platform::VK_SHIFT);
  platform::input::KeyDown(window, virtualKey, ShiftedCharacter(key));
  platform::input::KeyUp(window, virtualKey);
  platform::input::KeyUp(window, platform::VK_SHIFT);
}

// Ctrl goes down (and Shift, for a capital letter), the key goes down typing its control
// character (a digit types none), the key and the modifiers go up.
void TypeWithControl(platform::HWND window, char key, bool shift) {
  constexpr char32_t kControlBase = 0x1F;  // Ctrl+A types 1, Ctrl+Z 26
  const platform::UINT virtualKey = VirtualKeyOf(key);
  const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
  platform::input::KeyDown(window, platform::VK_CONTROL);
  if (shift) platform::input::KeyDown(window, platform::VK_SHIFT);
  // The mask keeps the low five bits of the capital: 'C' is 0x43 and types 3, with or without
  // Shift.
  platform::input::KeyDown(window, virtualKey, letter ? virtualKey & kControlBase : 0);
  platform::input::KeyUp(window, virtualKey);
  if (shift) platform::input::KeyUp(window, platform::VK_SHIFT);
  platform::input::KeyUp(window, platform::VK_CONTROL);
}

std::string ClipboardText() {
  // One character more than the text makes room for the closing zero; the resize then cuts the
  // string to the length that was copied.
  std::string text(static_cast<std::size_t>(platform::GetClipboardTextLength()) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      platform::GetClipboardText(text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// A while-busy line's key or close as a person gives it: only queued, so that it may come
// while the program is busy.
void GiveInput(const Line& line, platform::HWND window) {
  if (line.busyKind == LineKind::kClose) {
    platform::input::Close(window);
  } else if (line.virtualKey != 0) {
    // The cast through unsigned char keeps a byte of 0x80 or above from becoming a negative number
    // and so a wrong, huge character code.
    platform::input::KeyDown(window, line.virtualKey, static_cast<unsigned char>(line.character));
    platform::input::KeyUp(window, line.virtualKey);
  } else if (line.control) {
    TypeWithControl(window, line.character, line.shift);
  } else if (line.shift) {
    TypeShifted(window, line.character);
  } else {
    platform::input::Character(window, static_cast<unsigned char>(line.character));
  }
}

}  // namespace

void UseHeadlessBackend() {
  InstallHeadlessHost();
}

Session::Session(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

Session::~Session() {
  // Covers a session that is dropped without a quit line or Run; after an earlier Finish this does
  // nothing.
  Finish();
}

bool Session::Start() {
  UseHeadlessBackend();
  // The program's own loop translates its accelerators first; the lines' dispatching does too.
  platform::SetLoopMessageFilter(TranslateShortcutKey);
  // The records belong to the process's one backend, so boxes left by an earlier session must go
  // before a failed start reports its own.
  ClearRecordedMessageBoxes();
  started_ = StartProgram(platform::GetModuleHandle(nullptr));
  if (!started_) {
    // The boxes are the only account of the failure that the caller gets beyond the false result.
    for (const RecordedMessageBox& box : RecordedMessageBoxes()) {
      err_ << "quorbcube: the program could not start: " << box.caption << ": " << box.text << "\n";
    }
    DiscardProgram();
    finished_ = true;
    return false;
  }
  Settle();
  return true;
}

void Session::Settle() {
  if (ended_) return;
  // A false result means that the loop has quit. Nothing sets ended_ back to false, so later calls
  // dispatch no more messages.
  if (!platform::DispatchPendingMessages()) ended_ = true;
}

bool Session::Fail(const Line& line, const std::string& message) {
  err_ << "quorbcube: line " << line.number << ": " << message << "\n";
  // Returning false lets a caller report and fail in one statement.
  return false;
}

bool Session::Execute(const Line& line) {
  const bool done = ExecuteLine(line);
  // Lines still waiting are given even if this line failed. A while-busy line must not do this
  // itself, or it would be given at once instead of during the next line.
  if (line.kind != LineKind::kWhileBusy) GiveWaitingLines();
  return done;
}

bool Session::ScheduleWhileBusy(const Line& line) {
  WaitingLine waiting{line, nullptr, 0};
  // The window is settled now, so a target line that comes later does not redirect a line already
  // waiting.
  if (!TargetWindow(line, &waiting.window)) return false;
  // The first waiting line sets the time marks and installs the callback; those added after it
  // share both. The callback holds this session's address, so it is removed whenever waiting_ is
  // emptied.
  if (waiting_.empty()) {
    lastBusyTick_ = platform::GetTickCount();
    lastBusyReal_ = std::chrono::steady_clock::now();
    platform::headless::Install().setBusyInput([this] { CountBusyTime(); });
  }
  waiting_.push_back(std::move(waiting));
  return true;
}

void Session::CountBusyTime() {
  // The program's clock where it moves; where it stands still (a search on the virtual clock
  // takes real time and moves no clock) the real time.
  const platform::DWORD tick = platform::GetTickCount();
  const auto real = std::chrono::steady_clock::now();
  std::int64_t passedUs =
      std::chrono::duration_cast<std::chrono::microseconds>(real - lastBusyReal_).count();
  // On the virtual clock, a tick that went from 1000 to 1040 counts as 40000 microseconds even if
  // only 2 real milliseconds passed. With the tick still at 1000, those 2 milliseconds count
  // instead, as 2000.
  if (platform::GetClockMode() == platform::ClockMode::kVirtual && tick != lastBusyTick_) {
    passedUs = static_cast<std::int64_t>(tick - lastBusyTick_) * 1000;
  }
  lastBusyTick_ = tick;
  lastBusyReal_ = real;
  std::vector<WaitingLine> due;
  // Lines that are due leave the list before any input is sent, so each is given once. Those due
  // in the same call go in script order, not by their waiting times.
  std::erase_if(waiting_, [&](WaitingLine& waiting) {
    waiting.elapsedUs += passedUs;
    if (waiting.elapsedUs < static_cast<std::int64_t>(waiting.line.milliseconds) * 1000) {
      return false;
    }
    due.push_back(waiting);
    return true;
  });
  // There is no Settle here: the callback runs in the middle of the program's own work, and
  // dispatching from it would run handlers inside that work.
  for (const WaitingLine& waiting : due) GiveInput(waiting.line, waiting.window);
  if (waiting_.empty()) platform::headless::Install().setBusyInput(nullptr);
}

void Session::GiveWaitingLines() {
  if (waiting_.empty()) return;
  // The callback goes first, so that the Settle calls below cannot count time or give a line a
  // second time.
  platform::headless::Install().setBusyInput(nullptr);
  // The lines move to a local list because Settle runs the program while they are being given; the
  // clear leaves the member in a known empty state after the move.
  std::vector<WaitingLine> lines = std::move(waiting_);
  waiting_.clear();
  for (const WaitingLine& waiting : lines) {
    // An earlier waiting line, such as a close, may have ended the program; the remaining ones are
    // then dropped without an error.
    if (ended_) return;
    GiveInput(waiting.line, waiting.window);
    Settle();
  }
}

bool Session::ExecuteLine(const Line& line) {
  if (!started_ || finished_) return Fail(line, "the program is not running");
  // After the program has quit by itself, its message boxes can still be printed and quit can
  // still shut it down. Once Finish has run, the check above refuses these two as well.
  if (ended_ && line.kind != LineKind::kMessages && line.kind != LineKind::kQuit) {
    return Fail(line, "the program has ended");
  }
  const platform::HWND main = g_mainWindow;
  switch (line.kind) {
    case LineKind::kCommand: {
      if (platform::GetMenuState(platform::GetMenu(main), line.id, platform::MF_BYCOMMAND) ==
          platform::kMenuItemNotFound) {
        return Fail(line, "the main menu has no item " + std::to_string(line.id));
      }
      // A grayed item takes no click, as on the screen.
      platform::input::MenuCommand(main, line.id);
      Settle();
      return true;
    }
    case LineKind::kKey: {
      platform::HWND window = nullptr;
      if (!TargetWindow(line, &window)) return false;
      // The order of the tests matters: a line with both control and shift must reach
      // TypeWithControl, which presses Shift itself.
      if (line.virtualKey != 0) {
        platform::input::KeyDown(window, line.virtualKey,
                                 static_cast<unsigned char>(line.character));
        platform::input::KeyUp(window, line.virtualKey);
      } else if (line.control) {
        TypeWithControl(window, line.character, line.shift);
      } else if (line.shift) {
        TypeShifted(window, line.character);
      } else {
        platform::input::Character(window, static_cast<unsigned char>(line.character));
      }
      Settle();
      return true;
    }
    case LineKind::kMouse:
      return RunMouse(line);
    case LineKind::kSize:
      platform::input::ResizeClient(main, line.x, line.y);
      Settle();
      return true;
    case LineKind::kMaximize:
      platform::input::Maximize(main);
      Settle();
      return true;
    case LineKind::kRestore:
      platform::input::Restore(main);
      Settle();
      return true;
    case LineKind::kWait:
      // Unlike Settle, this lets the given time pass. A program that quits meanwhile does not fail
      // the wait; the next line that needs it running does.
      if (!platform::DispatchMessagesFor(line.milliseconds)) ended_ = true;
      return true;
    case LineKind::kWaitReady:
      WaitReady();
      return true;
    case LineKind::kClock:
      platform::SetClockMode(line.virtualClock ? platform::ClockMode::kVirtual
                                               : platform::ClockMode::kReal);
      return true;
    case LineKind::kDialog:
      if (line.replaceAnswer) {
        if (!platform::headless::Install().answerReplace(line.replace)) {
          return Fail(line, "dialog replace follows the dialog save line it answers for");
        }
        return true;
      }
      if (line.textAnswer) {
        platform::headless::Install().queueAnswer(
            platform::headless::DialogAnswer::Text(line.text));
      } else if (line.colorAnswer) {
        // The shifts do not mask: for 0x12AB34 the arguments are 0x12, 0x12AB and 0x12AB34, so RGB
        // has to keep just the low byte of each.
        platform::headless::Install().queueAnswer(platform::headless::DialogAnswer::Color(
            platform::RGB(static_cast<int>(line.color >> 16), static_cast<int>(line.color >> 8),
                          static_cast<int>(line.color))));
      } else {
        QueueDialogAnswer(line.path);
      }
      return true;
    case LineKind::kTitle:
      out_ << platform::GetWindowTextString(main) << "\n";
      return true;
    case LineKind::kMenuState:
      return PrintMenuState(line);
    case LineKind::kCube: {
      std::string text;
      for (std::size_t i = 0; i < CubeModel.size(); ++i) {
        // Room for two digits and the closing zero; the values are printed with a leading zero, so
        // 10 becomes "0a".
        char hex[4];
        std::snprintf(hex, sizeof(hex), "%02x", CubeModel[i]);
        if (i > 0) text += ' ';
        text += hex;
      }
      out_ << text << "\n";
      return true;
    }
    case LineKind::kMessages:
      // Printing does not clear the records, so a second messages line prints the same boxes
      // again.
      for (const RecordedMessageBox& box : RecordedMessageBoxes()) {
        out_ << box.caption << "\t" << box.text << "\n";
      }
      return true;
    case LineKind::kClipboard:
      if (line.setsText) {
        platform::SetClipboardText(line.text.c_str());
      } else {
        out_ << ClipboardText() << "\n";
      }
      return true;
    case LineKind::kScreenshot:
      return Screenshot(line);
    case LineKind::kTarget:
      // The title is only stored. Whether such a window exists is checked by the lines that use
      // it, so a target may be named before its window opens.
      target_ = line.windowTitle;
      return true;
    case LineKind::kClose: {
      platform::HWND window = nullptr;
      if (!TargetWindow(line, &window)) return false;
      platform::input::Close(window);
      Settle();
      return true;
    }
    case LineKind::kWindows:
      return PrintWindows();
    case LineKind::kQuit:
      // Finish sets finished_, so a caller of Execute that goes on after quit gets an error for
      // each further line.
      Finish();
      return true;
    case LineKind::kWhileBusy:
      return ScheduleWhileBusy(line);
  }
  return Fail(line, "unknown line");
}

bool Session::TargetWindow(const Line& line, platform::HWND* window) {
  if (target_.empty()) {
    *window = g_mainWindow;
    return true;
  }
  // Looked up for every line: the window may have been closed and opened again meanwhile.
  *window = platform::FindWindow(nullptr, target_.c_str());
  if (*window == nullptr) return Fail(line, "no window is titled " + Quoted(target_));
  return true;
}

bool Session::RunMouse(const Line& line) {
  platform::HWND window = nullptr;
  if (!TargetWindow(line, &window)) return false;
  if (line.action == MouseAction::kMove) {
    platform::input::MouseMove(window, line.x, line.y);
  } else {
    const platform::input::Button button = line.button == MouseButtonName::kRight
                                               ? platform::input::Button::kRight
                                               : platform::input::Button::kLeft;
    platform::input::MouseButton(window, button, line.action == MouseAction::kDown, line.x,
                                 line.y);
  }
  Settle();
  return true;
}

bool Session::PrintMenuState(const Line& line) {
  const platform::HMENU menu = platform::GetMenu(g_mainWindow);
  const platform::UINT state = platform::GetMenuState(menu, line.id, platform::MF_BYCOMMAND);
  // This must come before the flag tests, which would otherwise read the not-found value as a set
  // of flags.
  if (state == platform::kMenuItemNotFound) {
    return Fail(line, "the main menu has no item " + std::to_string(line.id));
  }
  const bool checked = (state & platform::MF_CHECKED) != 0;
  // Either flag makes the item unusable, so both are printed as grayed.
  const bool grayed = (state & (platform::MF_GRAYED | platform::MF_DISABLED)) != 0;
  out_ << line.id << (checked ? " checked" : " unchecked") << (grayed ? " grayed" : " enabled")
       << " "
       << Quoted(platform::MenuTextShown(
              platform::GetMenuItemText(menu, line.id, platform::MF_BYCOMMAND)))
       << "\n";
  return true;
}

bool Session::PrintWindows() {
  std::vector<platform::HWND> windows;
  // The lambda captures nothing and gets the list through the LPARAM, which holds the address of
  // the local vector; that is valid because the vector outlives the call. Returning true asks for
  // the next window.
  platform::EnumWindows(
      [](platform::HWND window, platform::LPARAM list) -> platform::BOOL {
        reinterpret_cast<std::vector<platform::HWND>*>(list)->push_back(window);
        return true;
      },
      reinterpret_cast<platform::LPARAM>(&windows));
  for (platform::HWND window : windows) {
    if (platform::IsWindowVisible(window)) out_ << platform::GetWindowTextString(window) << "\n";
  }
  return true;
}

bool Session::Screenshot(const Line& line) {
  // The line's own title decides, not target_: without one the picture is of the main window, even
  // after a target line.
  platform::HWND window = g_mainWindow;
  if (!line.windowTitle.empty()) {
    window = platform::FindWindow(nullptr, line.windowTitle.c_str());
    if (window == nullptr) return Fail(line, "no window is titled " + Quoted(line.windowTitle));
  }
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  if (!platform::CopyClientPixels(window, &pixels, &width, &height)) {
    return Fail(line, "cannot read the window's picture");
  }
  // The copy can succeed for a client area without pixels, so the size is checked separately
  // before a file is written.
  if (width <= 0 || height <= 0) return Fail(line, kWindowTooSmall);
  std::string problem;
  if (!WritePng(line.path, pixels, width, height, &problem)) {
    return Fail(line, "cannot write " + line.path + ": " + problem);
  }
  return true;
}

void Session::WaitReady() {
  // The table builder runs in real time whatever the program's clock, so the wait polls. The
  // tables are ready before the last report has reached the title, so wait for the worker.
  while (!ended_ && TableBuilderRunning()) {
    if (!platform::DispatchMessagesFor(1)) ended_ = true;
    // On the virtual clock the dispatch above need not take real time, so the sleep keeps the loop
    // from spinning while the worker computes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Session::Finish() {
  // This makes repeated calls harmless, and after a failed start there is nothing left to end.
  if (!started_ || finished_) return;
  // A line still waiting is given, as after any other line, and its feed goes with this run.
  GiveWaitingLines();
  // Set before the Exit command and after the waiting lines, which may themselves have ended the
  // program; ended_ is therefore tested only now.
  finished_ = true;
  if (!ended_) {
    platform::input::MenuCommand(g_mainWindow, kCommandExit);
    Settle();
  }
  // Exit is a request sent through the menu, and the program may still be running after it. Only a
  // loop that has really quit is followed by the normal ending; otherwise the program is
  // discarded.
  if (ended_) {
    EndProgram();
  } else {
    DiscardProgram();
  }
  // Also set after a discard, so that Ended() reports true and Settle leaves the queue alone.
  ended_ = true;
}

int Session::Run(const std::vector<Line>& lines) {
  if (!Start()) return kExitStartupFailed;
  for (const Line& line : lines) {
    if (!Execute(line)) {
      // The program is shut down on an error too, before the status is returned, and the remaining
      // lines are not run.
      Finish();
      return kExitScriptError;
    }
    // Lines after quit are ignored and do not change the exit status.
    if (line.kind == LineKind::kQuit) break;
  }
  Finish();
  return kExitOk;
}

int RunHeadless(const std::vector<Line>& lines, std::ostream& out, std::ostream& err) {
  Session session(out, err);
  return session.Run(lines);
}

}  // namespace quorb::script
