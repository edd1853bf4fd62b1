// The GTK backend's top-level windows on a real (virtual) display, seen from both sides: what the
// program does through the window system (menus changed from another thread, titles, frames
// presented inside a handler) is checked on the toolkit's widgets and the screen's pixels, and
// what a person does to the toolkit's window (a menu click, the user's sizing, a double click,
// the close box) is checked in the messages the program gets. Runs under
// tests/desktop/xvfb-session; without a display every test is skipped.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gtk/gtk_backend.h"
#include "platform/win_api.h"
// Last: the X headers define names such as None and Status as macros.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace quorb::platform {
namespace {

bool g_haveDisplay = false;

constexpr auto kPatience = std::chrono::seconds(15);
constexpr const char* kClassName = "GtkWindowTest";
constexpr const char* kTitle = "GTK window test";
constexpr UINT kPaintNow = WM_USER + 1;  // wParam: the COLORREF to fill the client area with
constexpr UINT kSolveId = 100;
constexpr UINT kCheckId = 101;
constexpr const char* kMenu =
    "POPUP \"&File\"\n"
    "BEGIN\n"
    "  MENUITEM \"Solve\", 100, GRAYED\n"
    "  MENUITEM SEPARATOR\n"
    "  MENUITEM \"Display Axis\", 101\n"
    "END\n";

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::mutex g_receivedMutex;
std::vector<Received> g_received;
// Read inside the kPaintNow handler, before it returns to any loop: the pixel at the client
// area's centre as the X server has it.
guint32 g_pixelInsideHandler = 0;
std::function<void()> g_insideHandler;
// The procedure keeps the outer frame square on WM_SIZING, as the program's main window does.
bool g_squareOnSizing = false;

std::vector<Received> ReceivedOf(UINT message) {
  std::lock_guard<std::mutex> lock(g_receivedMutex);
  std::vector<Received> result;
  for (const Received& r : g_received) {
    if (r.message == message) result.push_back(r);
  }
  return result;
}

LRESULT TestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    g_received.push_back({message, wParam, lParam});
  }
  switch (message) {
    case kPaintNow: {
      HDC dc = GetDC(window);
      RECT client;
      GetClientRect(window, &client);
      HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(wParam));
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      ReleaseDC(window, dc);
      if (g_insideHandler) g_insideHandler();
      return 0;
    }
    case WM_SIZING: {
      if (!g_squareOnSizing) break;
      auto* proposed = reinterpret_cast<RECT*>(lParam);
      const LONG side = std::max(proposed->right - proposed->left, proposed->bottom - proposed->top);
      proposed->right = proposed->left + side;
      proposed->bottom = proposed->top + side;
      return TRUE;
    }
    case WM_CLOSE:
      return 0;  // the program decides: this one stays
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The toolkit's side of the program's window.
GtkWindow* ToolkitWindow() {
  GtkWindow* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    const char* title = gtk_window_get_title(window);
    if (title != nullptr && std::string(title).rfind(kTitle, 0) == 0) found = window;
  }
  g_list_free(toplevels);
  return found;
}

template <typename T>
T* FindChild(GtkWidget* widget, GType type) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return reinterpret_cast<T*>(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  T* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* item = children; item != nullptr && found == nullptr; item = item->next) {
    found = FindChild<T>(GTK_WIDGET(item->data), type);
  }
  g_list_free(children);
  return found;
}

// The items of the File menu: Solve, the separator, Display Axis.
std::vector<GtkWidget*> FileItems() {
  std::vector<GtkWidget*> items;
  GtkWindow* window = ToolkitWindow();
  if (window == nullptr) return items;
  GtkMenuBar* bar = FindChild<GtkMenuBar>(GTK_WIDGET(window), GTK_TYPE_MENU_BAR);
  if (bar == nullptr) return items;
  GList* top = gtk_container_get_children(GTK_CONTAINER(bar));
  if (top != nullptr) {
    GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(top->data));
    if (submenu != nullptr) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(submenu));
      for (GList* item = children; item != nullptr; item = item->next) {
        items.push_back(GTK_WIDGET(item->data));
      }
      g_list_free(children);
    }
  }
  g_list_free(top);
  return items;
}

