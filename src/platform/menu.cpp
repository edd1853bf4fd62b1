// Menus: the table of menu bars and popups, item lookup by command or position, state changes
// (told to the windows showing them), loading from menu resources, and a window's menu bar.
#include "platform/menu.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/detail/core.h"
#include "platform/detail/menu_resource.h"
#include "platform/detail/strings.h"
#include "platform/resources.h"

namespace quorb::platform {
namespace detail {
namespace {

// Keeps menus in one table keyed by handle, with items naming their popups by handle rather than
// by pointer. A popup is accepted into a menu if it is known, not used elsewhere and would not
// form a loop, so menus stay trees and the searches and destruction can recurse through them. The
// functions that edit items find them with LocateLocked and run inside ChangeMenu, which holds the
// core lock and then marks the windows that show the menu. SetMenu attaches a bar to a window and
// gives it room from the client area.
constexpr int kMaxMenuDepth = 32;  // the deepest chain of popups followed
// These two masks split the single flag word of AppendMenu and its relatives into an item's state
// and type. Bits outside both, such as MF_POPUP and MF_BYPOSITION, steer the call and are not
// stored.
constexpr UINT kStateFlags = MF_CHECKED | MF_GRAYED | MF_DISABLED;
constexpr UINT kTypeFlags = MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY;

// `popup` tells the kinds apart: null for a command or separator, otherwise the handle of the
// submenu. `data` is the program's own value, set through SetMenuItemInfo.
struct MenuItem {
  UINT type = MFT_STRING;  // MF_SEPARATOR, MFT_RADIOCHECK, breaks, MF_RIGHTJUSTIFY
  UINT state = 0;          // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_DEFAULT, MF_HILITE
  UINT id = 0;
  std::string text;
  HMENU popup = nullptr;
  ULONG_PTR data = 0;
};

struct Menu {
  bool bar = false;
  std::vector<MenuItem> items;
};

// The caller must hold the core lock. The menus sit behind unique_ptr, so a Menu pointer stays
// valid while other menus are added and the table rehashes, until its own entry is erased.
std::unordered_map<std::uintptr_t, std::unique_ptr<Menu>>& MenusLocked() {
  static auto* menus = new std::unordered_map<std::uintptr_t, std::unique_ptr<Menu>>;
  return *menus;
}

// Gives null for a handle that is unknown or already destroyed, so callers can test stale handles
// here.
Menu* FindMenuLocked(HMENU menu) {
  auto& menus = MenusLocked();
  auto it = menus.find(HandleValue(menu));
  return it == menus.end() ? nullptr : it->second.get();
}

HMENU NewMenuLocked(Core& core, bool bar) {
  HMENU handle = MakeHandle<HMENU>(NewHandleValueLocked(core));
  auto menu = std::make_unique<Menu>();
  menu->bar = bar;
  MenusLocked()[HandleValue(handle)] = std::move(menu);
  return handle;
}

// Where a search ended. For a lookup by command, `menu` and `owner` may be a nested popup rather
// than the menu the search began with, so edits must go through them. It is valid while the lock
// is held and the item list is unchanged.
struct Location {
  Menu* menu = nullptr;
  std::size_t index = 0;
  HMENU owner = nullptr;  // the menu holding the item
};

// Searches depth first in item order, so the first match wins: a command inside the popup at
// position 0 is found before one with the same id at position 1. Separators and popup items do not
// match, even for id 0.
bool FindByCommandLocked(HMENU handle, UINT id, int depth, Location* found) {
  Menu* menu = FindMenuLocked(handle);
  if (menu == nullptr || depth > kMaxMenuDepth) return false;
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    if (item.popup == nullptr && (item.type & MF_SEPARATOR) == 0 && item.id == id) {
      *found = Location{menu, i, handle};
      return true;
    }
    if (item.popup != nullptr && FindByCommandLocked(item.popup, id, depth + 1, found)) {
      return true;
    }
  }
  return false;
}

// The item named by a command id or position; with MF_BYCOMMAND popups are searched too.
bool LocateLocked(HMENU handle, UINT item, UINT flags, Location* found) {
  Menu* menu = FindMenuLocked(handle);
  if (menu == nullptr) return false;
  // A position refers to this menu's own items and does not reach into popups.
  if ((flags & MF_BYPOSITION) != 0) {
    if (item >= menu->items.size()) return false;
    *found = Location{menu, item, handle};
    return true;
  }
  return FindByCommandLocked(handle, item, 0, found);
}

// Scans the items of every menu in the table, since a popup keeps no link back to its parent.
bool UsedAsPopupLocked(HMENU popup) {
  for (auto& [value, menu] : MenusLocked()) {
    for (const MenuItem& item : menu->items) {
      if (item.popup == popup) return true;
    }
  }
  return false;
}

// An item from the MF_ flags of AppendMenu and its relatives; false when the popup named is not
// a free popup (unknown, already in a menu, or containing `into` so that a loop would form).
bool ItemFromFlagsLocked(HMENU into, UINT flags, UINT_PTR idOrPopup, LPCSTR text, MenuItem* item) {
  // On failure `item` may be partly filled, so callers build into a fresh item and store it after
  // success.
  item->type = flags & kTypeFlags;
  item->state = flags & kStateFlags;
  if ((flags & MF_POPUP) != 0) {
    HMENU popup = MakeHandle<HMENU>(idOrPopup);
    // These tests keep one parent per popup and no cycles. A menu containing itself would send the
    // searches round until the depth limit, and a popup with two parents would be destroyed under
    // one of them.
    if (FindMenuLocked(popup) == nullptr || popup == into || UsedAsPopupLocked(popup) ||
        MenuContainsLocked(popup, into)) {
      return false;
    }
    item->popup = popup;
    item->id = 0;
  } else {
    item->id = static_cast<UINT>(idOrPopup);
  }
  // Separators keep an empty text whatever the caller passed.
  if ((flags & MF_SEPARATOR) == 0) item->text = BoundedString(text, 4096);
  return true;
}

void DestroyMenuTreeLocked(HMENU handle, int depth) {
  Menu* menu = FindMenuLocked(handle);
  if (menu == nullptr || depth > kMaxMenuDepth) return;
  // The popup handles are copied out first, because erasing the menu frees the item list that
  // holds them.
  std::vector<HMENU> popups;
  for (const MenuItem& item : menu->items) {
    if (item.popup != nullptr) popups.push_back(item.popup);
  }
  MenusLocked().erase(HandleValue(handle));
  for (HMENU popup : popups) DestroyMenuTreeLocked(popup, depth + 1);
}

HMENU BuildLocked(Core& core, const std::vector<MenuTemplateItem>& items, bool bar) {
  // The menu is entered in the table before its items are built; each popup item then builds its
  // own submenu by recursion, so the whole tree exists when the outermost call returns.
  HMENU handle = NewMenuLocked(core, bar);
  for (const MenuTemplateItem& source : items) {
    MenuItem item;
    item.state = source.flags & kStateFlags;
    item.type = source.flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
    switch (source.kind) {
      case MenuTemplateItem::Kind::kSeparator:
        item.type |= MF_SEPARATOR;
        break;
      case MenuTemplateItem::Kind::kCommand:
        item.id = source.id;
        item.text = source.text;
        break;
      case MenuTemplateItem::Kind::kPopup:
        item.text = source.text;
        item.popup = BuildLocked(core, source.items, false);
        break;
    }
    FindMenuLocked(handle)->items.push_back(std::move(item));
  }
  return handle;
}

// The caller must hold the core lock, as the popup is looked up in the table.
UINT StateOf(const MenuItem& item) {
  UINT state = item.type | item.state;
  if (item.popup != nullptr) {
    const Menu* popup = FindMenuLocked(item.popup);
    const auto count = popup != nullptr ? static_cast<UINT>(popup->items.size()) : 0u;
    // The number of items goes into bits 8 to 15, held to 255 so that it cannot spill into higher
    // bits. A popup with 3 items adds 0x300; one with 300 items adds 0xFF00.
    state |= MF_POPUP | (std::min(count, 0xFFu) << 8);
  }
  return state;
}

// Every call that changes a menu goes through here.
template <class F>
auto ChangeMenu(HMENU menu, F&& change) {
  // The change and the notice happen under one lock, so no thread can see the new items without
  // the pending mark. The notice goes out even when `change` reports failure.
  auto [core, lock] = LockCore();
  auto result = change(core);
  NotifyMenuChangedLocked(core, menu);
  return result;
}

}  // namespace

void DestroyMenuLocked(HMENU menu) {
  Core& core = GetCore();
  // The tree goes first; then windows are checked for a menu handle that no longer resolves, and
  // that handle is cleared so it is not left stale. The caller holds the core lock.
  DestroyMenuTreeLocked(menu, 0);
  for (auto& [value, window] : core.windows) {
    if (!window->isChild() && window->menu != nullptr && FindMenuLocked(window->menu) == nullptr) {
      window->menu = nullptr;
      window->menuChangePending = true;
    }
  }
}

bool MenuExistsLocked(HMENU menu) {
  return FindMenuLocked(menu) != nullptr;
}

bool MenuContainsLocked(HMENU root, HMENU menu) {
  // Walks the tree with its own stack instead of recursion. The root counts as containing itself,
  // which NotifyMenuChangedLocked and the loop checks can rely on.
  std::vector<std::pair<HMENU, int>> pending{{root, 0}};
  while (!pending.empty()) {
    auto [handle, depth] = pending.back();
    pending.pop_back();
    if (handle == menu) return true;
    const Menu* m = FindMenuLocked(handle);
    if (m == nullptr || depth > kMaxMenuDepth) continue;
    for (const MenuItem& item : m->items) {
      if (item.popup != nullptr) pending.emplace_back(item.popup, depth + 1);
    }
  }
  return false;
}

bool FindMenuCommandLocked(HMENU root, UINT id, bool* enabled, std::vector<MenuPathStep>* path) {
  const Menu* menu = FindMenuLocked(root);
  // The length of the path doubles as the depth, so callers start with an empty path.
  if (menu == nullptr || path->size() > static_cast<std::size_t>(kMaxMenuDepth)) return false;
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    if (item.popup == nullptr) {
      if ((item.type & MF_SEPARATOR) != 0 || item.id != id) continue;
      *enabled = (item.state & (MF_GRAYED | MF_DISABLED)) == 0;
      return true;
    }
    // The step is pushed before the search goes down and popped when nothing was found there. On
    // success the path lists the popups from outermost to innermost; on failure it is as it was.
    path->push_back(MenuPathStep{item.popup, static_cast<int>(i)});
    if (FindMenuCommandLocked(item.popup, id, enabled, path)) {
      // A gray popup on the way disables everything beneath it: an enabled item inside a grayed
      // popup is reported as found with `enabled` false.
      if ((item.state & (MF_GRAYED | MF_DISABLED)) != 0) *enabled = false;
      return true;
    }
    path->pop_back();
  }
  return false;
}

