/*
 * Implements a software 3D device: triangles from caller memory are transformed, clipped, culled
 * and passed to the rasterizer, which draws into a colour buffer and an optional depth buffer held
 * in vectors. Creation checks the request against a process-wide profile, then Configure settles
 * sizes and formats, allocates the buffers and resets every state. A draw first runs
 * PrepareVertices, which fills the scratch vertices, outcodes and raster settings that
 * DrawTriangle then reads, so the two must run in that order. State setters only store values,
 * which later clears and draws pick up. Draws need an open scene, while Present and Reset need a
 * closed one.
 */
#include "view/d3d9/device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorb::d3d9 {

namespace {

// Shared by the whole process and read when an object or device is created and again in Configure,
// so a change reaches an existing device only at its next Reset, and then only through the display
// format.
InstallationProfile g_installation;

// Triangles reaching further than this many times w outside the view are cut at that distance
// (the guard band), which keeps screen coordinates small for the exact integer edge tests.
constexpr float kGuardBand = 4.0f;
// The smallest w kept after clipping, for projections whose near plane does not bound w.
constexpr float kMinClipW = 1e-6f;
// More primitives than this in one call are refused (they could not come from user memory
// that a caller really has, and would overflow the vertex counts).
constexpr std::uint32_t kMaxPrimitivesPerCall = 1u << 24;

D3DMATRIX IdentityMatrix() {
  D3DMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// Size in bytes of the vertex parts that an FVF describes.
std::uint32_t VertexSize(std::uint32_t fvf, std::uint32_t* diffuseOffset) {
  // Parts are added in the order in which they lie in memory, and the diffuse offset is taken just
  // before the colour's own four bytes are added. Position, normal, diffuse and one default
  // texture set give offset 12 + 12 = 24 and size 24 + 4 + 8 = 36. An offset of 0 means no diffuse
  // colour, since the position fills the start.
  std::uint32_t size = 12;  // D3DFVF_XYZ
  if (fvf & D3DFVF_NORMAL) size += 12;
  if (fvf & D3DFVF_PSIZE) size += 4;
  *diffuseOffset = (fvf & D3DFVF_DIFFUSE) ? size : 0;
  if (fvf & D3DFVF_DIFFUSE) size += 4;
  if (fvf & D3DFVF_SPECULAR) size += 4;
  const std::uint32_t texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  for (std::uint32_t i = 0; i < texCount; ++i) {
    // Two bits per set from bit 16: 0 two floats, 1 three, 2 four, 3 one.
    static constexpr std::uint32_t kFloats[4] = {2, 3, 4, 1};
    size += 4 * kFloats[(fvf >> (16 + 2 * i)) & 3];
  }
  return size;
}

// Also gives the number of indices for indexed draws. The 0 for other types is how the draw calls
// recognise a primitive they do not support. With the limit of 1 << 24 primitives the largest
// result is 3 * 16777216 = 50331648, well inside 32 bits.
std::uint32_t VertexCount(D3DPRIMITIVETYPE type, std::uint32_t primitives) {
  switch (type) {
    case D3DPT_TRIANGLELIST:
      return 3 * primitives;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return primitives + 2;
    default:
      return 0;
  }
}

// The three vertex numbers of triangle i. Odd strip triangles swap their last two so that every
// triangle of a strip keeps the winding of the first; each keeps its own first vertex, which
// flat shading uses.
std::array<std::uint32_t, 3> TriangleVertices(D3DPRIMITIVETYPE type, std::uint32_t i) {
  switch (type) {
    case D3DPT_TRIANGLESTRIP:
      // Triangle 0 uses vertices 0, 1, 2 and triangle 1 uses 1, 3, 2. Without the swap every
      // second triangle would turn the other way and be culled.
      return (i & 1) ? std::array<std::uint32_t, 3>{i, i + 2, i + 1}
                     : std::array<std::uint32_t, 3>{i, i + 1, i + 2};
    case D3DPT_TRIANGLEFAN:
      // The shared centre, vertex 0, goes last: triangle 0 is 1, 2, 0 and triangle 1 is 2, 3, 0.
      // This is only a rotation of 0, 1, 2, so the winding is unchanged, while the leading vertex
      // differs from triangle to triangle.
      return {i + 1, i + 2, 0};
    default:
      return {3 * i, 3 * i + 1, 3 * i + 2};
  }
}

// Rectangles that do not overlap give a result whose right or bottom edge is not beyond its left
// or top one, so callers test empty() before they use it.
platform::Rect Intersect(const platform::Rect& a, const platform::Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Copies src (a rectangle of `from`) onto dst (a rectangle of `to`), nearest pixel.
void StretchCopy(const platform::Framebuffer& from, const platform::Rect& src,
                 const platform::Framebuffer& to, const platform::Rect& dst) {
  // Only the destination is clipped here; the caller must keep src inside `from`. A visible part
  // that is not empty also means that dst has a width and height above zero, which the divisions
  // below rely on.
  const platform::Rect visible = Intersect(dst, to.bounds());
  if (visible.empty() || src.empty()) return;
  const long srcW = src.width(), srcH = src.height();
  const long dstW = dst.width(), dstH = dst.height();
  // Equal sizes need no scaling, so whole row pieces are copied. The source start moves by
  // whatever was clipped off: with dst.left at -10 the visible part starts at 0 and reading starts
  // at src.left + 10.
  if (srcW == dstW && srcH == dstH) {
    for (int y = visible.top; y < visible.bottom; ++y) {
      const std::uint32_t* in =
          from.row(src.top + (y - dst.top)) + src.left + (visible.left - dst.left);
      std::memcpy(to.row(y) + visible.left, in,
                  static_cast<std::size_t>(visible.width()) * sizeof(std::uint32_t));
    }
    return;
  }
  // The source pixel whose centre is nearest to each destination pixel centre.
  std::vector<int> columns(static_cast<std::size_t>(visible.width()));
  for (int x = visible.left; x < visible.right; ++x) {
    // Doubling both sides keeps the half-pixel centre in whole numbers. Stretching 2 pixels to 4
    // gives 2/8, 6/8, 10/8 and 14/8, so source columns 0, 0, 1, 1; shrinking 4 to 2 gives 4/4 and
    // 12/4, so columns 1 and 3.
    const long offset = ((2L * (x - dst.left) + 1) * srcW) / (2 * dstW);
    columns[static_cast<std::size_t>(x - visible.left)] = src.left + static_cast<int>(offset);
  }
  // No source row inside a framebuffer has number -1, so the first visible row is always fetched
  // from the source and the repeat branch never reads above the visible part.
  int previousSourceRow = -1;
  for (int y = visible.top; y < visible.bottom; ++y) {
    const int sourceRow =
        src.top + static_cast<int>(((2L * (y - dst.top) + 1) * srcH) / (2 * dstH));
    std::uint32_t* out = to.row(y) + visible.left;
    if (sourceRow == previousSourceRow) {
      // Enlarged: this row repeats the one above it.
      std::memcpy(out, to.row(y - 1) + visible.left, columns.size() * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* in = from.row(sourceRow);
    for (std::size_t i = 0; i < columns.size(); ++i) out[i] = in[columns[i]];
    previousSourceRow = sourceRow;
  }
}

}  // namespace

void SetInstallationProfile(const InstallationProfile& profile) {
  g_installation = profile;
}
InstallationProfile GetInstallationProfile() {
  return g_installation;
}

// The caller receives the object's one reference and ends it with Release. A null result is the
// only sign of failure.
IDirect3D9* Direct3DCreate9(std::uint32_t sdkVersion) {
  // The top bit customarily asks for a debugging layer; there is none, so it changes nothing.
  if ((sdkVersion & 0x7FFFFFFFu) != D3D_SDK_VERSION || !g_installation.direct3DAvailable) {
    return nullptr;
  }
  return new IDirect3D9();
}

// The mode comes from the installation profile, and *mode is left untouched on either failure.
HRESULT IDirect3D9::GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode) const {
  if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
  if (!g_installation.displayModeAvailable) return D3DERR_NOTAVAILABLE;
  *mode = g_installation.displayMode;
  return D3D_OK;
}

// Arguments are checked first, then what the profile offers, and only then is a device built.
// *device is nulled early, so a failed call leaves null there, and *params is written only on
// success. The device keeps plain pointers to the focus window and to the device window in the
// parameters without owning them, so they must outlive its presents.
HRESULT IDirect3D9::CreateDevice(std::uint32_t adapter, D3DDEVTYPE deviceType,
                                 PresentTarget* focusWindow, std::uint32_t behaviorFlags,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  if (adapter != D3DADAPTER_DEFAULT || !params) return D3DERR_INVALIDCALL;
  // Keeping just these three flags and comparing the result with each single one rejects both none
  // and a combination, while other behaviour flags pass through without effect.
  const std::uint32_t processing =
      behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                       D3DCREATE_MIXED_VERTEXPROCESSING);
  if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
      processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
      processing != D3DCREATE_MIXED_VERTEXPROCESSING) {
    return D3DERR_INVALIDCALL;  // exactly one kind of vertex processing
  }
  bool offered = false;
  if (deviceType == D3DDEVTYPE_HAL) {
    // Mixed processing needs both kinds in the profile. The reference device below is judged by
    // its own flag alone, whichever kind of processing was asked for.
    const bool hardware = g_installation.halHardwareVertexProcessing;
    const bool software = g_installation.halSoftwareVertexProcessing;
    offered = processing == D3DCREATE_HARDWARE_VERTEXPROCESSING   ? hardware
              : processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING ? software
                                                                  : hardware && software;
  } else if (deviceType == D3DDEVTYPE_REF) {
    offered = g_installation.referenceDevice;
  }
  if (!offered) return D3DERR_NOTAVAILABLE;

  auto* created = new IDirect3DDevice9();
  const HRESULT hr = created->Configure(*params, focusWindow);
  if (FAILED(hr)) {
    // The new object starts with one reference, so this Release deletes it.
    created->Release();
    return hr;
  }
  *params = created->params_;  // the caller learns the sizes and format actually chosen
  *device = created;
  return D3D_OK;
}

// Works on a copy and makes every check before it touches a member, so a refused request leaves an
// existing device with its old buffers, parameters and states. Reset relies on this.
HRESULT IDirect3DDevice9::Configure(const D3DPRESENT_PARAMETERS& requested,
                                    PresentTarget* focusWindow) {
  D3DPRESENT_PARAMETERS params = requested;
  PresentTarget* window = params.hDeviceWindow ? params.hDeviceWindow : focusWindow;
  // A window is required only when a side has to be taken from it. The client size is raised to at
  // least 1, so a minimised window with no area still gives a usable buffer.
  if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) {
    if (!window) return D3DERR_INVALIDCALL;
    const platform::Framebuffer client = window->ClientArea();
    if (params.BackBufferWidth == 0)
      params.BackBufferWidth = static_cast<std::uint32_t>(std::max(client.width, 1));
    if (params.BackBufferHeight == 0)
      params.BackBufferHeight = static_cast<std::uint32_t>(std::max(client.height, 1));
  }
  if (params.BackBufferWidth > kMaxBackBufferSide || params.BackBufferHeight > kMaxBackBufferSide) {
    return D3DERR_INVALIDCALL;
  }
  // Only a windowed device may leave the format open, and it then takes the display's format,
  // which still has to pass the check below.
  if (params.BackBufferFormat == D3DFMT_UNKNOWN) {
    if (!params.Windowed) return D3DERR_INVALIDCALL;
    params.BackBufferFormat = g_installation.displayMode.Format;
  }
  if (params.BackBufferFormat != D3DFMT_X8R8G8B8 && params.BackBufferFormat != D3DFMT_A8R8G8B8) {
    return D3DERR_NOTAVAILABLE;
  }
  if (params.EnableAutoDepthStencil && params.AutoDepthStencilFormat != D3DFMT_D16 &&
      params.AutoDepthStencilFormat != D3DFMT_D24S8 &&
      params.AutoDepthStencilFormat != D3DFMT_D32) {
    return D3DERR_NOTAVAILABLE;
  }
  if (params.BackBufferCount == 0) params.BackBufferCount = 1;

