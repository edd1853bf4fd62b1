// Top-level windows: creating and showing them, their titles, icons and sizes, and presenting
// the client framebuffer on the screen at once.
#include <algorithm>
#include <cstring>

#include "platform/gtk/gtk_backend_impl.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace quorb::platform::gtk {
namespace {

// How long a size asked of the desktop may take to arrive before other sizes count as the
// user's again (a window manager may refuse it, as for a maximised window).
constexpr std::int64_t kAwaitSizeMicroseconds = 500000;
// How long the sizes of a drag of the frame may pause before the drag counts as ended: the
// desktop reports each step as a new size and says nothing when the button is let go.
constexpr guint kSizingEndMs = 250;
// The smallest client side of a window kept square, in pixels.
constexpr int kSquareMinimumSide = 64;
// What shows where no frame has been drawn yet (after a window grows): the light grey of the
// program's class background.
constexpr double kBackgroundGrey = 192.0 / 255.0;

GdkPixbuf* IconPixbuf(HICON icon) {
  const void* data = nullptr;
  std::size_t size = 0;
  if (icon == nullptr || !GetIconData(icon, &data, &size) || data == nullptr || size == 0) {
    return nullptr;
  }
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GdkPixbuf* pixbuf = nullptr;
  const bool written = gdk_pixbuf_loader_write(loader, static_cast<const guchar*>(data), size,
                                               nullptr) != FALSE;
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr) != FALSE;
  if (written && closed) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf != nullptr) g_object_ref(pixbuf);
  }
  g_object_unref(loader);
  return pixbuf;
}

gboolean OnSizeRecheck(gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  top->sizeRecheck = 0;
  top->backend->queueSizeCheck(top->handle);
  return G_SOURCE_REMOVE;
}

gboolean OnSizingEnd(gpointer data) {
  auto* top = static_cast<TopLevel*>(data);
  top->sizingEnd = 0;
  GtkBackend* backend = top->backend;
  const HWND window = top->handle;
  backend->queueInput([backend, window] { backend->endSizing(window); });
  return G_SOURCE_REMOVE;
}

// The client size that the desktop gives a maximized window, in the program's metrics.
void PlaceMaximized(HWND window, int clientWidth, int clientHeight) {
  RECT outer;
  RECT client;
  if (GetWindowRect(window, &outer) == 0 || GetClientRect(window, &client) == 0) return;
  const int frameWidth = (outer.right - outer.left) - client.right;
  const int frameHeight = (outer.bottom - outer.top) - client.bottom;
  SetWindowPos(window, nullptr, 0, 0, clientWidth + frameWidth, clientHeight + frameHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RecordPresent(TopLevel* top) {
  const std::int64_t now = g_get_monotonic_time();
  top->presents++;
  top->recentPresents.push_back(now);
  while (!top->recentPresents.empty() && top->recentPresents.front() <= now - G_USEC_PER_SEC) {
    top->recentPresents.pop_front();
  }
  top->busiestSecond = std::max(top->busiestSecond, top->recentPresents.size());
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return std::string(text);
  }
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result = valid;
  g_free(valid);
  return result;
}

void GtkBackend::createWindow(const TopLevelWindowInfo& info) {
  auto owned = std::make_unique<TopLevel>();
  TopLevel* top = owned.get();
  top->backend = this;
  top->handle = info.window;
  top->title = ValidUtf8(info.title);
  top->resizable = (info.style & WS_THICKFRAME) != 0;
  top->clientWidth = std::max(0, info.clientRect.right - info.clientRect.left);
  top->clientHeight = std::max(0, info.clientRect.bottom - info.clientRect.top);
  top->frameWidth = (info.windowRect.right - info.windowRect.left) - top->clientWidth;
  top->frameHeight = (info.windowRect.bottom - info.windowRect.top) - top->clientHeight;
  top->placedX = info.windowRect.left;
  top->placedY = info.windowRect.top;

  top->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(top->window);
  gtk_window_set_title(window, top->title.c_str());
  gtk_window_set_resizable(window, top->resizable ? TRUE : FALSE);
  const bool caption = (info.style & WS_CAPTION) == WS_CAPTION;
  if (!caption && (info.style & WS_POPUP) != 0) gtk_window_set_decorated(window, FALSE);
  // A popup (the About box, centred on the screen) stands where the program puts it; the
  // desktop places the other windows, which the program puts at the screen's corner.
  if ((info.style & WS_POPUP) != 0) {
    gtk_window_move(window, info.windowRect.left, info.windowRect.top);
  }
  if ((info.exStyle & WS_EX_TOOLWINDOW) != 0) {
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
  }
  if (info.owner != nullptr) {
    if (TopLevel* owner = find(GetAncestor(info.owner, GA_ROOT)); owner != nullptr) {
      gtk_window_set_transient_for(window, GTK_WINDOW(owner->window));
    }
  }
  if (GdkPixbuf* icon = IconPixbuf(info.icon); icon != nullptr) {
    gtk_window_set_icon(window, icon);
    // Dialogs and windows without an icon of their own show the program's.
    if (info.owner == nullptr) gtk_window_set_default_icon(icon);
    g_object_unref(icon);
  }

  top->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(top->window), top->box);
  top->area = gtk_drawing_area_new();
  gtk_widget_set_hexpand(top->area, TRUE);
  gtk_widget_set_vexpand(top->area, TRUE);
  gtk_box_pack_end(GTK_BOX(top->box), top->area, TRUE, TRUE, 0);
  windows_[info.window] = std::move(owned);

  if (info.menu != nullptr) syncMenuBar(top, info.menu);
  ConnectInput(top);
  ConnectPosition(top);
  gtk_widget_show_all(top->box);
  applyClientSize(top);
}

