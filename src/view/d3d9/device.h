// The Direct3D-9-like object and device. The device draws in software into its own back buffer
// (32-bit ARGB) and depth buffer, and Present copies the back buffer onto the window's client
// area, stretched when the two sizes differ, as the copy swap effect does.
//
// Objects are reference counted: each creation hands out one reference, AddRef adds one and
// Release drops one, deleting the object at zero. Companion objects (font, line, mesh) hold a
// reference to their device, so releasing in any order is safe.
//
// Depth: the present parameters name a depth format (the program asks for D16), but this device
// always keeps depth as 32-bit floats. A 16-bit W-buffer over the program's 0.2..500 range could
// not separate the inner box (0.99 from the centre) from the stickers (1.0), which would speckle
// black through them; floats separate them with room to spare.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/framebuffer.h"
#include "view/d3d9/d3d9_types.h"
#include "view/d3d9/d3dx_math.h"
#include "view/d3d9/rasterizer.h"

namespace quorb::d3d9 {

// The window that a device presents into: it hands out its client framebuffer, which may change
// between calls as the window is resized, and hears when a present has written into it.
class PresentTarget {
 public:
  virtual ~PresentTarget() = default;
  // The client area as it is now; a framebuffer with no pixels while nothing can be shown.
  virtual platform::Framebuffer ClientArea() = 0;
  // Present has written `area` of the client framebuffer; a backend shows it at once.
  virtual void Presented(const platform::Rect& area) { (void)area; }
};

class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  std::uint32_t AddRef() { return ++references_; }
  // The references left; the object is gone when this returns 0.
  std::uint32_t Release() {
    const std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  std::uint32_t references_ = 1;
};

// For owners that prefer scope to explicit Release calls (tests, tools).
struct ReleaseDeleter {
  void operator()(RefCounted* object) const {
    if (object) object->Release();
  }
};
template <typename T>
using ReleasedPtr = std::unique_ptr<T, ReleaseDeleter>;

// What this machine's 3D installation offers. Process-wide; the default offers everything.
// Tests narrow it to reach the program's start-up failure paths (no 3D at all, no display mode,
// only the reference device).
struct InstallationProfile {
  bool direct3DAvailable = true;
  bool displayModeAvailable = true;
  D3DDISPLAYMODE displayMode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
  bool halHardwareVertexProcessing = true;
  bool halSoftwareVertexProcessing = true;
  bool referenceDevice = true;
};
void SetInstallationProfile(const InstallationProfile& profile);
InstallationProfile GetInstallationProfile();

// Largest back buffer side this device accepts.
inline constexpr std::uint32_t kMaxBackBufferSide = 8192;

class IDirect3DDevice9;

class IDirect3D9 : public RefCounted {
 public:
  std::uint32_t GetAdapterCount() const { return 1; }
  HRESULT GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode) const;
  // The window is the present target; params->BackBufferWidth/Height of 0 take its current
  // client size, and a windowed BackBufferFormat of D3DFMT_UNKNOWN takes the display's.
  HRESULT CreateDevice(std::uint32_t adapter, D3DDEVTYPE deviceType, PresentTarget* focusWindow,
                       std::uint32_t behaviorFlags, D3DPRESENT_PARAMETERS* params,
                       IDirect3DDevice9** device);

 private:
  friend IDirect3D9* Direct3DCreate9(std::uint32_t sdkVersion);
  IDirect3D9() = default;
};

// Null when the version is not D3D_SDK_VERSION or the installation offers no 3D.
IDirect3D9* Direct3DCreate9(std::uint32_t sdkVersion);

class IDirect3DDevice9 : public RefCounted {
 public:
  HRESULT TestCooperativeLevel() const { return D3D_OK; }
  // New buffers for new parameters; every state returns to its default.
  HRESULT Reset(D3DPRESENT_PARAMETERS* params);

