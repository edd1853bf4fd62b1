#include "view/d3d9/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quorb::d3d9 {

namespace {

constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixel = std::int64_t{1} << kSubpixelBits;  // 1/256 pixel

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return -FloorDiv(-a, b);
}

// Edge from a to b; a sample p (in subpixels) is inside when
// dx * (p.y - ay) - dy * (p.x - ax) >= bias.
//
// Along a pixel row that is a bound on the column: px >= ceil(n / a) or px <= floor(m / b).
// Walking down the rows the numerator changes by a constant, so the bound is carried from row
// to row as a quotient and remainder (exact, like Bresenham's line), with no division per row.
class EdgeWalker {
 public:
  EdgeWalker(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
             std::int64_t firstRow) {
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    // With the interior on the positive side in y-down coordinates, a left edge runs upwards
    // and a top edge runs to the right; those keep the samples exactly on them.
    const std::int64_t bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1;
    const std::int64_t base = dx * (firstRow * kSubpixel - y0) + dy * x0;  // at column 0
    const std::int64_t perColumn = -dy * kSubpixel;
    const std::int64_t perRow = dx * kSubpixel;
    if (perColumn > 0) {
      kind_ = Kind::kLowerBound;  // px >= ceil((bias - base) / perColumn)
      divisor_ = perColumn;
      const std::int64_t n = bias - base;
      quotient_ = CeilDiv(n, divisor_);
      remainder_ = quotient_ * divisor_ - n;  // in [0, divisor)
      Split(-perRow);
    } else if (perColumn < 0) {
      kind_ = Kind::kUpperBound;  // px <= floor((base - bias) / -perColumn)
      divisor_ = -perColumn;
      const std::int64_t m = base - bias;
      quotient_ = FloorDiv(m, divisor_);
      remainder_ = m - quotient_ * divisor_;  // in [0, divisor)
      Split(perRow);
    } else {
      kind_ = Kind::kRowTest;  // the same for every column: base >= bias
      quotient_ = base - bias;
      stepQuotient_ = perRow;
    }
  }

  // Narrows [lo, hi] to this edge's columns on the current row.
  void Clip(std::int64_t* lo, std::int64_t* hi) const {
    switch (kind_) {
      case Kind::kLowerBound:
        *lo = std::max(*lo, quotient_);
        break;
      case Kind::kUpperBound:
        *hi = std::min(*hi, quotient_);
        break;
      case Kind::kRowTest:
        if (quotient_ < 0) *hi = *lo - 1;
        break;
    }
  }

  void NextRow() {
    switch (kind_) {
      case Kind::kLowerBound:
        quotient_ += stepQuotient_;
        remainder_ -= stepRemainder_;
        if (remainder_ < 0) {
          remainder_ += divisor_;
          ++quotient_;
        }
        break;
      case Kind::kUpperBound:
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        if (remainder_ >= divisor_) {
          remainder_ -= divisor_;
          ++quotient_;
        }
        break;
      case Kind::kRowTest:
        quotient_ += stepQuotient_;
        break;
    }
  }

 private:
  enum class Kind { kLowerBound, kUpperBound, kRowTest };

  // The numerator's change per row as whole divisors and a remainder in [0, divisor).
  void Split(std::int64_t perRow) {
    stepQuotient_ = FloorDiv(perRow, divisor_);
    stepRemainder_ = perRow - stepQuotient_ * divisor_;
  }

  Kind kind_;
  std::int64_t divisor_ = 1, quotient_ = 0, remainder_ = 0;
  std::int64_t stepQuotient_ = 0, stepRemainder_ = 0;
};

// a(x, y) = at0 + ddx * (x - x0) + ddy * (y - y0) over the triangle's plane.
struct Plane {
  float at0 = 0.0f, ddx = 0.0f, ddy = 0.0f;
  float At(float x, float y, float x0, float y0) const {
    return at0 + ddx * (x - x0) + ddy * (y - y0);
  }
};

struct Setup {
  float x0, y0;  // snapped position of the first vertex, in pixels
  float dx1, dy1, dx2, dy2, det;

  Plane PlaneOf(float a0, float a1, float a2) const {
    const float d1 = a1 - a0, d2 = a2 - a0;
    return {a0, (d1 * dy2 - d2 * dy1) / det, (dx1 * d2 - dx2 * d1) / det};
  }
};

enum class Blend { kOpaque, kSrcAlpha, kGeneric };

// round(x / 255) for 0 <= x <= 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) {
  return (x + 128 + ((x + 128) >> 8)) >> 8;
}

