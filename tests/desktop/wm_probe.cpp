// wm_probe: what a window manager and other windows do to a window, for the desktop tests.
//
//   wm_probe cover WINDOW-ID MS
//     Puts a window of its own, filled with magenta, over the window for MS milliseconds and
//     takes it away again, as a window dragged across it would: the X server then asks the
//     window to paint what was covered. Exit 0, or 2 when the window cannot be found.
//   wm_probe ping WINDOW-ID TIMEOUT-MS
//     Sends the window manager's _NET_WM_PING to the window and waits for the answer, which the
//     window sends back to the root window. Exit 0 when it comes within the time, 1 when not,
//     2 when the window cannot be found.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace {

constexpr int kYes = 0;
constexpr int kNo = 1;
constexpr int kBroken = 2;
constexpr unsigned long kMagenta = 0xFF00FF;

// A window that is gone answers requests about it with an error, which is no reason to end.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: wm_probe cover WINDOW-ID MS | ping WINDOW-ID TIMEOUT-MS\n");
  return kBroken;
}

// The window's place on the screen and its size; false when there is no such window.
bool Geometry(Display* display, Window window, int* x, int* y, unsigned* width,
              unsigned* height) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  Window child = 0;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, x, y, &child);
  *width = static_cast<unsigned>(attributes.width);
  *height = static_cast<unsigned>(attributes.height);
  return true;
}

int Cover(Display* display, Window window, long ms) {
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  if (!Geometry(display, window, &x, &y, &width, &height)) return kBroken;
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = kMagenta;
  const Window cover = XCreateWindow(
      display, DefaultRootWindow(display), x, y, width, height, 0, CopyFromParent, InputOutput,
      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  XDestroyWindow(display, cover);
  XSync(display, False);
  return kYes;
}

int Ping(Display* display, Window window, long timeoutMs) {
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  if (!Geometry(display, window, &x, &y, &width, &height)) return kBroken;
  const Window root = DefaultRootWindow(display);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  // The answer is sent to the root window for the window manager's substructure masks.
  XSelectInput(display, root, SubstructureNotifyMask);
  constexpr long kTimestamp = 4242;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = kTimestamp;
  event.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    while (XPending(display) > 0) {
      XEvent answer;
      XNextEvent(display, &answer);
      if (answer.type == ClientMessage && answer.xclient.window == root &&
          answer.xclient.message_type == protocols &&
          static_cast<Atom>(answer.xclient.data.l[0]) == ping &&
          answer.xclient.data.l[1] == kTimestamp &&
          static_cast<Window>(answer.xclient.data.l[2]) == window) {
        return kYes;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return kNo;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string_view command = argv[1];
  char* end = nullptr;
  const Window window = std::strtoul(argv[2], &end, 0);
  if (end == argv[2] || *end != '\0') return Usage();
  const long ms = std::strtol(argv[3], &end, 10);
  if (end == argv[3] || *end != '\0' || ms < 0) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wm_probe: cannot open the display\n");
    return kBroken;
  }
  XSetErrorHandler(IgnoreError);
  int result = kBroken;
  if (command == "cover") {
    result = Cover(display, window, ms);
  } else if (command == "ping") {
    result = Ping(display, window, ms);
  } else {
    result = Usage();
  }
  XCloseDisplay(display);
  return result;
}
