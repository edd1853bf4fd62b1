// The backend object: installing it, the waits of the message loop on the GTK main loop, the
// queue of input between the toolkit's handlers and input.h, dialogs and the screen's size.
#include "platform/gtk/gtk_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/gtk/gtk_backend_impl.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/input.h"
#include "platform/window.h"

namespace quorb::platform::gtk {
namespace {

// Events taken without waiting after the first, so a burst of them (a drag's motions) is
// handled together; bounded so that a flood cannot keep the program from its own messages.
constexpr int kMaxIterationsPerPump = 256;
// While a native dialog runs its own loop, how often the window calls that other threads
// make (the table builder's progress in the title) are carried out and due timers delivered.
constexpr guint kDialogServeMs = 50;

bool NonEmpty(const char* value) {
  return value != nullptr && value[0] != '\0';
}

gboolean OnPumpTimeout(gpointer data) {
  *static_cast<bool*>(data) = true;
  return G_SOURCE_REMOVE;
}

// The toolkit's settings store (dconf) writes through the session bus. Where there is none
// (a bare X session, a virtual display) and none can be started, every setting a dialog keeps
// (the file chooser's columns, the colour chooser's custom colours) would fail with a warning on
// standard error; such a session keeps them in memory for the run instead.
bool SessionBusReachable() {
  if (NonEmpty(std::getenv("DBUS_SESSION_BUS_ADDRESS"))) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); NonEmpty(runtime)) {
    const std::string bus = std::string(runtime) + "/bus";
    if (g_file_test(bus.c_str(), G_FILE_TEST_EXISTS)) return true;
  }
  // The bus library starts a bus for an X session with this helper.
  gchar* launcher = g_find_program_in_path("dbus-launch");
  const bool found = launcher != nullptr;
  g_free(launcher);
  return found;
}