void GtkBackend::destroyWindow(HWND window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  std::unique_ptr<TopLevel> top = std::move(it->second);
  windows_.erase(it);
  reportStats(*top);
  if (top->sizeRecheck != 0) g_source_remove(top->sizeRecheck);
  if (top->positionCheck != 0) g_source_remove(top->positionCheck);
  if (top->sizingEnd != 0) g_source_remove(top->sizingEnd);
  // Input still queued for it finds no window and is dropped by input.h.
  gtk_widget_destroy(top->window);
  if (top->picture != nullptr) cairo_surface_destroy(top->picture);
}

void GtkBackend::showWindow(HWND window, bool visible) {
  TopLevel* top = find(window);
  if (top == nullptr) return;
  if (visible) {
    gtk_widget_show(top->window);
  } else {
    gtk_widget_hide(top->window);
  }
}

void GtkBackend::setTitle(HWND window, std::string_view title) {
  TopLevel* top = find(window);
  if (top == nullptr) return;
  top->title = ValidUtf8(title);
  gtk_window_set_title(GTK_WINDOW(top->window), top->title.c_str());
  // The title is the program's status line, set also before a long search inside a handler:
  // it goes to the screen now, not at the next turn of the toolkit's loop.
  gdk_display_flush(gtk_widget_get_display(top->window));
}

void GtkBackend::placeWindow(HWND window, const RECT& windowRect, const RECT& clientRect) {
  TopLevel* top = find(window);
  if (top == nullptr) return;
  top->clientWidth = std::max(0, clientRect.right - clientRect.left);
  top->clientHeight = std::max(0, clientRect.bottom - clientRect.top);
  top->frameWidth = (windowRect.right - windowRect.left) - top->clientWidth;
  top->frameHeight = (windowRect.bottom - windowRect.top) - top->clientHeight;
  // The program's maximize and restore are asked of the desktop, which sizes a maximized window.
  const bool zoomed = IsZoomed(window) != 0;
  if (zoomed != top->maximized) {
    if (zoomed) {
      gtk_window_maximize(GTK_WINDOW(top->window));
    } else {
      gtk_window_unmaximize(GTK_WINDOW(top->window));
    }
  }
  if (zoomed) return;
  placeAt(top, windowRect.left, windowRect.top);
  if (top->keepsSquare) applySquareHint(top);
  if (gtk_widget_get_allocated_width(top->area) != top->clientWidth ||
      gtk_widget_get_allocated_height(top->area) != top->clientHeight) {
    applyClientSize(top);
  }
}

int GtkBackend::menuBarHeight(const TopLevel& top) const {
  if (top.menuBar == nullptr || !gtk_widget_get_visible(top.menuBar)) return 0;
  // The bar does not expand, so it gets its natural height (which includes a size request).
  int natural = 0;
  gtk_widget_get_preferred_height(top.menuBar, nullptr, &natural);
  return natural;
}

