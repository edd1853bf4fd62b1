// Window classes: registering and finding them, with the built-in classes registered on first
// use.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/detail/core.h"
#include "platform/detail/strings.h"
#include "platform/window.h"

namespace quorb::platform {
namespace detail {
namespace {

// Keeps the window classes in core.classes and looks them up by name or by atom. Registration,
// public or built-in, ends in one function that checks the class, refuses a name already taken and
// copies the fields. The built-in classes go in once, before the first public registration,
// removal or window creation, and they cannot be removed. Functions ending in Locked expect the
// caller to hold the core lock, while EnsureBuiltInClasses takes it itself and so must run before
// LockCore.
ATOM RegisterClassLocked(Core& core, const WNDCLASSEX& wc, bool builtIn) {
  if (wc.lpfnWndProc == nullptr || wc.lpszClassName == nullptr ||
      IS_INTRESOURCE(wc.lpszClassName) || wc.cbWndExtra < 0 || wc.cbWndExtra > 4096) {
    return 0;
  }
  const std::string name = BoundedString(wc.lpszClassName, 256);
  if (name.empty() || FindClassLocked(core, name.c_str()) != nullptr) return 0;
  auto c = std::make_shared<WindowClass>();
  c->name = name;
  // The counter moves only after the checks above, so a refused class uses up no atom.
  c->atom = core.nextAtom++;
  c->style = wc.style;
  c->procedure = wc.lpfnWndProc;
  c->windowExtra = wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  if (wc.lpszMenuName != nullptr) {
    if (IS_INTRESOURCE(wc.lpszMenuName)) {
      // A menu given by number is kept as text, so 101 becomes "#101". CreateWindowEx later hands
      // that text to LoadMenu.
      c->menuName.assign(1, '#');
      c->menuName.append(std::to_string(reinterpret_cast<std::uintptr_t>(wc.lpszMenuName)));
    } else {
      c->menuName = BoundedString(wc.lpszMenuName, 256);
    }
  }
  c->builtIn = builtIn;
  core.classes.push_back(c);
  return c->atom;
}

}  // namespace

// Takes either a name or an atom carried in the pointer value. The atom case must come first,
// because such a pointer addresses no text.
std::shared_ptr<WindowClass> FindClassLocked(Core& core, LPCSTR name) {
  if (name == nullptr) return nullptr;
  if (IS_INTRESOURCE(name)) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& c : core.classes) {
      if (c->atom == atom) return c;
    }
    return nullptr;
  }
  const std::string wanted = BoundedString(name, 256);
  for (auto& c : core.classes) {
    if (SameName(c->name, wanted)) return c;
  }
  return nullptr;
}

void EnsureBuiltInClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto [core, lock] = LockCore();
    for (const WNDCLASSEX& wc : BuiltInClasses()) RegisterClassLocked(core, wc, true);
  });
}

}  // namespace detail

using detail::LockCore;
using detail::Window;

ATOM RegisterClassEx(const WNDCLASSEX* windowClass) {
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEX)) return 0;
  detail::EnsureBuiltInClasses();
  auto [core, lock] = LockCore();
  return detail::RegisterClassLocked(core, *windowClass, false);
}

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (windowClass == nullptr) return 0;
  WNDCLASSEX ex;
  ex.style = windowClass->style;
  ex.lpfnWndProc = windowClass->lpfnWndProc;
  ex.cbClsExtra = windowClass->cbClsExtra;
  ex.cbWndExtra = windowClass->cbWndExtra;
  ex.hInstance = windowClass->hInstance;
  ex.hIcon = windowClass->hIcon;
  ex.hCursor = windowClass->hCursor;
  ex.hbrBackground = windowClass->hbrBackground;
  ex.lpszMenuName = windowClass->lpszMenuName;
  ex.lpszClassName = windowClass->lpszClassName;
  return RegisterClassEx(&ex);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  (void)instance;
  detail::EnsureBuiltInClasses();
  auto [core, lock] = LockCore();
  auto c = detail::FindClassLocked(core, className);
  // A class still used by a window stays. CreateWindowEx raises windowCount and RemoveWindowLocked
  // lowers it.
  if (c == nullptr || c->builtIn || c->windowCount > 0) return 0;
  std::erase(core.classes, c);
  return 1;
}

// Cuts the name to fit and returns the length without the terminator. With a buffer of 4, "Button"
// gives "But" and 3.
int GetClassName(HWND window, LPSTR buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  auto [core, lock] = LockCore();
  Window* w = detail::FindWindowLocked(core, window);
  if (w == nullptr) return 0;
  const std::string& name = w->windowClass->name;
  const std::size_t count = std::min(name.size(), static_cast<std::size_t>(bufferSize - 1));
  std::memcpy(buffer, name.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace quorb::platform
