// The screen-space helpers: the line drawer's pixels, and the font drawer's layout, drawn
// through a stand-in for the platform's text interface.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "d3d9_test_support.h"
#include "view/d3d9/d3dx_font.h"
#include "view/d3d9/d3dx_line.h"

namespace quorb::d3d9 {
namespace {

using testing::CreateTestDevice;
using testing::Picture;
using testing::Pixel;

constexpr D3DCOLOR kBlack = 0xFF000000u;
constexpr D3DCOLOR kBlue = 0xFF0000FFu;

class LineTest : public ::testing::Test {
 protected:
  // The line drawer is created from the device, so the device has to come first. The clear to
  // opaque black gives each test a known background to read pixels against.
  void SetUp() override {
    device = CreateTestDevice({.width = 8, .height = 6});
    ID3DXLine* raw = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateLine(device.get(), &raw));
    line.reset(raw);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  }

  // Runs a whole scene with one Begin, Draw and End, then returns the back buffer as text with one
  // character per pixel. Refusals can't be tested through it, since it expects D3D_OK at each
  // step.
  std::string Draw(std::vector<D3DXVECTOR2> points, D3DCOLOR color = kBlue) {
    device->BeginScene();
    EXPECT_EQ(D3D_OK, line->Begin());
    EXPECT_EQ(D3D_OK, line->Draw(points.data(), static_cast<std::uint32_t>(points.size()), color));
    EXPECT_EQ(D3D_OK, line->End());
    device->EndScene();
    return Picture(device.get(), {{kBlue, '#'}, {kBlack, '.'}});
  }

  // Declared before line and so destroyed after it: members go in reverse order of declaration.
  ReleasedPtr<IDirect3DDevice9> device;
  ReleasedPtr<ID3DXLine> line;
};

TEST_F(LineTest, OnePixelWideFromTheFirstPointUpToTheLast) {
  EXPECT_EQ(1.0f, line->GetWidth());
  // The band runs from x = 1 up to but not including x = 6, so columns 1 to 5 are drawn and the
  // last point's own pixel stays black.
  EXPECT_EQ(
      "........\n"
      "........\n"
      ".#####..\n"
      "........\n"
      "........\n"
      "........\n",
      Draw({{1, 2}, {6, 2}}));
}

// The second segment's band starts at its first point, so it fills the corner the first one
// stops short of.
TEST_F(LineTest, PolylinesTurnCornersWithoutAGap) {
  // Segment one fills columns 1 to 4 of row 1; segment two fills column 5 from row 1 to row 4. The
  // final point (5, 5) is left out as in the single line.
  EXPECT_EQ(
      "........\n"
      ".#####..\n"
      ".....#..\n"
      ".....#..\n"
      ".....#..\n"
      "........\n",
      Draw({{1, 1}, {5, 1}, {5, 5}}));
}

// The line moves 7 / 5 = 1.4 pixels sideways per row, so a row may hold one or two pixels but
// never none. Row 5 holds the excluded end point and is not checked.
TEST_F(LineTest, DiagonalsLeaveNoGapsBetweenRows) {
  Draw({{0, 0}, {7, 5}});
  for (int y = 0; y < 5; ++y) {
    int count = 0;
    for (int x = 0; x < 8; ++x) count += Pixel(device.get(), x, y) == kBlue;
    EXPECT_GE(count, 1) << "row " << y;
    EXPECT_LE(count, 2) << "row " << y;
  }
}

TEST_F(LineTest, WidthGrowsAcrossTheLine) {
  // A width of 3 around y = 2 gives rows 1 to 3, one more on either side. The length does not
  // change: columns 2 to 5.
  ASSERT_EQ(D3D_OK, line->SetWidth(3.0f));
  EXPECT_EQ(
      "........\n"
      "..####..\n"
      "..####..\n"
      "..####..\n"
      "........\n"
      "........\n",
      Draw({{2, 2}, {6, 2}}));
}

// At 1e7 neighbouring floats are a whole unit apart, so the ends can't carry fractions of a pixel.
// The part inside the back buffer must still come out as a full row.
TEST_F(LineTest, FarEndsAreClippedNotLost) {
  EXPECT_EQ(
      "........\n"
      "........\n"
      "........\n"
      "########\n"
      "........\n"
      "........\n",
      Draw({{-1e7f, 3}, {1e7f, 3}}));
}

TEST_F(LineTest, BlendsWithItsAlphaAndIgnoresDepth) {
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);  // everything would fail a depth test
  Draw({{0, 0}, {8, 0}}, 0x80FF0000u);
  // Source alpha 0x80 = 128 over black gives red 255 * 128 / 255 = 128 = 0x80, while the pixel's
  // own alpha still reads as opaque.
  EXPECT_EQ(0xFF800000u, Pixel(device.get(), 3, 0));
}

