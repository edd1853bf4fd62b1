// Common dialogs (open and save file, colour chooser, a line of text) and opening an address. The backend runs
// them: the desktop one shows its own dialogs, the headless one answers from what the test or
// script queued.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace quorb::platform {

constexpr DWORD OFN_READONLY = 0x00000001u;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002u;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004u;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008u;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800u;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000u;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000u;
constexpr DWORD OFN_EXPLORER = 0x00080000u;

constexpr DWORD CC_RGBINIT = 0x00000001u;
constexpr DWORD CC_FULLOPEN = 0x00000002u;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004u;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080u;
constexpr DWORD CC_ANYCOLOR = 0x00000100u;

// CommDlgExtendedError results.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME);
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  LPCSTR lpstrFilter = nullptr;  // pairs "Name\0pattern;pattern\0", ending in "\0\0"
  LPSTR lpstrCustomFilter = nullptr;
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;     // 1-based pair chosen
  LPSTR lpstrFile = nullptr;  // in: the initial name, out: the chosen path
  DWORD nMaxFile = 0;
  LPSTR lpstrFileTitle = nullptr;
  DWORD nMaxFileTitle = 0;
  LPCSTR lpstrInitialDir = nullptr;
  LPCSTR lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;          // where the file name starts in lpstrFile
  WORD nFileExtension = 0;       // where its extension starts (0 = none)
  LPCSTR lpstrDefExt = nullptr;  // added to a chosen name without an extension
  // A save: the file a chosen path is written to, when the program names it otherwise (adds
  // an extension of its own); the overwrite question (OFN_OVERWRITEPROMPT) asks about it.
  std::string (*lpfnSavedPath)(std::string_view chosen) = nullptr;
  LPARAM lCustData = 0;
  void* lpfnHook = nullptr;
  LPCSTR lpTemplateName = nullptr;
};

struct CHOOSECOLOR {
  DWORD lStructSize = sizeof(CHOOSECOLOR);
  HWND hwndOwner = nullptr;
  HWND hInstance = nullptr;
  COLORREF rgbResult = 0;            // in (with CC_RGBINIT): the start colour, out: the chosen one
  COLORREF* lpCustColors = nullptr;  // 16 custom colours; may be null
  DWORD Flags = 0;
  LPARAM lCustData = 0;
  void* lpfnHook = nullptr;
  LPCSTR lpTemplateName = nullptr;
};

// A one-line text entry under a prompt, with OK and Cancel.
struct TEXTENTRY {
  DWORD lStructSize = sizeof(TEXTENTRY);
  HWND hwndOwner = nullptr;
  LPCSTR lpstrTitle = nullptr;
  LPCSTR lpstrPrompt = nullptr;
  LPSTR lpstrText = nullptr;  // in: the start text (may be empty), out: the text entered
  DWORD nMaxText = 0;         // size of lpstrText, its NUL included
};

// Nonzero when the user chose; zero for cancel or a bad description (see CommDlgExtendedError).
BOOL GetOpenFileName(OPENFILENAME* description);
BOOL GetSaveFileName(OPENFILENAME* description);
BOOL ChooseColor(CHOOSECOLOR* description);
// Entered text longer than nMaxText - 1 bytes is refused with FNERR_BUFFERTOOSMALL.
BOOL GetTextEntry(TEXTENTRY* description);
DWORD CommDlgExtendedError();  // of the calling thread's last dialog; 0 after a cancel

// Opens `file` (an address or a path) with the desktop's default handler; only the "open"
// operation (or null) is known. The result is above 32 on success, as handles of this call go.
HINSTANCE ShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                       LPCSTR directory, INT showCommand);

}  // namespace quorb::platform
