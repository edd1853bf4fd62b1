// Embedded resources, found by type and name, and the icon and cursor handles made from them.
#include "platform/resources.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/detail/core.h"
#include "platform/detail/strings.h"

namespace quorb::platform {
namespace detail {
namespace {

// Registered tables are kept as pointer and count pairs in one process-wide list, and a search
// walks them in registration order, so the first match wins. An HRSRC and the HGLOBAL made from it
// are both the address of the table entry itself, and later calls look that address up in the
// tables before reading through it. Icon and cursor handles are instead new values from the core,
// which lead to their bytes through a map guarded by the core lock. The registry has its own
// mutex, and icon loading finishes its resource lookups before it takes the core lock.
constexpr std::uintptr_t kModuleValue = 0x400000;  // the program's one module handle
constexpr std::size_t kMaxNameLength = 256;

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<const ResourceEntry*, std::size_t>> tables;
};

Registry& TheRegistry() {
  // Built on first use and never deleted, so static registration objects can reach it in whatever
  // order they are constructed.
  static Registry* registry = new Registry;
  return *registry;
}

struct Name {
  bool isNumber = false;
  unsigned number = 0;
  std::string text;
};

// A name or type as the caller gives it: a number carried in the pointer, "#123", or a string.
Name ParseName(LPCSTR value) {
  Name name;
  // This test comes first because such a value is a number and not an address, so it must not be
  // read as a string.
  if (IS_INTRESOURCE(value)) {
    name.isNumber = true;
    name.number = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(value));
    return name;
  }
  name.text = BoundedString(value, kMaxNameLength);
  // One to five digits after the '#', so "#106" becomes 106 and std::stoul gets at most 99999,
  // which cannot overflow. A bare "#" or "#123456" stays a text name.
  if (name.text.size() > 1 && name.text[0] == '#' && name.text.size() <= 6 &&
      name.text.find_first_not_of("0123456789", 1) == std::string::npos) {
    name.isNumber = true;
    name.number = static_cast<unsigned>(std::stoul(name.text.substr(1)));
  }
  return name;
}

// Numbers and strings never match each other: an entry that has text is skipped for a numeric
// request even if its number field is equal.
bool Matches(const char* entryText, unsigned entryNumber, const Name& wanted) {
  if (wanted.isNumber) return entryText == nullptr && entryNumber == wanted.number;
  return entryText != nullptr && SameName(entryText, wanted.text);
}

// Turns a handle back into an entry without reading through it, since only addresses are compared.
// Null or a foreign pointer gives null.
const ResourceEntry* KnownEntry(const void* handle) {
  const auto* entry = static_cast<const ResourceEntry*>(handle);
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // std::less orders pointers into unrelated arrays, which the built-in < does not promise to do.
  const std::less<const ResourceEntry*> before;
  for (const auto& [entries, count] : registry.tables) {
    if (!before(entry, entries) && before(entry, entries + count)) {
      // Only a handle that points exactly at an entry is one.
      for (std::size_t i = 0; i < count; ++i) {
        if (entries + i == entry) return entry;
      }
    }
  }
  return nullptr;
}

// Points at the resource's own bytes and does not own them. Stock icons keep null and 0.
struct IconObject {
  const void* data = nullptr;
  std::size_t size = 0;
};

// Keyed by the handle's value. The caller must hold the core lock for as long as it uses the
// reference.
std::unordered_map<std::uintptr_t, IconObject>& IconsLocked() {
  static auto* icons = new std::unordered_map<std::uintptr_t, IconObject>;
  return *icons;
}

std::unordered_map<unsigned, HICON>& StockIconsLocked() {
  static auto* stock = new std::unordered_map<unsigned, HICON>;
  return *stock;
}

// Icons and cursors share one kind of handle, as usual.
HICON LoadIconLike(HINSTANCE instance, LPCSTR name, LPCSTR groupType) {
  if (name == nullptr) return nullptr;
  if (instance == nullptr) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    const auto id = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name));
    constexpr unsigned kFirstStock = 32512;
    constexpr unsigned kLastStock = 32651;
    if (id < kFirstStock || id > kLastStock) return nullptr;
    auto [core, lock] = LockCore();
    // The first request for an id inserts a null handle here, which is filled in below, so later
    // requests get the same handle. The id alone is the key: IDI_APPLICATION and IDC_ARROW are
    // both 32512 and share one.
    HICON& icon = StockIconsLocked()[id];
    if (icon == nullptr) {
      icon = MakeHandle<HICON>(NewHandleValueLocked(core));
      IconsLocked()[HandleValue(icon)] = IconObject{};
    }
    return icon;
  }
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC resource = FindResource(module, name, groupType);
  if (resource == nullptr) return nullptr;
  IconObject object;
  object.data = LockResource(LoadResource(module, resource));
  object.size = SizeofResource(module, resource);
  auto [core, lock] = LockCore();
  // Unlike a stock icon, each load from a resource makes a new handle, even for the same name.
  HICON icon = MakeHandle<HICON>(NewHandleValueLocked(core));
  IconsLocked()[HandleValue(icon)] = object;
  return icon;
}

}  // namespace
}  // namespace detail

ResourceTableRegistration::ResourceTableRegistration(const ResourceEntry* entries,
                                                     std::size_t count) {
  if (entries == nullptr || count == 0) return;
  detail::Registry& registry = detail::TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // Only the pointer is stored, so the entries must neither move nor go away afterwards.
  registry.tables.emplace_back(entries, count);
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
  if (moduleName != nullptr) return nullptr;
  return detail::MakeHandle<HMODULE>(detail::kModuleValue);
}

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
  (void)module;
  if (name == nullptr || type == nullptr) return nullptr;
  const detail::Name wantedName = detail::ParseName(name);
  const detail::Name wantedType = detail::ParseName(type);
  detail::Registry& registry = detail::TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (const auto& [entries, count] : registry.tables) {
    for (std::size_t i = 0; i < count; ++i) {
      const ResourceEntry& entry = entries[i];
      if (detail::Matches(entry.typeName, entry.typeId, wantedType) &&
          detail::Matches(entry.name, entry.id, wantedName)) {
        // The handle is the entry's address; const is cast away only to fit the handle type.
        return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&entry));
      }
    }
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  (void)module;
  const ResourceEntry* entry = detail::KnownEntry(resource);
  return entry == nullptr ? nullptr : const_cast<ResourceEntry*>(entry);
}

const void* LockResource(HGLOBAL loaded) {
  const ResourceEntry* entry = detail::KnownEntry(loaded);
  return entry == nullptr ? nullptr : entry->data;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  (void)module;
  const ResourceEntry* entry = detail::KnownEntry(resource);
  return entry == nullptr ? 0 : static_cast<DWORD>(entry->size);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  return detail::LoadIconLike(instance, name, RT_GROUP_ICON);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  return detail::LoadIconLike(instance, name, RT_GROUP_CURSOR);
}

HCURSOR SetCursor(HCURSOR cursor) {
  auto [core, lock] = detail::LockCore();
  return std::exchange(core.currentCursor, cursor);
}

bool GetIconData(HICON icon, const void** data, std::size_t* size) {
  if (data == nullptr || size == nullptr) return false;
  auto [core, lock] = detail::LockCore();
  auto& icons = detail::IconsLocked();
  // A stock handle is found too and succeeds with null data and size 0, so a backend must tell
  // that case from a failed lookup, which leaves the outputs untouched.
  auto it = icons.find(detail::HandleValue(icon));
  if (it == icons.end()) return false;
  *data = it->second.data;
  *size = it->second.size;
  return true;
}

}  // namespace quorb::platform