std::string Label(GtkWidget* item) {
  const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
  return label == nullptr ? std::string() : std::string(label);
}

bool Checked(GtkWidget* item) {
  return gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)) != FALSE;
}

// Runs the program's message loop (and with it the toolkit's) until `done` holds.
bool LoopUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    DispatchMessagesFor(20);
  }
  return true;
}

class GtkWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_haveDisplay) GTEST_SKIP() << "no display";
    static const bool registered = [] {
      WNDCLASSEX wc;
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = TestProcedure;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
      wc.lpszClassName = kClassName;
      return RegisterClassEx(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    {
      std::lock_guard<std::mutex> lock(g_receivedMutex);
      g_received.clear();
    }
    g_insideHandler = nullptr;
    g_squareOnSizing = false;
    menu_ = LoadMenuFromText(kMenu);
    ASSERT_NE(menu_, nullptr);
    window_ = CreateWindowEx(0, kClassName, kTitle, style(), position().x, position().y, 300, 300,
                             nullptr, menu_, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    ASSERT_TRUE(LoopUntil([] {
      GtkWindow* window = ToolkitWindow();
      return window != nullptr && gtk_widget_get_mapped(GTK_WIDGET(window));
    })) << "the window did not come on the screen";
  }

  void TearDown() override {
    g_insideHandler = nullptr;
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    DispatchPendingMessages();
  }

  virtual DWORD style() const { return WS_OVERLAPPEDWINDOW; }
  virtual POINT position() const { return POINT{0, 0}; }

  GtkWidget* area() {
    return GTK_WIDGET(FindChild<GtkDrawingArea>(GTK_WIDGET(ToolkitWindow()), GTK_TYPE_DRAWING_AREA));
  }

  HMENU menu_ = nullptr;
  HWND window_ = nullptr;
};

struct MenuJob {
  HMENU menu;
};

DWORD ChangeMenuFromWorker(void* parameter) {
  const HMENU menu = static_cast<MenuJob*>(parameter)->menu;
  ModifyMenu(menu, kSolveId, MF_BYCOMMAND | MF_STRING, kSolveId, "Solve - 53%");
  EnableMenuItem(menu, kSolveId, MF_BYCOMMAND | MF_ENABLED);
  CheckMenuItem(menu, kCheckId, MF_BYCOMMAND | MF_CHECKED);
  return 0;
}

TEST_F(GtkWindowTest, TheMenuBarShowsTheMenuAndFollowsChangesMadeOnAnotherThread) {
  std::vector<GtkWidget*> items = FileItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(Label(items[0]), "Solve");
  EXPECT_FALSE(gtk_widget_get_sensitive(items[0])) << "Solve starts grayed";
  EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(items[1]));
  EXPECT_EQ(Label(items[2]), "Display Axis");
  EXPECT_FALSE(Checked(items[2]));

  MenuJob job{menu_};
  HANDLE worker = CreateThread(nullptr, 0, ChangeMenuFromWorker, &job, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  ASSERT_EQ(WaitServingSentMessages(worker, INFINITE), WAIT_OBJECT_0);
  CloseHandle(worker);
  // Carried out by this thread's loop, on the widgets the menu bar already has.
  EXPECT_TRUE(LoopUntil([&] {
    return Label(items[0]) == "Solve - 53%" && gtk_widget_get_sensitive(items[0]) &&
           Checked(items[2]);
  })) << "shown: '" << Label(items[0]) << "', sensitive " << gtk_widget_get_sensitive(items[0])
      << ", checked " << Checked(items[2]);
  EXPECT_EQ(FileItems(), items);
}

TEST_F(GtkWindowTest, AMenuTextThatIsNoUtf8IsShownWithReplacementMarks) {
  std::vector<GtkWidget*> items = FileItems();
  ASSERT_EQ(items.size(), 3u);
  ASSERT_NE(ModifyMenu(menu_, kCheckId, MF_BYCOMMAND | MF_STRING, kCheckId, "Axis \xE9\xFF!"), 0);
  ASSERT_TRUE(LoopUntil([&] { return Label(items[2]) != "Display Axis"; }));
  const std::string shown = Label(items[2]);
  EXPECT_TRUE(g_utf8_validate(shown.c_str(), -1, nullptr)) << shown;
  EXPECT_EQ(shown.rfind("Axis ", 0), 0u) << shown;
  EXPECT_EQ(shown.back(), '!') << shown;
}

struct TitleJob {
  HWND window;
};

DWORD SetTitleFromWorker(void* parameter) {
  SetWindowText(static_cast<TitleJob*>(parameter)->window, "GTK window test: Loading 53%");
  return 0;
}

TEST_F(GtkWindowTest, TheTitleFollowsSetWindowTextFromAnotherThread) {
  TitleJob job{window_};
  HANDLE worker = CreateThread(nullptr, 0, SetTitleFromWorker, &job, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  // The worker waits until this thread has carried its call out, title included.
  ASSERT_EQ(WaitServingSentMessages(worker, INFINITE), WAIT_OBJECT_0);
  CloseHandle(worker);
  EXPECT_STREQ(gtk_window_get_title(ToolkitWindow()), "GTK window test: Loading 53%");
}

TEST_F(GtkWindowTest, AClickOnAMenuItemIsTheProgramsCommandAndAGrayedItemTakesNone) {
  std::vector<GtkWidget*> items = FileItems();
  ASSERT_EQ(items.size(), 3u);
  gtk_menu_item_activate(GTK_MENU_ITEM(items[0]));  // grayed: no command
  gtk_menu_item_activate(GTK_MENU_ITEM(items[2]));
  ASSERT_TRUE(LoopUntil([] { return !ReceivedOf(WM_COMMAND).empty(); }));
  DispatchPendingMessages();
  const std::vector<Received> commands = ReceivedOf(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), kCheckId);
  // The toolkit toggled the check item as it was clicked; the program did not check it.
  EXPECT_FALSE(Checked(items[2]));
  EXPECT_EQ(GetMenuState(menu_, kCheckId, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

guint32 PixelAtCentre(GtkWidget* area) {
  GdkWindow* window = gtk_widget_get_window(area);
  int x = 0;
  int y = 0;
  gtk_widget_translate_coordinates(area, gtk_widget_get_toplevel(area), 0, 0, &x, &y);
  const int width = gtk_widget_get_allocated_width(area);
  const int height = gtk_widget_get_allocated_height(area);
  GdkWindow* toplevel = gdk_window_get_toplevel(window);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(toplevel, x + width / 2, y + height / 2, 1, 1);
  if (pixbuf == nullptr) return 0xFFFFFFFFu;
  const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
  const guint32 rgb = (static_cast<guint32>(p[0]) << 16) | (static_cast<guint32>(p[1]) << 8) | p[2];
  g_object_unref(pixbuf);
  return rgb;
}

TEST_F(GtkWindowTest, AFramePresentedInsideAHandlerIsOnTheScreenBeforeTheHandlerReturns) {
  GtkWidget* drawing = area();
  ASSERT_NE(drawing, nullptr);
  g_insideHandler = [drawing] { g_pixelInsideHandler = PixelAtCentre(drawing); };
  // Sent, so the handler runs inside this call, with no loop of the toolkit's in between.
  for (const COLORREF color : {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0)}) {
    g_pixelInsideHandler = 0xFFFFFFFFu;
    SendMessage(window_, kPaintNow, color, 0);
    const guint32 expected = (static_cast<guint32>(GetRValue(color)) << 16) |
                             (static_cast<guint32>(GetGValue(color)) << 8) | GetBValue(color);
    EXPECT_EQ(g_pixelInsideHandler, expected) << std::hex << "colour " << expected;
  }
}

// The window's title as the X server has it, asked over a connection of its own, which does
// not flush what the toolkit's connection still holds.
std::string ServerTitle(Window window) {
  Display* other = XOpenDisplay(nullptr);
  if (other == nullptr) return "(no connection)";
  const Atom name = XInternAtom(other, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(other, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(other, window, name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(other);
  return title;
}

TEST_F(GtkWindowTest, ATitleSetInsideAHandlerIsOnTheScreenBeforeTheHandlerReturns) {
  const Window xid = GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(ToolkitWindow())));
  ASSERT_TRUE(LoopUntil([&] { return ServerTitle(xid) == kTitle; })) << ServerTitle(xid);
  // As before a long search: the title changes, and the handler keeps the loop from running.
  const std::string busy = std::string(kTitle) + " - Finding Solution";
  std::string seen;
  g_insideHandler = [&] {
    SetWindowText(window_, busy.c_str());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      seen = ServerTitle(xid);
    } while (seen != busy && std::chrono::steady_clock::now() < deadline);
  };
  SendMessage(window_, kPaintNow, RGB(0, 0, 255), 0);
  EXPECT_EQ(seen, busy);
}

TEST_F(GtkWindowTest, TheClientAreaHasTheProgramsSizeAndTheUsersSizingSendsWmSize) {
  GtkWidget* drawing = area();
  ASSERT_NE(drawing, nullptr);
  RECT client;
  ASSERT_NE(GetClientRect(window_, &client), 0);
  EXPECT_TRUE(LoopUntil([&] {
    return gtk_widget_get_allocated_width(drawing) == client.right &&
           gtk_widget_get_allocated_height(drawing) == client.bottom;
  })) << "area " << gtk_widget_get_allocated_width(drawing) << "x"
      << gtk_widget_get_allocated_height(drawing) << ", client " << client.right << "x"
      << client.bottom;

  // The desktop gives the window 60 more pixels each way, as a person dragging its corner.
  GtkWindow* window = ToolkitWindow();
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  const int wantedWidth = client.right + 60;
  const int wantedHeight = client.bottom + 60;
  gtk_window_resize(window, width + 60, height + 60);
  EXPECT_TRUE(LoopUntil([&] {
    for (const Received& r : ReceivedOf(WM_SIZE)) {
      if (LOWORD(r.lParam) == wantedWidth && HIWORD(r.lParam) == wantedHeight) return true;
    }
    return false;
  })) << "no WM_SIZE for " << wantedWidth << "x" << wantedHeight << "; area now "
         << gtk_widget_get_allocated_width(drawing) << "x" << gtk_widget_get_allocated_height(drawing)
         << ", WM_SIZE messages " << ReceivedOf(WM_SIZE).size();
  ASSERT_NE(GetClientRect(window_, &client), 0);
  EXPECT_EQ(client.right, wantedWidth);
  EXPECT_EQ(client.bottom, wantedHeight);
}

// The desktop tells each step of a drag of the frame as a new size and nothing when it ends:
// the sizes that come one after another are one size-move loop, which ends once they pause.
TEST_F(GtkWindowTest, TheUsersSizingIsOneSizeMoveLoopEndedWhenTheSizesPause) {
  GtkWidget* drawing = area();
  ASSERT_NE(drawing, nullptr);
  RECT client;
  ASSERT_NE(GetClientRect(window_, &client), 0);
  ASSERT_TRUE(LoopUntil([&] {
    return gtk_widget_get_allocated_width(drawing) == client.right &&
           gtk_widget_get_allocated_height(drawing) == client.bottom;
  }));
  {
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    g_received.clear();
  }
  GtkWindow* window = ToolkitWindow();
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  const int wantedWidth = client.right + 50;
  for (int step = 10; step <= 50; step += 10) {
    gtk_window_resize(window, width + step, height);
    LoopUntil([&] { return gtk_widget_get_allocated_width(drawing) == client.right + step; });
  }
  EXPECT_TRUE(LoopUntil([&] { return !ReceivedOf(WM_EXITSIZEMOVE).empty(); }))
      << "the sizing did not end";
  std::vector<UINT> loop;
  {
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    for (const Received& r : g_received) {
      if (r.message == WM_ENTERSIZEMOVE || r.message == WM_EXITSIZEMOVE || r.message == WM_SIZE) {
        loop.push_back(r.message);
      }
    }
  }
  ASSERT_GE(loop.size(), 3u);
  EXPECT_EQ(loop.front(), WM_ENTERSIZEMOVE);
  EXPECT_EQ(loop.back(), WM_EXITSIZEMOVE);
  EXPECT_EQ(std::count(loop.begin(), loop.end(), WM_ENTERSIZEMOVE), 1);
  EXPECT_EQ(std::count(loop.begin(), loop.end(), WM_EXITSIZEMOVE), 1);
  ASSERT_NE(GetClientRect(window_, &client), 0);
  EXPECT_EQ(client.right, wantedWidth);
}

TEST_F(GtkWindowTest, AWindowThatTheProgramSquaresEndsUpSquareOnTheScreen) {
  GtkWidget* drawing = area();
  ASSERT_NE(drawing, nullptr);
  g_squareOnSizing = true;
  RECT outer;
  ASSERT_NE(GetWindowRect(window_, &outer), 0);
  ASSERT_EQ(outer.right - outer.left, outer.bottom - outer.top);
  // The user widens the window by 60 pixels; the program makes it as high as it is wide.
  GtkWindow* window = ToolkitWindow();
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  gtk_window_resize(window, width + 60, height);
  const LONG side = outer.right - outer.left + 60;
  RECT client{};
  EXPECT_TRUE(LoopUntil([&] {
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    return outer.right - outer.left == side && outer.bottom - outer.top == side &&
           gtk_widget_get_allocated_width(drawing) == client.right &&
           gtk_widget_get_allocated_height(drawing) == client.bottom;
  })) << "outer " << outer.right - outer.left << "x" << outer.bottom - outer.top << " (" << side
      << " wanted), client " << client.right << "x" << client.bottom << ", area "
      << gtk_widget_get_allocated_width(drawing) << "x" << gtk_widget_get_allocated_height(drawing);
}

TEST_F(GtkWindowTest, TwoQuickClicksAreAClickAndADoubleClick) {
  GtkWidget* drawing = area();
  ASSERT_NE(drawing, nullptr);
  // The X server's own input (XTEST), as a person's mouse gives it; client point (40, 50).
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gtk_widget_get_window(drawing), &x, &y);
  Display* display = GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(drawing));
  XTestFakeMotionEvent(display, -1, x + 40, y + 50, CurrentTime);
  DispatchPendingMessages();
  {
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    g_received.clear();
  }
  for (int click = 0; click < 2; ++click) {
    XTestFakeButtonEvent(display, 1, 1, CurrentTime);
    XTestFakeButtonEvent(display, 1, 0, CurrentTime);
  }
  XFlush(display);
  ASSERT_TRUE(LoopUntil([] { return ReceivedOf(WM_LBUTTONUP).size() == 2; }));
  DispatchPendingMessages();
  std::vector<UINT> buttons;
  {
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    for (const Received& r : g_received) {
      if (r.message >= WM_LBUTTONDOWN && r.message <= WM_LBUTTONDBLCLK) {
        buttons.push_back(r.message);
        EXPECT_EQ(GET_X_LPARAM(r.lParam), 40);
        EXPECT_EQ(GET_Y_LPARAM(r.lParam), 50);
      }
    }
  }
  EXPECT_EQ(buttons,
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

// The pixel at the client area's centre as the screen shows it, whatever window is on top.
guint32 ScreenPixelAtCentre(GtkWidget* area) {
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gtk_widget_get_window(area), &x, &y);
  GdkPixbuf* pixbuf =
      gdk_pixbuf_get_from_window(gdk_get_default_root_window(),
                                 x + gtk_widget_get_allocated_width(area) / 2,
                                 y + gtk_widget_get_allocated_height(area) / 2, 1, 1);
  if (pixbuf == nullptr) return 0xFFFFFFFFu;
  const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
  const guint32 rgb = (static_cast<guint32>(p[0]) << 16) | (static_cast<guint32>(p[1]) << 8) | p[2];
  g_object_unref(pixbuf);
  return rgb;
}

// While the program is busy (KeepResponsive, as a search calls it), a window laid over the
// client area and taken away again is painted over from the last frame, but a key and a click
// given meanwhile reach the program only when it reads its messages again, in order; the key
// is told ahead through GetAsyncKeyState.
TEST_F(GtkWindowTest, WhileTheProgramIsBusyExposesArePaintedAndInputWaitsInOrder) {
  GtkWidget* drawing = area();
  ASSERT_NE(drawing, nullptr);
  SendMessage(window_, kPaintNow, RGB(0, 160, 0), 0);
  ASSERT_EQ(ScreenPixelAtCentre(drawing), 0x00A000u);
  Display* display = GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(drawing));
  const Window toplevel = GDK_WINDOW_XID(gdk_window_get_toplevel(gtk_widget_get_window(drawing)));
  XSetInputFocus(display, toplevel, RevertToParent, CurrentTime);
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gtk_widget_get_window(drawing), &x, &y);
  XTestFakeMotionEvent(display, -1, x + 40, y + 50, CurrentTime);
  XSync(display, False);
  ASSERT_TRUE(LoopUntil([&] { return gtk_window_is_active(ToolkitWindow()) != FALSE; }))
      << "the window did not get the keyboard";
  DispatchPendingMessages();
  {
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    g_received.clear();
  }
  GetAsyncKeyState(VK_ESCAPE);  // forgets earlier presses

  // Busy from here on: only KeepResponsive, no message loop.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = 0xFF00FF;
  const Window cover = XCreateWindow(
      display, DefaultRootWindow(display), x, y, static_cast<unsigned>(gtk_widget_get_allocated_width(drawing)),
      static_cast<unsigned>(gtk_widget_get_allocated_height(drawing)), 0, CopyFromParent,
      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  ASSERT_EQ(ScreenPixelAtCentre(drawing), 0xFF00FFu) << "the cover is not over the window";
  XDestroyWindow(display, cover);
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Escape), True, CurrentTime);
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_7), True, CurrentTime);
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_7), False, CurrentTime);
  XTestFakeButtonEvent(display, 1, 1, CurrentTime);
  XTestFakeButtonEvent(display, 1, 0, CurrentTime);
  XSync(display, False);
  bool escapeTold = false;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while ((!escapeTold || ScreenPixelAtCentre(drawing) != 0x00A000u) &&
         std::chrono::steady_clock::now() < deadline) {
    KeepResponsive();
    if ((GetAsyncKeyState(VK_ESCAPE) & 1) != 0) escapeTold = true;
  }
  EXPECT_TRUE(escapeTold) << "Escape was not told while the program was busy";
  EXPECT_EQ(ScreenPixelAtCentre(drawing), 0x00A000u) << "the covered part was not painted again";
  EXPECT_EQ(GetKeyState(VK_ESCAPE), 0) << "the key's message went ahead of the program";
  EXPECT_NE(GetAsyncKeyState(VK_ESCAPE) & 0x8000, 0) << "Escape is held";
  EXPECT_TRUE(ReceivedOf(WM_KEYDOWN).empty());
  EXPECT_TRUE(ReceivedOf(WM_LBUTTONDOWN).empty());

  // Idle again: everything arrives, in the order it was given.
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Escape), False, CurrentTime);
  XFlush(display);
  ASSERT_TRUE(LoopUntil([] { return ReceivedOf(WM_LBUTTONUP).size() == 1; }));
  DispatchPendingMessages();
  std::vector<UINT> input;
  std::vector<WPARAM> keys;
  {
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    for (const Received& r : g_received) {
      if (r.message == WM_KEYDOWN) keys.push_back(r.wParam);
      if (r.message == WM_KEYDOWN || r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONUP) {
        input.push_back(r.message);
      }
    }
  }
  EXPECT_EQ(keys, (std::vector<WPARAM>{VK_ESCAPE, '7'}));
  EXPECT_EQ(input, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

// A source of the toolkit's loop that only counts the loop's turns: each turn checks it.
struct TurnCounter {
  GSource source;
  int turns;
};

gboolean CounterPrepare(GSource*, gint* timeout) {
  *timeout = -1;
  return FALSE;
}

gboolean CounterCheck(GSource* source) {
  reinterpret_cast<TurnCounter*>(source)->turns++;
  return FALSE;
}

gboolean CounterDispatch(GSource*, GSourceFunc, gpointer) {
  return G_SOURCE_CONTINUE;
}

TEST_F(GtkWindowTest, GetMessageSleepsOnTheToolkitsLoopUntilSomethingComes) {
  DispatchPendingMessages();
  static GSourceFuncs functions{CounterPrepare, CounterCheck, CounterDispatch, nullptr, nullptr,
                                nullptr};
  GSource* source = g_source_new(&functions, sizeof(TurnCounter));
  auto* counter = reinterpret_cast<TurnCounter*>(source);
  counter->turns = 0;
  g_source_attach(source, nullptr);
  // Nothing but a timer a third of a second away: a loop that spun would turn thousands of
  // times meanwhile; one that sleeps turns for the timer and little else.
  ASSERT_NE(SetTimer(window_, 7, 300, nullptr), 0u);
  MSG message;
  BOOL got = 0;
  do {
    got = GetMessage(&message, nullptr, 0, 0);
    if (got > 0 && message.message != WM_TIMER) DispatchMessage(&message);
  } while (got > 0 && message.message != WM_TIMER);
  KillTimer(window_, 7);
  const int turns = counter->turns;
  g_source_destroy(source);
  g_source_unref(source);
  ASSERT_GT(got, 0);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_LT(turns, 30);
}

std::size_t TicksOf(UINT_PTR id) {
  std::size_t ticks = 0;
  for (const Received& r : ReceivedOf(WM_TIMER)) {
    if (r.wParam == id) ++ticks;
  }
  return ticks;
}

struct DialogWatch {
  std::size_t ticksWhileOpen = 0;
  bool sawDialog = false;
  bool answered = false;
  std::chrono::steady_clock::time_point deadline;
};

// Answers the message box once the window's timer has ticked three times while it is open, or
// when the patience is over.
gboolean AnswerAfterTicks(gpointer data) {
  auto* watch = static_cast<DialogWatch*>(data);
  if (watch->answered) return G_SOURCE_CONTINUE;
  GtkDialog* dialog = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    if (GTK_IS_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) {
      dialog = GTK_DIALOG(item->data);
    }
  }
  g_list_free(toplevels);
  if (dialog == nullptr) return G_SOURCE_CONTINUE;
  if (!watch->sawDialog) {
    watch->sawDialog = true;
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    g_received.clear();
  }
  watch->ticksWhileOpen = TicksOf(9);
  if (watch->ticksWhileOpen < 3 && std::chrono::steady_clock::now() < watch->deadline) {
    return G_SOURCE_CONTINUE;
  }
  watch->answered = true;
  gtk_dialog_response(dialog, GTK_RESPONSE_OK);
  return G_SOURCE_CONTINUE;  // removed by the test
}

