// The one interface between the window system and what shows it. The core keeps every window,
// menu, queue, timer and pixel; a backend only shows top-level windows, feeds input (through
// input.h), time and dialog answers in, and wakes the waiting program thread.
//
// Calls into a backend come on the thread that owns the window concerned (for dialogs and
// cursorMoved, the calling thread), never while the core holds its lock, so a backend may call
// any platform function from them. Two calls are different: wake() may come from any thread and
// while the core holds its lock, so it must only signal and never call the platform; and
// screenSize() may come from any thread.
//
// Without an installed backend the core uses a built-in one that shows nothing, writes message
// boxes to the standard error stream and cancels every other dialog.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/types.h"

namespace quorb::platform {

struct TopLevelWindowInfo {
  HWND window = nullptr;
  HWND owner = nullptr;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT windowRect;  // screen coordinates, frame included
  RECT clientRect;  // screen coordinates of the client area
  HMENU menu = nullptr;
  HICON icon = nullptr;
};

enum class DialogKind { kMessageBox, kOpenFile, kSaveFile, kChooseColor, kTextEntry };

struct FileFilter {
  std::string name;      // "Cube Files"
  std::string patterns;  // "*.qbf" or "*.a;*.b"
};

struct DialogRequest {
  DialogKind kind = DialogKind::kMessageBox;
  HWND owner = nullptr;
  // Message box; text entry: the prompt.
  std::string text;
  std::string caption;
  UINT type = 0;  // MB_ buttons and icon
  // File dialogs.
  std::string title;
  std::vector<FileFilter> filters;
  int filterIndex = 0;  // 0-based
  std::string initialPath;
  std::string initialDirectory;
  std::string defaultExtension;
  // A save: the file a chosen path is written to, which OFN_OVERWRITEPROMPT asks about; null
  // when that is the chosen path itself.
  std::string (*savedPath)(std::string_view chosen) = nullptr;
  DWORD flags = 0;  // OFN_ or CC_ flags
  // Colour chooser.
  COLORREF initialColor = 0;
  COLORREF customColors[16] = {};
  // Text entry (with title and text): the line it starts with.
  std::string initialText;
};

struct DialogResult {
  bool accepted = false;  // false = cancelled
  int button = 0;         // message box: IDOK, IDCANCEL, ...
  std::string path;       // file dialogs
  COLORREF color = 0;     // colour chooser
  COLORREF customColors[16] = {};
  std::string text;  // text entry
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual void createWindow(const TopLevelWindowInfo& info) = 0;
  virtual void destroyWindow(HWND window) = 0;
  virtual void showWindow(HWND window, bool visible) = 0;
  virtual void setTitle(HWND window, std::string_view title) = 0;
  // The window moved or changed size (by the program or after the user's sizing).
  virtual void placeWindow(HWND window, const RECT& windowRect, const RECT& clientRect) = 0;
  // The window got another menu bar, or items of its menu changed; read it with menu.h.
  virtual void menuChanged(HWND window, HMENU menu) = 0;
  // The client pixels, to show now; valid during the call only.
  virtual void present(HWND window, const Framebuffer& client) = 0;

  // Turns waiting input into input.h calls. Returns after handling some, after wake(), or
  // after timeoutMs of real time (-1 = no limit).
  virtual void pumpInput(int timeoutMs) = 0;
  // Makes a pumpInput that is running, or the next one, return soon. Any thread.
  virtual void wake() = 0;
  // The program is busy on this backend's thread (KeepResponsive): shows windows again from
  // their last frame where needed and answers the window manager, and tells input.h's KeyAhead
  // and CloseAhead of the input that arrives, which it keeps, in order, for pumpInput.
  virtual void keepAlive() {}

  virtual DialogResult runDialog(const DialogRequest& request) = 0;
  virtual bool openAddress(std::string_view address) = 0;
  virtual SIZE screenSize() = 0;
  // The clipboard's text. A backend without a desktop clipboard keeps it here, for the run.
  virtual void setClipboardText(std::string_view text) { clipboardText_ = std::string(text); }
  virtual std::string clipboardText() { return clipboardText_; }
  // The program moved the cursor (SetCursorPos, or the square sizing's cursor shift).
  virtual void cursorMoved(POINT screenPoint) { (void)screenPoint; }

 private:
  std::string clipboardText_;
};

// The button a message box of `type` is answered with when nobody chooses: its first one.
int DefaultMessageBoxButton(UINT type);

// The chosen path with the request's default extension added when its name has none.
std::string WithDefaultExtension(const DialogRequest& request, const std::string& chosen);
// The file a save dialog's chosen path is written to (DialogRequest::savedPath).
std::string SavedFilePath(const DialogRequest& request, const std::string& chosen);
// A save dialog with OFN_OVERWRITEPROMPT asks before it replaces that file: when it exists and
// is no folder. Every backend asks with this caption and question ("cube.qbf already exists.
// Replace it?"), which names the file without its folder.
bool AsksToReplace(const DialogRequest& request, const std::string& savedPath);
inline constexpr const char* kReplaceFileCaption = "Confirm Save As";
std::string ReplaceFileQuestion(const std::string& path);

// Installs the backend for every window created from now on; null = the built-in one. The
// backend must outlive its windows. Install it before the first window is created.
void SetBackend(Backend* backend);
Backend& GetBackend();

}  // namespace quorb::platform
