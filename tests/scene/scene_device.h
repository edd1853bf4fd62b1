// A device set up the way the shell sets one up at start-up, drawing for a client area of its
// own instead of a window, so that the scene can be drawn and looked at without the rest of
// the program. Shared by the scene tests and the render benchmark.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/framebuffer.h"
#include "view/d3d9/d3d9.h"

namespace quorb::scene_test {

// The main window's client area as the device presents into it.
class OffscreenClient final : public d3d9::PresentTarget {
 public:
  OffscreenClient(int width, int height);
  platform::Framebuffer ClientArea() override { return framebuffer_; }
  std::uint32_t Pixel(int x, int y) const;
  void Fill(std::uint32_t color);
  int width() const { return framebuffer_.width; }
  int height() const { return framebuffer_.height; }

 private:
  std::vector<std::uint32_t> pixels_;
  platform::Framebuffer framebuffer_;
};

// While it lives, g_device, g_font, g_line, g_viewport, g_projection and g_view are those of a
// device with a width x height back buffer presenting into client(), with the render states,
// vertex format, transforms and camera of start-up; the cube, the turning-slice record and the
// shared interaction state have their start values, the world matrix being the identity.
// g_arrowMesh is null unless the caller loads one with LoadArrowMesh.
class SceneDevice {
 public:
  SceneDevice(int width, int height);
  ~SceneDevice();
  SceneDevice(const SceneDevice&) = delete;
  SceneDevice& operator=(const SceneDevice&) = delete;

  bool ok() const { return device_ != nullptr; }
  OffscreenClient& client() { return client_; }
  // What the user sees at a pixel of the client area after the last present.
  std::uint32_t Pixel(int x, int y) const { return client_.Pixel(x, y); }
  // Makes g_arrowMesh the mesh of this X data; false when it does not load.
  bool LoadArrowMesh(std::span<const std::uint8_t> xData);

 private:
  OffscreenClient client_;
  d3d9::IDirect3D9* d3d_ = nullptr;
  d3d9::IDirect3DDevice9* device_ = nullptr;
};

// Where a point of the cube's own space appears, in client pixels (the back buffer has the
// client's size, so no stretching is involved), through the current world, view, projection.
struct PixelPosition {
  int x;
  int y;
};
PixelPosition ProjectToPixel(const d3d9::D3DXVECTOR3& point);

}  // namespace quorb::scene_test
