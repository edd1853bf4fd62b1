// The D3DX-like font drawer: text in a rectangle of the device's back buffer, drawn through the
// program's one text interface (platform::TextFont, FreeType and fontconfig underneath).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "view/d3d9/d3d9_types.h"
#include "view/d3d9/device.h"

namespace quorb::d3d9 {

inline constexpr std::uint32_t FW_DONTCARE = 0;  // taken as FW_NORMAL
inline constexpr std::uint32_t FW_NORMAL = 400;
inline constexpr std::uint32_t FW_BOLD = 700;
inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t OUT_DEFAULT_PRECIS = 0;
inline constexpr std::uint8_t DEFAULT_QUALITY = 0;
inline constexpr std::uint8_t DEFAULT_PITCH = 0;
inline constexpr std::uint8_t FF_DONTCARE = 0;

// DrawText format flags. Vertical placement (DT_VCENTER, DT_BOTTOM) applies to single-line text
// only, as with the window system's DrawText.
inline constexpr std::uint32_t DT_TOP = 0x000;
inline constexpr std::uint32_t DT_LEFT = 0x000;
inline constexpr std::uint32_t DT_CENTER = 0x001;
inline constexpr std::uint32_t DT_RIGHT = 0x002;
inline constexpr std::uint32_t DT_VCENTER = 0x004;
inline constexpr std::uint32_t DT_BOTTOM = 0x008;
inline constexpr std::uint32_t DT_WORDBREAK = 0x010;
inline constexpr std::uint32_t DT_SINGLELINE = 0x020;
inline constexpr std::uint32_t DT_EXPANDTABS = 0x040;
inline constexpr std::uint32_t DT_NOCLIP = 0x100;
inline constexpr std::uint32_t DT_CALCRECT = 0x400;

struct D3DXFONT_DESC {
  // As a logical font gives it: negative = character height in pixels, positive = cell height
  // (ascent + descent), 0 = a default size.
  std::int32_t Height = 0;
  std::uint32_t Width = 0;   // ignored: glyphs keep their own proportions
  std::uint32_t Weight = 0;  // FW_*; 0 is normal
  std::uint32_t MipLevels = 1;
  bool Italic = false;
  std::uint8_t CharSet = DEFAULT_CHARSET;
  std::uint8_t OutputPrecision = OUT_DEFAULT_PRECIS;
  std::uint8_t Quality = DEFAULT_QUALITY;
  std::uint8_t PitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  char FaceName[32] = {};
};
using D3DXFONT_DESCA = D3DXFONT_DESC;

// Text is always drawn straight into the back buffer; sprites are not used, and the sprite
// argument of DrawText is accepted only as null.
class ID3DXSprite;

class ID3DXFont : public RefCounted {
 public:
  // Draws `count` bytes of UTF-8 text (all up to the terminating NUL when count is -1) in the
  // rectangle, blended in `color`, inside a scene. Returns the height of the text in pixels,
  // 0 when nothing could be drawn. With DT_CALCRECT nothing is drawn; rect->right and
  // rect->bottom are set to enclose the text instead. A null rect means (0, 0) and no clipping.
  int DrawTextA(ID3DXSprite* sprite, const char* text, int count, RECT* rect, std::uint32_t format,
                D3DCOLOR color);
  int DrawText(ID3DXSprite* sprite, const char* text, int count, RECT* rect, std::uint32_t format,
               D3DCOLOR color) {
    return DrawTextA(sprite, text, count, rect, format, color);
  }

  // Between the two, DrawText draws nothing (the device is being reset or re-created).
  HRESULT OnLostDevice();
  HRESULT OnResetDevice();
  HRESULT GetDescA(D3DXFONT_DESC* description) const;
  HRESULT GetDevice(IDirect3DDevice9** device);

 private:
  friend HRESULT D3DXCreateFontWithTextFont(IDirect3DDevice9* device,
                                            const D3DXFONT_DESC* description,
                                            std::shared_ptr<const platform::TextFont> font,
                                            ID3DXFont** result);
  ID3DXFont(IDirect3DDevice9* device, const D3DXFONT_DESC& description,
            std::shared_ptr<const platform::TextFont> font);
  ~ID3DXFont() override;

  std::vector<std::string> LayOut(std::string_view text, std::uint32_t format, int width) const;

  IDirect3DDevice9* device_;
  D3DXFONT_DESC description_;
  std::shared_ptr<const platform::TextFont> font_;
  bool lost_ = false;
};

// The platform font for a description: family from FaceName, size from Height, weight (0 taken
// as normal) and italic.
platform::FontDescription TextFontDescription(const D3DXFONT_DESC& description);

// Opens the font through platform::TextFont::open; fails with D3DERR_NOTAVAILABLE when no font at
// all can be found. Lives in its own source file, d3dx_font_open.cpp, because it is the only
// part of this library that needs the platform's text implementation at link time.
HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESC* description,
                                ID3DXFont** font);
inline HRESULT D3DXCreateFontIndirect(IDirect3DDevice9* device, const D3DXFONT_DESC* description,
                                      ID3DXFont** font) {
  return D3DXCreateFontIndirectA(device, description, font);
}

// The drawer over a font the caller already has (tests pass a fake one).
HRESULT D3DXCreateFontWithTextFont(IDirect3DDevice9* device, const D3DXFONT_DESC* description,
                                   std::shared_ptr<const platform::TextFont> font,
                                   ID3DXFont** result);

}  // namespace quorb::d3d9
