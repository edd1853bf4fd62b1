// The backend in use, and the built-in one that shows nothing.
#include "platform/backend.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>

#include "platform/detail/core.h"
#include "platform/dialogs.h"
#include "platform/wake_signal.h"
#include "platform/window.h"

namespace quorb::platform {
namespace {

// The window calls are empty because this backend has nothing on screen to keep in step. What does
// real work is pumpInput and wake, which meet through wakeSignal_, and the message box answer.
class NullBackend final : public Backend {
 public:
  void createWindow(const TopLevelWindowInfo&) override {}
  void destroyWindow(HWND) override {}
  void showWindow(HWND, bool) override {}
  void setTitle(HWND, std::string_view) override {}
  void placeWindow(HWND, const RECT&, const RECT&) override {}
  void menuChanged(HWND, HMENU) override {}
  void present(HWND, const Framebuffer&) override {}

  void pumpInput(int timeoutMs) override { wakeSignal_.wait(timeoutMs); }
  void wake() override { wakeSignal_.wake(); }

  DialogResult runDialog(const DialogRequest& request) override {
    DialogResult result;
    // Other kinds keep the default result, whose accepted is false, so callers see a cancelled
    // dialog.
    if (request.kind == DialogKind::kMessageBox) {
      std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
      result.accepted = true;
      result.button = DefaultMessageBoxButton(request.type);
    }
    return result;
  }

  bool openAddress(std::string_view) override { return false; }
  SIZE screenSize() override { return SIZE{1920, 1080}; }

 private:
  WakeSignal wakeSignal_;
};

// Null stands for the built-in backend. Atomic because GetBackend may run on one thread while
// SetBackend stores on another.
std::atomic<Backend*> g_backend{nullptr};

Backend& BuiltIn() {
  // Created on first use and never deleted, so the reference stays valid even while static objects
  // are destroyed at exit.
  static NullBackend* backend = new NullBackend;
  return *backend;
}

}  // namespace

int DefaultMessageBoxButton(UINT type) {
  // The low four bits hold the button set; icon bits are masked off, so MB_YESNO | MB_ICONQUESTION
  // still matches MB_YESNO.
  switch (type & 0xFu) {
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
      return IDYES;
    case MB_RETRYCANCEL:
      return IDRETRY;
    default:
      return IDOK;
  }
}

std::string WithDefaultExtension(const DialogRequest& request, const std::string& chosen) {
  const std::size_t slash = chosen.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The search starts at the name, so a dot in a folder does not count: "/a.b/cube" with "qbf"
  // becomes "/a.b/cube.qbf". A leading or trailing dot in the name does count, and leaves the path
  // as it is.
  if (request.defaultExtension.empty() || chosen.find('.', nameStart) != std::string::npos) {
    return chosen;
  }
  return chosen + "." + request.defaultExtension;
}

std::string SavedFilePath(const DialogRequest& request, const std::string& chosen) {
  // The extension goes on first, so the savedPath hook sees the completed name.
  const std::string path = WithDefaultExtension(request, chosen);
  return request.savedPath != nullptr ? request.savedPath(path) : path;
}

bool AsksToReplace(const DialogRequest& request, const std::string& savedPath) {
  if (request.kind != DialogKind::kSaveFile || (request.flags & OFN_OVERWRITEPROMPT) == 0) {
    return false;
  }
  // A folder is never replaced: the save itself fails and says so.
  struct stat info {};
  // Pass the result of SavedFilePath, not the raw choice, or the wrong file is tested. When stat
  // fails, as for a missing file, no question is asked.
  return !savedPath.empty() && ::stat(savedPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string ReplaceFileQuestion(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name + " already exists. Replace it?";
}

void SetBackend(Backend* backend) {
  // Ownership stays with the caller; the backend replaced here is not deleted.
  g_backend.store(backend);
}

Backend& GetBackend() {
  // Loaded once, so the null test and the dereference use the same pointer even if SetBackend runs
  // in between.
  Backend* backend = g_backend.load();
  return backend != nullptr ? *backend : BuiltIn();
}

namespace detail {
Backend& BackendRef() {
  return GetBackend();
}
}  // namespace detail

}  // namespace quorb::platform
