// The font drawer over the platform's real text (FreeType faces found with fontconfig), as the
// program creates it: 12-pixel Arial, a letter drawn left- and top-aligned in a colour.
#include <gtest/gtest.h>

#include <cstring>

#include "d3d9_test_support.h"
#include "view/d3d9/d3dx_font.h"

namespace quorb::d3d9 {
namespace {

TEST(PlatformFont, TheProgramsAxisLetterInksItsRectangleInItsColour) {
  auto device = testing::CreateTestDevice({.width = 40, .height = 30});
  D3DXFONT_DESC description;
  description.Height = 12;
  description.Weight = 0;
  description.MipLevels = 1;
  description.CharSet = ANSI_CHARSET;
  std::strcpy(description.FaceName, "Arial");
  ID3DXFont* raw = nullptr;
  ASSERT_EQ(D3D_OK, D3DXCreateFontIndirectA(device.get(), &description, &raw));
  ReleasedPtr<ID3DXFont> font(raw);
  ASSERT_EQ(D3D_OK, font->OnResetDevice());

  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  device->BeginScene();
  RECT rect{10, 5, 210, 205};
  const int height = font->DrawTextA(nullptr, "X", 1, &rect, DT_LEFT | DT_TOP, 0xFF0000FFu);
  device->EndScene();
  EXPECT_GE(height, 10);
  EXPECT_LE(height, 20);
  int inked = 0, outside = 0;
  const platform::Framebuffer fb = device->BackBuffer();
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) {
      const std::uint32_t p = fb.row(y)[x];
      EXPECT_EQ(0xFF000000u, p & 0xFFFFFF00u) << "only blue, and opaque, at " << x << "," << y;
      if ((p & 0xFF) == 0) continue;
      ++inked;
      if (x < 10 || y < 5 || y >= 5 + height) ++outside;
    }
  }
  EXPECT_GT(inked, 10);
  EXPECT_EQ(0, outside);
}

}  // namespace
}  // namespace quorb::d3d9