inline bool DepthPasses(D3DCMPFUNC func, float key, float stored) {
  switch (func) {
    case D3DCMP_NEVER:
      return false;
    case D3DCMP_LESS:
      return key < stored;
    case D3DCMP_EQUAL:
      return key == stored;
    case D3DCMP_LESSEQUAL:
      return key <= stored;
    case D3DCMP_GREATER:
      return key > stored;
    case D3DCMP_NOTEQUAL:
      return key != stored;
    case D3DCMP_GREATEREQUAL:
      return key >= stored;
    case D3DCMP_ALWAYS:
      return true;
  }
  return true;
}

std::uint32_t Factor(D3DBLEND blend, std::uint32_t s, std::uint32_t sa, std::uint32_t d,
                     std::uint32_t da) {
  switch (blend) {
    case D3DBLEND_ZERO:
      return 0;
    case D3DBLEND_ONE:
      return 255;
    case D3DBLEND_SRCCOLOR:
      return s;
    case D3DBLEND_INVSRCCOLOR:
      return 255 - s;
    case D3DBLEND_SRCALPHA:
      return sa;
    case D3DBLEND_INVSRCALPHA:
      return 255 - sa;
    case D3DBLEND_DESTALPHA:
      return da;
    case D3DBLEND_INVDESTALPHA:
      return 255 - da;
    case D3DBLEND_DESTCOLOR:
      return d;
    case D3DBLEND_INVDESTCOLOR:
      return 255 - d;
  }
  return 255;
}

std::uint32_t BlendGeneric(const RasterState& state, std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t sa = src >> 24;
  const std::uint32_t da = state.targetHasAlpha ? dst >> 24 : 255;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    const std::uint32_t sf = Factor(state.srcBlend, s, sa, d, da);
    const std::uint32_t df = Factor(state.dstBlend, s, sa, d, da);
    out |= std::min<std::uint32_t>(255, (s * sf + d * df + 127) / 255) << shift;
  }
  return out;
}

