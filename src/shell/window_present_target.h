// Where the device presents: a window's client area. Present stretches the back buffer onto a
// picture of the client's current size, which is then shown in the window at once, so a frame
// drawn inside a long handler (a turn animation) is on the screen before the handler returns.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"
#include "view/d3d9/device.h"

namespace quorb {

class WindowPresentTarget final : public d3d9::PresentTarget {
 public:
  void SetWindow(platform::HWND window) { window_ = window; }
  platform::HWND Window() const { return window_; }

  platform::Framebuffer ClientArea() override;
  void Presented(const platform::Rect& area) override;

 private:
  platform::HWND window_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

// The main window's target, handed to the device in g_presentParams.
extern WindowPresentTarget g_mainWindowTarget;

}  // namespace quorb