void GtkBackend::applyClientSize(TopLevel* top) {
  const int width = std::max(1, top->clientWidth);
  const int height = std::max(1, top->clientHeight);
  if (top->resizable) {
    gtk_window_resize(GTK_WINDOW(top->window), width, height + menuBarHeight(*top));
  } else {
    // A window the user cannot size takes its natural size, which this request sets.
    gtk_widget_set_size_request(top->area, width, height);
  }
  top->awaitingSize = true;
  top->awaitingSince = g_get_monotonic_time();
}

void GtkBackend::applySquareHint(TopLevel* top) {
  // The program keeps the outer frame square: client width + frame width = client height +
  // frame height. The GTK window is the drawing area under the menu bar, so when the bar takes
  // exactly the band that the frame adds above the client beyond its sides, the GTK window is
  // square exactly when the program's frame is. (GDK applies an aspect to the whole window,
  // base size included, so the band cannot be left to a base size.)
  const int band = top->frameHeight - top->frameWidth;
  if (band != 0) {
    if (top->menuBar == nullptr) return;
    int natural = 0;
    gtk_widget_set_size_request(top->menuBar, -1, -1);
    gtk_widget_get_preferred_height(top->menuBar, nullptr, &natural);
    // A bar taller than the band (a large font): the program's own squaring alone keeps it.
    if (natural > band) return;
    gtk_widget_set_size_request(top->menuBar, -1, band);
  }
  int minimumWidth = 0;
  int minimumHeight = 0;
  gtk_widget_get_preferred_width(top->window, &minimumWidth, nullptr);
  gtk_widget_get_preferred_height(top->window, &minimumHeight, nullptr);
  GdkGeometry geometry{};
  geometry.min_width = std::max({kSquareMinimumSide + band, minimumWidth, minimumHeight});
  geometry.min_height = geometry.min_width;
  geometry.min_aspect = 1.0;
  geometry.max_aspect = 1.0;
  gtk_window_set_geometry_hints(GTK_WINDOW(top->window), nullptr, &geometry,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_ASPECT));
}

void GtkBackend::checkSize(HWND window) {
  TopLevel* top = find(window);
  if (top == nullptr) return;
  const int width = gtk_widget_get_allocated_width(top->area);
  const int height = gtk_widget_get_allocated_height(top->area);
  if (width == top->clientWidth && height == top->clientHeight) {
    top->awaitingSize = false;
    return;
  }
  // A window the user cannot size keeps the program's size, whatever room the desktop gives.
  if (!top->resizable) return;
  if (top->awaitingSize) {
    const std::int64_t waited = g_get_monotonic_time() - top->awaitingSince;
    if (waited < kAwaitSizeMicroseconds) {
      // No other allocation may follow (the user's sizing ended here, or the desktop refused
      // the size asked), so the size is looked at again once the wait is over.
      if (top->sizeRecheck == 0) {
        const auto remainingMs = static_cast<guint>((kAwaitSizeMicroseconds - waited) / 1000 + 1);
        top->sizeRecheck = g_timeout_add(remainingMs, OnSizeRecheck, top);
      }
      return;
    }
  }
  top->awaitingSize = false;
  if (width == top->reportedWidth && height == top->reportedHeight) return;
  top->reportedWidth = width;
  top->reportedHeight = height;
  if (top->maximized) {
    // No drag of the frame: the window takes the size, and its WM_SIZE says SIZE_MAXIMIZED.
    if (IsZoomed(window) == 0) input::Maximize(window);
    if (find(window) != nullptr) PlaceMaximized(window, width, height);
    return;
  }
  // A step of the user's drag of the frame, as the program expects it: WM_SIZING with the outer
  // rectangle (which the program may change), then the move and size messages for what
  // results; the first step starts the drag, and a pause in the sizes ends it.
  if (!top->sizing) {
    top->sizing = true;
    input::BeginSizing(window);
    if (find(window) == nullptr) return;
  }
  input::SizingStep(window, width, height);
  top = find(window);
  if (top == nullptr) return;
  if (top->sizingEnd != 0) g_source_remove(top->sizingEnd);
  top->sizingEnd = g_timeout_add(kSizingEndMs, OnSizingEnd, top);
  RECT outer;
  if (GetWindowRect(window, &outer) == 0) return;
  const bool proposedSquare = width + top->frameWidth == height + top->frameHeight;
  const bool madeSquare = outer.right - outer.left == outer.bottom - outer.top;
  if (top->resizable && madeSquare && !proposedSquare && !top->keepsSquare) {
    // The program squared a size that was not: from now on the desktop keeps the aspect
    // while the user drags, instead of the program correcting every step of it.
    top->keepsSquare = true;
    applySquareHint(top);
    applyClientSize(top);
  }
}

