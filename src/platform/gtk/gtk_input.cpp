// The toolkit's events of one window turned into the input a person causes (input.h): mouse
// buttons and motion in client coordinates, keys with the characters they type, activation,
// the close box and the user's sizing. Each handler only queues; see GtkBackend::queueInput.
#include <cmath>

#include "platform/gtk/gtk_backend_impl.h"
#include "platform/gtk/gtk_keys.h"
#include "platform/input.h"
#include "platform/window.h"

namespace quorb::platform::gtk {
namespace {

// The key table is written against the X keysym numbers; these are the toolkit's names.
static_assert(GDK_KEY_F10 == kKeysymF10);
static_assert(GDK_KEY_Return == 0xFF0D && GDK_KEY_BackSpace == 0xFF08);
static_assert(GDK_KEY_KP_0 == 0xFFB0 && GDK_KEY_F1 == 0xFFBE && GDK_KEY_Shift_L == 0xFFE1);

int ToPixel(gdouble coordinate) {
  return static_cast<int>(std::floor(coordinate));
}

bool ButtonOf(guint number, input::Button* button) {
  switch (number) {
    case 1:
      *button = input::Button::kLeft;
      return true;
    case 2:
      *button = input::Button::kMiddle;
      return true;
    case 3:
      *button = input::Button::kRight;
      return true;
    default:
      return false;
  }
}

gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  // The window system tells double clicks from the presses themselves; the toolkit's extra
  // double- and triple-press events would be presses too many.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  input::Button button;
  if (!ButtonOf(event->button, &button)) return FALSE;
  const bool down = event->type == GDK_BUTTON_PRESS;
  const HWND window = top->handle;
  const int x = ToPixel(event->x);
  const int y = ToPixel(event->y);
  top->backend->queueInput(
      [window, button, down, x, y] { input::MouseButton(window, button, down, x, y); });
  return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  top->backend->queueMotion(top->handle, ToPixel(event->x), ToPixel(event->y));
  return TRUE;
}

bool IsModifierKey(UINT virtualKey) {
  return virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU;
}

// A key of the digit row typing a shifted character ('!' for Shift+1 on one layout) still has
// its digit's virtual key, as on the desktop the program expects: the digit it types without
// Shift. 0 for any other key.
UINT UnshiftedDigitKey(const GdkEventKey* event) {
  guint keyval = 0;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  const auto state = static_cast<GdkModifierType>(event->state & ~static_cast<guint>(GDK_SHIFT_MASK));
  if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, state, event->group,
                                          &keyval, nullptr, nullptr, nullptr) == FALSE) {
    return 0;
  }
  return keyval >= '0' && keyval <= '9' ? static_cast<UINT>(keyval) : 0;
}

struct ModifierMask {
  UINT virtualKey;
  guint mask;  // AltGr holds Mod5 where Alt holds Mod1; both are the program's VK_MENU
};

constexpr ModifierMask kModifierMasks[] = {
    {VK_SHIFT, GDK_SHIFT_MASK},
    {VK_CONTROL, GDK_CONTROL_MASK},
    {VK_MENU, GDK_MOD1_MASK | GDK_MOD5_MASK},
};

// A modifier released while a menu or a dialog had the keyboard never reached the window: the
// key's own state says which are still held, so the others are released before it.
void ReleaseModifiersNotHeld(TopLevel* top, guint state) {
  const HWND window = top->handle;
  std::erase_if(top->keysDown, [&](const auto& entry) {
    for (const ModifierMask& modifier : kModifierMasks) {
      if (modifier.virtualKey != entry.second || (state & modifier.mask) != 0) continue;
      const UINT released = entry.second;
      top->backend->queueInput([window, released] { input::KeyUp(window, released); });
      return true;
    }
    return false;
  });
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  if (!IsModifierKey(TranslateKey(event->keyval, 0, false).virtualKey)) {
    ReleaseModifiersNotHeld(top, event->state);
  }
  // F10 and Alt with a key open the menu bar and its mnemonics, the toolkit's way.
  if (event->keyval == GDK_KEY_F10 || (event->state & GDK_MOD1_MASK) != 0) return FALSE;
  KeyMeaning meaning =
      TranslateKey(event->keyval, static_cast<char32_t>(gdk_keyval_to_unicode(event->keyval)),
                   (event->state & GDK_CONTROL_MASK) != 0);
  if (meaning.virtualKey == 0 && meaning.character == 0) return FALSE;
  if (meaning.virtualKey == 0) meaning.virtualKey = UnshiftedDigitKey(event);
  top->keysDown[event->hardware_keycode] = meaning.virtualKey;
  const HWND window = top->handle;
  top->backend->queueInput(
      [window, meaning] { input::KeyDown(window, meaning.virtualKey, meaning.character); });
  // Modifiers also go on to the toolkit, which shows the mnemonics while Alt is held.
  return IsModifierKey(meaning.virtualKey) ? FALSE : TRUE;
}

gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  auto it = top->keysDown.find(event->hardware_keycode);
  if (it == top->keysDown.end()) return FALSE;
  const UINT virtualKey = it->second;
  top->keysDown.erase(it);
  const HWND window = top->handle;
  top->backend->queueInput([window, virtualKey] { input::KeyUp(window, virtualKey); });
  return IsModifierKey(virtualKey) ? FALSE : TRUE;
}

gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  const HWND window = top->handle;
  top->backend->queueInput([window] {
    if (GetActiveWindow() != window) input::Activate(window);
  });
  return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  const HWND window = top->handle;
  // The program decides whether the window goes: the close box is a request to it.
  top->backend->queueInput([window] { input::Close(window); });
  return TRUE;
}

gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) == 0) return FALSE;
  top->maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  GtkBackend* backend = top->backend;
  const HWND window = top->handle;
  backend->queueInput([backend, window] { backend->followMaximized(window); });
  return FALSE;
}

void OnSizeAllocate(GtkWidget*, GdkRectangle*, gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  top->backend->queueSizeCheck(top->handle);
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  GtkBackend::PaintPicture(*static_cast<TopLevel*>(data), cr);
  return TRUE;
}

}  // namespace

void ConnectInput(TopLevel* top) {
  gtk_widget_add_events(top->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                       GDK_POINTER_MOTION_MASK);
  g_signal_connect(top->area, "button-press-event", G_CALLBACK(OnButton), top);
  g_signal_connect(top->area, "button-release-event", G_CALLBACK(OnButton), top);
  g_signal_connect(top->area, "motion-notify-event", G_CALLBACK(OnMotion), top);
  g_signal_connect(top->area, "size-allocate", G_CALLBACK(OnSizeAllocate), top);
  g_signal_connect(top->area, "draw", G_CALLBACK(OnDraw), top);
  g_signal_connect(top->window, "key-press-event", G_CALLBACK(OnKeyPress), top);
  g_signal_connect(top->window, "key-release-event", G_CALLBACK(OnKeyRelease), top);
  g_signal_connect(top->window, "focus-in-event", G_CALLBACK(OnFocusIn), top);
  g_signal_connect(top->window, "delete-event", G_CALLBACK(OnDelete), top);
  g_signal_connect(top->window, "window-state-event", G_CALLBACK(OnWindowState), top);
}

}  // namespace quorb::platform::gtk