// Calls the line drawer directly because the fixture's Draw would open a scene. Pixel (1, 0) lies
// on the refused line, so black there shows that the failure also left the target alone.
TEST_F(LineTest, DrawsOnlyInsideAScene) {
  const D3DXVECTOR2 points[2] = {{0, 0}, {4, 0}};
  EXPECT_EQ(D3DERR_INVALIDCALL, line->Draw(points, 2, kBlue));
  EXPECT_EQ(kBlack, Pixel(device.get(), 1, 0));
}

// Six pixels per character, lines 10 apart, each drawn character a 1 x 1 dot at (x, top) of its
// cell in the given colour (with the alpha a real font's edge pixels would have), clipped.
class FakeFont : public platform::TextFont {
 public:
  // What one draw call received, before any clipping, so a test can tell a wrong position from a
  // clipped character. The number of records is the number of text lines drawn.
  struct Call {
    int x, top;
    std::string text;
    std::uint32_t color;
    platform::Rect clip;
  };
  int ascent() const override { return 8; }
  int descent() const override { return 2; }
  int lineHeight() const override { return 10; }
  // A fixed width makes every expected position plain arithmetic: "abcd" is 4 * 6 = 24 pixels
  // wide.
  int measure(std::string_view text) const override { return 6 * static_cast<int>(text.size()); }
  void draw(const platform::Framebuffer& target, int x, int top, std::string_view text,
            std::uint32_t color, const platform::Rect& clip) const override {
    calls.push_back({x, top, std::string(text), color, clip});
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int px = x + 6 * static_cast<int>(i);
      if (px >= clip.left && px < clip.right && top >= clip.top && top < clip.bottom) {
        // Overwrites the alpha byte with 0x40 whatever the colour says, so a font drawer that
        // leaves the pixel as it is would be caught by a test that reads back an opaque pixel.
        target.row(top)[px] = (color & 0x00FFFFFFu) | 0x40000000u;
      }
    }
  }
  // Mutable because draw is const in the interface but has to record its calls.
  mutable std::vector<Call> calls;
};

class FontTest : public ::testing::Test {
 protected:
  // Leaves a scene open for the whole test, and TearDown closes it. A test that ends the scene
  // itself must begin another before it returns.
  void SetUp() override {
    device = CreateTestDevice({.width = 100, .height = 60});
    // Shared with the font drawer, so the test can look into the calls after the drawer has made
    // them.
    fake = std::make_shared<FakeFont>();
    D3DXFONT_DESC description;
    description.Height = 12;
    std::strcpy(description.FaceName, "Arial");
    ID3DXFont* raw = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateFontWithTextFont(device.get(), &description, fake, &raw));
    font.reset(raw);
    device->BeginScene();
  }
  void TearDown() override { device->EndScene(); }

  // Takes the rectangle by value and passes the address of that copy, so a size written back by
  // DT_CALCRECT is lost here. A count of -1 means the text runs to its terminating zero.
  int Draw(const char* text, RECT rect, std::uint32_t format, D3DCOLOR color = 0xFF00FF00u) {
    return font->DrawTextA(nullptr, text, -1, &rect, format, color);
  }

  ReleasedPtr<IDirect3DDevice9> device;
  std::shared_ptr<FakeFont> fake;
  ReleasedPtr<ID3DXFont> font;
};

TEST_F(FontTest, LeftTopTextStartsAtTheRectangleAndIsClippedToIt) {
  // The return value is the height of the text: one line of 10 pixels.
  EXPECT_EQ(10, Draw("X", {20, 30, 220, 230}, DT_LEFT | DT_TOP, 0xFF0000FFu));
  ASSERT_EQ(1u, fake->calls.size());
  EXPECT_EQ(20, fake->calls[0].x);
  EXPECT_EQ(30, fake->calls[0].top);
  EXPECT_EQ("X", fake->calls[0].text);
  EXPECT_EQ(0xFF0000FFu, fake->calls[0].color);
  // The rectangle reaches past the back buffer; the clip stops at its edge.
  EXPECT_EQ(100, fake->calls[0].clip.right);
  EXPECT_EQ(60, fake->calls[0].clip.bottom);
  EXPECT_EQ(20, fake->calls[0].clip.left);
  // The back buffer has no alpha channel: what the font blended stays opaque.
  EXPECT_EQ(0xFF0000FFu, Pixel(device.get(), 20, 30));
}

struct PlacementCase {
  const char* name;
  std::uint32_t format;
  int x, top;
};

class Placement : public FontTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, AlignsInTheRectangle) {
  Draw("abcd", {10, 5, 70, 45}, GetParam().format);  // 24 pixels wide, 10 high
  ASSERT_EQ(1u, fake->calls.size());
  EXPECT_EQ(GetParam().x, fake->calls[0].x);
  EXPECT_EQ(GetParam().top, fake->calls[0].top);
}