TEST_F(GtkWindowTest, AWindowsTimerKeepsTickingWhileADialogIsOpen) {
  ASSERT_NE(SetTimer(window_, 9, 100, nullptr), 0u);
  DialogWatch watch;
  watch.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  const guint source = g_timeout_add(20, AnswerAfterTicks, &watch);
  EXPECT_EQ(MessageBox(window_, "Saving", "GTK window test", MB_OK), IDOK);
  g_source_remove(source);
  KillTimer(window_, 9);
  EXPECT_TRUE(watch.sawDialog);
  EXPECT_GE(watch.ticksWhileOpen, 3u);
}

TEST_F(GtkWindowTest, TheCloseBoxAsksTheProgramWhichMayKeepTheWindow) {
  gtk_window_close(ToolkitWindow());
  ASSERT_TRUE(LoopUntil([] { return !ReceivedOf(WM_CLOSE).empty(); }));
  const std::vector<Received> commands = ReceivedOf(WM_SYSCOMMAND);
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front().wParam & 0xFFF0, SC_CLOSE);
  DispatchPendingMessages();
  EXPECT_NE(IsWindow(window_), 0);
  GtkWindow* window = ToolkitWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window)));
}

// A window that the user cannot size, as Color Options.
class FixedGtkWindowTest : public GtkWindowTest {
 protected:
  DWORD style() const override { return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU; }
};

