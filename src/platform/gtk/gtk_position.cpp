// The window's place on the screen, between the program and the desktop: where the program puts
// a window it goes, and where the desktop moves one (a drag of its title bar, the placing of a
// new window) comes back to the program as a person's move, once the desktop's moves pause.
#include "platform/gtk/gtk_backend_impl.h"
#include "platform/input.h"

namespace quorb::platform::gtk {
namespace {

// How long the desktop's moves may pause before a move counts as ended: a drag reports each
// step, and nothing when the button is let go.
constexpr guint kMoveEndMs = 250;

gboolean OnPositionCheck(gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  top->positionCheck = 0;
  GtkBackend* backend = top->backend;
  const HWND window = top->handle;
  backend->queueInput([backend, window] { backend->followPosition(window); });
  return G_SOURCE_REMOVE;
}

gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  if (top->positionCheck != 0) g_source_remove(top->positionCheck);
  top->positionCheck = g_timeout_add(kMoveEndMs, OnPositionCheck, top);
  return FALSE;
}

}  // namespace

void ConnectPosition(TopLevel* top) {
  g_signal_connect(top->window, "configure-event", G_CALLBACK(OnConfigure), top);
}

void GtkBackend::placeAt(TopLevel* top, int x, int y) {
  if (x == top->placedX && y == top->placedY) return;
  top->placedX = x;
  top->placedY = y;
  gtk_window_move(GTK_WINDOW(top->window), x, y);
}

void GtkBackend::followPosition(HWND window) {
  TopLevel* top = find(window);
  // A maximized window's place is the desktop's, not one to come back to.
  if (top == nullptr || top->maximized || !gtk_widget_get_visible(top->window)) return;
  int x = 0;
  int y = 0;
  gtk_window_get_position(GTK_WINDOW(top->window), &x, &y);
  if (x == top->placedX && y == top->placedY) return;
  // Noted first, so that the program's window following does not send the desktop's back.
  top->placedX = x;
  top->placedY = y;
  input::Move(window, x, y);
}

}  // namespace quorb::platform::gtk
