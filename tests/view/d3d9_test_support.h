// Helpers shared by the tests of the Direct3D-9-like device: a window stand-in to present into,
// device creation, vertices given in pixels, the program's camera and the cube's stickers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/d3d9/d3d9.h"

namespace quorb::d3d9::testing {

// A client area of its own, counting the presents it receives.
class BufferTarget : public PresentTarget {
 public:
  BufferTarget(int width, int height, std::uint32_t fill = 0)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  platform::Framebuffer ClientArea() override {
    return {pixels_.empty() ? nullptr : pixels_.data(), width_, height_, width_};
  }
  void Presented(const platform::Rect& area) override {
    ++presents;
    lastArea = area;
  }
  std::uint32_t At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }

  int presents = 0;
  platform::Rect lastArea;

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

struct ColorVertex {
  float x, y, z;
  D3DCOLOR color;
};
inline constexpr std::uint32_t kColorVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

struct DeviceOptions {
  int width = 8;
  int height = 8;
  bool depth = true;
  D3DFORMAT format = D3DFMT_X8R8G8B8;
};

// A device with identity transforms, lighting off, culling off and the colour vertex format,
// so that vertices given by PixelVertex land on the pixels they name.
ReleasedPtr<IDirect3DDevice9> CreateTestDevice(const DeviceOptions& options = {});

// The vertex at pixel position (px, py) of a width x height viewport under identity transforms.
ColorVertex PixelVertex(float px, float py, int width, int height, D3DCOLOR color, float z = 0.5f);

// The back buffer pixel at (x, y).
std::uint32_t Pixel(IDirect3DDevice9* device, int x, int y);

// The back buffer as rows of characters: each pixel's colour looked up in `legend` (a pixel
// whose colour is not there shows as '?').
std::string Picture(IDirect3DDevice9* device,
                    const std::vector<std::pair<std::uint32_t, char>>& legend);

// The camera, states and transforms that the program sets up at device creation.
void SetUpLikeTheProgram(IDirect3DDevice9* device);
D3DXMATRIX ProgramView();
D3DXMATRIX ProgramProjection();

// The four corners of sticker (face, row, column) as the program builds them (corners P1 to P4,
// cells 0.6 wide with gaps of 0.0666, the last cell reaching the cube's edge), exchanged for the
// faces whose quads would otherwise face away (0, 3, 5).
void StickerQuad(int face, int row, int column, D3DCOLOR color, ColorVertex out[4]);

// The six faces of the box from -0.99 to +0.99, as strips of four, in one colour.
void InnerBoxQuads(D3DCOLOR color, ColorVertex out[6][4]);

}  // namespace quorb::d3d9::testing