void NotifyMenuChangedLocked(Core& core, HMENU changed) {
  for (auto& [value, window] : core.windows) {
    if (window->isChild() || window->menu == nullptr) continue;
    // A change deep inside a popup matters to the window whose bar leads to it, so containment is
    // tested as well as equality.
    if (window->menu == changed || MenuContainsLocked(window->menu, changed)) {
      window->menuChangePending = true;
      // Wakes the thread that owns the window, which may be asleep waiting for messages.
      NotifyQueueLocked(core, *window->queue);
    }
  }
}

}  // namespace detail

using detail::Core;

using detail::LockCore;

HMENU CreateMenu() {
  auto [core, lock] = LockCore();
  return detail::NewMenuLocked(core, true);
}

HMENU CreatePopupMenu() {
  auto [core, lock] = LockCore();
  return detail::NewMenuLocked(core, false);
}

BOOL DestroyMenu(HMENU menu) {
  auto [core, lock] = LockCore();
  // An unknown handle returns 0 before anything is touched.
  if (detail::FindMenuLocked(menu) == nullptr) return 0;
  // A popup still inside a menu is taken out first, so the menu holds no stale handle.
  for (auto& [value, other] : detail::MenusLocked()) {
    std::erase_if(other->items,
                  [menu](const detail::MenuItem& item) { return item.popup == menu; });
  }
  detail::DestroyMenuLocked(menu);
  return 1;
}

