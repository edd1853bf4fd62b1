// Message boxes, the common dialogs and opening an address: checked descriptions handed to the
// backend.
#include "platform/dialogs.h"

#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/detail/core.h"
#include "platform/detail/strings.h"
#include "platform/window.h"

namespace quorb::platform {
namespace {

// Turns the callers' dialog structures into a DialogRequest, has the backend run it, and copies an
// accepted answer back into the callers' buffers. The file, colour and text entry calls first
// clear this per-thread error and set it when they refuse a description or an answer does not fit,
// so a plain cancel leaves 0. Message boxes and opening an address leave it alone and report
// through their return values.
thread_local DWORD t_lastDialogError = 0;

// The filter list comes without a length, so these bounds stop the scan when its closing empty
// name is missing.
constexpr std::size_t kMaxFilterBytes = 1u << 16;
constexpr std::size_t kMaxFilters = 256;

// "Name\0pattern\0Name\0pattern\0\0", read no further than its end or the limits.
std::vector<FileFilter> ParseFilters(LPCSTR filter) {
  std::vector<FileFilter> filters;
  if (filter == nullptr) return filters;
  std::size_t pos = 0;
  while (filters.size() < kMaxFilters && pos < kMaxFilterBytes && filter[pos] != '\0') {
    // For "Text\0*.txt\0\0" the name takes 4 bytes and the pattern starts at 5; after it pos is
    // 11, where the empty name ends the loop.
    const std::size_t nameLength = strnlen(filter + pos, kMaxFilterBytes - pos);
    FileFilter entry;
    entry.name.assign(filter + pos, nameLength);
    pos += nameLength + 1;
    // A name without a pattern is dropped. The limit is tested first, so filter[pos] is not read
    // beyond it.
    if (pos >= kMaxFilterBytes || filter[pos] == '\0') break;
    const std::size_t patternLength = strnlen(filter + pos, kMaxFilterBytes - pos);
    entry.patterns.assign(filter + pos, patternLength);
    pos += patternLength + 1;
    filters.push_back(std::move(entry));
  }
  return filters;
}

BOOL RunFileDialog(OPENFILENAME* description, DialogKind kind) {
  t_lastDialogError = 0;
  if (description == nullptr || description->lStructSize != sizeof(OPENFILENAME)) {
    t_lastDialogError = CDERR_STRUCTSIZE;
    return 0;
  }
  if (description->lpstrFile == nullptr || description->nMaxFile == 0) {
    t_lastDialogError = CDERR_INITIALIZATION;
    return 0;
  }
  DialogRequest request;
  request.kind = kind;
  // A stale owner handle becomes null, and the dialog then runs without an owner.
  request.owner = IsWindow(description->hwndOwner) ? description->hwndOwner : nullptr;
  request.title = detail::BoundedString(description->lpstrTitle, 1024);
  request.filters = ParseFilters(description->lpstrFilter);
  // The caller counts pairs from 1, the request from 0: 3 becomes 2, while 0 and 1 both select the
  // first.
  request.filterIndex =
      description->nFilterIndex > 0 ? static_cast<int>(description->nFilterIndex) - 1 : 0;
  // The same buffer later receives the answer, so its capacity also bounds this read when no
  // terminating zero is present.
  request.initialPath = detail::BoundedString(description->lpstrFile, description->nMaxFile);
  request.initialDirectory = detail::BoundedString(description->lpstrInitialDir, 4096);
  request.defaultExtension = detail::BoundedString(description->lpstrDefExt, 64);
  request.savedPath = description->lpfnSavedPath;
  request.flags = description->Flags;
  const DialogResult result = GetBackend().runDialog(request);
  if (!result.accepted || result.path.empty()) return 0;

  // The extension is settled before the size check, so the check covers the path that is actually
  // written.
  const std::string path = WithDefaultExtension(request, result.path);
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The terminating zero counts: a 259-byte path needs nMaxFile of at least 260. The 0xFFFF bound
  // keeps both offsets below within a WORD. On failure the caller's buffer keeps its initial name.
  if (path.size() + 1 > description->nMaxFile || path.size() > 0xFFFF) {
    t_lastDialogError = FNERR_BUFFERTOOSMALL;
    return 0;
  }
  std::memcpy(description->lpstrFile, path.c_str(), path.size() + 1);
  const std::size_t dot = path.find_last_of('.');
  description->nFileOffset = static_cast<WORD>(nameStart);
  // A dot before the name belongs to a directory: "/a.b/notes" gives 0, while "/a.b/notes.txt"
  // gives 11, the position just after the dot.
  description->nFileExtension =
      dot == std::string::npos || dot < nameStart ? WORD{0} : static_cast<WORD>(dot + 1);
  // Unlike the full path, a title that is too long is cut short and the call still succeeds. The
  // cap keeps the size within an int.
  if (description->lpstrFileTitle != nullptr && description->nMaxFileTitle > 0) {
    detail::CopyToBuffer(std::string_view(path).substr(nameStart), description->lpstrFileTitle,
                         static_cast<int>(std::min<DWORD>(description->nMaxFileTitle, 1u << 20)));
  }
  return 1;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* description) {
  return RunFileDialog(description, DialogKind::kOpenFile);
}

BOOL GetSaveFileName(OPENFILENAME* description) {
  return RunFileDialog(description, DialogKind::kSaveFile);
}

BOOL ChooseColor(CHOOSECOLOR* description) {
  t_lastDialogError = 0;
  if (description == nullptr || description->lStructSize != sizeof(CHOOSECOLOR)) {
    t_lastDialogError = CDERR_STRUCTSIZE;
    return 0;
  }
  DialogRequest request;
  request.kind = DialogKind::kChooseColor;
  request.owner = IsWindow(description->hwndOwner) ? description->hwndOwner : nullptr;
  // Without CC_RGBINIT the caller's rgbResult is ignored and the start colour is 0, black. The
  // mask drops the high byte, leaving the three colour components.
  request.initialColor =
      (description->Flags & CC_RGBINIT) != 0 ? description->rgbResult & 0x00FFFFFFu : 0;
  request.flags = description->Flags;
  if (description->lpCustColors != nullptr) {
    std::copy_n(description->lpCustColors, 16, request.customColors);
  }
  const DialogResult result = GetBackend().runDialog(request);
  if (!result.accepted) return 0;
  description->rgbResult = result.color & 0x00FFFFFFu;
  // Custom colours go back only after acceptance, so a cancel leaves the caller's 16 entries as
  // they were.
  if (description->lpCustColors != nullptr) {
    std::copy_n(result.customColors, 16, description->lpCustColors);
  }
  return 1;
}

BOOL GetTextEntry(TEXTENTRY* description) {
  t_lastDialogError = 0;
  if (description == nullptr || description->lStructSize != sizeof(TEXTENTRY)) {
    t_lastDialogError = CDERR_STRUCTSIZE;
    return 0;
  }
  if (description->lpstrText == nullptr || description->nMaxText == 0) {
    t_lastDialogError = CDERR_INITIALIZATION;
    return 0;
  }
  DialogRequest request;
  request.kind = DialogKind::kTextEntry;
  request.owner = IsWindow(description->hwndOwner) ? description->hwndOwner : nullptr;
  request.title = detail::BoundedString(description->lpstrTitle, 1024);
  request.text = detail::BoundedString(description->lpstrPrompt, 4096);
  // The text is copied into the request, so the caller's buffer stays unchanged until an accepted
  // answer fits.
  request.initialText = detail::BoundedString(description->lpstrText, description->nMaxText);
  const DialogResult result = GetBackend().runDialog(request);
  if (!result.accepted) return 0;
  // With nMaxText of 10, nine bytes fit and ten are refused; the entry is never shortened
  // silently.
  if (result.text.size() + 1 > description->nMaxText) {
    t_lastDialogError = FNERR_BUFFERTOOSMALL;
    return 0;
  }
  std::memcpy(description->lpstrText, result.text.c_str(), result.text.size() + 1);
  return 1;
}

DWORD CommDlgExtendedError() {
  return t_lastDialogError;
}

HINSTANCE ShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                       LPCSTR directory, INT showCommand) {
  (void)owner;
  (void)parameters;
  (void)directory;
  (void)showCommand;
  constexpr std::uintptr_t kDone = 42;  // any value above 32 means success
  constexpr std::uintptr_t kFileNotFound = 2;
  constexpr std::uintptr_t kNoAssociation = 31;
  // The comparison ignores case. Reading stops at 16 bytes, which is still enough to tell any
  // longer word from "open".
  if (operation != nullptr && !detail::SameName(detail::BoundedString(operation, 16), "open")) {
    return detail::MakeHandle<HINSTANCE>(kNoAssociation);
  }
  const std::string target = detail::BoundedString(file, 8192);
  if (target.empty()) return detail::MakeHandle<HINSTANCE>(kFileNotFound);
  return detail::MakeHandle<HINSTANCE>(GetBackend().openAddress(target) ? kDone : kNoAssociation);
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  DialogRequest request;
  request.kind = DialogKind::kMessageBox;
  request.owner = IsWindow(owner) ? owner : nullptr;
  request.text = detail::BoundedString(text);
  // Only a null caption gets the default title; an empty one stays empty.
  request.caption = caption != nullptr ? detail::BoundedString(caption) : std::string("Error");
  request.type = type;
  const DialogResult result = detail::BackendRef().runDialog(request);
  // A button named by the backend wins; with 0 the accepted flag alone decides between IDOK and
  // IDCANCEL, whatever button set `type` asks for.
  if (result.button != 0) return result.button;
  return result.accepted ? IDOK : IDCANCEL;
}

BOOL MessageBeep(UINT type) {
  (void)type;
  return 1;
}

}  // namespace quorb::platform
