// Kept apart from d3dx_font.cpp: this is the one function that needs the platform's text
// implementation (platform::TextFont::open) at link time, so a binary that only creates font
// drawers over fonts of its own does not pull it in.
#include "view/d3d9/d3dx_font.h"

namespace quorb::d3d9 {

HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESC* description,
                                ID3DXFont** font) {
  if (!device || !description || !font) return D3DERR_INVALIDCALL;
  *font = nullptr;
  std::shared_ptr<const platform::TextFont> opened =
      platform::TextFont::open(TextFontDescription(*description));
  if (!opened) return D3DERR_NOTAVAILABLE;
  return D3DXCreateFontWithTextFont(device, description, std::move(opened), font);
}

}  // namespace quorb::d3d9
