// Stand-ins for the native dialogs until they are built: a message box is written to the
// standard error stream and answered with its first button, other dialogs are cancelled, and
// no address is opened.
#include <cstdio>

#include "platform/gtk/gtk_backend_impl.h"

namespace quorb::platform::gtk {

DialogResult RunNativeDialog(const DialogRequest& request, GtkWindow* parent) {
  (void)parent;
  DialogResult result;
  if (request.kind == DialogKind::kMessageBox) {
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    result.accepted = true;
    result.button = DefaultMessageBoxButton(request.type);
  }
  return result;
}

bool OpenAddressWithDesktop(std::string_view address) {
  (void)address;
  return false;
}

}  // namespace quorb::platform::gtk
