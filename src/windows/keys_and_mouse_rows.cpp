// The rows of Keys and Mouse: a fixed table of the keys and the mouse, and the rows read from
// the main menu and its accelerators, so that a shortcut listed is one that works. The menu is
// read as its resource gives it, so the items are named by their lasting texts, not by what
// they show at the moment ("Undo", not the step it would undo now).
#include <algorithm>
#include <vector>

#include "interaction/command_ids.h"
#include "platform/accelerators.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "state/program_objects.h"
#include "windows/keys_and_mouse.h"

namespace quorb {
namespace {

struct FixedRow {
  const char* keys;
  const char* meaning;
};

constexpr FixedRow kKeysAndMouse[] = {
    {"1 to 9",
     "turn a slice forward with the animation: 1 F, 2 the middle slice between F and B (the way "
     "F turns), 3 B', 4 L, 5 the middle slice between L and R (the way L turns), 6 R', 7 U, 8 "
     "the middle slice between U and D (the way U turns), 9 D'"},
    {"Shift+1 to Shift+9",
     "turn the digit's slice the other way (Shift+1 F', Shift+3 B, Shift+7 U'), whatever "
     "character the layout gives the shifted key"},
    {"u d f b l r", "turn that face clockwise, as seen from the face"},
    {"U D F B L R (with Shift)", "turn that face anticlockwise"},
    {"s", "Step Solve, once the solver's tables are built"},
    {"Esc",
     "during a search, stops it and plays the best solution found so far; during a solution, "
     "typed moves or a scramble played at once, stops after the turn under way (Step Solve "
     "goes on with a solution's rest)"},
    {"A key while the left button drags a slice", "is dropped"},
    {"Left button, Rotate Side Style Drag",
     "press on a sticker and drag along its face; the slice follows and snaps to the nearest "
     "quarter turn on release. With a paint colour chosen in Colors, the press paints the "
     "sticker instead, and the held button then does nothing more"},
    {"Left button, Rotate Side Style Arrow",
     "an arrow follows the cursor over the stickers (none on centres; a corner shows one of its "
     "two arrows by the half of it under the cursor); a click plays that turn. With a paint "
     "colour chosen in Colors, the click paints the sticker under the cursor instead"},
    {"Right button, Turn Style Drag", "turns the whole cube, a trackball from the press point"},
    {"Right button, Turn Style 2-Axis",
     "turns the whole cube, horizontal motion about x and vertical motion about y, in whole "
     "degrees"},
    {"A turn by key or mouse", "ends a solution being played step by step"},
    {"F10", "opens the menu bar, on the desktop"},
};

// "File, Open Cube": the popups down to the item with this command, then its text; false when
// the menu has no such item.
bool MenuPath(platform::HMENU menu, platform::UINT id, int depth, std::string* path) {
  constexpr int kDeepest = 16;
  if (depth > kDeepest) return false;
  const int count = platform::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const auto position = static_cast<platform::UINT>(i);
    const std::string text =
        platform::MenuTextShown(platform::GetMenuItemText(menu, position, platform::MF_BYPOSITION));
    const platform::HMENU popup = platform::GetSubMenu(menu, i);
    if (popup == nullptr) {
      if (platform::GetMenuItemID(menu, i) != id) continue;
      *path = text;
      return true;
    }
    std::string inner;
    if (MenuPath(popup, id, depth + 1, &inner)) {
      *path = text + ", " + inner;
      return true;
    }
  }
  return false;
}

void AddMenuKeys(platform::HMENU menu, std::vector<KeysAndMouseRow>* rows) {
  const int count = platform::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const std::string text =
        platform::GetMenuItemText(menu, static_cast<platform::UINT>(i), platform::MF_BYPOSITION);
    const char letter = platform::MenuMnemonic(text);
    if (letter == 0) continue;
    rows->push_back({std::string("Alt+") + letter,
                     "opens the " + platform::MenuTextShown(text) + " menu, on the desktop"});
  }
}

void AddShortcuts(platform::HMENU menu, std::vector<KeysAndMouseRow>* rows) {
  const int count = platform::CopyAcceleratorTable(g_mainAccelerators, nullptr, 0);
  std::vector<platform::ACCEL> table(static_cast<std::size_t>(count));
  platform::CopyAcceleratorTable(g_mainAccelerators, table.data(), count);
  std::vector<platform::WORD> listed;
  for (const platform::ACCEL& row : table) {
    if (std::find(listed.begin(), listed.end(), row.cmd) != listed.end()) continue;
    listed.push_back(row.cmd);
    std::string path;
    if (!MenuPath(menu, row.cmd, 0, &path)) continue;  // listed once its item is in the menu
    std::string keys;
    for (const platform::ACCEL& other : table) {
      if (other.cmd != row.cmd) continue;
      if (!keys.empty()) keys += " or ";
      keys += platform::AcceleratorKeyText(other);
    }
    rows->push_back({keys, path});
  }
}

}  // namespace

std::vector<KeysAndMouseRow> KeysAndMouseRows() {
  std::vector<KeysAndMouseRow> rows;
  for (const FixedRow& row : kKeysAndMouse) rows.push_back({row.keys, row.meaning});
  const platform::HMENU menu =
      platform::LoadMenu(g_instance, platform::MAKEINTRESOURCE(kMainMenuResource));
  if (menu == nullptr) return rows;
  AddMenuKeys(menu, &rows);
  AddShortcuts(menu, &rows);
  platform::DestroyMenu(menu);
  return rows;
}

}  // namespace quorb
