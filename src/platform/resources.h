// Resources: data embedded in the executable by the build (cmake/QuorbResources.cmake turns
// files into a generated table that registers itself), found by type and name or id. Icons and
// cursors are handles for the backend to show; the stock ones need no resources.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace quorb::platform {

inline const LPCSTR RT_CURSOR = MAKEINTRESOURCE(1);
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCE(2);
inline const LPCSTR RT_ICON = MAKEINTRESOURCE(3);
inline const LPCSTR RT_MENU = MAKEINTRESOURCE(4);
inline const LPCSTR RT_STRING = MAKEINTRESOURCE(6);
inline const LPCSTR RT_ACCELERATOR = MAKEINTRESOURCE(9);
inline const LPCSTR RT_RCDATA = MAKEINTRESOURCE(10);
inline const LPCSTR RT_GROUP_CURSOR = MAKEINTRESOURCE(12);
inline const LPCSTR RT_GROUP_ICON = MAKEINTRESOURCE(14);

inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline const LPCSTR IDC_HAND = MAKEINTRESOURCE(32649);

// One embedded resource. A type or name is a string (typeName, name) or, when that is null,
// the number (typeId, id).
struct ResourceEntry {
  const char* typeName;
  unsigned typeId;
  const char* name;
  unsigned id;
  const unsigned char* data;  // followed by one zero byte, so text resources end in NUL
  std::size_t size;
};

// Generated tables register themselves through a static object of this type; the entries must
// live for the whole program.
class ResourceTableRegistration {
 public:
  ResourceTableRegistration(const ResourceEntry* entries, std::size_t count);
};

// The program's module; every resource belongs to it, whatever instance handle is passed.
HMODULE GetModuleHandle(LPCSTR moduleName);  // null = the program

// `name` and `type` are strings (compared without case; "#106" means the number 106) or
// MAKEINTRESOURCE numbers. Null when there is no such resource.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// Resource data is read-only: copy it before changing it.
const void* LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);  // 0 for a bad handle

HICON LoadIcon(HINSTANCE instance, LPCSTR name);  // null instance = a stock icon
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
// Our own: the bytes behind an icon or cursor handle loaded from a resource, for a backend.
bool GetIconData(HICON icon, const void** data, std::size_t* size);

}  // namespace quorb::platform