TEST_F(FixedGtkWindowTest, KeepsTheProgramsSizeWhenTheDesktopGivesItMoreRoom) {
  GtkWidget* drawing = area();
  ASSERT_NE(drawing, nullptr);
  RECT before;
  ASSERT_NE(GetClientRect(window_, &before), 0);
  ASSERT_TRUE(LoopUntil([&] { return gtk_widget_get_allocated_width(drawing) == before.right; }));
  // Past the time a window waits for a size it asked for itself (half a second), so that a
  // size check would hand the new size on at once.
  DispatchMessagesFor(700);
  const std::size_t sizes = ReceivedOf(WM_SIZE).size();
  // As a tiling desktop would: the X window made larger behind the toolkit's back.
  GdkWindow* toplevel = gtk_widget_get_window(GTK_WIDGET(ToolkitWindow()));
  Display* display = GDK_WINDOW_XDISPLAY(toplevel);
  XResizeWindow(display, GDK_WINDOW_XID(toplevel),
                static_cast<unsigned>(gdk_window_get_width(toplevel) + 50),
                static_cast<unsigned>(gdk_window_get_height(toplevel) + 50));
  XFlush(display);
  // The size check runs in the same turn of the loop as the allocation it follows.
  ASSERT_TRUE(LoopUntil([&] { return gtk_widget_get_allocated_width(drawing) > before.right; }));
  DispatchMessagesFor(50);
  RECT after;
  ASSERT_NE(GetClientRect(window_, &after), 0);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_EQ(ReceivedOf(WM_SIZE).size(), sizes);
}