  HRESULT BeginScene();
  HRESULT EndScene();
  // Clears the listed rectangles (all of the viewport when count is 0), always within the
  // viewport. z is the depth to store in [0, 1], 1 being the far plane. There is no stencil
  // buffer; D3DCLEAR_STENCIL is accepted and does nothing.
  HRESULT Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags, D3DCOLOR color,
                float z, std::uint32_t stencil);

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) const;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const;
  // A position (D3DFVF_XYZ) is required; D3DFVF_DIFFUSE gives the vertex colour (white when
  // absent); normals, point sizes, specular colours and texture coordinates are stepped over.
  HRESULT SetFVF(std::uint32_t fvf);
  HRESULT GetFVF(std::uint32_t* fvf) const;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport);
  HRESULT GetViewport(D3DVIEWPORT9* viewport) const;

  // Triangle lists, strips and fans from user memory, between BeginScene and EndScene.
  // Point and line primitives are not drawn by this device (D3DERR_INVALIDCALL); the line
  // drawer (d3dx_line.h) draws the program's lines.
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                          const void* vertexData, std::uint32_t vertexStride);
  // Indices (16 or 32 bits) must lie in [minVertexIndex, minVertexIndex + numVertices); if one
  // does not, nothing is drawn and the call fails.
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t minVertexIndex,
                                 std::uint32_t numVertices, std::uint32_t primitiveCount,
                                 const void* indexData, D3DFORMAT indexFormat,
                                 const void* vertexData, std::uint32_t vertexStride);

  // Copies sourceRect of the back buffer (all when null) onto destRect of the window's client
  // area (all when null), stretching with the nearest pixel. The window is destWindow when
  // given, else the device window of the present parameters. Not inside a scene.
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, PresentTarget* destWindow,
                  const void* dirtyRegion);
  // The same onto a framebuffer of the caller's.
  HRESULT PresentTo(const platform::Framebuffer& destination, const RECT* sourceRect = nullptr,
                    const RECT* destRect = nullptr);

  // --- this software device's own, for the D3DX helpers, tests and screenshots ---
  platform::Framebuffer BackBuffer() const;
  const D3DPRESENT_PARAMETERS& PresentParameters() const { return params_; }
  bool InScene() const { return inScene_; }
  bool BackBufferHasAlpha() const { return params_.BackBufferFormat == D3DFMT_A8R8G8B8; }
  // The back buffer without depth, clipped to the viewport: where screen-space helpers draw.
  RasterTarget OverlayTarget();
  // The depth stored at a back-buffer pixel, in Clear's terms (1 = far plane); NaN outside.
  float DepthAt(int x, int y) const;

 private:
  friend class IDirect3D9;
  IDirect3DDevice9() = default;
  HRESULT Configure(const D3DPRESENT_PARAMETERS& params, PresentTarget* focusWindow);
  void ResetStates();
  void UpdateProjectionTerms();
  HRESULT PrepareVertices(const void* vertexData, std::uint32_t vertexStride, std::uint32_t first,
                          std::uint32_t count);
  void DrawTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  RasterState CurrentRasterState() const;
  float DepthKeyForClear(float z) const;

  D3DPRESENT_PARAMETERS params_;
  PresentTarget* focusWindow_ = nullptr;
  std::vector<std::uint32_t> color_;
  std::vector<float> depth_;  // depth keys, see DepthKeyForClear
  bool hasDepth_ = false;
  bool inScene_ = false;

  std::uint32_t renderStates_[kRenderStateCount] = {};
  std::uint32_t fvf_ = 0;
  D3DMATRIX world_{}, view_{}, projection_{};
  D3DMATRIX worldViewProjection_{};
  bool combinedDirty_ = true;
  bool wBufferUsable_ = false;  // the projection makes w vary (perspective)
  float wFar_ = 1.0f;           // w at the far plane
  D3DVIEWPORT9 viewport_;

  // Per-draw scratch, kept to avoid allocating in every call.
  struct ClipVertex {
    float x, y, z, w;
    float r, g, b, a;
  };
  std::vector<ClipVertex> clipVertices_;
  std::vector<std::uint8_t> outcodes_;
  RasterState raster_;
  RasterTarget rasterTarget_;
  bool cullClockwise_ = false;
  bool cullCounterClockwise_ = false;
  bool depthIsW_ = false;
};

}  // namespace quorb::d3d9
