// The headless backend: windows live in memory on a virtual screen. Tests and scripts feed
// input through platform/input.h, answer common dialogs by queueing answers here, read the
// message boxes shown, and save any window's client area as a PNG (png_file.h).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/wake_signal.h"

namespace quorb::platform::headless {

struct MessageBoxRecord {
  HWND owner = nullptr;
  std::string caption;
  std::string text;
  UINT type = 0;
  int answer = 0;
};

// What the next common dialog answers.
struct DialogAnswer {
  enum class Kind { kPath, kColor, kText, kCancel };
  Kind kind = Kind::kCancel;
  std::string path;
  COLORREF color = 0;
  std::string text;  // a text entry's line
  // A save's answer to the question asked before it replaces a file; without one, no.
  bool replace = false;

  static DialogAnswer Path(std::string path);
  static DialogAnswer Color(COLORREF color);
  static DialogAnswer Text(std::string text);
  static DialogAnswer Cancel();
};

// A common dialog that was run, with how it was answered. A dialog with no answer queued, or
// with an answer of the other kind (a colour for a file dialog), is cancelled.
struct DialogRecord {
  DialogKind kind = DialogKind::kOpenFile;
  std::string title;
  std::string initialPath;
  std::vector<FileFilter> filters;
  COLORREF initialColor = 0;
  bool accepted = false;
  std::string path;
  COLORREF color = 0;
  std::string prompt;  // text entry
  std::string text;    // text entry, when accepted
};

struct WindowRecord {
  std::string title;
  bool visible = false;
  RECT windowRect;
  RECT clientRect;
  int presents = 0;  // how many times its pixels were shown
};

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(SIZE screen = SIZE{1920, 1080});

  void createWindow(const TopLevelWindowInfo& info) override;
  void destroyWindow(HWND window) override;
  void showWindow(HWND window, bool visible) override;
  void setTitle(HWND window, std::string_view title) override;
  void placeWindow(HWND window, const RECT& windowRect, const RECT& clientRect) override;
  void menuChanged(HWND window, HMENU menu) override;
  void present(HWND window, const Framebuffer& client) override;
  void pumpInput(int timeoutMs) override;
  void wake() override;
  void keepAlive() override;
  DialogResult runDialog(const DialogRequest& request) override;
  bool openAddress(std::string_view address) override;
  SIZE screenSize() override;

  // For tests and scripts; any thread.
  void queueAnswer(DialogAnswer answer);
  // Gives the path answer queued last its answer to the replace question; false when the last
  // answer queued is none.
  bool answerReplace(bool replace);
  std::vector<MessageBoxRecord> messageBoxes() const;
  std::vector<DialogRecord> dialogs() const;
  std::vector<std::string> openedAddresses() const;
  // The window as this backend shows it; a default record for a window it does not know.
  WindowRecord window(HWND window) const;
  // Forgets the records, the queued answers and the present counts (not the windows).
  void clearRecords();
  // Run by keepAlive, on the program's thread, while the program is busy: the driver gives
  // there the input a person gives meanwhile. It may only queue input (input.h's keys,
  // characters and close box), never send. Null for none.
  void setBusyInput(std::function<void()> feed);

 private:
  // Asks, as a save's dialog does, before the answer's path replaces a file (a message box on
  // the record); a "no" leaves the dialog cancelled. The lock is held.
  void askToReplace(const DialogRequest& request, const DialogAnswer& answer,
                    DialogResult* result);

  mutable std::mutex mutex_;
  WakeSignal wakeSignal_;
  SIZE screen_;
  std::map<HWND, WindowRecord> windows_;
  std::deque<DialogAnswer> answers_;
  std::vector<MessageBoxRecord> messageBoxes_;
  std::vector<DialogRecord> dialogs_;
  std::vector<std::string> addresses_;
  std::function<void()> busyInput_;  // the program's thread only
};

// The program's headless backend, installed (SetBackend) on the first call and kept for the
// rest of the run; later calls return the same one.
HeadlessBackend& Install();

}  // namespace quorb::platform::headless
