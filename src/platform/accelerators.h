// Accelerator tables: keys with Ctrl, Shift or Alt that stand for menu commands. The program's
// message loop hands each message to TranslateAccelerator before TranslateMessage; a key-down
// that matches a row becomes the row's WM_COMMAND, sent to the window, and is not translated
// into a character.
//
// An accelerator resource (type RT_ACCELERATOR) is UTF-8 text in this form, "//" and "#"
// starting comments:
//
//   ACCELERATORS
//   BEGIN
//     "O", 40018, VIRTKEY, CONTROL
//     "Z", 40046, VIRTKEY, CONTROL, SHIFT
//     VK_F1, 40051, VIRTKEY
//   END
//
// Each row is the key, the command id and its options, separated by commas. The key is a
// capital letter or a digit in quotes, a VK_ name (VK_F1 to VK_F12, VK_ESCAPE, VK_RETURN,
// VK_TAB, VK_SPACE, VK_BACK, VK_DELETE, VK_INSERT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_LEFT,
// VK_UP, VK_RIGHT, VK_DOWN) or a virtual-key number. Only virtual-key rows are known, so
// VIRTKEY is required; CONTROL, SHIFT and ALT name the modifiers held with the key (exactly
// those), NOINVERT is accepted and changes nothing. The heading may carry the resource's number
// ("101 ACCELERATORS"); blocks may also use { and }. Any error makes LoadAccelerators return
// null.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace quorb::platform {

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt = FVIRTKEY;  // FVIRTKEY and the modifiers
  WORD key = 0;           // a virtual key
  WORD cmd = 0;           // the command id
};

// From the accelerator resource `name` of the program's resources (the instance is not used).
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// From resource text in the form above; our own, as LoadMenuFromText is.
HACCEL LoadAcceleratorsFromText(std::string_view text);
// Rows without FVIRTKEY are refused (null), as the resource form refuses them.
HACCEL CreateAcceleratorTable(const ACCEL* rows, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to `count` rows into `rows`; with null rows, the number of rows. 0 for a bad table.
int CopyAcceleratorTable(HACCEL table, ACCEL* rows, int count);

// For a WM_KEYDOWN or WM_SYSKEYDOWN whose key, with the modifiers held as it went down (not
// as they are now, with more input queued), matches a row (the first that does): sends `window`
// WM_COMMAND with the row's id in the low word of wParam and 1 in the high word, and returns 1, so
// the loop neither translates nor dispatches the key. When the id is an item of the window's menu,
// the window first gets WM_INITMENU and WM_INITMENUPOPUP as if the menu were opened, and a grayed
// or disabled item (or one in a grayed popup) sends nothing. While a window holds the mouse
// capture, or `window` is disabled, a matching key sends nothing either. A key matched and not
// sent still returns 1: it was the accelerator's. 0 for every other message.
int TranslateAccelerator(HWND window, HACCEL table, MSG* message);

// Our own: the keys of a row as the desktop names them, "Ctrl+Shift+Z", "F1".
std::string AcceleratorKeyText(const ACCEL& row);

// Our own: the window's menu bar shows, beside each command item, the first key of `table`
// with its id, as the desktop's menus show shortcuts; the item texts stay as they are. Null
// shows none. The keys still work only through the loop's TranslateAccelerator.
BOOL SetMenuAccelerators(HWND window, HACCEL table);
HACCEL GetMenuAccelerators(HWND window);

}  // namespace quorb::platform
