// The GTK 3 backend: each top-level window of the program as a GTK window with a real menu bar
// and a drawing area showing its framebuffer, input from the desktop fed in through input.h,
// the message loop's waits on the GTK main loop, and native dialogs. No GTK header is visible
// through this one.
//
//   if (!quorb::platform::gtk::DisplayAvailable()) ...;       // nothing to open a window on
//   if (quorb::platform::gtk::Install() == nullptr) ...;      // the display did not open
//
// Everything runs on the thread that calls Install, which must be the thread that creates the
// program's windows and runs its message loop; other threads reach it through the window
// system (their window calls are carried out on that thread).
#pragma once

#include "platform/backend.h"

namespace quorb::platform::gtk {

// Whether the environment names a display for GTK to open (DISPLAY, WAYLAND_DISPLAY, or a
// GDK_BACKEND that needs neither). It does not try to open it: Install does.
bool DisplayAvailable();

// Opens the display, names the program for the desktop (as the launcher quorbcube.desktop
// does: "quorbcube", shown as "Quorb Cube", its windows of the class "Quorb Cube") and installs
// the backend (SetBackend) for the rest of the run. Null when the display cannot be opened;
// later calls return the backend installed by the first.
Backend* Install();

}  // namespace quorb::platform::gtk
