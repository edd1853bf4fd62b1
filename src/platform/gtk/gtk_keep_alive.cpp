// While the program is busy on its thread: the toolkit's loop runs with a filter in front of
// it that lets through only what keeps the windows on the screen and the window manager
// answered (exposes, configures, mapping, properties, selections); the window system's own
// protocol requests such as _NET_WM_PING are answered as the events are read. Every input
// event, the close box included, is kept, in order, for the next pumpInput, and only told
// ahead (KeyAhead, CloseAhead) for a long task that looks for the Escape key or a close.
#include <algorithm>

#include "platform/gtk/gtk_backend_impl.h"
#include "platform/gtk/gtk_keys.h"
#include "platform/input.h"

namespace quorb::platform::gtk {
namespace {

// Bounded like pumpInput, so that a flood of events cannot keep the program from its task.
constexpr int kMaxIterationsPerKeepAlive = 256;

constexpr GdkEventType kPassedWhileBusy[] = {
    GDK_NOTHING,         GDK_EXPOSE,          GDK_CONFIGURE,         GDK_MAP,
    GDK_UNMAP,           GDK_PROPERTY_NOTIFY, GDK_SELECTION_CLEAR,   GDK_SELECTION_REQUEST,
    GDK_SELECTION_NOTIFY, GDK_VISIBILITY_NOTIFY, GDK_WINDOW_STATE,    GDK_SETTING,
    GDK_OWNER_CHANGE,    GDK_DAMAGE,
};

bool PassedWhileBusy(GdkEventType type) {
  return std::find(std::begin(kPassedWhileBusy), std::end(kPassedWhileBusy), type) !=
         std::end(kPassedWhileBusy);
}

// What the toolkit does with every event when no filter is in front.
void ToolkitHandler(GdkEvent* event, gpointer) {
  gtk_main_do_event(event);
}

void FilterWhileBusy(GdkEvent* event, gpointer data) {
  if (PassedWhileBusy(event->type)) {
    gtk_main_do_event(event);
    return;
  }
  static_cast<GtkBackend*>(data)->deferEvent(event);
}

}  // namespace

void GtkBackend::deferEvent(GdkEvent* event) {
  if (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) {
    const KeyMeaning meaning = TranslateKey(
        event->key.keyval, static_cast<char32_t>(gdk_keyval_to_unicode(event->key.keyval)),
        (event->key.state & GDK_CONTROL_MASK) != 0);
    if (meaning.virtualKey != 0) {
      input::KeyAhead(meaning.virtualKey, event->type == GDK_KEY_PRESS);
    }
  } else if (event->type == GDK_DELETE) {
    if (TopLevel* top = findByGdkWindow(event->any.window); top != nullptr) {
      input::CloseAhead(top->handle);
    }
  }
  // Of consecutive motions over one window only the last matters, as the toolkit would
  // compress them; a long task must not pile up every motion of the minutes it takes.
  if (event->type == GDK_MOTION_NOTIFY && !deferred_.empty() &&
      deferred_.back()->type == GDK_MOTION_NOTIFY &&
      deferred_.back()->any.window == event->any.window) {
    gdk_event_free(deferred_.back());
    deferred_.back() = gdk_event_copy(event);
    return;
  }
  deferred_.push_back(gdk_event_copy(event));
}

TopLevel* GtkBackend::findByGdkWindow(GdkWindow* window) {
  if (window == nullptr) return nullptr;
  GdkWindow* toplevel = gdk_window_get_toplevel(window);
  for (auto& [handle, top] : windows_) {
    if (gtk_widget_get_window(top->window) == toplevel) return top.get();
  }
  return nullptr;
}

void GtkBackend::keepAlive() {
  // A native dialog's loop runs the toolkit itself once the program returns to it; filtering
  // its input here would keep the dialog from its own clicks.
  if (dialogDepth_ > 0 || keepingAlive_) return;
  keepingAlive_ = true;
  gdk_event_handler_set(FilterWhileBusy, this, nullptr);
  GMainContext* context = g_main_context_default();
  for (int i = 0; i < kMaxIterationsPerKeepAlive && g_main_context_pending(context); ++i) {
    g_main_context_iteration(context, FALSE);
  }
  gdk_event_handler_set(ToolkitHandler, nullptr, nullptr);
  keepingAlive_ = false;
}

void GtkBackend::handleDeferredEvents() {
  // Taken one at a time: the handlers only queue, but a window may go meanwhile.
  while (!deferred_.empty()) {
    GdkEvent* event = deferred_.front();
    deferred_.pop_front();
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

}  // namespace quorb::platform::gtk
