// Scripts of the headless run: each line sends the program what a person would cause (a menu
// command, a key, the mouse, a resize, time passing) or prints what a person would see (the
// title, a menu item's state, the cube, the message boxes, a picture of a window).
//
// The verbs and the forms each takes are the table in script_verbs.cpp; the README's table of
// script lines says what each does.
//
// Blank lines and lines starting with '#' are skipped. Words are separated by blanks; the
// window title of screenshot and target, the path of dialog and the text of dialog text and
// clipboard set are the rest of the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorb::script {

enum class LineKind {
  kCommand,
  kKey,
  kMouse,
  kSize,
  kMaximize,
  kRestore,
  kWait,
  kWaitReady,
  kClock,
  kDialog,
  kTitle,
  kMenuState,
  kCube,
  kMessages,
  kClipboard,
  kScreenshot,
  kTarget,
  kClose,
  kWindows,
  kQuit,
  kWhileBusy,
};

enum class MouseAction { kDown, kUp, kMove };
enum class MouseButtonName { kNone, kLeft, kRight };

struct Line {
  int number = 0;  // 1-based, in the file or in the -e text
  LineKind kind = LineKind::kQuit;
  unsigned id = 0;     // command, menu-state
  char character = 0;    // key, shift-key, ctrl-key; press: what the key types, 0 for none
  bool shift = false;    // shift-key, ctrl-key: the key is typed with Shift held
  bool control = false;  // ctrl-key: the key is typed with Ctrl held
  unsigned virtualKey = 0;  // press: the named key
  MouseButtonName button = MouseButtonName::kNone;
  MouseAction action = MouseAction::kMove;
  int x = 0;  // mouse: client point; size: client width and height
  int y = 0;
  std::uint32_t milliseconds = 0;  // wait, while-busy
  LineKind busyKind = LineKind::kQuit;  // while-busy: the kind of line it gives (key, close)
  bool virtualClock = false;       // clock
  std::string path;                // screenshot; dialog: empty for cancel
  bool colorAnswer = false;        // dialog color
  std::uint32_t color = 0;         // dialog color: 0xRRGGBB
  bool replaceAnswer = false;      // dialog replace
  bool replace = false;            // dialog replace: yes
  bool textAnswer = false;         // dialog text
  bool setsText = false;           // clipboard set
  std::string text;                // dialog text, clipboard set
  std::string windowTitle;         // screenshot, target; empty for the main window
};

struct ParseResult {
  std::vector<Line> lines;
  // Empty when every line was understood; else "line N: ..." for the first one that was not.
  std::string error;
};

// Lines separated by newlines, as in a script file (a carriage return before the newline is
// dropped).
ParseResult ParseScriptText(std::string_view text);
// Lines separated by "; ", as given to -e.
ParseResult ParseInlineScript(std::string_view text);

}  // namespace quorb::script
