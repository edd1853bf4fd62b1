// The D3DX-like line drawer: polylines of screen points in one colour, drawn straight into the
// device's back buffer (no depth test, alpha blended with source alpha), clipped to the viewport.
#pragma once

#include <cstdint>

#include "view/d3d9/d3d9_types.h"
#include "view/d3d9/d3dx_math.h"
#include "view/d3d9/device.h"

namespace quorb::d3d9 {

class ID3DXLine : public RefCounted {
 public:
  // Width in pixels across the line; widths below 1 draw as 1, so a line never breaks up.
  HRESULT SetWidth(float width);
  float GetWidth() const { return width_; }
  // Kept for callers that set it; lines are always drawn without anti-aliasing.
  HRESULT SetAntialias(bool antialias);
  bool GetAntialias() const { return antialias_; }

  // Begin and End bracket several Draw calls; a Draw outside them brackets itself.
  HRESULT Begin();
  HRESULT End();
  // Segments from each point to the next, inside a scene. A segment covers the pixels whose
  // centres lie inside the band of the line's width that runs from one point to the next;
  // centres exactly on the band's border follow the device's fill rule.
  HRESULT Draw(const D3DXVECTOR2* points, std::uint32_t count, D3DCOLOR color);

  HRESULT OnLostDevice() { return D3D_OK; }
  HRESULT OnResetDevice() { return D3D_OK; }
  HRESULT GetDevice(IDirect3DDevice9** device);

 private:
  friend HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line);
  explicit ID3DXLine(IDirect3DDevice9* device);
  ~ID3DXLine() override;

  IDirect3DDevice9* device_;
  float width_ = 1.0f;
  bool antialias_ = false;
  bool begun_ = false;
};

HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line);

}  // namespace quorb::d3d9
