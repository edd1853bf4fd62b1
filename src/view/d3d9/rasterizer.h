// The one seam of the software device: fill a screen-space triangle into a colour buffer and a
// depth buffer under a small set of fixed-function states. Everything above it (transforms,
// clipping, culling, lines) reduces to calls of RasterizeTriangle.
//
// Coverage follows the customary rule of this 3D layer: a pixel is covered when its centre,
// which sits at whole-number coordinates, lies inside the triangle; a centre exactly on an edge
// belongs to the triangle only if that edge is a top edge (horizontal, interior below) or a left
// edge. Two triangles sharing an edge therefore never both cover, nor both miss, a pixel on it.
// Vertex positions are snapped to 1/256 pixel and edges are evaluated in exact integers.
#pragma once

#include <cstdint>

#include "platform/framebuffer.h"
#include "view/d3d9/d3d9_types.h"

namespace quorb::d3d9 {

struct RasterVertex {
  float x = 0.0f;  // pixels, y down
  float y = 0.0f;
  // Depth key, linear across the screen, compared as given (smaller is nearer for LESS...).
  float depth = 0.0f;
  // 1/w of the vertex: colours are interpolated linearly in c/w and 1/w, which is what makes
  // them perspective-correct. Screen-space drawing passes 1.
  float invW = 1.0f;
  float r = 0.0f;  // colour channels in 0..255
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

struct RasterState {
  bool depthTest = false;
  D3DCMPFUNC depthFunc = D3DCMP_LESSEQUAL;
  bool depthWrite = false;
  bool blend = false;
  D3DBLEND srcBlend = D3DBLEND_ONE;
  D3DBLEND dstBlend = D3DBLEND_ZERO;
  bool flatShading = false;  // the whole triangle in the first vertex's colour
  // False for a target without an alpha channel (X8R8G8B8): stored alpha is always 0xFF.
  bool targetHasAlpha = false;
};

struct RasterTarget {
  platform::Framebuffer color;
  float* depth = nullptr;  // one key per pixel, depthStride keys per row; null when none
  int depthStride = 0;
  platform::Rect clip;  // the pixels that may be written; must lie inside `color`
};

// Positions farther than this from the origin are refused whole; callers clip before.
inline constexpr float kMaxRasterCoordinate = 1 << 20;

void RasterizeTriangle(const RasterTarget& target, const RasterState& state, const RasterVertex& v0,
                       const RasterVertex& v1, const RasterVertex& v2);

// Colour channels of a D3DCOLOR as RasterVertex wants them.
void SetVertexColor(RasterVertex* vertex, D3DCOLOR color);

}  // namespace quorb::d3d9