BOOL IsMenu(HMENU menu) {
  auto [core, lock] = LockCore();
  return detail::FindMenuLocked(menu) != nullptr ? 1 : 0;
}

std::string MenuTextShown(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An ampersand is dropped and the character after it kept, so "&File" shows as "File" and "A
    // && B" as "A & B". A lone ampersand at the very end has nothing to mark and is shown.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

char MenuMnemonic(std::string_view text) {
  // The loop stops before the last character, so a trailing ampersand marks nothing. In "A && &b"
  // the doubled pair is skipped as a unit and the result is 'B'; without a marked character the
  // result is 0.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    ++i;
  }
  return 0;
}

HMENU LoadMenuFromText(std::string_view text) {
  // Parsing needs no shared state and runs before the lock is taken; a text that does not parse
  // creates no menu.
  const auto items = detail::ParseMenuResource(text);
  if (!items) return nullptr;
  auto [core, lock] = LockCore();
  return detail::BuildLocked(core, *items, true);
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  (void)instance;
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC resource = FindResource(module, name, RT_MENU);
  if (resource == nullptr) return nullptr;
  const void* data = LockResource(LoadResource(module, resource));
  const DWORD size = SizeofResource(module, resource);
  if (data == nullptr) return nullptr;
  // The view is bounded by the resource's size, so the text needs no terminating zero.
  return LoadMenuFromText(std::string_view(static_cast<const char*>(data), size));
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  return detail::ChangeMenu(menu, [&](Core&) -> BOOL {
    detail::Menu* m = detail::FindMenuLocked(menu);
    detail::MenuItem item;
    // The item is completed before the menu is touched, so a refused popup leaves the list
    // unchanged.
    if (m == nullptr || !detail::ItemFromFlagsLocked(menu, flags, idOrPopup, text, &item)) return 0;
    m->items.push_back(std::move(item));
    return 1;
  });
}

