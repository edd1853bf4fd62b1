// What a key of the desktop's keyboard means to the program: the virtual key of its WM_KEYDOWN
// and the character its WM_CHAR carries. Keys come as X keysyms, the numbers the toolkit uses
// for its key values, so this table needs no toolkit header and is tested without a display.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace quorb::platform::gtk {

struct KeyMeaning {
  UINT virtualKey = 0;     // 0: a key the program has no code for (it may still type)
  char32_t character = 0;  // 0: the key types nothing
};

// `typed` is the character the toolkit says the key value stands for (0 for none); it is used
// for keys outside the table, such as letters of other scripts. With `control` held, a letter
// types its control character (Ctrl+A types 1), as on the desktop the program expects.
KeyMeaning TranslateKey(std::uint32_t keysym, char32_t typed, bool control);

// The keysym of a virtual key, for showing an accelerator in a menu (a letter's is its small
// letter's, as the toolkit names shortcuts); 0 for a key the table has no keysym for.
std::uint32_t KeysymOfVirtualKey(UINT virtualKey);

// Keysyms that the backend leaves to the toolkit: F10 opens the menu bar.
constexpr std::uint32_t kKeysymF10 = 0xFFC7;

}  // namespace quorb::platform::gtk
