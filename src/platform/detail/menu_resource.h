// Internal to the platform library: the parsed form of a menu resource (menu.h gives the text
// form). Kept apart from the menu table so that the parser can be tested and fuzzed alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace quorb::platform::detail {

struct MenuTemplateItem {
  enum class Kind { kCommand, kSeparator, kPopup };
  Kind kind = Kind::kCommand;
  std::string text;
  UINT id = 0;
  UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_MENUBREAK, MF_MENUBARBREAK, MF_HELP
  std::vector<MenuTemplateItem> items;  // a popup's items
};

// Nullopt for any text that is not a well-formed menu.
std::optional<std::vector<MenuTemplateItem>> ParseMenuResource(std::string_view text);

}  // namespace quorb::platform::detail
