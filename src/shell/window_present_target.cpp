/*
 * Lends the device a pixel buffer of the window's current client size, then shows that buffer in
 * the window. ClientArea has to come before Presented, which reuses the size and pixels it left.
 */
#include "shell/window_present_target.h"

#include <cstddef>

#include "platform/gdi.h"
#include "platform/window.h"

namespace quorb {

WindowPresentTarget g_mainWindowTarget;

platform::Framebuffer WindowPresentTarget::ClientArea() {
  platform::RECT client;
  if (window_ == nullptr || !platform::GetClientRect(window_, &client)) return {};
  width_ = client.right - client.left;
  height_ = client.bottom - client.top;
  if (width_ <= 0 || height_ <= 0) {
    width_ = 0;
    height_ = 0;
    return {};
  }
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  return {pixels_.data(), width_, height_, width_};
}

void WindowPresentTarget::Presented(const platform::Rect& area) {
  (void)area;  // the whole client picture is handed over; it is the client's size already
  // Width 0 means nothing was measured yet, or the last client measured was empty.
  if (window_ == nullptr || width_ == 0) return;
  platform::StretchToClient(window_, {pixels_.data(), width_, height_, width_});
}

}  // namespace quorb