// The rectangle is 60 x 40 and the text 24 x 10. Centred: 10 + (60 - 24) / 2 = 28; right: 70 - 24
// = 46; middle: 5 + (40 - 10) / 2 = 20; bottom: 45 - 10 = 35.
INSTANTIATE_TEST_SUITE_P(
    Flags, Placement,
    ::testing::Values(PlacementCase{"LeftTop", DT_LEFT | DT_TOP, 10, 5},
                      PlacementCase{"Centre", DT_CENTER, 28, 5},
                      PlacementCase{"Right", DT_RIGHT, 46, 5},
                      PlacementCase{"SingleLineMiddle", DT_SINGLELINE | DT_VCENTER | DT_CENTER, 28,
                                    20},
                      PlacementCase{"SingleLineBottom", DT_SINGLELINE | DT_BOTTOM, 10, 35},
                      // Vertical placement needs a single line, as with the window system.
                      PlacementCase{"BottomWithoutSingleLine", DT_BOTTOM, 10, 5}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(FontTest, BreaksAtNewLinesUnlessSingleLine) {
  EXPECT_EQ(20, Draw("one\ntwo", {0, 0, 100, 60}, DT_LEFT));
  ASSERT_EQ(2u, fake->calls.size());
  EXPECT_EQ("two", fake->calls[1].text);
  EXPECT_EQ(10, fake->calls[1].top);
  // The fake keeps adding to its list, so the two calls from the first text must go before the
  // next count.
  fake->calls.clear();
  Draw("a\nb", {0, 0, 100, 60}, DT_SINGLELINE);
  ASSERT_EQ(1u, fake->calls.size());
  // With DT_SINGLELINE the line break is not dropped but becomes a space.
  EXPECT_EQ("a b", fake->calls[0].text);
}

TEST_F(FontTest, WrapsWordsOnRequest) {
  // 36 pixels hold six characters: "aa bb" fits, " cc" goes to the next line.
  EXPECT_EQ(20, Draw("aa bb cc", {0, 0, 36, 60}, DT_WORDBREAK));
  ASSERT_EQ(2u, fake->calls.size());
  EXPECT_EQ("aa bb", fake->calls[0].text);
  // The space at the break belongs to neither line: "cc" starts without it.
  EXPECT_EQ("cc", fake->calls[1].text);
}

// Calls the font directly because the written-back rectangle is the result. The longest line,
// "abc", is 18 wide and two lines are 20 high, so the corner at (5, 5) gives right 23 and bottom
// 25.
TEST_F(FontTest, CalcRectMeasuresWithoutDrawing) {
  RECT rect{5, 5, 6, 6};
  EXPECT_EQ(20, font->DrawTextA(nullptr, "abc\nde", -1, &rect, DT_CALCRECT, 0xFFFFFFFFu));
  EXPECT_TRUE(fake->calls.empty());
  EXPECT_EQ(23, rect.right);
  EXPECT_EQ(25, rect.bottom);
}

// Two characters are 12 pixels wide and would overrun the 10-pixel rectangle. With DT_NOCLIP the
// clip becomes the width of the back buffer, 0 to 100, instead of 10 to 20.
TEST_F(FontTest, CountLimitsTheTextAndNoClipWidensTheClip) {
  RECT rect{10, 10, 20, 20};
  font->DrawTextA(nullptr, "abcdef", 2, &rect, DT_NOCLIP, 0xFFFFFFFFu);
  ASSERT_EQ(1u, fake->calls.size());
  EXPECT_EQ("ab", fake->calls[0].text);
  EXPECT_EQ(0, fake->calls[0].clip.left);
  EXPECT_EQ(100, fake->calls[0].clip.right);
}

TEST_F(FontTest, DrawsNothingWhileTheDeviceIsLostOrOutsideAScene) {
  font->OnLostDevice();
  EXPECT_EQ(0, Draw("X", {0, 0, 50, 50}, DT_LEFT));
  font->OnResetDevice();
  EXPECT_EQ(10, Draw("X", {0, 0, 50, 50}, DT_LEFT));
  device->EndScene();
  EXPECT_EQ(0, Draw("Y", {0, 0, 50, 50}, DT_LEFT));
  // Opens a scene again so that the EndScene in TearDown has one to close.
  device->BeginScene();
  // Of the three attempts just the middle one may reach the font; the other two returned a height
  // of 0.
  ASSERT_EQ(1u, fake->calls.size());
  EXPECT_EQ("X", fake->calls[0].text);
}

TEST(FontDescription, ComesFromTheLogicalFont) {
  D3DXFONT_DESC description;
  description.Height = 12;
  std::strcpy(description.FaceName, "Arial");
  platform::FontDescription font = TextFontDescription(description);
  EXPECT_EQ("Arial", font.family);
  EXPECT_EQ(12, font.height);
  EXPECT_EQ(400, font.weight);  // weight 0 is the normal weight
  EXPECT_FALSE(font.italic);
  // Sets the two fields that the first half left at their defaults, then converts again, since the
  // earlier result is a separate value.
  description.Weight = FW_BOLD;
  description.Italic = true;
  font = TextFontDescription(description);
  EXPECT_EQ(700, font.weight);
  EXPECT_TRUE(font.italic);
}

}  // namespace
}  // namespace quorb::d3d9