// A popup window placed by the program, as the About box centred on the screen.
class PopupGtkWindowTest : public GtkWindowTest {
 protected:
  DWORD style() const override { return WS_POPUPWINDOW | WS_CAPTION; }
  POINT position() const override { return POINT{210, 170}; }
};

TEST_F(PopupGtkWindowTest, StandsWhereTheProgramPutsIt) {
  RECT outer;
  ASSERT_NE(GetWindowRect(window_, &outer), 0);
  ASSERT_EQ(outer.left, 210);
  ASSERT_EQ(outer.top, 170);
  // No window manager on the virtual display: the window's frame is the toolkit's window.
  GdkWindow* toplevel = gtk_widget_get_window(GTK_WIDGET(ToolkitWindow()));
  GdkRectangle frame{};
  EXPECT_TRUE(LoopUntil([&] {
    gdk_window_get_frame_extents(toplevel, &frame);
    return frame.x == outer.left && frame.y == outer.top;
  })) << "the window stands at " << frame.x << "," << frame.y;
}

}  // namespace
}  // namespace quorb::platform

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Nothing of the person's desktop settings leaks in.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  using namespace quorb::platform;
  g_haveDisplay = gtk::DisplayAvailable() && gtk::Install() != nullptr;
  return RUN_ALL_TESTS();
}
