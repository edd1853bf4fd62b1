// The menu bar: GTK menu items built from the program's menu, updated in place while its shape
// stays the same, and a click on an item sent to the program as the same menu command a
// click on the window system's own menu sends. The window's accelerators are shown beside their
// items the toolkit's way, but never installed in the toolkit: the key goes to the program,
// whose message loop translates it, so it acts once, and as it does on every backend (a grayed
// item's key does nothing).
#include <utility>

#include "platform/accelerators.h"
#include "platform/gtk/gtk_backend_impl.h"
#include "platform/gtk/gtk_keys.h"
#include "platform/input.h"
#include "platform/menu.h"

namespace quorb::platform::gtk {
namespace {

struct ItemTarget {
  GtkBackend* backend;
  HWND window;
  UINT id;
};

void FreeItemTarget(gpointer data, GClosure*) {
  delete static_cast<ItemTarget*>(data);
}

std::string ShownLabel(const MenuNode& node) {
  if (node.shortcut.empty()) return ValidUtf8(node.label);
  // The shortcut text is shown after the label; it is no mnemonic, so its "_" are doubled.
  std::string label = node.label + "    ";
  for (const char c : node.shortcut) label += c == '_' ? std::string("__") : std::string(1, c);
  return ValidUtf8(label);
}

void OnItemActivate(GtkMenuItem*, gpointer data) {
  const ItemTarget target = *static_cast<ItemTarget*>(data);
  GtkBackend* backend = target.backend;
  backend->queueInput([backend, target] {
    input::MenuCommand(target.window, target.id);
    // A check box toggles itself when clicked; what it shows is the program's to say, so it
    // goes back to the menu's state until the program changes that.
    if (TopLevel* top = backend->find(target.window); top != nullptr) {
      backend->syncMenuBar(top, GetMenu(target.window));
    }
  });
}

void ShowAccelerator(GtkWidget* item, const MenuNode& node) {
  const guint keysym = KeysymOfVirtualKey(node.acceleratorKey);
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  if (keysym == 0 || label == nullptr || !GTK_IS_ACCEL_LABEL(label)) return;
  guint modifiers = 0;
  if ((node.acceleratorModifiers & FCONTROL) != 0) modifiers |= GDK_CONTROL_MASK;
  if ((node.acceleratorModifiers & FSHIFT) != 0) modifiers |= GDK_SHIFT_MASK;
  if ((node.acceleratorModifiers & FALT) != 0) modifiers |= GDK_MOD1_MASK;
  gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), keysym,
                            static_cast<GdkModifierType>(modifiers));
}

void SetCheck(const MenuWidget& widget, bool checked) {
  GtkCheckMenuItem* check = GTK_CHECK_MENU_ITEM(widget.item);
  if ((gtk_check_menu_item_get_active(check) != FALSE) == checked) return;
  // Setting the state activates the item: that must not reach the program as a click.
  g_signal_handler_block(widget.item, widget.activateHandler);
  gtk_check_menu_item_set_active(check, checked ? TRUE : FALSE);
  g_signal_handler_unblock(widget.item, widget.activateHandler);
}

MenuWidget BuildItem(GtkBackend* backend, HWND window, const MenuNode& node) {
  MenuWidget widget;
  const std::string label = ShownLabel(node);
  switch (node.kind) {
    case MenuNode::Kind::kSeparator:
      widget.item = gtk_separator_menu_item_new();
      break;
    case MenuNode::Kind::kPopup: {
      widget.item = gtk_menu_item_new_with_mnemonic(label.c_str());
      GtkWidget* popup = gtk_menu_new();
      for (const MenuNode& child : node.children) {
        MenuWidget built = BuildItem(backend, window, child);
        gtk_menu_shell_append(GTK_MENU_SHELL(popup), built.item);
        widget.children.push_back(std::move(built));
      }
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget.item), popup);
      break;
    }
    case MenuNode::Kind::kCommand:
      // Any command item may get a check mark at any time, so each is a check item; an
      // unchecked one shows no box (the style of InstallMenuStyle), like a plain item.
      widget.item = gtk_check_menu_item_new_with_mnemonic(label.c_str());
      gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(widget.item),
                                            node.radio ? TRUE : FALSE);
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget.item),
                                     node.checked ? TRUE : FALSE);
      widget.activateHandler = g_signal_connect_data(
          widget.item, "activate", G_CALLBACK(OnItemActivate),
          new ItemTarget{backend, window, node.id}, FreeItemTarget, static_cast<GConnectFlags>(0));
      if (node.acceleratorKey != 0) ShowAccelerator(widget.item, node);
      break;
  }
  gtk_widget_set_sensitive(widget.item, node.sensitive ? TRUE : FALSE);
  gtk_widget_show_all(widget.item);
  return widget;
}

