#include "windows/sub_window_router.h"

#include <algorithm>
#include <list>

#include "state/program_objects.h"
#include "state/window_names.h"
#include "windows/secondary_windows.h"

namespace quorb {
namespace {

struct SubWindowRoute {
  platform::HWND* handle;
  platform::WNDPROC procedure;
};

// The open secondary windows, all on the user-interface thread. A list, so that a route stays
// where it is while another window is created from a window procedure.
std::list<SubWindowRoute> g_routes;
// The window being created by CreateSubWindow: its handle is not known until its first message.
SubWindowRoute* g_routeBeingCreated = nullptr;

SubWindowRoute* FindRoute(platform::HWND window) {
  const auto route = std::find_if(g_routes.begin(), g_routes.end(),
                                  [&](const SubWindowRoute& r) { return *r.handle == window; });
  if (route != g_routes.end()) return &*route;
  // Only a window that no route knows yet is the one being created: an open window's message
  // during the creation must not give the new window its handle.
  if (g_routeBeingCreated != nullptr && *g_routeBeingCreated->handle == nullptr) {
    *g_routeBeingCreated->handle = window;
    return g_routeBeingCreated;
  }
  return nullptr;
}

void ForgetRoute(platform::HWND* handle) {
  std::erase_if(g_routes, [&](const SubWindowRoute& r) { return r.handle == handle; });
}

}  // namespace

platform::HWND CreateSubWindow(platform::HWND* handle, platform::WNDPROC procedure,
                               const char* title, int outerWidth, int outerHeight) {
  ForgetRoute(handle);
  *handle = nullptr;
  g_routes.push_back(SubWindowRoute{handle, procedure});
  g_routeBeingCreated = &g_routes.back();
  const platform::HWND window = platform::CreateWindowEx(
      0, kSubWindowClass, title,
      platform::WS_OVERLAPPED | platform::WS_CAPTION | platform::WS_SYSMENU, 0, 0, outerWidth,
      outerHeight, nullptr, nullptr, g_instance, nullptr);
  g_routeBeingCreated = nullptr;
  if (window == nullptr) {
    ForgetRoute(handle);
    *handle = nullptr;
  }
  return window;
}

platform::LRESULT SecondaryWindowProc(platform::HWND window, platform::UINT message,
                                      platform::WPARAM wParam, platform::LPARAM lParam) {
  SubWindowRoute* route = FindRoute(window);
  if (route == nullptr) return platform::DefWindowProc(window, message, wParam, lParam);
  platform::HWND* handle = route->handle;
  const platform::LRESULT result = route->procedure(window, message, wParam, lParam);
  if (message == platform::WM_NCDESTROY) {
    if (*handle == window) *handle = nullptr;
    ForgetRoute(handle);
  }
  return result;
}

}  // namespace quorb