BOOL InsertMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  return detail::ChangeMenu(menu, [&](Core&) -> BOOL {
    detail::Menu* m = detail::FindMenuLocked(menu);
    detail::MenuItem created;
    if (m == nullptr || !detail::ItemFromFlagsLocked(menu, flags, idOrPopup, text, &created)) {
      return 0;
    }
    detail::Location at;
    // By command, the item may lie in a nested popup, and the new one is then inserted there.
    // Checking the loop against `menu` still suffices: a popup on the way down to that place is
    // already in use and refused for that reason.
    if (detail::LocateLocked(menu, item, flags, &at)) {
      at.menu->items.insert(at.menu->items.begin() + static_cast<std::ptrdiff_t>(at.index),
                            std::move(created));
    } else if ((flags & MF_BYPOSITION) != 0) {
      m->items.push_back(std::move(created));  // past the end appends
    } else {
      return 0;
    }
    return 1;
  });
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  return detail::ChangeMenu(menu, [&](Core&) -> BOOL {
    detail::Location at;
    // The item is replaced where it was found, which by command may be inside a popup; that is why
    // at.owner and not `menu` is used in the loop checks below.
    if (!detail::LocateLocked(menu, item, flags, &at)) return 0;
    detail::MenuItem& target = at.menu->items[at.index];
    HMENU oldPopup = target.popup;
    detail::MenuItem replacement;
    if ((flags & MF_POPUP) != 0 && detail::MakeHandle<HMENU>(idOrPopup) == oldPopup) {
      // Without this, the check for popups already in use would find the item's own popup and
      // refuse it. The handle is put back before the result is looked at, so a failure leaves the
      // item as it was.
      target.popup = nullptr;  // keeping the same popup is no loop
      const bool ok = detail::ItemFromFlagsLocked(at.owner, flags, idOrPopup, text, &replacement);
      target.popup = oldPopup;
      if (!ok) return 0;
      // Cleared so that the popup being kept is not destroyed below.
      oldPopup = nullptr;
    } else if (!detail::ItemFromFlagsLocked(at.owner, flags, idOrPopup, text, &replacement)) {
      return 0;
    }
    // The whole item is overwritten, so its `data` returns to 0 and state bits not given in
    // `flags` are lost.
    target = std::move(replacement);
    // A popup replaced by something else goes with its old item.
    if (oldPopup != nullptr && oldPopup != target.popup) detail::DestroyMenuLocked(oldPopup);
    return 1;
  });
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  return detail::ChangeMenu(menu, [&](Core&) -> BOOL {
    detail::Location at;
    if (!detail::LocateLocked(menu, item, flags, &at)) return 0;
    // Read before the erase, which destroys the item. The popup's whole tree is destroyed with it,
    // unlike in RemoveMenu.
    HMENU popup = at.menu->items[at.index].popup;
    at.menu->items.erase(at.menu->items.begin() + static_cast<std::ptrdiff_t>(at.index));
    if (popup != nullptr) detail::DestroyMenuLocked(popup);
    return 1;
  });
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
  return detail::ChangeMenu(menu, [&](Core&) -> BOOL {
    detail::Location at;
    if (!detail::LocateLocked(menu, item, flags, &at)) return 0;
    // A popup taken out this way stays in the table without a parent, so its handle remains usable
    // and can be added to a menu again.
    at.menu->items.erase(at.menu->items.begin() + static_cast<std::ptrdiff_t>(at.index));
    return 1;
  });
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  return detail::ChangeMenu(menu, [&](Core&) -> DWORD {
    detail::Location at;
    if (!detail::LocateLocked(menu, item, flags, &at)) return kMenuItemNotFound;
    UINT& state = at.menu->items[at.index].state;
    const DWORD previous = state & MF_CHECKED;
    // Just the check bit is replaced. A grayed, checked item called without MF_CHECKED stays
    // grayed, loses the check, and MF_CHECKED is returned.
    state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
  });
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  return detail::ChangeMenu(menu, [&](Core&) -> BOOL {
    detail::Location at;
    // Zero already means that the item was enabled before, so a missing item needs a different
    // value.
    if (!detail::LocateLocked(menu, item, flags, &at)) return -1;
    UINT& state = at.menu->items[at.index].state;
    const auto previous = static_cast<BOOL>(state & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together: flags with neither of them enable the item, and an old
    // MF_GRAYED does not linger when MF_DISABLED alone is given.
    state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
  });
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto [core, lock] = LockCore();
  detail::Location at;
  if (!detail::LocateLocked(menu, item, flags, &at)) return kMenuItemNotFound;
  return detail::StateOf(at.menu->items[at.index]);
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int bufferSize, UINT flags) {
  auto [core, lock] = LockCore();
  detail::Location at;
  if (!detail::LocateLocked(menu, item, flags, &at)) return 0;
  const std::string& text = at.menu->items[at.index].text;
  // Without a buffer the result is the length of the text, not counting a terminating zero.
  if (buffer == nullptr) return static_cast<int>(text.size());
  return detail::CopyToBuffer(text, buffer, bufferSize);
}

