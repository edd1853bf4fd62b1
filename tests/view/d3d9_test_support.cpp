/*
 * Prepares devices and geometry for drawing tests and reads the result out of the back buffer.
 * CreateTestDevice sets no transforms, so corners from PixelVertex reach the pixels they were
 * computed from, and Pixel or Picture then looks up what was drawn. SetUpLikeTheProgram replaces
 * that plain state with a camera, blending and culling, so it has to run after CreateTestDevice.
 * StickerQuad and InnerBoxQuads supply four-corner strips in the cube's own coordinates for that
 * camera.
 */
#include "d3d9_test_support.h"

#include <cmath>

namespace quorb::d3d9::testing {

ReleasedPtr<IDirect3DDevice9> CreateTestDevice(const DeviceOptions& options) {
  ReleasedPtr<IDirect3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  if (!d3d) return nullptr;
  D3DPRESENT_PARAMETERS params;
  params.BackBufferWidth = static_cast<std::uint32_t>(options.width);
  params.BackBufferHeight = static_cast<std::uint32_t>(options.height);
  params.BackBufferFormat = options.format;
  params.EnableAutoDepthStencil = options.depth;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  IDirect3DDevice9* device = nullptr;
  // The IDirect3D9 object is released when this function returns, on success too, so the device
  // has to outlive it.
  if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                               D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &device))) {
    return nullptr;
  }
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetFVF(kColorVertexFvf);
  return ReleasedPtr<IDirect3DDevice9>(device);
}

ColorVertex PixelVertex(float px, float py, int width, int height, D3DCOLOR color, float z) {
  // For an 8 x 8 viewport, (4, 2) gives x = 4 / 4 - 1 = 0 and y = 1 - 2 / 4 = 0.5; y is turned
  // over because pixel rows run downwards.
  return {px / (0.5f * static_cast<float>(width)) - 1.0f,
          1.0f - py / (0.5f * static_cast<float>(height)), z, color};
}

std::uint32_t Pixel(IDirect3DDevice9* device, int x, int y) {
  return device->BackBuffer().row(y)[x];
}

std::string Picture(IDirect3DDevice9* device,
                    const std::vector<std::pair<std::uint32_t, char>>& legend) {
  const platform::Framebuffer fb = device->BackBuffer();
  std::string out;
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) {
      char c = '?';
      for (const auto& [color, symbol] : legend) {
        // The search runs on after a match, so a colour listed twice takes its later symbol.
        if (fb.row(y)[x] == color) c = symbol;
      }
      out.push_back(c);
    }
    out.push_back('\n');
  }
  return out;
}

D3DXMATRIX ProgramView() {
  const D3DXVECTOR3 eye(3, 3, 3), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  return view;
}

D3DXMATRIX ProgramProjection() {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 1.0f, 0.2f, 500.0f);
  return projection;
}

void SetUpLikeTheProgram(IDirect3DDevice9* device) {
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->SetFVF(kColorVertexFvf);
  const D3DXMATRIX projection = ProgramProjection(), view = ProgramView();
  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_WORLD, &world);
}

namespace {

// Cell 0 spans -1 to -0.3999, cell 1 -0.3333 to 0.2667 and cell 2 0.3333 to 1. The upper end is
// worked out from the unsnapped lower end, so the snapping has to come last.
void Cell(int e, float* lo, float* hi) {
  *lo = static_cast<float>(e - 1) * 0.6666f - 0.3333f;
  *hi = *lo + (e == 2 ? 0.6666f : 0.6f);
  // The sums come out within a rounding of +-0.9999, which the cube's edge replaces by +-1.
  auto snap = [](float* v) {
    if (std::abs(std::abs(*v) - 0.9999f) < 1e-5f) *v = *v < 0 ? -1.0f : 1.0f;
  };
  snap(lo);
  snap(hi);
}

}  // namespace

void StickerQuad(int face, int row, int column, D3DCOLOR color, ColorVertex out[4]) {
  // Row and column cells along their axes, as the face table gives them.
  const int rowCell = face == 2 ? 2 - row : row;
  const int columnCell = face == 4 ? 2 - column : column;
  float rl, rh, cl, ch;
  Cell(rowCell, &rl, &rh);
  Cell(columnCell, &cl, &ch);
  auto point = [&](float r, float c) -> D3DXVECTOR3 {
    switch (face) {
      case 0:
        return {c, 1.0f, r};  // Top: row along z, column along x
      case 1:
        return {c, -1.0f, r};  // Bottom
      case 2:
        return {c, r, 1.0f};  // Front: row along y, column along x
      case 3:
        return {c, r, -1.0f};  // Back
      case 4:
        return {1.0f, c, r};  // Left: row along z, column along y
      default:
        return {-1.0f, c, r};  // Right
    }
  };
  const D3DXVECTOR3 p[4] = {point(rl, cl), point(rl, ch), point(rh, cl), point(rh, ch)};
  // Exchanging corners 0 and 3 reverses both triangles of the strip but keeps their shared
  // diagonal 1-2, so the same square is covered. On face 0, for example, x (column) cross z (row)
  // is -y, while the face looks towards +y.
  const bool swap = face == 0 || face == 3 || face == 5;
  const int order[4] = {swap ? 3 : 0, 1, 2, swap ? 0 : 3};
  for (int i = 0; i < 4; ++i) out[i] = {p[order[i]].x, p[order[i]].y, p[order[i]].z, color};
}

void InnerBoxQuads(D3DCOLOR color, ColorVertex out[6][4]) {
  constexpr float e = 0.99f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const float plane = side == 0 ? e : -e;
      for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the end along the next axis and bit 1 the end along the one after,
        // which puts the four corners in strip order.
        const float a = (i & 1) ? e : -e, b = (i & 2) ? e : -e;
        float v[3];
        v[axis] = plane;
        v[(axis + 1) % 3] = a;
        v[(axis + 2) % 3] = b;
        out[axis * 2 + side][i] = {v[0], v[1], v[2], color};
      }
    }
  }
}

}  // namespace quorb::d3d9::testing
