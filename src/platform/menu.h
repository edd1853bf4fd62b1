// Menus: menu bars and popups with command items, separators, check marks and graying, loaded
// from a menu resource or built by calls. Menu calls may come from any thread (the solver's
// progress report changes item texts from its worker); the windows showing a changed menu are
// told on their own thread.
//
// A menu resource (type RT_MENU) is UTF-8 text in this form, one statement a line or freely
// spaced, "//" and "#" starting comments:
//
//   POPUP "File"
//   BEGIN
//     MENUITEM "Open Cube", 40018
//     MENUITEM SEPARATOR
//     MENUITEM "Exit", 40011
//   END
//   POPUP "Options"
//   BEGIN
//     MENUITEM "Solve", 40007, GRAYED
//     POPUP "Solve Parameters"
//     BEGIN
//       MENUITEM "Under 2 Seconds", 40029, CHECKED
//     END
//   END
//
// Blocks may also use { and }. Item options: CHECKED, GRAYED, INACTIVE (disabled without
// graying), MENUBREAK, MENUBARBREAK, HELP; options may be separated by commas or blanks. In a
// text, "" stands for one double quote and \t for a tab. Any error makes LoadMenu return null.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace quorb::platform {

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_RIGHTJUSTIFY = 0x4000;
constexpr UINT MF_HELP = MF_RIGHTJUSTIFY;

constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
constexpr UINT MFS_ENABLED = 0x0000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_UNCHECKED = 0x0000;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;

constexpr UINT kMenuItemNotFound = 0xFFFFFFFFu;  // what the state calls return for no item

struct MENUITEMINFO {
  UINT cbSize = sizeof(MENUITEMINFO);
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = nullptr;
  void* hbmpChecked = nullptr;
  void* hbmpUnchecked = nullptr;
  ULONG_PTR dwItemData = 0;
  LPSTR dwTypeData = nullptr;  // the text: written by Get... (cch = buffer size), read by Set...
  UINT cch = 0;
  void* hbmpItem = nullptr;
};

HMENU CreateMenu();            // a menu bar
HMENU CreatePopupMenu();       // a popup
BOOL DestroyMenu(HMENU menu);  // and its popups
BOOL IsMenu(HMENU menu);
// From the menu resource `name` of the program's resources (the instance is not used).
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
// From resource text in the form above; our own, for menus kept outside the resources.
HMENU LoadMenuFromText(std::string_view text);

// `item` is a command id (MF_BYCOMMAND, also found inside popups) or a position
// (MF_BYPOSITION). With MF_POPUP, `idOrPopup` is the popup's HMENU cast to UINT_PTR.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);  // destroys a popup it removes
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);  // keeps a popup it removes

// The previous state (MF_CHECKED/MF_UNCHECKED, MF_ENABLED/MF_GRAYED/MF_DISABLED), or
// kMenuItemNotFound.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's MF_ flags (for a popup, its item count in the high byte), or kMenuItemNotFound.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The item's text copied into `buffer`; the length of the text (without the buffer, too).
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int bufferSize, UINT flags);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
int GetMenuItemCount(HMENU menu);              // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position);  // kMenuItemNotFound for popups and bad items
HMENU GetSubMenu(HMENU menu, int position);

HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);

// Our own: an item's text as a string, "" when there is no such item.
std::string GetMenuItemText(HMENU menu, UINT item, UINT flags);
// Our own: a menu text as the menu shows it, its mnemonic mark taken out ("&File" is "File",
// "&&" one "&"), and the letter that the mark makes the item's key, in upper case (0 for none).
std::string MenuTextShown(std::string_view text);
char MenuMnemonic(std::string_view text);

}  // namespace quorb::platform
