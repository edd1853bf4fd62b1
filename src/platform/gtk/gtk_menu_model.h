// A window's menu as the menu bar shows it: read from the window system's menu (menu.h) into
// plain data, so building and updating the toolkit's menu bar is separate from reading the
// program's menu, and the reading is tested without a display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace quorb::platform::gtk {

struct MenuNode {
  enum class Kind { kCommand, kSeparator, kPopup };
  Kind kind = Kind::kCommand;
  UINT id = 0;               // command items
  std::string label;         // with the toolkit's mnemonic marks ("_File")
  std::string shortcut;      // the text after a tab in the item's text ("Ctrl+O"), if any
  // The item's first key in the window's accelerator table (0 for none) and its FSHIFT,
  // FCONTROL and FALT flags, which the toolkit shows beside the label as its own shortcuts.
  UINT acceleratorKey = 0;
  BYTE acceleratorModifiers = 0;
  bool checked = false;
  bool radio = false;        // its check mark drawn as a radio item's (MFT_RADIOCHECK)
  bool sensitive = true;     // neither grayed nor disabled
  bool rightJustified = false;
  std::vector<MenuNode> children;  // popups
};

// The items of `menu` and of its popups, with the keys of `accelerators` (null for none).
// Popups nested deeper than kMaxMenuDepth are shown empty; an invalid handle reads as no items.
constexpr int kMaxMenuDepth = 16;
std::vector<MenuNode> ReadMenu(HMENU menu, HACCEL accelerators = nullptr);

// An item text in the toolkit's mnemonic form: "&" marks the next letter ("&&" is a plain
// "&") and a literal "_" is doubled. The part after the first tab goes to *shortcut.
std::string MnemonicLabel(std::string_view text, std::string* shortcut);

// Same kinds, ids, shortcut texts and keys and nesting: the bar can then be updated in place
// (labels, check marks, sensitivity) instead of built again.
bool SameShape(const std::vector<MenuNode>& a, const std::vector<MenuNode>& b);

}  // namespace quorb::platform::gtk