std::string GetMenuItemText(HMENU menu, UINT item, UINT flags) {
  auto [core, lock] = LockCore();
  detail::Location at;
  // An empty result can mean a missing item or one without text, such as a separator.
  if (!detail::LocateLocked(menu, item, flags, &at)) return {};
  return at.menu->items[at.index].text;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info) {
  // The size must match exactly; a structure whose cbSize was not set is refused before any field
  // is written.
  if (info == nullptr || info->cbSize != sizeof(MENUITEMINFO)) return 0;
  auto [core, lock] = LockCore();
  detail::Location at;
  if (!detail::LocateLocked(menu, item, byPosition != 0 ? MF_BYPOSITION : MF_BYCOMMAND, &at)) {
    return 0;
  }
  const detail::MenuItem& source = at.menu->items[at.index];
  if ((info->fMask & (MIIM_FTYPE | MIIM_TYPE)) != 0) info->fType = source.type;
  if ((info->fMask & MIIM_STATE) != 0) info->fState = source.state;
  if ((info->fMask & MIIM_ID) != 0) info->wID = source.id;
  if ((info->fMask & MIIM_SUBMENU) != 0) info->hSubMenu = source.popup;
  if ((info->fMask & MIIM_DATA) != 0) info->dwItemData = source.data;
  if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) != 0) {
    if (info->dwTypeData != nullptr && info->cch > 0) {
      // The size is capped before it is narrowed to int, where a huge value such as 0xFFFFFFFF
      // would turn negative.
      detail::CopyToBuffer(source.text, info->dwTypeData,
                           static_cast<int>(std::min<UINT>(info->cch, 1u << 20)));
    }
    // Reports the full length even if the copy was cut short or no buffer was given, so a caller
    // can ask first, then call again with room for the length plus one.
    info->cch = static_cast<UINT>(source.text.size());
  }
  return 1;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
  if (info == nullptr || info->cbSize != sizeof(MENUITEMINFO)) return 0;
  return detail::ChangeMenu(menu, [&](Core&) -> BOOL {
    detail::Location at;
    if (!detail::LocateLocked(menu, item, byPosition != 0 ? MF_BYPOSITION : MF_BYCOMMAND, &at)) {
      return 0;
    }
    detail::MenuItem& target = at.menu->items[at.index];
    // The popup is checked before any other field is written, so a refusal leaves the item
    // unchanged. Passing the popup the item already has skips the check, which would find it in
    // use.
    if ((info->fMask & MIIM_SUBMENU) != 0 && info->hSubMenu != target.popup) {
      HMENU popup = info->hSubMenu;
      if (popup != nullptr &&
          (detail::FindMenuLocked(popup) == nullptr || popup == at.owner ||
           detail::UsedAsPopupLocked(popup) || detail::MenuContainsLocked(popup, at.owner))) {
        return 0;
      }
      // The former popup is not destroyed, unlike in ModifyMenu; it stays in the table without a
      // parent. A null handle turns the item into a plain one.
      target.popup = popup;
    }
    if ((info->fMask & (MIIM_FTYPE | MIIM_TYPE)) != 0) {
      // This route accepts more bits than AppendMenu does: the radio mark here, and the default
      // and highlight states below.
      target.type = info->fType & (detail::kTypeFlags | MFT_RADIOCHECK);
    }
    if ((info->fMask & MIIM_STATE) != 0) {
      target.state = info->fState & (detail::kStateFlags | MFS_DEFAULT | MFS_HILITE);
    }
    if ((info->fMask & MIIM_ID) != 0) target.id = info->wID;
    if ((info->fMask & MIIM_DATA) != 0) target.data = info->dwItemData;
    // MIIM_TYPE sets the type and the text together, except for a separator, whose text is then
    // left alone.
    const bool textGiven = (info->fMask & MIIM_STRING) != 0 ||
                           ((info->fMask & MIIM_TYPE) != 0 && (info->fType & MFT_SEPARATOR) == 0);
    if (textGiven) target.text = detail::BoundedString(info->dwTypeData, 4096);
    return 1;
  });
}

