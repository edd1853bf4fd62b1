/*
 * Turns a menu handle and its accelerator table into a tree of plain nodes, and tells whether two
 * such trees fit the same widgets. The keys are copied once, before the recursive walk, and that
 * copy serves the nested popups too. No state is kept between calls: syncMenuBar holds the last
 * tree and compares a fresh one with it to choose between updating and rebuilding.
 */
#include "platform/gtk/gtk_menu_model.h"

#include "platform/accelerators.h"
#include "platform/menu.h"

namespace quorb::platform::gtk {
namespace {

// Masks out the other bits of fVirt, such as FVIRTKEY, so that only modifiers are stored and
// compared.
constexpr BYTE kModifierFlags = FSHIFT | FCONTROL | FALT;

void ReadInto(HMENU menu, const std::vector<ACCEL>& keys, int depth, std::vector<MenuNode>* out) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFO info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    // The menu may change under us on another thread: an item gone since the count ends it.
    if (GetMenuItemInfo(menu, static_cast<UINT>(i), 1, &info) == 0) break;
    MenuNode node;
    if ((info.fType & MFT_SEPARATOR) != 0) {
      node.kind = MenuNode::Kind::kSeparator;
      out->push_back(std::move(node));
      continue;
    }
    node.kind = info.hSubMenu != nullptr ? MenuNode::Kind::kPopup : MenuNode::Kind::kCommand;
    // A popup keeps id 0, so SameShape does not see a change of its wID.
    node.id = node.kind == MenuNode::Kind::kCommand ? info.wID : 0;
    node.label = MnemonicLabel(GetMenuItemText(menu, static_cast<UINT>(i), MF_BYPOSITION),
                               &node.shortcut);
    node.checked = (info.fState & MFS_CHECKED) != 0;
    node.radio = (info.fType & MFT_RADIOCHECK) != 0;
    node.sensitive = (info.fState & (MF_GRAYED | MF_DISABLED)) == 0;
    node.rightJustified = (info.fType & MFT_RIGHTJUSTIFY) != 0;
    if (node.kind == MenuNode::Kind::kCommand) {
      // The first match in table order wins: a command with two keys shows only the earlier one.
      for (const ACCEL& key : keys) {
        if (key.cmd != node.id) continue;
        node.acceleratorKey = key.key;
        node.acceleratorModifiers = static_cast<BYTE>(key.fVirt & kModifierFlags);
        break;
      }
    }
    // The bar's own items are depth 0; a popup met at depth 16 is still added, but without
    // children, which also ends the walk of a menu that contains itself.
    if (node.kind == MenuNode::Kind::kPopup && depth < kMaxMenuDepth) {
      ReadInto(info.hSubMenu, keys, depth + 1, &node.children);
    }
    out->push_back(std::move(node));
  }
}

}  // namespace

std::vector<MenuNode> ReadMenu(HMENU menu, HACCEL accelerators) {
  // The first call, without a buffer, only asks for the count that sizes the vector.
  std::vector<ACCEL> keys(
      static_cast<std::size_t>(CopyAcceleratorTable(accelerators, nullptr, 0)));
  CopyAcceleratorTable(accelerators, keys.data(), static_cast<int>(keys.size()));
  std::vector<MenuNode> items;
  if (menu != nullptr && IsMenu(menu) != 0) ReadInto(menu, keys, 0, &items);
  return items;
}

std::string MnemonicLabel(std::string_view text, std::string* shortcut) {
  const std::size_t tab = text.find('\t');
  if (shortcut != nullptr) {
    *shortcut = tab == std::string_view::npos ? std::string() : std::string(text.substr(tab + 1));
  }
  const std::string_view shown = text.substr(0, tab);
  std::string label;
  label.reserve(shown.size() + 2);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char c = shown[i];
    // "A && &B_c" becomes "A & _B__c"; a lone "&" at the end is dropped.
    if (c == '&') {
      if (i + 1 < shown.size() && shown[i + 1] == '&') {
        label += '&';
        ++i;
      } else if (i + 1 < shown.size()) {
        label += '_';
      }
    } else if (c == '_') {
      label += "__";
    } else {
      label += c;
    }
  }
  return label;
}

// UpdateItems walks both trees and the widgets by one index, so sizes must agree at every level.
// Shortcut and key are compared because an update does not refresh them by themselves.
bool SameShape(const std::vector<MenuNode>& a, const std::vector<MenuNode>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const MenuNode& x = a[i];
    const MenuNode& y = b[i];
    if (x.kind != y.kind || x.id != y.id ||
        x.rightJustified != y.rightJustified || x.shortcut != y.shortcut ||
        x.acceleratorKey != y.acceleratorKey || x.acceleratorModifiers != y.acceleratorModifiers) {
      return false;
    }
    if (!SameShape(x.children, y.children)) return false;
  }
  return true;
}

}  // namespace quorb::platform::gtk