void GtkBackend::endSizing(HWND window) {
  TopLevel* top = find(window);
  if (top == nullptr || !top->sizing) return;
  top->sizing = false;
  input::EndSizing(window);
}

void GtkBackend::followMaximized(HWND window) {
  TopLevel* top = find(window);
  if (top == nullptr) return;
  const bool zoomed = IsZoomed(window) != 0;
  if (top->maximized == zoomed) return;
  // A drag under way ends first, as the desktop ends it to maximize.
  endSizing(window);
  if (find(window) == nullptr) return;
  if (top->maximized) {
    input::Maximize(window);
  } else {
    input::Restore(window);
  }
  // The size may have come before the state: the program then takes it now.
  if (find(window) != nullptr) queueSizeCheck(window);
}

void GtkBackend::PaintPicture(const TopLevel& top, cairo_t* cr) {
  const int width = gtk_widget_get_allocated_width(top.area);
  const int height = gtk_widget_get_allocated_height(top.area);
  int pictureWidth = 0;
  int pictureHeight = 0;
  if (top.picture != nullptr) {
    pictureWidth = cairo_image_surface_get_width(top.picture);
    pictureHeight = cairo_image_surface_get_height(top.picture);
    cairo_set_source_surface(cr, top.picture, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0, 0, std::min(width, pictureWidth), std::min(height, pictureHeight));
    cairo_fill(cr);
  }
  // The rest of the area, right of and below the picture.
  cairo_set_source_rgb(cr, kBackgroundGrey, kBackgroundGrey, kBackgroundGrey);
  if (width > pictureWidth) {
    cairo_rectangle(cr, pictureWidth, 0, width - pictureWidth, height);
  }
  if (height > pictureHeight) {
    cairo_rectangle(cr, 0, pictureHeight, std::min(width, pictureWidth), height - pictureHeight);
  }
  cairo_fill(cr);
}

void GtkBackend::present(HWND window, const Framebuffer& client) {
  TopLevel* top = find(window);
  if (top == nullptr || client.pixels == nullptr || client.width <= 0 || client.height <= 0) {
    return;
  }
  if (top->picture == nullptr || cairo_image_surface_get_width(top->picture) != client.width ||
      cairo_image_surface_get_height(top->picture) != client.height) {
    if (top->picture != nullptr) cairo_surface_destroy(top->picture);
    top->picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, client.width, client.height);
  }
  if (cairo_surface_status(top->picture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(top->picture);
    top->picture = nullptr;
    return;
  }
  // RGB24 is a native-endian word per pixel with the top byte unused: 0xAARRGGBB as it is.
  cairo_surface_flush(top->picture);
  unsigned char* data = cairo_image_surface_get_data(top->picture);
  const int stride = cairo_image_surface_get_stride(top->picture);
  for (int y = 0; y < client.height; ++y) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, client.row(y),
                static_cast<std::size_t>(client.width) * 4);
  }
  cairo_surface_mark_dirty(top->picture);
  if (stats_) RecordPresent(top);

  // Straight onto the screen, without waiting for the main loop: the program presents from
  // inside long handlers (a turn's animation) and expects each frame to show at once.
  if (!gtk_widget_is_drawable(top->area)) return;  // drawn when it is mapped
  GdkWindow* toplevel = gtk_widget_get_window(top->window);
  if (toplevel == nullptr) return;
  int x = 0;
  int y = 0;
  if (!gtk_widget_translate_coordinates(top->area, top->window, 0, 0, &x, &y)) return;
  const cairo_rectangle_int_t rect{x, y, gtk_widget_get_allocated_width(top->area),
                                   gtk_widget_get_allocated_height(top->area)};
  cairo_region_t* region = cairo_region_create_rectangle(&rect);
  GdkDrawingContext* context = gdk_window_begin_draw_frame(toplevel, region);
  if (context != nullptr) {
    cairo_t* cr = gdk_drawing_context_get_cairo_context(context);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rectangle(cr, 0, 0, rect.width, rect.height);
    cairo_clip(cr);
    PaintPicture(*top, cr);
    cairo_restore(cr);
    gdk_window_end_draw_frame(toplevel, context);
  }
  cairo_region_destroy(region);
  gdk_display_flush(gdk_window_get_display(toplevel));
}

}  // namespace quorb::platform::gtk
