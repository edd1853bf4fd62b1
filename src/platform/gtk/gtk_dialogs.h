// The desktop's own message boxes, file choosers, colour chooser and text entry for the
// program's dialog requests, opening an address with the desktop's default handler, and the
// desktop's clipboard.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <string_view>

#include "platform/backend.h"

namespace quorb::platform::gtk {

// Runs the dialog modal to `parent` (or, when that is null, to the active top-level window, if
// any) and returns when the user has answered. Call it on the thread that runs GTK.
DialogResult RunNativeDialog(const DialogRequest& request, GtkWindow* parent);

// Hands an http:// or https:// address as one argument to the desktop's default handler, or,
// where there is none, to the browser the user names in BROWSER. False for any other address
// and when nothing takes it.
bool OpenAddressWithDesktop(std::string_view address);

// The desktop's clipboard: text put there stays while the program runs; reading waits for the
// clipboard's owner and gives "" when it offers no text.
void SetDesktopClipboardText(std::string_view text);
std::string DesktopClipboardText();

// The helpers below are what the two calls above are made of; they need no display.

// A file pattern as GTK matches it that accepts the names `pattern` accepts whatever the case
// of their letters: "*.qbf" -> "*.[qQ][bB][fF]".
std::string CaseInsensitivePattern(std::string_view pattern);

// Whether OpenAddressWithDesktop would hand `address` on: an http:// or https:// address with
// a host, no blanks and no control characters.
bool IsOpenableAddress(std::string_view address);

// The button a message box of `type` answers when it is closed without a choice.
int ClosedMessageBoxButton(UINT type);

}  // namespace quorb::platform::gtk