void UpdateItems(const std::vector<MenuNode>& nodes, const std::vector<MenuNode>& shown,
                 const std::vector<MenuWidget>& widgets) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const MenuNode& node = nodes[i];
    const MenuNode& old = shown[i];
    const MenuWidget& widget = widgets[i];
    if (node.kind == MenuNode::Kind::kSeparator) continue;
    if (node.label != old.label) {
      gtk_menu_item_set_label(GTK_MENU_ITEM(widget.item), ShownLabel(node).c_str());
      gtk_menu_item_set_use_underline(GTK_MENU_ITEM(widget.item), TRUE);
    }
    if (node.sensitive != (gtk_widget_get_sensitive(widget.item) != FALSE)) {
      gtk_widget_set_sensitive(widget.item, node.sensitive ? TRUE : FALSE);
    }
    if (node.kind == MenuNode::Kind::kCommand) {
      if (node.radio != old.radio) {
        gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(widget.item),
                                              node.radio ? TRUE : FALSE);
      }
      SetCheck(widget, node.checked);
    }
    if (node.kind == MenuNode::Kind::kPopup) UpdateItems(node.children, old.children, widget.children);
  }
}

// What the theme draws for an unchecked check item is left out.
constexpr const char* kMenuStyle =
    "menu menuitem check:not(:checked), menu menuitem radio:not(:checked) {"
    " -gtk-icon-source: none; background: none; border-color: transparent;"
    " box-shadow: none; }";

}  // namespace

void InstallMenuStyle() {
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr) return;
  GtkCssProvider* provider = gtk_css_provider_new();
  if (gtk_css_provider_load_from_data(provider, kMenuStyle, -1, nullptr) != FALSE) {
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  g_object_unref(provider);
}

void GtkBackend::syncMenuBar(TopLevel* top, HMENU menu) {
  std::vector<MenuNode> nodes = ReadMenu(menu, GetMenuAccelerators(top->handle));
  if (menu == nullptr) {
    if (top->menuBar != nullptr) gtk_widget_destroy(top->menuBar);
    top->menuBar = nullptr;
    top->menuNodes.clear();
    top->menuWidgets.clear();
    return;
  }
  if (top->menuBar != nullptr && SameShape(nodes, top->menuNodes)) {
    UpdateItems(nodes, top->menuNodes, top->menuWidgets);
    top->menuNodes = std::move(nodes);
    return;
  }
  top->menuNodes = std::move(nodes);
  buildMenuBar(top);
}

void GtkBackend::buildMenuBar(TopLevel* top) {
  const bool had = top->menuBar != nullptr;
  if (had) gtk_widget_destroy(top->menuBar);
  top->menuWidgets.clear();
  top->menuBar = gtk_menu_bar_new();
  for (const MenuNode& node : top->menuNodes) {
    MenuWidget built = BuildItem(this, top->handle, node);
    gtk_menu_shell_append(GTK_MENU_SHELL(top->menuBar), built.item);
    top->menuWidgets.push_back(std::move(built));
  }
  gtk_box_pack_start(GTK_BOX(top->box), top->menuBar, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(top->box), top->menuBar, 0);
  gtk_widget_show_all(top->menuBar);
  // A bar that comes or goes changes the window's height, not the client area's.
  if (!had && gtk_widget_get_visible(top->window)) applyClientSize(top);
}

void GtkBackend::menuChanged(HWND window, HMENU menu) {
  TopLevel* top = find(window);
  if (top == nullptr) return;
  const bool had = top->menuBar != nullptr;
  syncMenuBar(top, menu);
  if (had && top->menuBar == nullptr) applyClientSize(top);
}

}  // namespace quorb::platform::gtk