  // From here the order matters: ResetStates reads params_ for the viewport and hasDepth_ for the
  // default depth mode, and DepthKeyForClear reads the states that ResetStates has just set. The
  // colour buffer starts as opaque black and the depth buffer at the far plane.
  params_ = params;
  focusWindow_ = focusWindow;
  const std::size_t pixels =
      static_cast<std::size_t>(params.BackBufferWidth) * params.BackBufferHeight;
  color_.assign(pixels, 0xFF000000u);
  hasDepth_ = params.EnableAutoDepthStencil;
  depth_.assign(hasDepth_ ? pixels : 0, 0.0f);
  inScene_ = false;
  ResetStates();
  std::fill(depth_.begin(), depth_.end(), DepthKeyForClear(1.0f));
  return D3D_OK;
}

// On success *params receives the sizes and format actually chosen. A caller that wants the
// window's new size at a later Reset must therefore put 0 back into the width and height.
// Transforms, render states, vertex format and viewport have to be set again afterwards.
HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!params || inScene_) return D3DERR_INVALIDCALL;
  const HRESULT hr = Configure(*params, focusWindow_);
  if (SUCCEEDED(hr)) *params = params_;
  return hr;
}

void IDirect3DDevice9::ResetStates() {
  // States not listed below start at 0, among them alpha blending (off) and the ambient colour
  // (black). As lighting starts on, vertices come out black until the caller turns it off or sets
  // an ambient colour.
  std::fill(std::begin(renderStates_), std::end(renderStates_), 0u);
  renderStates_[D3DRS_ZENABLE] = hasDepth_ ? D3DZB_TRUE : D3DZB_FALSE;
  renderStates_[D3DRS_FILLMODE] = D3DFILL_SOLID;
  renderStates_[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  renderStates_[D3DRS_ZWRITEENABLE] = 1;
  renderStates_[D3DRS_LASTPIXEL] = 1;
  renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
  renderStates_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  renderStates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  renderStates_[D3DRS_CLIPPING] = 1;
  renderStates_[D3DRS_LIGHTING] = 1;
  renderStates_[D3DRS_COLORVERTEX] = 1;
  renderStates_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  fvf_ = 0;
  world_ = view_ = projection_ = IdentityMatrix();
  combinedDirty_ = true;
  // The projection was replaced directly rather than through SetTransform, so its derived values
  // must be refreshed here too.
  UpdateProjectionTerms();
  viewport_ = D3DVIEWPORT9{0, 0, params_.BackBufferWidth, params_.BackBufferHeight, 0.0f, 1.0f};
}

void IDirect3DDevice9::UpdateProjectionTerms() {
  const auto& p = projection_.m;
  // A W-buffer needs w to vary with depth; an affine projection keeps it constant, and then
  // depth is kept as z instead.
  wBufferUsable_ = p[0][3] != 0.0f || p[1][3] != 0.0f || p[2][3] != 0.0f;
  // Stays at 1 when w does not vary or when no finite positive w can be found at the far plane, so
  // the depth keys always have a usable scale.
  wFar_ = 1.0f;
  if (wBufferUsable_) {
    // The view-space z where z/w reaches 1 (the far plane), and the w there; in double, since
    // the denominator is a small difference of numbers near 1.
    const double denominator = static_cast<double>(p[2][2]) - static_cast<double>(p[2][3]);
    // Solves (z * p[2][2] + p[3][2]) / (z * p[2][3] + p[3][3]) = 1 for z. A projection with near
    // plane 1 and far plane 5 has p[2][2] = 1.25, p[3][2] = -1.25, p[2][3] = 1 and p[3][3] = 0,
    // which gives 1.25 / 0.25 = 5 and w = 5.
    if (denominator != 0.0) {
      const double zFar =
          (static_cast<double>(p[3][3]) - static_cast<double>(p[3][2])) / denominator;
      const double w = static_cast<double>(p[2][3]) * zFar + static_cast<double>(p[3][3]);
      if (std::isfinite(w) && w > 0.0) wFar_ = static_cast<float>(w);
    }
  }
}

// Depth keys grow with distance and are linear across the screen, so the rasterizer can
// interpolate and compare them directly. In W mode the key is -wFar / w, a monotonic image of
// the stored w / wFar that, unlike w itself, interpolates linearly; in Z mode it is z / w.
float IDirect3DDevice9::DepthKeyForClear(float z) const {
  // The same test decides the meaning of stored keys in DepthAt and PrepareVertices, so the three
  // must agree. Keys already in the buffer are not converted when the depth mode or projection
  // changes; set both before clearing depth.
  const bool useW = renderStates_[D3DRS_ZENABLE] == D3DZB_USEW && wBufferUsable_;
  if (!useW) return z;
  // In W mode z = 1 gives -1 and z = 0.5 gives -2, so nearer is smaller, as in Z mode. Zero would
  // divide by zero and takes the limit, minus infinity, which is nearer than any drawn key.
  return z > 0.0f ? -1.0f / z : -std::numeric_limits<float>::infinity();
}

float IDirect3DDevice9::DepthAt(int x, int y) const {
  if (!hasDepth_ || x < 0 || y < 0 || x >= static_cast<int>(params_.BackBufferWidth) ||
      y >= static_cast<int>(params_.BackBufferHeight)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  const float key =
      depth_[static_cast<std::size_t>(y) * params_.BackBufferWidth + static_cast<std::size_t>(x)];
  const bool useW = renderStates_[D3DRS_ZENABLE] == D3DZB_USEW && wBufferUsable_;
  // Undoes the key: -2 gives 0.5, and minus infinity gives 0.
  return useW ? -1.0f / key : key;
}

HRESULT IDirect3DDevice9::BeginScene() {
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

// Works inside or outside a scene. The arguments are checked before anything is written, so a
// refused call changes neither buffer, and asking for a depth clear on a device without depth
// fails as a whole.
HRESULT IDirect3DDevice9::Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags,
                                D3DCOLOR color, float z, std::uint32_t stencil) {
  (void)stencil;
  if ((count > 0 && !rects) || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) {
    return D3DERR_INVALIDCALL;
  }
  if ((flags & D3DCLEAR_ZBUFFER) && !hasDepth_) return D3DERR_INVALIDCALL;
  const platform::Rect view = {static_cast<int>(viewport_.X), static_cast<int>(viewport_.Y),
                               static_cast<int>(viewport_.X + viewport_.Width),
                               static_cast<int>(viewport_.Y + viewport_.Height)};
  // A format without alpha keeps its top byte at 255, so code that reads the pixels as ARGB sees
  // them as opaque.
  if (!BackBufferHasAlpha()) color |= 0xFF000000u;
  const float key = DepthKeyForClear(std::clamp(z, 0.0f, 1.0f));
  const int width = static_cast<int>(params_.BackBufferWidth);
  auto clearRect = [&](const platform::Rect& area) {
    // SetViewport keeps the viewport inside the back buffer, so clipping to it also bounds the
    // index arithmetic below, however far a caller's rectangle reaches.
    const platform::Rect r = Intersect(area, view);
    if (r.empty()) return;
    for (int y = r.top; y < r.bottom; ++y) {
      const std::size_t begin = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(r.left);
      const std::size_t end = begin + static_cast<std::size_t>(r.width());
      if (flags & D3DCLEAR_TARGET)
        std::fill(color_.begin() + static_cast<long>(begin),
                  color_.begin() + static_cast<long>(end), color);
      if (flags & D3DCLEAR_ZBUFFER)
        std::fill(depth_.begin() + static_cast<long>(begin),
                  depth_.begin() + static_cast<long>(end), key);
    }
  };
  if (count == 0) {
    clearRect(view);
  } else {
    for (std::uint32_t i = 0; i < count; ++i) {
      clearRect({rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
    }
  }
  return D3D_OK;
}

// Only the state number is checked, since it indexes the array. Values are stored as given, and
// the next draw reads them again through PrepareVertices.
HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) {
  if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
  renderStates_[state] = value;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) const {
  if (state >= kRenderStateCount || !value) return D3DERR_INVALIDCALL;
  *value = renderStates_[state];
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (state) {
    case D3DTS_WORLD:
      world_ = *matrix;
      break;
    case D3DTS_VIEW:
      view_ = *matrix;
      break;
    case D3DTS_PROJECTION:
      projection_ = *matrix;
      // Done at once rather than at the next draw, because Clear and DepthAt depend on these terms
      // and may be called before anything is drawn.
      UpdateProjectionTerms();
      break;
    default:
      return D3DERR_INVALIDCALL;
  }
  // The product of the three matrices is left to the next draw, so several changes in a row cost
  // one recalculation. An unknown state has already returned and leaves the flag alone.
  combinedDirty_ = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (state) {
    case D3DTS_WORLD:
      *matrix = world_;
      return D3D_OK;
    case D3DTS_VIEW:
      *matrix = view_;
      return D3D_OK;
    case D3DTS_PROJECTION:
      *matrix = projection_;
      return D3D_OK;
    default:
      return D3DERR_INVALIDCALL;
  }
}

// Any value is accepted here; a format that cannot be drawn is refused by PrepareVertices.
HRESULT IDirect3DDevice9::SetFVF(std::uint32_t fvf) {
  fvf_ = fvf;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(std::uint32_t* fvf) const {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = fvf_;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport) {
  // The sums are made in 64 bits, since X = 0xFFFFFFFF with Width = 2 would wrap to 1 in 32 bits
  // and pass. The depth range is written as a negated condition so that a NaN fails too. Clearing
  // and drawing rely on the accepted rectangle lying inside the back buffer.
  if (!viewport || viewport->Width == 0 || viewport->Height == 0 ||
      std::uint64_t{viewport->X} + viewport->Width > params_.BackBufferWidth ||
      std::uint64_t{viewport->Y} + viewport->Height > params_.BackBufferHeight ||
      !(viewport->MinZ >= 0.0f && viewport->MinZ <= viewport->MaxZ && viewport->MaxZ <= 1.0f)) {
    return D3DERR_INVALIDCALL;
  }
  viewport_ = *viewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport) const {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = viewport_;
  return D3D_OK;
}

// A view of the device's own pixels, not a copy, and writable even from a const device. Reset may
// reallocate the storage, so fetch the view again afterwards.
platform::Framebuffer IDirect3DDevice9::BackBuffer() const {
  platform::Framebuffer fb;
  fb.pixels = const_cast<std::uint32_t*>(color_.data());
  fb.width = static_cast<int>(params_.BackBufferWidth);
  fb.height = static_cast<int>(params_.BackBufferHeight);
  fb.stride = fb.width;
  return fb;
}

RasterTarget IDirect3DDevice9::OverlayTarget() {
  RasterTarget target;
  target.color = BackBuffer();
  target.clip = {static_cast<int>(viewport_.X), static_cast<int>(viewport_.Y),
                 static_cast<int>(viewport_.X + viewport_.Width),
                 static_cast<int>(viewport_.Y + viewport_.Height)};
  return target;
}

RasterState IDirect3DDevice9::CurrentRasterState() const {
  RasterState state;
  const std::uint32_t zMode = renderStates_[D3DRS_ZENABLE];
  state.depthTest = hasDepth_ && zMode != D3DZB_FALSE;
  state.depthFunc = static_cast<D3DCMPFUNC>(renderStates_[D3DRS_ZFUNC]);
  // Render states are stored unchecked, so a comparison outside the enumeration falls back to the
  // same one that ResetStates sets.
  if (state.depthFunc < D3DCMP_NEVER || state.depthFunc > D3DCMP_ALWAYS) {
    state.depthFunc = D3DCMP_LESSEQUAL;
  }
  state.depthWrite = renderStates_[D3DRS_ZWRITEENABLE] != 0;
  state.blend = renderStates_[D3DRS_ALPHABLENDENABLE] != 0;
  state.srcBlend = static_cast<D3DBLEND>(renderStates_[D3DRS_SRCBLEND]);
  state.dstBlend = static_cast<D3DBLEND>(renderStates_[D3DRS_DESTBLEND]);
  state.flatShading = renderStates_[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
  state.targetHasAlpha = BackBufferHasAlpha();
  return state;
}

// Fetches and transforms vertices [first, first + count) into clip space. With lighting on
// there are no lights in this device, so a vertex keeps only the ambient level applied to its
// own colour (black under the default ambient of 0), alpha unchanged.
HRESULT IDirect3DDevice9::PrepareVertices(const void* vertexData, std::uint32_t vertexStride,
                                          std::uint32_t first, std::uint32_t count) {
  // Each check comes before the scratch data is touched. A stride larger than the described vertex
  // is fine, the surplus bytes being skipped; a smaller one would make neighbouring vertices
  // overlap.
  if ((fvf_ & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || !vertexData) return D3DERR_INVALIDCALL;
  std::uint32_t diffuseOffset = 0;
  if (vertexStride < VertexSize(fvf_, &diffuseOffset)) return D3DERR_INVALIDCALL;
  if (combinedDirty_) {
    D3DXMATRIX worldView;
    // Vertices are row vectors multiplied from the left, so the order is world, view, projection.
    D3DXMatrixMultiply(&worldView, &world_, &view_);
    D3DXMatrixMultiply(&worldViewProjection_, &worldView, &projection_);
    combinedDirty_ = false;
  }
  const auto& m = worldViewProjection_.m;
  const bool lit = renderStates_[D3DRS_LIGHTING] != 0;
  const D3DCOLOR ambient = renderStates_[D3DRS_AMBIENT];
  const bool hasDiffuse = (fvf_ & D3DFVF_DIFFUSE) != 0;

  // Slot 0 holds vertex `first`, so DrawTriangle takes numbers counted from there. Shrinking a
  // vector keeps its memory, and later draws of similar size allocate nothing.
  clipVertices_.resize(count);
  outcodes_.resize(count);
  const auto* bytes = static_cast<const unsigned char*>(vertexData) +
                      static_cast<std::size_t>(first) * vertexStride;
  for (std::uint32_t i = 0; i < count; ++i, bytes += vertexStride) {
    float p[3];
    // Copied bytewise because caller memory and stride need not be aligned for floats.
    std::memcpy(p, bytes, sizeof p);
    D3DCOLOR color = 0xFFFFFFFFu;
    if (hasDiffuse) std::memcpy(&color, bytes + diffuseOffset, sizeof color);
    if (lit) {
      std::uint32_t lighted = color & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        // Adding 127 before dividing by 255 rounds to the nearest level: a channel of 100 under
        // ambient 130 gives 13000, and 13127 / 255 is 51, where plain division would give 50.
        const std::uint32_t c = ((color >> shift) & 0xFF) * ((ambient >> shift) & 0xFF);
        lighted |= ((c + 127) / 255) << shift;
      }
      color = lighted;
    }
    ClipVertex& v = clipVertices_[i];
    v.x = p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0] + m[3][0];
    v.y = p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1] + m[3][1];
    v.z = p[0] * m[0][2] + p[1] * m[1][2] + p[2] * m[2][2] + m[3][2];
    v.w = p[0] * m[0][3] + p[1] * m[1][3] + p[2] * m[2][3] + m[3][3];
    v.a = static_cast<float>(color >> 24);
    v.r = static_cast<float>((color >> 16) & 0xFF);
    v.g = static_cast<float>((color >> 8) & 0xFF);
    v.b = static_cast<float>(color & 0xFF);
    // One bit per clip plane the vertex lies outside of (see kPlanes in DrawTriangle).
    std::uint8_t code = 0;
    // The tests are negated comparisons, so a NaN coordinate counts as outside. Bit n must belong
    // to plane n of the distance function in DrawTriangle, which picks the planes to clip by these
    // bits.
    if (!(v.z >= 0.0f)) code |= 1;
    if (!(v.z <= v.w)) code |= 2;
    if (!(v.w >= kMinClipW)) code |= 4;
    if (!(v.x >= -kGuardBand * v.w)) code |= 8;
    if (!(v.x <= kGuardBand * v.w)) code |= 16;
    if (!(v.y >= -kGuardBand * v.w)) code |= 32;
    if (!(v.y <= kGuardBand * v.w)) code |= 64;
    outcodes_[i] = code;
  }

  // The settings are captured once per draw call, so DrawTriangle does not look up render states
  // for each triangle. The buffer pointers are taken anew as well, since a Reset may have moved
  // the storage.
  raster_ = CurrentRasterState();
  rasterTarget_.color = BackBuffer();
  rasterTarget_.depth = hasDepth_ ? depth_.data() : nullptr;
  rasterTarget_.depthStride = static_cast<int>(params_.BackBufferWidth);
  rasterTarget_.clip = OverlayTarget().clip;
  const std::uint32_t cull = renderStates_[D3DRS_CULLMODE];
  cullClockwise_ = cull == D3DCULL_CW;
  cullCounterClockwise_ = cull == D3DCULL_CCW;
  depthIsW_ = renderStates_[D3DRS_ZENABLE] == D3DZB_USEW && wBufferUsable_;
  return D3D_OK;
}

void IDirect3DDevice9::DrawTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const std::uint8_t codeA = outcodes_[a], codeB = outcodes_[b], codeC = outcodes_[c];
  // A bit common to all three codes means one plane has the whole triangle outside: 8, 9 and 8
  // share bit 8, beyond the left guard band. Codes 8 and 16 share none, as such a triangle may
  // cross the view.
  if (codeA & codeB & codeC) return;  // wholly outside one plane

  // Up to 3 + 7 corners after clipping against the seven planes.
  constexpr int kMaxCorners = 10;
  ClipVertex polygon[kMaxCorners];
  int corners = 3;
  polygon[0] = clipVertices_[a];
  polygon[1] = clipVertices_[b];
  polygon[2] = clipVertices_[c];

  if (codeA | codeB | codeC) {
    // Sutherland-Hodgman in clip space; each plane's distance is >= 0 inside.
    auto distance = [](int plane, const ClipVertex& v) {
      switch (plane) {
        case 0:
          return v.z;  // near: z >= 0
        case 1:
          return v.w - v.z;  // far: z <= w
        case 2:
          return v.w - kMinClipW;  // in front of the eye
        case 3:
          return v.x + kGuardBand * v.w;  // guard band, left
        case 4:
          return kGuardBand * v.w - v.x;  // right
        case 5:
          return v.y + kGuardBand * v.w;  // bottom
        default:
          return kGuardBand * v.w - v.y;  // top
      }
    };
    const std::uint8_t planes = codeA | codeB | codeC;
    for (int plane = 0; plane < 7 && corners >= 3; ++plane) {
      // A plane that no original vertex violates cannot be violated by points between them, so it
      // is skipped.
      if (!(planes & (1u << plane))) continue;
      ClipVertex next[kMaxCorners];
      int kept = 0;
      for (int i = 0; i < corners; ++i) {
        const ClipVertex& p = polygon[i];
        const ClipVertex& q = polygon[(i + 1) % corners];
        const float dp = distance(plane, p), dq = distance(plane, q);
        if (dp >= 0.0f) next[kept++] = p;
        if ((dp >= 0.0f) != (dq >= 0.0f)) {
          // The two distances have different signs here, so the divisor is never zero. With p.z =
          // 1 and q.z = -3 on the near plane, t = 1 / 4 and the new z is 0. Colours are
          // interpolated before the division by w, where they are still linear along the edge.
          const float t = dp / (dp - dq);
          ClipVertex& r = next[kept++];
          r.x = p.x + t * (q.x - p.x);
          r.y = p.y + t * (q.y - p.y);
          r.z = p.z + t * (q.z - p.z);
          r.w = p.w + t * (q.w - p.w);
          r.r = p.r + t * (q.r - p.r);
          r.g = p.g + t * (q.g - p.g);
          r.b = p.b + t * (q.b - p.b);
          r.a = p.a + t * (q.a - p.a);
        }
      }
      corners = kept;
      std::copy(next, next + kept, polygon);
    }
    if (corners < 3) return;
  }

  // Perspective division and the viewport: pixel centres at whole numbers, y down.
  const float halfWidth = 0.5f * static_cast<float>(viewport_.Width);
  const float halfHeight = 0.5f * static_cast<float>(viewport_.Height);
  const float left = static_cast<float>(viewport_.X), top = static_cast<float>(viewport_.Y);
  const float depthScale = viewport_.MaxZ - viewport_.MinZ;
  RasterVertex screen[kMaxCorners];
  for (int i = 0; i < corners; ++i) {
    const ClipVertex& v = polygon[i];
    // Clipping has kept w positive, at about kMinClipW or more, so the division is sound and the
    // signs of x and y survive.
    const float invW = 1.0f / v.w;
    RasterVertex& s = screen[i];
    // A viewport of 800 by 600 at the origin sends the centre of the view to (400, 300) and x / w
    // = 1 to 800. The guard band limits x / w to 4 either way, so x stays between -1200 and 2000
    // there.
    s.x = left + (1.0f + v.x * invW) * halfWidth;
    s.y = top + (1.0f - v.y * invW) * halfHeight;
    // In W mode w = wFar_ gives -1, the key that Clear stores for z = 1, and half that distance
    // gives -2. The viewport's MinZ and MaxZ act only in Z mode.
    s.depth = depthIsW_ ? -wFar_ * invW : viewport_.MinZ + v.z * invW * depthScale;
    s.invW = invW;
    s.r = v.r;
    s.g = v.g;
    s.b = v.b;
    s.a = v.a;
  }

  // Culling by the winding seen on the screen: with y down, a positive signed area is a
  // clockwise turn for the viewer.
  if (cullClockwise_ || cullCounterClockwise_) {
    // Sums twice the signed area over the whole clipped polygon. The corners (0, 0), (10, 0), (0,
    // 10) give 100, clockwise on a screen with y down, so the default counter-clockwise culling
    // keeps them. An area of exactly 0 is not culled here.
    float area = 0.0f;
    for (int i = 0; i < corners; ++i) {
      const RasterVertex& p = screen[i];
      const RasterVertex& q = screen[(i + 1) % corners];
      area += p.x * q.y - q.x * p.y;
    }
    if ((cullCounterClockwise_ && area < 0.0f) || (cullClockwise_ && area > 0.0f)) return;
  }
  // The clipped polygon is convex, so a fan from its first corner covers it: five corners give
  // three triangles.
  for (int i = 1; i + 1 < corners; ++i) {
    RasterizeTriangle(rasterTarget_, raster_, screen[0], screen[i], screen[i + 1]);
  }
}

// The caller's memory must hold the full vertex count at the given stride, as its size cannot be
// checked here. Zero primitives inside a scene succeed without reading any memory.
HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                                          const void* vertexData, std::uint32_t vertexStride) {
  if (!inScene_ || primitiveCount > kMaxPrimitivesPerCall) return D3DERR_INVALIDCALL;
  const std::uint32_t vertices = VertexCount(type, primitiveCount);
  if (vertices == 0 && primitiveCount > 0) return D3DERR_INVALIDCALL;
  if (primitiveCount == 0) return D3D_OK;
  const HRESULT hr = PrepareVertices(vertexData, vertexStride, 0, vertices);
  if (FAILED(hr)) return hr;
  for (std::uint32_t i = 0; i < primitiveCount; ++i) {
    const auto t = TriangleVertices(type, i);
    DrawTriangle(t[0], t[1], t[2]);
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(
    D3DPRIMITIVETYPE type, std::uint32_t minVertexIndex, std::uint32_t numVertices,
    std::uint32_t primitiveCount, const void* indexData, D3DFORMAT indexFormat,
    const void* vertexData, std::uint32_t vertexStride) {
  if (!inScene_ || primitiveCount > kMaxPrimitivesPerCall || !indexData ||
      (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32) ||
      numVertices > kMaxPrimitivesPerCall) {
    return D3DERR_INVALIDCALL;
  }
  const std::uint32_t indices = VertexCount(type, primitiveCount);
  if (indices == 0 && primitiveCount > 0) return D3DERR_INVALIDCALL;
  if (primitiveCount == 0) return D3D_OK;
  // Reads through memcpy, so the index data need not be aligned, and widens 16-bit indices so that
  // the code below handles one type.
  auto indexAt = [&](std::uint32_t i) -> std::uint32_t {
    if (indexFormat == D3DFMT_INDEX16) {
      std::uint16_t value;
      std::memcpy(&value, static_cast<const unsigned char*>(indexData) + 2 * std::size_t{i}, 2);
      return value;
    }
    std::uint32_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(indexData) + 4 * std::size_t{i}, 4);
    return value;
  };
  // Every index is checked before any drawing, so a bad one leaves the buffers untouched.
  // Subtracting after the lower test cannot wrap, whereas minVertexIndex + numVertices could: with
  // 100 and 50, index 149 gives 49 and passes, while 150 gives 50 and fails.
  for (std::uint32_t i = 0; i < indices; ++i) {
    const std::uint32_t index = indexAt(i);
    if (index < minVertexIndex || index - minVertexIndex >= numVertices) return D3DERR_INVALIDCALL;
  }
  const HRESULT hr = PrepareVertices(vertexData, vertexStride, minVertexIndex, numVertices);
  if (FAILED(hr)) return hr;
  for (std::uint32_t i = 0; i < primitiveCount; ++i) {
    const auto t = TriangleVertices(type, i);
    // Only the vertices from minVertexIndex on were transformed, into slots starting at 0, so each
    // index is shifted to match.
    DrawTriangle(indexAt(t[0]) - minVertexIndex, indexAt(t[1]) - minVertexIndex,
                 indexAt(t[2]) - minVertexIndex);
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice9::PresentTo(const platform::Framebuffer& destination,
                                    const RECT* sourceRect, const RECT* destRect) {
  if (inScene_) return D3DERR_INVALIDCALL;
  // A destination without pixels or area, such as a minimised window's, counts as success with
  // nothing to do.
  if (!destination.pixels || destination.width <= 0 || destination.height <= 0) return D3D_OK;
  const platform::Framebuffer back = BackBuffer();
  // The source is trimmed to the back buffer here because StretchCopy clips only the destination.
  const platform::Rect src = sourceRect ? Intersect(*sourceRect, back.bounds()) : back.bounds();
  const platform::Rect dst = destRect ? *destRect : destination.bounds();
  StretchCopy(back, src, destination, dst);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT* sourceRect, const RECT* destRect,
                                  PresentTarget* destWindow, const void* dirtyRegion) {
  (void)dirtyRegion;  // the whole rectangle is always copied
  // An explicit window wins over the device window of the parameters, and the focus window comes
  // last.
  PresentTarget* window = destWindow              ? destWindow
                          : params_.hDeviceWindow ? params_.hDeviceWindow
                                                  : focusWindow_;
  if (!window || inScene_) return D3DERR_INVALIDCALL;
  // Asked for on every call, since the window may have been resized, and used for both the copy
  // and the notice so that they concern the same framebuffer.
  const platform::Framebuffer client = window->ClientArea();
  const HRESULT hr = PresentTo(client, sourceRect, destRect);
  if (SUCCEEDED(hr) && client.pixels) {
    // The window hears only of the part inside its client area, and is not called when nothing of
    // destRect lies there.
    const platform::Rect area = Intersect(destRect ? *destRect : client.bounds(), client.bounds());
    if (!area.empty()) window->Presented(area);
  }
  return hr;
}

}  // namespace quorb::d3d9