gboolean OnServeDuringDialog(gpointer) {
  // Carries out messages sent from other threads. A dialog's loop delivers the windows' timers
  // too, as the program expects of a modal dialog (the stopwatch in the title keeps counting
  // while a file chooser is open); posted messages and input stay queued for after it.
  MSG message;
  PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
  while (PeekMessage(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE) != 0) {
    DispatchMessage(&message);
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool DisplayAvailable() {
  const char* backend = std::getenv("GDK_BACKEND");
  if (NonEmpty(backend)) {
    const std::string_view name = backend;
    // A list of backends, or one that needs no display variable (broadway, a wildcard).
    if (name != "x11" && name != "wayland") return true;
    return NonEmpty(std::getenv(name == "x11" ? "DISPLAY" : "WAYLAND_DISPLAY"));
  }
  return NonEmpty(std::getenv("DISPLAY")) || NonEmpty(std::getenv("WAYLAND_DISPLAY"));
}

Backend* Install() {
  static GtkBackend* installed = nullptr;
  if (installed != nullptr) return installed;
  // The name the desktop matches with quorbcube.desktop; it must be set before GTK starts.
  g_set_prgname("quorbcube");
  if (!NonEmpty(std::getenv("GSETTINGS_BACKEND")) && !SessionBusReachable()) {
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
  }
  if (gtk_init_check(nullptr, nullptr) == FALSE) return nullptr;
  g_set_application_name("Quorb Cube");
  // The class of every window on X11 ("quorbcube", "Quorb Cube"), which task switchers show
  // where no launcher names the window, and which the launcher's StartupWMClass matches.
  gdk_set_program_class("Quorb Cube");
  installed = new GtkBackend;  // lives as long as the program's windows
  SetBackend(installed);
  return installed;
}

GtkBackend::GtkBackend() {
  stats_ = NonEmpty(std::getenv("QUORB_PRESENT_STATS"));
  refreshScreenSize();
  InstallMenuStyle();
}

GtkBackend::~GtkBackend() {
  for (GdkEvent* event : deferred_) gdk_event_free(event);
  for (auto& [handle, top] : windows_) {
    if (top->sizeRecheck != 0) g_source_remove(top->sizeRecheck);
    if (top->picture != nullptr) cairo_surface_destroy(top->picture);
    gtk_widget_destroy(top->window);
  }
}

TopLevel* GtkBackend::find(HWND window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.get();
}

void GtkBackend::queueInput(std::function<void()> feed) {
  PendingInput input;
  input.feed = std::move(feed);
  pending_.push_back(std::move(input));
}

void GtkBackend::queueMotion(HWND window, int x, int y) {
  if (!pending_.empty() && pending_.back().kind == PendingInput::Kind::kMotion &&
      pending_.back().window == window) {
    pending_.back().x = x;
    pending_.back().y = y;
    return;
  }
  PendingInput input;
  input.kind = PendingInput::Kind::kMotion;
  input.window = window;
  input.x = x;
  input.y = y;
  pending_.push_back(std::move(input));
}

void GtkBackend::queueSizeCheck(HWND window) {
  for (const PendingInput& input : pending_) {
    if (input.kind == PendingInput::Kind::kSizeCheck && input.window == window) return;
  }
  PendingInput input;
  input.kind = PendingInput::Kind::kSizeCheck;
  input.window = window;
  pending_.push_back(std::move(input));
}

void GtkBackend::runPendingInput() {
  // Feeding may send messages whose handlers come back here (a present, a new window), and
  // may queue more input through a dialog's loop: take one at a time.
  while (!pending_.empty()) {
    PendingInput input = std::move(pending_.front());
    pending_.pop_front();
    switch (input.kind) {
      case PendingInput::Kind::kFeed:
        input.feed();
        break;
      case PendingInput::Kind::kMotion:
        input::MouseMove(input.window, input.x, input.y);
        break;
      case PendingInput::Kind::kSizeCheck:
        checkSize(input.window);
        break;
    }
  }
}

void GtkBackend::pumpInput(int timeoutMs) {
  // Inside a native dialog its own loop runs the toolkit; the input waits for the dialog.
  if (dialogDepth_ > 0) return;
  // Older than anything the loop has yet to hand out.
  handleDeferredEvents();
  GMainContext* context = g_main_context_default();
  if (timeoutMs != 0 && pending_.empty() && !woken_.exchange(false)) {
    bool timedOut = false;
    guint timer = 0;
    if (timeoutMs > 0) {
      timer = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(timeoutMs), OnPumpTimeout,
                                 &timedOut, nullptr);
    }
    while (pending_.empty() && !timedOut && !woken_.load()) {
      g_main_context_iteration(context, TRUE);
    }
    if (timer != 0 && !timedOut) g_source_remove(timer);
  }
  for (int i = 0; i < kMaxIterationsPerPump && g_main_context_pending(context); ++i) {
    g_main_context_iteration(context, FALSE);
  }
  woken_.store(false);
  runPendingInput();
}

void GtkBackend::wake() {
  // Any thread, maybe with the window system's lock held: only signal.
  woken_.store(true);
  g_main_context_wakeup(g_main_context_default());
}

DialogResult GtkBackend::runDialog(const DialogRequest& request) {
  GtkWindow* parent = nullptr;
  HWND owner = request.owner != nullptr ? GetAncestor(request.owner, GA_ROOT) : nullptr;
  if (owner == nullptr) owner = GetActiveWindow();
  if (TopLevel* top = find(owner); top != nullptr) parent = GTK_WINDOW(top->window);
  ++dialogDepth_;
  const guint serve = g_timeout_add(kDialogServeMs, OnServeDuringDialog, nullptr);
  DialogResult result = RunNativeDialog(request, parent);
  g_source_remove(serve);
  --dialogDepth_;
  return result;
}

bool GtkBackend::openAddress(std::string_view address) {
  return OpenAddressWithDesktop(address);
}

void GtkBackend::setClipboardText(std::string_view text) {
  SetDesktopClipboardText(text);
}

std::string GtkBackend::clipboardText() {
  return DesktopClipboardText();
}

SIZE GtkBackend::screenSize() {
  const std::int64_t packed = screen_.load();
  return SIZE{static_cast<LONG>(packed >> 32), static_cast<LONG>(packed & 0xFFFFFFFF)};
}

void GtkBackend::refreshScreenSize() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  GdkRectangle area{0, 0, 1920, 1080};
  // The part that the desktop's panels leave free: where windows open and what a maximized
  // window takes.
  if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
  screen_.store((static_cast<std::int64_t>(std::max(1, area.width)) << 32) |
                static_cast<std::int64_t>(std::max(1, area.height)));
}

void GtkBackend::reportStats(const TopLevel& top) const {
  if (!stats_) return;
  long rssKb = 0;
  long peakKb = 0;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) rssKb = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) peakKb = std::atol(line.c_str() + 6);
  }
  std::fprintf(stderr,
               "quorbcube: window \"%s\": %ld frames presented, %zu in its busiest second; "
               "memory %ld kB (peak %ld kB)\n",
               top.title.c_str(), top.presents, top.busiestSecond, rssKb, peakKb);
}

}  // namespace quorb::platform::gtk
