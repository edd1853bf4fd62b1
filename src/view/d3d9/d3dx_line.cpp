/*
 * Draws a polyline by turning each segment into a rectangle of the line's width and handing it to
 * the rasterizer as two triangles. Draw takes the target and clip from the device, cuts the
 * segment's centre line near the viewport and blends with source alpha. Begin and End only keep a
 * flag that rejects wrong pairing; Draw does not look at it.
 */
#include "view/d3d9/d3dx_line.h"

#include <algorithm>
#include <cmath>

#include "view/d3d9/rasterizer.h"

namespace quorb::d3d9 {

namespace {

// Cuts segment p-q to the rectangle (Liang-Barsky); false when nothing of it is inside.
bool ClipSegment(float left, float top, float right, float bottom, D3DXVECTOR2* p, D3DXVECTOR2* q) {
  float t0 = 0.0f, t1 = 1.0f;
  const float dx = q->x - p->x, dy = q->y - p->y;
  // Each row reads t * denominator <= numerator for the part inside one edge. A negative
  // denominator means the segment enters there and raises t0, a positive one means it leaves and
  // lowers t1. For x from -5 to 15 between 0 and 10, t0 becomes 0.25 and t1 0.75, which gives x
  // from 0 to 10.
  const float edges[4][2] = {
      {-dx, p->x - left}, {dx, right - p->x}, {-dy, p->y - top}, {dy, bottom - p->y}};
  for (const auto& [denominator, numerator] : edges) {
    if (denominator == 0.0f) {
      if (numerator < 0.0f) return false;
      continue;
    }
    const float t = numerator / denominator;
    if (denominator < 0.0f) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const D3DXVECTOR2 start = *p;
  *p = {start.x + t0 * dx, start.y + t0 * dy};
  *q = {start.x + t1 * dx, start.y + t1 * dy};
  return true;
}

}  // namespace

HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line) {
  if (!device || !line) return D3DERR_INVALIDCALL;
  *line = new ID3DXLine(device);
  return D3D_OK;
}

ID3DXLine::ID3DXLine(IDirect3DDevice9* device) : device_(device) {
  device_->AddRef();
}

ID3DXLine::~ID3DXLine() {
  device_->Release();
}

HRESULT ID3DXLine::SetWidth(float width) {
  // Written as a negated comparison so that NaN is rejected along with negative widths.
  if (!(width >= 0.0f) || !std::isfinite(width)) return D3DERR_INVALIDCALL;
  width_ = width;
  return D3D_OK;
}

HRESULT ID3DXLine::SetAntialias(bool antialias) {
  antialias_ = antialias;
  return D3D_OK;
}

HRESULT ID3DXLine::Begin() {
  if (begun_) return D3DERR_INVALIDCALL;
  begun_ = true;
  return D3D_OK;
}

HRESULT ID3DXLine::End() {
  if (!begun_) return D3DERR_INVALIDCALL;
  begun_ = false;
  return D3D_OK;
}

HRESULT ID3DXLine::GetDevice(IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

HRESULT ID3DXLine::Draw(const D3DXVECTOR2* points, std::uint32_t count, D3DCOLOR color) {
  if (!points || !device_->InScene()) return D3DERR_INVALIDCALL;
  const RasterTarget target = device_->OverlayTarget();
  RasterState state;
  state.blend = true;
  state.srcBlend = D3DBLEND_SRCALPHA;
  state.dstBlend = D3DBLEND_INVSRCALPHA;
  state.targetHasAlpha = device_->BackBufferHasAlpha();

  const float halfWidth = std::max(width_, 1.0f) * 0.5f;
  // Clip a little outside the viewport so that the band's ends stay where they were.
  const float margin = halfWidth + 2.0f;
  // A cut end reaches at most halfWidth away from its clipped point, so with this margin it stays
  // at least 2 pixels outside the viewport.
  const float left = static_cast<float>(target.clip.left) - margin;
  const float top = static_cast<float>(target.clip.top) - margin;
  const float right = static_cast<float>(target.clip.right) + margin;
  const float bottom = static_cast<float>(target.clip.bottom) + margin;

  RasterVertex corner[4];
  for (RasterVertex& v : corner) SetVertexColor(&v, color);
  // Comparing i + 1 keeps a count of 0 from wrapping around; with 0 or 1 points nothing is drawn
  // and the call still succeeds.
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    D3DXVECTOR2 p = points[i], q = points[i + 1];
    // A point that is not finite drops only the segments that touch it.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y)) {
      continue;
    }
    const float length = std::hypot(q.x - p.x, q.y - p.y);
    if (length == 0.0f) continue;
    // The band's direction and half-width normal come from the whole segment, before clipping.
    const float nx = -(q.y - p.y) / length * halfWidth;
    const float ny = (q.x - p.x) / length * halfWidth;
    if (!ClipSegment(left, top, right, bottom, &p, &q)) continue;
    // A segment from (0, 0) to (10, 0) of width 4 has the normal (0, 2) and gives the corners (0,
    // 2), (10, 2), (10, -2) and (0, -2).
    corner[0].x = p.x + nx;
    corner[0].y = p.y + ny;
    corner[1].x = q.x + nx;
    corner[1].y = q.y + ny;
    corner[2].x = q.x - nx;
    corner[2].y = q.y - ny;
    corner[3].x = p.x - nx;
    corner[3].y = p.y - ny;
    RasterizeTriangle(target, state, corner[0], corner[1], corner[2]);
    RasterizeTriangle(target, state, corner[0], corner[2], corner[3]);
  }
  return D3D_OK;
}

}  // namespace quorb::d3d9
