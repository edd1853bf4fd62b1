// Help, Keys and Mouse (40051, F1): a window listing every key, mouse action and shortcut of the
// main window. Its rows are the one list the README's table of keys and mouse is checked
// against, so the two say the same.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace quorb {

inline constexpr const char* kKeysAndMouseWindowClass = "KeysAndMouseWindow";
inline constexpr const char* kKeysAndMouseTitle = "Keys and Mouse";

struct KeysAndMouseRow {
  std::string keys;     // "Ctrl+O", "1 to 9", "Right button, Turn Style Drag"
  std::string meaning;  // what they do, in the program's words
};

// The keys and the mouse in the main window, then the menus' keys on the desktop (F10 and each
// menu's Alt key, read from the main menu), then the shortcuts of g_mainAccelerators that have a
// menu item, named by the item's menu and text; a command's keys share one row.
std::vector<KeysAndMouseRow> KeysAndMouseRows();

// The window while it is open, else null.
extern platform::HWND g_keysAndMouseWindow;

// Opens the window, owned by the main window, or brings it to the front when it is open.
void ShowKeysAndMouse(platform::HWND mainWindow);

}  // namespace quorb
