// The backend in use, and the built-in one that shows nothing.
#include "platform/backend.h"

#include <atomic>
#include <cstdio>

#include "platform/detail/core.h"
#include "platform/wake_signal.h"
#include "platform/window.h"

namespace quorb::platform {
namespace {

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

std::atomic<Backend*> g_backend{nullptr};

Backend& BuiltIn() {
  static NullBackend* backend = new NullBackend;
  return *backend;
}

}  // namespace

int DefaultMessageBoxButton(UINT type) {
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

void SetBackend(Backend* backend) {
  g_backend.store(backend);
}

Backend& GetBackend() {
  Backend* backend = g_backend.load();
  return backend != nullptr ? *backend : BuiltIn();
}

namespace detail {
Backend& BackendRef() {
  return GetBackend();
}
}  // namespace detail

}  // namespace quorb::platform
