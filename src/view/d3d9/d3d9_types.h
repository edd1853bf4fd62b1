// The plain types, enumerations and result codes of the Direct3D-9-like device, with the names
// and numbers the program's drawing code is written against. Every declaration is our own; the
// values are the customary ones, so that the drawing code reads as such code always has.
#pragma once

#include <cstdint>

#include "platform/framebuffer.h"

namespace quorb::d3d9 {

using HRESULT = std::int32_t;
using D3DCOLOR = std::uint32_t;  // 0xAARRGGBB
using RECT = platform::Rect;     // left, top inclusive; right, bottom exclusive

inline constexpr bool SUCCEEDED(HRESULT hr) {
  return hr >= 0;
}
inline constexpr bool FAILED(HRESULT hr) {
  return hr < 0;
}

namespace detail {
// Failure codes have the top bit set; the casts keep their usual 32-bit spellings readable.
constexpr HRESULT Code(std::uint32_t bits) {
  return static_cast<HRESULT>(bits);
}
}  // namespace detail

inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = detail::Code(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = detail::Code(0x8007000Eu);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = detail::Code(0x8876086Au);
inline constexpr HRESULT D3DERR_INVALIDCALL = detail::Code(0x8876086Cu);
inline constexpr HRESULT D3DXERR_INVALIDMESH = detail::Code(0x88760B55u);
inline constexpr HRESULT D3DXERR_INVALIDDATA = detail::Code(0x88760B59u);
inline constexpr HRESULT D3DXERR_LOADEDMESHASNODATA = detail::Code(0x88760B5Au);

inline constexpr std::uint32_t D3D_SDK_VERSION = 32;
inline constexpr std::uint32_t D3DADAPTER_DEFAULT = 0;

constexpr D3DCOLOR D3DCOLOR_ARGB(std::uint32_t a, std::uint32_t r, std::uint32_t g,
                                 std::uint32_t b) {
  return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr D3DCOLOR D3DCOLOR_XRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return D3DCOLOR_ARGB(0xFF, r, g, b);
}
// Components in 0..1, each rounded to the nearest of 0..255 (clamped).
D3DCOLOR D3DCOLOR_COLORVALUE(float r, float g, float b, float a);

enum D3DFORMAT : std::uint32_t {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_D32 = 71,
  D3DFMT_D24S8 = 75,
  D3DFMT_D16 = 80,
  D3DFMT_INDEX16 = 101,
  D3DFMT_INDEX32 = 102,
};

enum D3DDEVTYPE : std::uint32_t {
  D3DDEVTYPE_HAL = 1,
  D3DDEVTYPE_REF = 2,
  D3DDEVTYPE_SW = 3,
};

// CreateDevice behaviour flags.
inline constexpr std::uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr std::uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr std::uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

enum D3DMULTISAMPLE_TYPE : std::uint32_t { D3DMULTISAMPLE_NONE = 0 };

enum D3DSWAPEFFECT : std::uint32_t {
  D3DSWAPEFFECT_DISCARD = 1,
  D3DSWAPEFFECT_FLIP = 2,
  D3DSWAPEFFECT_COPY = 3,
};

inline constexpr std::uint32_t D3DPRESENTFLAG_VIDEO = 0x10;
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

enum D3DRENDERSTATETYPE : std::uint32_t {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_SHADEMODE = 9,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_LASTPIXEL = 16,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
  D3DRS_SPECULARENABLE = 29,
  D3DRS_STENCILENABLE = 52,
  D3DRS_CLIPPING = 136,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
  D3DRS_COLORVERTEX = 141,
  D3DRS_NORMALIZENORMALS = 143,
  D3DRS_BLENDOP = 171,
  D3DRS_SCISSORTESTENABLE = 174,
};
// Render states are kept in a table of this many entries; larger numbers are rejected.
inline constexpr std::uint32_t kRenderStateCount = 256;

enum D3DZBUFFERTYPE : std::uint32_t {
  D3DZB_FALSE = 0,
  D3DZB_TRUE = 1,  // depth is z/w
  D3DZB_USEW = 2,  // depth is w, the eye distance along the view axis
};

enum D3DCULL : std::uint32_t {
  D3DCULL_NONE = 1,
  D3DCULL_CW = 2,   // removes triangles that run clockwise on the screen
  D3DCULL_CCW = 3,  // removes triangles that run counter-clockwise on the screen
};

enum D3DCMPFUNC : std::uint32_t {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};

enum D3DBLEND : std::uint32_t {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
};

enum D3DBLENDOP : std::uint32_t { D3DBLENDOP_ADD = 1 };

enum D3DSHADEMODE : std::uint32_t {
  D3DSHADE_FLAT = 1,  // the whole triangle takes its first vertex's colour
  D3DSHADE_GOURAUD = 2,
};

enum D3DFILLMODE : std::uint32_t { D3DFILL_SOLID = 3 };

enum D3DTRANSFORMSTATETYPE : std::uint32_t {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  D3DTS_WORLD = 256,
};

enum D3DPRIMITIVETYPE : std::uint32_t {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits. The device reads a position and, when present, a diffuse colour;
// the other parts are stepped over so that vertices carrying them still draw.
inline constexpr std::uint32_t D3DFVF_XYZ = 0x002;
inline constexpr std::uint32_t D3DFVF_NORMAL = 0x010;
inline constexpr std::uint32_t D3DFVF_PSIZE = 0x020;
inline constexpr std::uint32_t D3DFVF_DIFFUSE = 0x040;
inline constexpr std::uint32_t D3DFVF_SPECULAR = 0x080;
inline constexpr std::uint32_t D3DFVF_TEX0 = 0x000;
inline constexpr std::uint32_t D3DFVF_TEX1 = 0x100;
inline constexpr std::uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
inline constexpr std::uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
inline constexpr std::uint32_t D3DFVF_POSITION_MASK = 0x400E;

// Clear flags.
inline constexpr std::uint32_t D3DCLEAR_TARGET = 0x1;
inline constexpr std::uint32_t D3DCLEAR_ZBUFFER = 0x2;
inline constexpr std::uint32_t D3DCLEAR_STENCIL = 0x4;

// A rectangle for Clear, in the device's pixels: x1, y1 inclusive; x2, y2 exclusive.
struct D3DRECT {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
};

struct D3DVIEWPORT9 {
  std::uint32_t X = 0;
  std::uint32_t Y = 0;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  float MinZ = 0.0f;
  float MaxZ = 1.0f;
};

struct D3DDISPLAYMODE {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::uint32_t RefreshRate = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
};

class PresentTarget;

struct D3DPRESENT_PARAMETERS {
  std::uint32_t BackBufferWidth = 0;   // 0 takes the device window's current client width
  std::uint32_t BackBufferHeight = 0;  // 0 takes the device window's current client height
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  std::uint32_t BackBufferCount = 1;
  D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
  std::uint32_t MultiSampleQuality = 0;
  D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_COPY;
  // Where Present shows the picture: the window's client area (see PresentTarget).
  PresentTarget* hDeviceWindow = nullptr;
  bool Windowed = true;
  bool EnableAutoDepthStencil = false;
  D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  std::uint32_t Flags = 0;
  std::uint32_t FullScreen_RefreshRateInHz = 0;
  std::uint32_t PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
};

}  // namespace quorb::d3d9