inline std::uint32_t BlendSrcAlpha(std::uint32_t src, std::uint32_t dst, bool targetHasAlpha) {
  const std::uint32_t a = src >> 24, ia = 255 - a;
  const std::uint32_t r = Div255(((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * ia);
  const std::uint32_t g = Div255(((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * ia);
  const std::uint32_t b = Div255((src & 0xFF) * a + (dst & 0xFF) * ia);
  const std::uint32_t outA = targetHasAlpha ? Div255(a * a + (dst >> 24) * ia) : 255;
  return (outA << 24) | (r << 16) | (g << 8) | b;
}

inline std::uint32_t Channel(float c) {
  return static_cast<std::uint32_t>(std::clamp(c, 0.0f, 255.0f) + 0.5f);
}

inline std::uint32_t Pack(float r, float g, float b, float a) {
  return (Channel(a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
}

struct Interpolants {
  Plane depth, invW, r, g, b, a;  // colour planes hold c/w
};

// One pixel row from column lo to hi (inclusive), all inside the triangle.
// kLessEqual: the depth test is the default D3DCMP_LESSEQUAL, compiled in; otherwise the
// state's function is looked up per pixel.
template <bool kDepthTest, bool kLessEqual, bool kDepthWrite, bool kGradient, Blend kBlend>
void FillSpan(const RasterState& state, const Setup& setup, const Interpolants& in,
              std::uint32_t flatColor, std::uint32_t* colorRow, float* depthRow, int lo, int hi,
              int py) {
  const float fx = static_cast<float>(lo), fy = static_cast<float>(py);
  float z = in.depth.At(fx, fy, setup.x0, setup.y0);
  const float dz = in.depth.ddx;
  float iw = 0, rw = 0, gw = 0, bw = 0, aw = 0;
  if constexpr (kGradient) {
    iw = in.invW.At(fx, fy, setup.x0, setup.y0);
    rw = in.r.At(fx, fy, setup.x0, setup.y0);
    gw = in.g.At(fx, fy, setup.x0, setup.y0);
    bw = in.b.At(fx, fy, setup.x0, setup.y0);
    aw = in.a.At(fx, fy, setup.x0, setup.y0);
  }
  const std::uint32_t alphaFill = state.targetHasAlpha ? 0u : 0xFF000000u;
  if constexpr (!kGradient && kBlend == Blend::kOpaque && (!kDepthTest || kLessEqual)) {
    // The common case of the program's stickers and box: one colour, the default depth test.
    // Written without branches and with each depth computed from the span's start, so that
    // the compiler can run several pixels at once.
    const std::uint32_t color = flatColor | alphaFill;
    std::uint32_t* out = colorRow + lo;
    float* depth = kDepthTest || kDepthWrite ? depthRow + lo : nullptr;
    const int count = hi - lo + 1;
    for (int i = 0; i < count; ++i) {
      const float key = z + dz * static_cast<float>(i);
      if constexpr (kDepthTest) {
        // All ones where the pixel passes: select by masks rather than by branches.
        const std::uint32_t mask = 0u - static_cast<std::uint32_t>(key <= depth[i]);
        out[i] = (color & mask) | (out[i] & ~mask);
        if constexpr (kDepthWrite) {
          depth[i] = std::bit_cast<float>((std::bit_cast<std::uint32_t>(key) & mask) |
                                          (std::bit_cast<std::uint32_t>(depth[i]) & ~mask));
        }
      } else {
        out[i] = color;
        if constexpr (kDepthWrite) depth[i] = key;
      }
    }
    return;
  }
  for (int px = lo; px <= hi; ++px) {
    bool pass = true;
    if constexpr (kDepthTest) {
      pass = kLessEqual ? z <= depthRow[px] : DepthPasses(state.depthFunc, z, depthRow[px]);
    }
    if (pass) {
      std::uint32_t color = flatColor;
      if constexpr (kGradient) {
        const float w = 1.0f / std::max(iw, 1e-30f);
        color = Pack(rw * w, gw * w, bw * w, aw * w);
      }
      if constexpr (kBlend == Blend::kOpaque) {
        colorRow[px] = color | alphaFill;
      } else if constexpr (kBlend == Blend::kSrcAlpha) {
        colorRow[px] = BlendSrcAlpha(color, colorRow[px], state.targetHasAlpha);
      } else {
        colorRow[px] = BlendGeneric(state, color, colorRow[px]) | alphaFill;
      }
      if constexpr (kDepthWrite) depthRow[px] = z;
    }
    z += dz;
    if constexpr (kGradient) {
      iw += in.invW.ddx;
      rw += in.r.ddx;
      gw += in.g.ddx;
      bw += in.b.ddx;
      aw += in.a.ddx;
    }
  }
}

using SpanFiller = void (*)(const RasterState&, const Setup&, const Interpolants&, std::uint32_t,
                            std::uint32_t*, float*, int, int, int);

template <bool kDepthTest, bool kLessEqual, bool kDepthWrite, bool kGradient>
SpanFiller PickBlend(Blend blend) {
  switch (blend) {
    case Blend::kOpaque:
      return &FillSpan<kDepthTest, kLessEqual, kDepthWrite, kGradient, Blend::kOpaque>;
    case Blend::kSrcAlpha:
      return &FillSpan<kDepthTest, kLessEqual, kDepthWrite, kGradient, Blend::kSrcAlpha>;
    case Blend::kGeneric:
      return &FillSpan<kDepthTest, kLessEqual, kDepthWrite, kGradient, Blend::kGeneric>;
  }
  return nullptr;
}

template <bool kDepthTest, bool kLessEqual, bool kDepthWrite>
SpanFiller PickGradient(bool gradient, Blend blend) {
  return gradient ? PickBlend<kDepthTest, kLessEqual, kDepthWrite, true>(blend)
                  : PickBlend<kDepthTest, kLessEqual, kDepthWrite, false>(blend);
}

SpanFiller PickFiller(const RasterState& state, bool depthTest, bool depthWrite, bool gradient,
                      Blend blend) {
  if (!depthTest) {
    return depthWrite ? PickGradient<false, false, true>(gradient, blend)
                      : PickGradient<false, false, false>(gradient, blend);
  }
  if (state.depthFunc == D3DCMP_LESSEQUAL) {
    return depthWrite ? PickGradient<true, true, true>(gradient, blend)
                      : PickGradient<true, true, false>(gradient, blend);
  }
  return depthWrite ? PickGradient<true, false, true>(gradient, blend)
                    : PickGradient<true, false, false>(gradient, blend);
}

bool Usable(const RasterVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::abs(v.x) <= kMaxRasterCoordinate &&
         std::abs(v.y) <= kMaxRasterCoordinate && std::isfinite(v.depth) && std::isfinite(v.invW);
}

bool SameColor(const RasterVertex& a, const RasterVertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

void SetVertexColor(RasterVertex* vertex, D3DCOLOR color) {
  vertex->a = static_cast<float>(color >> 24);
  vertex->r = static_cast<float>((color >> 16) & 0xFF);
  vertex->g = static_cast<float>((color >> 8) & 0xFF);
  vertex->b = static_cast<float>(color & 0xFF);
}

void RasterizeTriangle(const RasterTarget& target, const RasterState& state, const RasterVertex& v0,
                       const RasterVertex& v1, const RasterVertex& v2) {
  if (!Usable(v0) || !Usable(v1) || !Usable(v2) || target.clip.empty()) return;
  const RasterVertex* p[3] = {&v0, &v1, &v2};

  // Snap to the subpixel grid; every coverage decision below is exact integer arithmetic.
  std::int64_t sx[3], sy[3];
  for (int i = 0; i < 3; ++i) {
    sx[i] = std::llround(p[i]->x * static_cast<float>(kSubpixel));
    sy[i] = std::llround(p[i]->y * static_cast<float>(kSubpixel));
  }
  std::int64_t area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sy[1] - sy[0]) * (sx[2] - sx[0]);
  if (area == 0) return;
  if (area < 0) {  // make the interior the positive side of every edge
    std::swap(p[1], p[2]);
    std::swap(sx[1], sx[2]);
    std::swap(sy[1], sy[2]);
    area = -area;
  }

  // Pixel centres inside the bounding box, limited to the clip rectangle.
  const std::int64_t minX =
      std::max<std::int64_t>(target.clip.left, CeilDiv(std::min({sx[0], sx[1], sx[2]}), kSubpixel));
  const std::int64_t maxX = std::min<std::int64_t>(
      target.clip.right - 1, FloorDiv(std::max({sx[0], sx[1], sx[2]}), kSubpixel));
  const std::int64_t minY =
      std::max<std::int64_t>(target.clip.top, CeilDiv(std::min({sy[0], sy[1], sy[2]}), kSubpixel));
  const std::int64_t maxY = std::min<std::int64_t>(
      target.clip.bottom - 1, FloorDiv(std::max({sy[0], sy[1], sy[2]}), kSubpixel));
  if (minX > maxX || minY > maxY) return;

  // Attribute planes over the snapped positions, so they agree with the coverage.
  const float scale = 1.0f / static_cast<float>(kSubpixel);
  Setup setup{};
  setup.x0 = static_cast<float>(sx[0]) * scale;
  setup.y0 = static_cast<float>(sy[0]) * scale;
  setup.dx1 = static_cast<float>(sx[1] - sx[0]) * scale;
  setup.dy1 = static_cast<float>(sy[1] - sy[0]) * scale;
  setup.dx2 = static_cast<float>(sx[2] - sx[0]) * scale;
  setup.dy2 = static_cast<float>(sy[2] - sy[0]) * scale;
  setup.det = static_cast<float>(area) * scale * scale;

  Interpolants in;
  in.depth = setup.PlaneOf(p[0]->depth, p[1]->depth, p[2]->depth);

  // Flat shading takes the first vertex as given, before the winding swap above.
  const bool flat = state.flatShading || (SameColor(v0, v1) && SameColor(v0, v2));
  const std::uint32_t flatColor = Pack(v0.r, v0.g, v0.b, v0.a);
  if (!flat) {
    in.invW = setup.PlaneOf(p[0]->invW, p[1]->invW, p[2]->invW);
    in.r = setup.PlaneOf(p[0]->r * p[0]->invW, p[1]->r * p[1]->invW, p[2]->r * p[2]->invW);
    in.g = setup.PlaneOf(p[0]->g * p[0]->invW, p[1]->g * p[1]->invW, p[2]->g * p[2]->invW);
    in.b = setup.PlaneOf(p[0]->b * p[0]->invW, p[1]->b * p[1]->invW, p[2]->b * p[2]->invW);
    in.a = setup.PlaneOf(p[0]->a * p[0]->invW, p[1]->a * p[1]->invW, p[2]->a * p[2]->invW);
  }

  Blend blend = Blend::kOpaque;
  if (state.blend) {
    const bool srcAlpha =
        state.srcBlend == D3DBLEND_SRCALPHA && state.dstBlend == D3DBLEND_INVSRCALPHA;
    const bool opaqueSource =
        flat ? (flatColor >> 24) == 255 : v0.a == 255.0f && v1.a == 255.0f && v2.a == 255.0f;
    if (!srcAlpha) {
      blend = Blend::kGeneric;
    } else if (!opaqueSource) {
      blend = Blend::kSrcAlpha;  // an opaque source under src-alpha blending is a plain copy
    }
  }
  const bool depthTest = state.depthTest && target.depth != nullptr;
  const bool depthWrite = depthTest && state.depthWrite;
  const SpanFiller fill = PickFiller(state, depthTest, depthWrite, !flat, blend);

  EdgeWalker edges[3] = {EdgeWalker(sx[0], sy[0], sx[1], sy[1], minY),
                         EdgeWalker(sx[1], sy[1], sx[2], sy[2], minY),
                         EdgeWalker(sx[2], sy[2], sx[0], sy[0], minY)};
  for (std::int64_t py = minY; py <= maxY; ++py) {
    std::int64_t lo = minX, hi = maxX;
    for (EdgeWalker& e : edges) {
      e.Clip(&lo, &hi);
      e.NextRow();
    }
    if (lo > hi) continue;
    const int row = static_cast<int>(py);
    float* depthRow =
        target.depth ? target.depth + static_cast<long>(row) * target.depthStride : nullptr;
    fill(state, setup, in, flatColor, target.color.row(row), depthRow, static_cast<int>(lo),
         static_cast<int>(hi), row);
  }
}

}  // namespace quorb::d3d9