int GetMenuItemCount(HMENU menu) {
  auto [core, lock] = LockCore();
  const detail::Menu* m = detail::FindMenuLocked(menu);
  // An unknown menu gives -1, which keeps it apart from an empty one.
  return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto [core, lock] = LockCore();
  const detail::Menu* m = detail::FindMenuLocked(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) {
    return kMenuItemNotFound;
  }
  const detail::MenuItem& item = m->items[static_cast<std::size_t>(position)];
  // A popup item has no command to report, so it gives the same answer as a position out of range.
  return item.popup != nullptr ? kMenuItemNotFound : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto [core, lock] = LockCore();
  const detail::Menu* m = detail::FindMenuLocked(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) {
    return nullptr;
  }
  // Null for a command or separator, so callers can use this to tell whether an item opens a
  // submenu.
  return m->items[static_cast<std::size_t>(position)].popup;
}

HMENU GetMenu(HWND window) {
  auto [core, lock] = LockCore();
  detail::Window* w = detail::FindWindowLocked(core, window);
  return w == nullptr || w->isChild() ? nullptr : w->menu;
}

BOOL SetMenu(HWND window, HMENU menu) {
  BOOL result = 0;
  detail::RunOnWindowThread(window, [&] {
    LPARAM size = 0;
    bool resized = false;
    RECT windowRect;
    RECT clientRect;
    {
      auto [core, lock] = LockCore();
      detail::Window* w = detail::FindWindowLocked(core, window);
      if (w == nullptr || w->isChild()) return;
      // The early returns here leave `result` at 0. A null menu is allowed and removes the bar.
      if (menu != nullptr && !detail::MenuExistsLocked(menu)) return;
      const int oldWidth = w->clientWidth();
      const int oldHeight = w->clientHeight();
      // The previous menu is not destroyed; its handle stays valid for the program to use or
      // destroy.
      w->menu = menu;
      // The outer rectangle stays; the menu bar takes its room from the client area.
      w->insets = detail::ComputeInsets(w->style, w->exStyle, menu != nullptr);
      detail::ResizeFramebufferLocked(core, w);
      // The insets depend on whether there is a menu, not on which one, so swapping one bar for
      // another normally keeps the client size and sends no WM_SIZE.
      resized = oldWidth != w->clientWidth() || oldHeight != w->clientHeight();
      if (resized) detail::InvalidateLocked(core, w, nullptr, true);
      w->menuChangePending = true;
      detail::NotifyQueueLocked(core, *w->queue);
      // The size and rectangles are copied while the lock is held, because `w` must not be used
      // after it is released.
      size = MAKELPARAM(w->clientWidth(), w->clientHeight());
      windowRect = w->rect;
      clientRect = detail::ScreenClientRectLocked(core, w);
      result = 1;
    }
    // Runs with the lock released, since the window procedure handles WM_SIZE inside this call and
    // may call back into functions that lock.
    if (resized) {
      detail::BackendRef().placeWindow(window, windowRect, clientRect);
      detail::SendMessageInternal(window, WM_SIZE, SIZE_RESTORED, size);
    }
  });
  return result;
}

BOOL DrawMenuBar(HWND window) {
  auto [core, lock] = LockCore();
  detail::Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr || w->isChild()) return 0;
  // Nothing is drawn here; the bar is marked as changed and the window's thread is woken to deal
  // with it.
  w->menuChangePending = true;
  detail::NotifyQueueLocked(core, *w->queue);
  return 1;
}

}  // namespace quorb::platform
