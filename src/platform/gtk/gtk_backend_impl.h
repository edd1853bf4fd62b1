// Inside the GTK backend: the backend object with its windows, and what its parts share.
// Only the files of this folder include this header.
#pragma once

#include <gtk/gtk.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/gtk/gtk_menu_model.h"

namespace quorb::platform::gtk {

class GtkBackend;

// The widgets of one menu-bar item, parallel to its MenuNode.
struct MenuWidget {
  GtkWidget* item = nullptr;
  gulong activateHandler = 0;  // command items
  std::vector<MenuWidget> children;
};

// One top-level window of the program.
struct TopLevel {
  GtkBackend* backend = nullptr;
  HWND handle = nullptr;
  GtkWidget* window = nullptr;  // the GtkWindow
  GtkWidget* box = nullptr;     // menu bar above the drawing area
  GtkWidget* menuBar = nullptr;
  GtkWidget* area = nullptr;    // the client area
  std::string title;
  bool resizable = false;
  // The client size the window system gives the window, and what its frame adds to it there
  // (the program's window sizes are outer sizes in those metrics).
  int clientWidth = 0;
  int clientHeight = 0;
  int frameWidth = 0;
  int frameHeight = 0;
  // The program keeps this window's outer frame square (learnt from its WM_SIZING answer).
  bool keepsSquare = false;
  // A size asked of the desktop and not yet seen, and since when (monotonic microseconds):
  // allocations that differ meanwhile are on their way there, not the user's sizing.
  bool awaitingSize = false;
  std::int64_t awaitingSince = 0;
  // Looks at the size again when the wait is over (0 = none due).
  guint sizeRecheck = 0;
  // The last size of the user's sizing handed to the program, so that a size it refuses is
  // not handed again and again.
  int reportedWidth = -1;
  int reportedHeight = -1;
  // A drag of the frame under way, told to the program as WM_ENTERSIZEMOVE; it ends (with
  // WM_EXITSIZEMOVE) once no new size has come for a while, which sizingEnd waits for.
  bool sizing = false;
  guint sizingEnd = 0;
  // The desktop shows the window maximized: its size is the desktop's, with no sizing.
  bool maximized = false;
  // Where the window's frame stands on the screen as the program knows it: where it put the
  // window last, or where the desktop said it went. positionCheck looks at the desktop's
  // place once its moves pause (gtk_position.cpp).
  int placedX = 0;
  int placedY = 0;
  guint positionCheck = 0;
  // The last frame presented, kept for the toolkit's redraws.
  cairo_surface_t* picture = nullptr;
  // The menu bar as last read, and what it shows.
  std::vector<MenuNode> menuNodes;
  std::vector<MenuWidget> menuWidgets;
  // Keys held, by hardware key code: the virtual key their press was given.
  std::map<unsigned, UINT> keysDown;
  // Presents per second, for QUORB_PRESENT_STATS.
  long presents = 0;
  std::deque<std::int64_t> recentPresents;
  std::size_t busiestSecond = 0;
};

class GtkBackend final : public Backend {
 public:
  GtkBackend();
  ~GtkBackend() override;

  void createWindow(const TopLevelWindowInfo& info) override;
  void destroyWindow(HWND window) override;
  void showWindow(HWND window, bool visible) override;
  void setTitle(HWND window, std::string_view title) override;
  void placeWindow(HWND window, const RECT& windowRect, const RECT& clientRect) override;
  void menuChanged(HWND window, HMENU menu) override;
  void present(HWND window, const Framebuffer& client) override;
  void pumpInput(int timeoutMs) override;
  void wake() override;
  void keepAlive() override;  // gtk_keep_alive.cpp
  DialogResult runDialog(const DialogRequest& request) override;
  bool openAddress(std::string_view address) override;
  SIZE screenSize() override;
  void setClipboardText(std::string_view text) override;
  std::string clipboardText() override;

  // Input from the toolkit's event handlers. The handlers run inside the main loop, maybe
  // while the program is inside a handler of its own (a dialog's loop), so they only queue
  // here; pumpInput feeds the queue into input.h, in order, once the loop iteration is over.
  void queueInput(std::function<void()> feed);
  // A pointer motion; consecutive ones to the same window keep only the last.
  void queueMotion(HWND window, int x, int y);
  // The drawing area got a new size; checked once, however many come before the check.
  void queueSizeCheck(HWND window);
  // The drag of the frame has ended: WM_EXITSIZEMOVE (gtk_window.cpp).
  void endSizing(HWND window);
  // The desktop maximized or restored the window: the program's window follows.
  void followMaximized(HWND window);
  // The program put the window's frame at x, y: it goes there unless it stands there already.
  void placeAt(TopLevel* top, int x, int y);
  // The desktop moved the window: the program's window moves there too, as after a person's
  // move (gtk_position.cpp).
  void followPosition(HWND window);

  TopLevel* find(HWND window);
  // The top-level window that a toolkit window is part of, or null.
  TopLevel* findByGdkWindow(GdkWindow* window);
  // An input event that came while the program was busy: kept for the next pumpInput.
  void deferEvent(GdkEvent* event);
  // Draws the last frame into the client area: `cr` is set up in the area's coordinates.
  static void PaintPicture(const TopLevel& top, cairo_t* cr);
  // The menu bar of the window built again, or updated in place, from the program's menu.
  void syncMenuBar(TopLevel* top, HMENU menu);

 private:
  struct PendingInput {
    enum class Kind { kFeed, kMotion, kSizeCheck };
    Kind kind = Kind::kFeed;
    HWND window = nullptr;
    int x = 0;
    int y = 0;
    std::function<void()> feed;
  };

  void runPendingInput();
  // The events kept while the program was busy, handed to the toolkit in order.
  void handleDeferredEvents();
  void checkSize(HWND window);
  void applyClientSize(TopLevel* top);
  void applySquareHint(TopLevel* top);
  int menuBarHeight(const TopLevel& top) const;
  void buildMenuBar(TopLevel* top);
  void updateMenuBar(TopLevel* top, const std::vector<MenuNode>& nodes);
  void refreshScreenSize();
  void reportStats(const TopLevel& top) const;

  std::map<HWND, std::unique_ptr<TopLevel>> windows_;
  std::deque<PendingInput> pending_;
  std::deque<GdkEvent*> deferred_;  // owned copies
  bool keepingAlive_ = false;
  std::atomic<bool> woken_{false};
  std::atomic<std::int64_t> screen_{0};  // width << 32 | height
  int dialogDepth_ = 0;
  bool stats_ = false;
};

// The toolkit shows only UTF-8. The program's texts are ASCII, but a damaged one (a title, a
// menu item) is shown with replacement marks rather than handed on as it is (gtk_window.cpp).
std::string ValidUtf8(std::string_view text);

// The native dialogs and the desktop's address handler (gtk_dialogs.cpp).
DialogResult RunNativeDialog(const DialogRequest& request, GtkWindow* parent);
bool OpenAddressWithDesktop(std::string_view address);

// The look of check items without their mark (gtk_menu_bar.cpp); once, at start.
void InstallMenuStyle();

// Signal handlers of one top-level window (gtk_input.cpp).
void ConnectInput(TopLevel* top);
// The handler that notes the desktop's moves of the window (gtk_position.cpp).
void ConnectPosition(TopLevel* top);

}  // namespace quorb::platform::gtk
