// The basic types of the window system: the integer types, handles and small records that the
// program's window procedures are written with, under their familiar names and layouts.
//
// Handles are opaque pointer types. Their values are never dereferenced: every call looks the
// value up in the table of live objects first, so a stale or made-up handle (the program keeps
// the marker value 5 in a window handle while a window is being created) is simply not found.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorb::platform {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = int;  // nonzero = true; there are no TRUE/FALSE names, write true/false
using ATOM = WORD;
using COLORREF = DWORD;  // 0x00BBGGRR
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;
using LPCSTR = const char*;
using LPSTR = char*;

struct WindowTag;
struct MenuTag;
struct DeviceContextTag;
struct InstanceTag;
struct IconTag;
struct ResourceTag;
struct PenTag;
struct BrushTag;
struct FontTag;
struct AcceleratorTag;

using HWND = WindowTag*;
using HMENU = MenuTag*;
using HDC = DeviceContextTag*;
using HINSTANCE = InstanceTag*;
using HMODULE = HINSTANCE;
using HICON = IconTag*;
using HCURSOR = HICON;
using HRSRC = ResourceTag*;
using HPEN = PenTag*;
using HBRUSH = BrushTag*;
using HFONT = FontTag*;
using HACCEL = AcceleratorTag*;
using HANDLE = void*;    // threads and other kernel objects
using HGLOBAL = HANDLE;  // a loaded resource
using HGDIOBJ = void*;   // any pen, brush or font

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using LPTHREAD_START_ROUTINE = DWORD (*)(void*);

struct POINT {
  LONG x = 0;
  LONG y = 0;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};

// right and bottom are exclusive.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
  DWORD lPrivate = 0;  // a key message: the character it types, for TranslateMessage
};

template <class T>
constexpr WORD LOWORD(T value) {
  return static_cast<WORD>(static_cast<std::uintptr_t>(value) & 0xFFFFu);
}
template <class T>
constexpr WORD HIWORD(T value) {
  return static_cast<WORD>((static_cast<std::uintptr_t>(value) >> 16) & 0xFFFFu);
}
template <class T>
constexpr BYTE LOBYTE(T value) {
  return static_cast<BYTE>(static_cast<std::uintptr_t>(value) & 0xFFu);
}
template <class T>
constexpr BYTE HIBYTE(T value) {
  return static_cast<BYTE>((static_cast<std::uintptr_t>(value) >> 8) & 0xFFu);
}
template <class L, class H>
constexpr DWORD MAKELONG(L low, H high) {
  return static_cast<DWORD>((static_cast<std::uintptr_t>(low) & 0xFFFFu) |
                            ((static_cast<std::uintptr_t>(high) & 0xFFFFu) << 16));
}
template <class L, class H>
constexpr WPARAM MAKEWPARAM(L low, H high) {
  return static_cast<WPARAM>(MAKELONG(low, high));
}
template <class L, class H>
constexpr LPARAM MAKELPARAM(L low, H high) {
  return static_cast<LPARAM>(MAKELONG(low, high));
}
template <class L, class H>
constexpr LRESULT MAKELRESULT(L low, H high) {
  return static_cast<LRESULT>(MAKELONG(low, high));
}
// Mouse coordinates are signed 16-bit values in the two halves of lParam.
constexpr int GET_X_LPARAM(LPARAM value) {
  return static_cast<SHORT>(LOWORD(value));
}
constexpr int GET_Y_LPARAM(LPARAM value) {
  return static_cast<SHORT>(HIWORD(value));
}

constexpr COLORREF RGB(int red, int green, int blue) {
  return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF color) {
  return static_cast<BYTE>(color & 0xFFu);
}
constexpr BYTE GetGValue(COLORREF color) {
  return static_cast<BYTE>((color >> 8) & 0xFFu);
}
constexpr BYTE GetBValue(COLORREF color) {
  return static_cast<BYTE>((color >> 16) & 0xFFu);
}

// Resource names and types are either strings or small integers carried in the pointer.
inline LPCSTR MAKEINTRESOURCE(unsigned id) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id & 0xFFFFu));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
inline LPCSTR MAKEINTATOM(ATOM atom) {
  return MAKEINTRESOURCE(atom);
}

}  // namespace quorb::platform
