// The key table. Keysym values are those of the X keyboard protocol (the toolkit's GDK_KEY_
// values are the same numbers; gtk_input.cpp checks a few of them at compile time).
#include "platform/gtk/gtk_keys.h"

#include <array>

#include "platform/messages.h"

namespace quorb::platform::gtk {
namespace {

// Virtual keys that messages.h does not name, with their usual values.
constexpr UINT kVkInsert = 0x2D;
constexpr UINT kVkNumpad0 = 0x60;
constexpr UINT kVkMultiply = 0x6A;
constexpr UINT kVkAdd = 0x6B;
constexpr UINT kVkSubtract = 0x6D;
constexpr UINT kVkDecimal = 0x6E;
constexpr UINT kVkDivide = 0x6F;

constexpr std::uint32_t kKeysymF1 = 0xFFBE;
constexpr std::uint32_t kKeysymF12 = 0xFFC9;
constexpr std::uint32_t kKeysymKp0 = 0xFFB0;
constexpr std::uint32_t kKeysymKp9 = 0xFFB9;
constexpr std::uint32_t kKeysymUnicodeBase = 0x01000000;  // keysyms of plain code points
constexpr std::uint32_t kKeysymUnicodeLast = 0x0110FFFF;

struct SpecialKey {
  std::uint32_t keysym;
  UINT virtualKey;
  char32_t character;
};

// Keys above the Latin-1 range; the keypad digits and F-keys are ranges, below.
constexpr std::array<SpecialKey, 30> kSpecialKeys{{
    {0xFF08, VK_BACK, U'\b'},     // BackSpace
    {0xFF09, VK_TAB, U'\t'},      // Tab
    {0xFE20, VK_TAB, U'\t'},      // ISO_Left_Tab (Shift+Tab)
    {0xFF0D, VK_RETURN, U'\r'},   // Return
    {0xFF8D, VK_RETURN, U'\r'},   // KP_Enter
    {0xFF1B, VK_ESCAPE, 0x1B},    // Escape
    {0xFFFF, VK_DELETE, 0},       // Delete
    {0xFF9F, VK_DELETE, 0},       // KP_Delete
    {0xFF63, kVkInsert, 0},       // Insert
    {0xFF50, VK_HOME, 0},         // Home
    {0xFF51, VK_LEFT, 0},         // Left
    {0xFF52, VK_UP, 0},           // Up
    {0xFF53, VK_RIGHT, 0},        // Right
    {0xFF54, VK_DOWN, 0},         // Down
    {0xFF55, VK_PRIOR, 0},        // Prior (Page Up)
    {0xFF56, VK_NEXT, 0},         // Next (Page Down)
    {0xFF57, VK_END, 0},          // End
    {0xFFAA, kVkMultiply, U'*'},  // KP_Multiply
    {0xFFAB, kVkAdd, U'+'},       // KP_Add
    {0xFFAD, kVkSubtract, U'-'},  // KP_Subtract
    {0xFFAE, kVkDecimal, U'.'},   // KP_Decimal
    {0xFFAF, kVkDivide, U'/'},    // KP_Divide
    {0xFF80, VK_SPACE, U' '},     // KP_Space
    {0xFFE1, VK_SHIFT, 0},        // Shift_L
    {0xFFE2, VK_SHIFT, 0},        // Shift_R
    {0xFFE3, VK_CONTROL, 0},      // Control_L
    {0xFFE4, VK_CONTROL, 0},      // Control_R
    {0xFFE9, VK_MENU, 0},         // Alt_L
    {0xFFEA, VK_MENU, 0},         // Alt_R
    {0xFE03, VK_MENU, 0},         // ISO_Level3_Shift (AltGr)
}};

}  // namespace

KeyMeaning TranslateKey(std::uint32_t keysym, char32_t typed, bool control) {
  KeyMeaning meaning;
  if (keysym >= 'a' && keysym <= 'z') {
    meaning.virtualKey = keysym - 'a' + 'A';
    meaning.character = keysym;
  } else if (keysym >= 'A' && keysym <= 'Z') {
    meaning.virtualKey = keysym;
    meaning.character = keysym;
  } else if (keysym >= '0' && keysym <= '9') {
    meaning.virtualKey = keysym;
    meaning.character = keysym;
  } else if (keysym == ' ') {
    meaning = {VK_SPACE, U' '};
  } else if ((keysym > ' ' && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    // Latin-1 keysyms are their own code points.
    meaning.character = keysym;
  } else if (keysym >= kKeysymKp0 && keysym <= kKeysymKp9) {
    meaning = {kVkNumpad0 + (keysym - kKeysymKp0), U'0' + (keysym - kKeysymKp0)};
  } else if (keysym >= kKeysymF1 && keysym <= kKeysymF12) {
    meaning.virtualKey = VK_F1 + (keysym - kKeysymF1);
  } else if (keysym >= kKeysymUnicodeBase && keysym <= kKeysymUnicodeLast) {
    meaning.character = keysym - kKeysymUnicodeBase;
  } else {
    bool found = false;
    for (const SpecialKey& key : kSpecialKeys) {
      if (key.keysym == keysym) {
        meaning = {key.virtualKey, key.character};
        found = true;
        break;
      }
    }
    if (!found) meaning.character = typed;
  }
  // Surrogates and values past the last code point are no characters.
  if ((meaning.character >= 0xD800 && meaning.character <= 0xDFFF) ||
      meaning.character > 0x10FFFF) {
    meaning.character = 0;
  }
  if (control && meaning.virtualKey >= 'A' && meaning.virtualKey <= 'Z') {
    meaning.character = meaning.virtualKey - 'A' + 1;
  }
  return meaning;
}

std::uint32_t KeysymOfVirtualKey(UINT virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 'a';
  if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == VK_SPACE) return virtualKey;
  if (virtualKey >= VK_F1 && virtualKey < VK_F1 + (kKeysymF12 - kKeysymF1 + 1)) {
    return kKeysymF1 + (virtualKey - VK_F1);
  }
  for (const SpecialKey& key : kSpecialKeys) {
    if (key.virtualKey == virtualKey) return key.keysym;
  }
  return 0;
}

}  // namespace quorb::platform::gtk
