// Accelerator tables: the store of tables, loading them from resources, the loop's translation
// of a key into a command, and the keys a menu bar shows.
#include "platform/accelerators.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/detail/accelerator_resource.h"
#include "platform/detail/core.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace quorb::platform {
namespace {

constexpr BYTE kModifierFlags = FSHIFT | FCONTROL | FALT;

// The tables have a lock of their own: TranslateAccelerator reads a table before it takes the
// core's to look at the menu, and a backend reads one while it builds a menu bar.
struct TableStore {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::vector<ACCEL>> tables;
};

TableStore& Store() {
  static auto* store = new TableStore;
  return *store;
}

bool Rows(HACCEL table, std::vector<ACCEL>* rows) {
  TableStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  const auto it = store.tables.find(detail::HandleValue(table));
  if (it == store.tables.end()) return false;
  *rows = it->second;
  return true;
}

HACCEL NewTable(std::vector<ACCEL> rows) {
  std::uintptr_t value = 0;
  {
    auto [core, lock] = detail::LockCore();
    value = detail::NewHandleValueLocked(core);
  }
  TableStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.tables[value] = std::move(rows);
  return detail::MakeHandle<HACCEL>(value);
}

// The modifiers held as the key being handled went down.
BYTE ModifiersHeldLocked(detail::Core& core) {
  const detail::ThreadQueue& queue = detail::CurrentQueueLocked(core);
  BYTE held = 0;
  if (queue.keyState[VK_SHIFT]) held |= FSHIFT;
  if (queue.keyState[VK_CONTROL]) held |= FCONTROL;
  if (queue.keyState[VK_MENU]) held |= FALT;
  return held;
}

// Whether the command may go to the window now, as TranslateAccelerator describes. Fills the
// popups to open on the way to its menu item and that menu (null when the window's menu has no
// such item, whose command goes as it stands).
bool MaySendLocked(detail::Core& core, HWND window, UINT id,
                   std::vector<detail::MenuPathStep>* path, HMENU* menu) {
  detail::Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr || (w->style & WS_DISABLED) != 0 || core.capture != nullptr) return false;
  *menu = w->isChild() ? nullptr : w->menu;
  bool enabled = true;
  path->clear();
  if (*menu != nullptr && !detail::FindMenuCommandLocked(*menu, id, &enabled, path)) {
    path->clear();
    *menu = nullptr;
  }
  return enabled;
}

struct KeyName {
  UINT key;
  const char* name;
};

// Virtual keys that messages.h does not name, with their usual values.
constexpr UINT kVkInsert = 0x2D;
constexpr UINT kVkF24 = 0x87;

constexpr KeyName kKeyNames[] = {
    {VK_ESCAPE, "Esc"},     {VK_RETURN, "Enter"},  {VK_TAB, "Tab"},        {VK_SPACE, "Space"},
    {VK_BACK, "Backspace"}, {VK_DELETE, "Delete"}, {kVkInsert, "Insert"},  {VK_HOME, "Home"},
    {VK_END, "End"},        {VK_PRIOR, "Page Up"}, {VK_NEXT, "Page Down"}, {VK_LEFT, "Left"},
    {VK_UP, "Up"},          {VK_RIGHT, "Right"},   {VK_DOWN, "Down"},
};

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* rows, int count) {
  if (rows == nullptr || count <= 0 || count > detail::kMaxAcceleratorRows) return nullptr;
  std::vector<ACCEL> copied(rows, rows + count);
  for (const ACCEL& row : copied) {
    if ((row.fVirt & FVIRTKEY) == 0) return nullptr;
  }
  return NewTable(std::move(copied));
}

HACCEL LoadAcceleratorsFromText(std::string_view text) {
  auto rows = detail::ParseAcceleratorResource(text);
  if (!rows) return nullptr;
  return NewTable(std::move(*rows));
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  (void)instance;
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC resource = FindResource(module, name, RT_ACCELERATOR);
  if (resource == nullptr) return nullptr;
  const void* data = LockResource(LoadResource(module, resource));
  const DWORD size = SizeofResource(module, resource);
  if (data == nullptr) return nullptr;
  return LoadAcceleratorsFromText(std::string_view(static_cast<const char*>(data), size));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  TableStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.tables.erase(detail::HandleValue(table)) != 0 ? 1 : 0;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* rows, int count) {
  std::vector<ACCEL> held;
  if (!Rows(table, &held)) return 0;
  if (rows == nullptr) return static_cast<int>(held.size());
  const int copied = std::min(count, static_cast<int>(held.size()));
  for (int i = 0; i < copied; ++i) rows[i] = held[static_cast<std::size_t>(i)];
  return std::max(copied, 0);
}

int TranslateAccelerator(HWND window, HACCEL table, MSG* message) {
  if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) {
    return 0;
  }
  std::vector<ACCEL> rows;
  if (!Rows(table, &rows)) return 0;
  UINT id = 0;
  std::vector<detail::MenuPathStep> path;
  HMENU menu = nullptr;
  {
    auto [core, lock] = detail::LockCore();
    if (detail::FindWindowLocked(core, window) == nullptr) return 0;
    const BYTE held = ModifiersHeldLocked(core);
    const ACCEL* match = nullptr;
    for (const ACCEL& row : rows) {
      if (row.key == (message->wParam & 0xFFu) && (row.fVirt & kModifierFlags) == held) {
        match = &row;
        break;
      }
    }
    if (match == nullptr) return 0;
    id = match->cmd;
    const bool may = MaySendLocked(core, window, id, &path, &menu);
    if (!may && menu == nullptr) return 1;
  }
  if (menu != nullptr) {
    // As if the menu were opened: the program may still change its items here, a grayed one
    // among them.
    SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    for (const detail::MenuPathStep& step : path) {
      SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(step.popup),
                  MAKELPARAM(step.position, 0));
    }
    auto [core, lock] = detail::LockCore();
    if (!MaySendLocked(core, window, id, &path, &menu)) return 1;
  }
  SendMessage(window, WM_COMMAND, MAKEWPARAM(id, 1), 0);
  return 1;
}

std::string AcceleratorKeyText(const ACCEL& row) {
  std::string text;
  if ((row.fVirt & FCONTROL) != 0) text += "Ctrl+";
  if ((row.fVirt & FSHIFT) != 0) text += "Shift+";
  if ((row.fVirt & FALT) != 0) text += "Alt+";
  const UINT key = row.key;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
    text += static_cast<char>(key);
    return text;
  }
  if (key >= VK_F1 && key <= kVkF24) return text + "F" + std::to_string(key - VK_F1 + 1);
  for (const KeyName& named : kKeyNames) {
    if (named.key == key) return text + named.name;
  }
  return text + "Key " + std::to_string(key);
}

BOOL SetMenuAccelerators(HWND window, HACCEL table) {
  auto [core, lock] = detail::LockCore();
  detail::Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr || w->isChild()) return 0;
  w->menuAccelerators = table;
  // The backend reads the keys with the menu, so it hears of them as of a changed menu.
  w->menuChangePending = true;
  detail::NotifyQueueLocked(core, *w->queue);
  return 1;
}

HACCEL GetMenuAccelerators(HWND window) {
  auto [core, lock] = detail::LockCore();
  detail::Window* w = detail::FindWindowLocked(core, window);
  return w == nullptr ? nullptr : w->menuAccelerators;
}

}  // namespace quorb::platform
