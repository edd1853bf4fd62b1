// Drawing through device contexts: rectangles, lines and their end points, clipping to children
// and to the paint area, bitmaps (8-bit paletted and 32-bit, bottom-up and top-down, scaled),
// text output with the installed fonts, DrawText's line breaking, objects and system colours.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_layout.h"
#include "platform_test_support.h"

namespace quorb::platform::testing {
namespace {

// Colours read back from a window are 0xAARRGGBB with a full alpha byte, while a COLORREF made by
// RGB() keeps red in its lowest byte. So RGB(255, 0, 0) is compared as 0xFFFF0000 in these tests.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kGrey = 0xFFC0C0C0u;

// Gives each test a shown 60 by 40 window painted white and a device context on it. Tests draw
// through dc_ and check the result through pixel() and inkBounds(), which read the window's pixels
// back instead of asking the context.
class GdiTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window_ = topLevel("Canvas", WS_POPUP, 60, 40);
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOW);
    // Handles the messages that creating and showing the window left queued before anything is
    // drawn, so that a late paint does not cover a test's output.
    ASSERT_TRUE(DispatchPendingMessages());
    dc_ = GetDC(window_);
    ASSERT_NE(dc_, nullptr);
    RECT all{0, 0, 60, 40};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when dc_ may still be null. The context
    // goes back before the base class takes down what it set up.
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
    PlatformTest::TearDown();
  }

  // Coordinates are relative to the client area of `window`, or of window_ when it is null. A
  // point outside gives 0, which differs from the colours the tests expect because those have a
  // full alpha byte, so a wrong coordinate fails the comparison instead of reading past the
  // vector. The whole area is copied on each call.
  std::uint32_t pixel(int x, int y, HWND window = nullptr) {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(CopyClientPixels(window != nullptr ? window : window_, &pixels, &width, &height));
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<std::size_t>(y * width + x)];
  }

  // The columns and rows of the client area holding a pixel other than `background`.
  RECT inkBounds(std::uint32_t background = kWhite) {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(CopyClientPixels(window_, &pixels, &width, &height));
    // Starts inside out, so the first differing pixel sets all four sides. The right and bottom
    // are exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}. A blank canvas leaves right at
    // 0, which the tests use to check that nothing was drawn.
    RECT r{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (pixels[static_cast<std::size_t>(y * width + x)] == background) continue;
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
    }
    return r;
  }

  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

TEST_F(GdiTest, RectangleOutlinesWithThePenInsideItsEdgesAndFillsWithTheBrush) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ previousBrush = SelectObject(dc_, red);
  // SelectObject returns the object it replaces, which shows that a new context starts with the
  // white brush. The handle is kept so that it can be selected again later.
  EXPECT_EQ(previousBrush, GetStockObject(WHITE_BRUSH));
  ASSERT_NE(Rectangle(dc_, 10, 10, 20, 15), 0);
  EXPECT_EQ(pixel(10, 10), kBlack);
  // The corner passed in is (20, 15), so the last row and column of the outline are 14 and 19.
  EXPECT_EQ(pixel(19, 14), kBlack);
  EXPECT_EQ(pixel(15, 10), kBlack);
  EXPECT_EQ(pixel(11, 11), 0xFFFF0000u);
  EXPECT_EQ(pixel(18, 13), 0xFFFF0000u);
  EXPECT_EQ(pixel(20, 10), kWhite) << "the right edge is not part of it";
  EXPECT_EQ(pixel(10, 15), kWhite) << "nor the bottom edge";
  // Without a pen it is one pixel smaller on the right and bottom.
  SelectObject(dc_, GetStockObject(NULL_PEN));
  Rectangle(dc_, 30, 10, 35, 15);
  EXPECT_EQ(pixel(30, 10), 0xFFFF0000u);
  EXPECT_EQ(pixel(33, 13), 0xFFFF0000u);
  EXPECT_EQ(pixel(34, 13), kWhite);
  // The red brush is taken out of the context before it is deleted. The second DeleteObject
  // returns 0 because the handle no longer names an object.
  SelectObject(dc_, previousBrush);
  EXPECT_NE(DeleteObject(red), 0);
  EXPECT_EQ(DeleteObject(red), 0);
}

TEST_F(GdiTest, LinesLeaveOutTheirLastPointWhereTheNextOneStarts) {
  MoveToEx(dc_, 0, 5, nullptr);
  // Paints columns 0 to 9 and moves the current position to (10, 5), the point it left out.
  LineTo(dc_, 10, 5);
  EXPECT_EQ(pixel(0, 5), kBlack);
  EXPECT_EQ(pixel(9, 5), kBlack);
  EXPECT_EQ(pixel(10, 5), kWhite);
  LineTo(dc_, 10, 15);  // from where the last line ended
  EXPECT_EQ(pixel(10, 5), kBlack);
  EXPECT_EQ(pixel(10, 14), kBlack);
  EXPECT_EQ(pixel(10, 15), kWhite);
  POINT previous;
  // The position handed back is the end given to the last LineTo, (10, 15), even though that pixel
  // was not painted.
  MoveToEx(dc_, 20, 20, &previous);
  EXPECT_EQ(previous.x, 10);
  EXPECT_EQ(previous.y, 15);
  LineTo(dc_, 24, 24);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pixel(20 + i, 20 + i), kBlack) << i;
  // A diagonal paints one pixel per step, so the neighbour beside the line stays white.
  EXPECT_EQ(pixel(21, 20), kWhite);
}

TEST_F(GdiTest, LinesAreDrawnWithTheSelectedPen) {
  HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
  SelectObject(dc_, wide);
  MoveToEx(dc_, 30, 30, nullptr);
  // A pen 3 wide is centred on the line: at y 30 it covers rows 29 to 31, and row 32 stays white.
  LineTo(dc_, 40, 30);
  EXPECT_EQ(pixel(35, 29), 0xFF0000FFu);
  EXPECT_EQ(pixel(35, 31), 0xFF0000FFu);
  EXPECT_EQ(pixel(35, 32), kWhite);
  SelectObject(dc_, GetStockObject(NULL_PEN));
  MoveToEx(dc_, 0, 38, nullptr);
  LineTo(dc_, 50, 38);
  EXPECT_EQ(pixel(20, 38), kWhite) << "a null pen draws nothing";
  // A deleted pen still selected leaves the context with the default black pen.
  SelectObject(dc_, wide);
  DeleteObject(wide);
  MoveToEx(dc_, 0, 36, nullptr);
  LineTo(dc_, 5, 36);
  EXPECT_EQ(pixel(2, 36), kBlack);
}

TEST_F(GdiTest, AParentNeverDrawsOverItsVisibleChildren) {
  // The child covers columns 10 to 29 and rows 10 to 19 of the parent, so (29, 19) is its last
  // pixel and (30, 20) belongs to the parent again.
  HWND c = child(window_, 1, 10, 10, 20, 10);
  ASSERT_NE(c, nullptr);
  DispatchPendingMessages();  // the child paints its white background
  RECT all{0, 0, 60, 40};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(pixel(5, 5), kBlack);
  EXPECT_EQ(pixel(15, 15), kWhite);
  EXPECT_EQ(pixel(29, 19), kWhite);
  EXPECT_EQ(pixel(30, 20), kBlack);

  // The child's own context starts at its corner and stops at its edges.
  HDC childDc = GetDC(c);
  // Reaches past all four sides of the child, so each edge has to clip. The child's (0, 0) is the
  // parent's (10, 10).
  RECT big{-5, -5, 100, 100};
  FillRect(childDc, &big, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  ReleaseDC(c, childDc);
  // Reading the parent's client area also returns what its children show, so the child's grey is
  // found at parent coordinates.
  EXPECT_EQ(pixel(10, 10), 0xFF808080u);
  EXPECT_EQ(pixel(29, 19), 0xFF808080u);
  EXPECT_EQ(pixel(9, 10), kBlack);
  EXPECT_EQ(pixel(30, 19), kBlack);
  std::vector<std::uint32_t> childPixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(CopyClientPixels(c, &childPixels, &width, &height));
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 10);
  EXPECT_EQ(childPixels.front(), 0xFF808080u);

  // Hidden, the child no longer keeps the parent off its area.
  ShowWindow(c, SW_HIDE);
  // This is still the context taken in SetUp, before the child existed. Clipping therefore has to
  // follow the children as they are when drawing happens, not as they were when the context was
  // obtained.
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(pixel(15, 15), kBlack);
}

TEST_F(GdiTest, PaintingIsClippedToTheInvalidArea) {
  // Paints still pending from the set-up are handled and the log is emptied first, because the
  // test counts exactly one WM_PAINT later.
  DispatchPendingMessages();
  MessageLog::instance().clear();
  MessageLog::instance().setHandler(
      [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // An empty result marks the message as not handled here, so only painting is replaced.
        if (message != WM_PAINT) return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        EXPECT_EQ(paint.rcPaint.left, 5);
        EXPECT_EQ(paint.rcPaint.bottom, 12);
        // The area was invalidated with its erase argument 0, so no background erase is asked for.
        EXPECT_EQ(paint.fErase, 0);
        RECT all{0, 0, 60, 40};
        // Fills the whole client area on purpose: only the invalid part may turn black.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(window, &paint);
        return 0;
      });
  // Covers columns 5 to 8 and rows 6 to 11, since right and bottom are exclusive.
  RECT part{5, 6, 9, 12};
  InvalidateRect(window_, &part, 0);
  // UpdateWindow delivers WM_PAINT before it returns, so the log and the pixels can be checked
  // straight away without a message loop.
  UpdateWindow(window_);
  EXPECT_EQ(RecordsOf(window_, WM_PAINT).size(), 1u);
  EXPECT_EQ(pixel(5, 6), kBlack);
  EXPECT_EQ(pixel(8, 11), kBlack);
  EXPECT_EQ(pixel(4, 6), kWhite);
  EXPECT_EQ(pixel(9, 11), kWhite);
  EXPECT_EQ(pixel(5, 12), kWhite);
}

// A paletted picture with room for its whole palette, as programs declare them.
struct PalettedInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

TEST_F(GdiTest, PalettedBottomUpPicturesAreDrawnTheRightWayUp) {
  PalettedInfo info;
  info.header.biWidth = 3;
  info.header.biHeight = 2;  // bottom-up
  info.header.biBitCount = 8;
  // Only indices 0 to 2 have a colour; the 7 in the pixel data is past the end.
  info.header.biClrUsed = 3;
  // RGBQUAD lists blue, green, red and a reserved byte, the reverse of RGB().
  info.colors[0] = RGBQUAD{0, 0, 0, 0};
  info.colors[1] = RGBQUAD{255, 0, 0, 0};  // blue
  info.colors[2] = RGBQUAD{0, 255, 0, 0};  // green
  // Rows are padded to 4 bytes; the first row in memory is the bottom one.
  const std::array<BYTE, 8> bits = {1, 2, 0, 0xEE, 2, 1, 7, 0xEE};
  // The result is the number of rows handled, 2 here.
  ASSERT_EQ(SetDIBitsToDevice(dc_, 10, 20, 3, 2, 0, 0, 0, 2, bits.data(),
                              reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS),
            2);
  // Screen row 21 is the lower one and comes from the first four bytes: blue, green, black.
  EXPECT_EQ(pixel(10, 21), 0xFF0000FFu);
  EXPECT_EQ(pixel(11, 21), 0xFF00FF00u);
  EXPECT_EQ(pixel(12, 21), kBlack);
  EXPECT_EQ(pixel(10, 20), 0xFF00FF00u);
  EXPECT_EQ(pixel(11, 20), 0xFF0000FFu);
  EXPECT_EQ(pixel(12, 20), kBlack) << "an index past the palette reads as black";
  EXPECT_EQ(pixel(13, 20), kWhite);
  EXPECT_EQ(pixel(10, 22), kWhite);

  // Rewriting palette entries recolours the same pixels, as the multi-view pictures do.
  info.colors[1] = RGBQUAD{0, 0, 255, 0};
  SetDIBitsToDevice(dc_, 10, 20, 3, 2, 0, 0, 0, 2, bits.data(),
                    reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
  EXPECT_EQ(pixel(10, 21), 0xFFFF0000u);
}

TEST_F(GdiTest, StretchedTrueColourPicturesScaleByNearestPixelAndMayBeTopDown) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = -2;  // top-down
  info.bmiHeader.biBitCount = 32;
  // Blue, green, red, unused.
  const std::array<BYTE, 16> bits = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
  // Doubling the size turns each source pixel into a 2 by 2 block, so (0, 0) to (1, 1) are red.
  // The expected result is 4, the destination height, although the source has only 2 rows.
  ASSERT_EQ(StretchDIBits(dc_, 0, 0, 4, 4, 0, 0, 2, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY),
            4);
  EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(pixel(2, 0), 0xFF00FF00u);
  EXPECT_EQ(pixel(3, 1), 0xFF00FF00u);
  EXPECT_EQ(pixel(0, 2), 0xFF0000FFu);
  EXPECT_EQ(pixel(3, 3), kBlack);
  EXPECT_EQ(pixel(4, 0), kWhite);

  // Bottom-up: the first row in memory is the bottom of the picture, and the source
  // rectangle's y counts from the bottom.
  info.bmiHeader.biHeight = 2;
  // The same bytes with a positive height put red and green at the bottom, so (20, 0) is now blue
  // and (21, 1) green.
  StretchDIBits(dc_, 20, 0, 2, 2, 0, 0, 2, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(pixel(20, 0), 0xFF0000FFu);
  EXPECT_EQ(pixel(21, 1), 0xFF00FF00u);
  // Takes the single pixel at column 1, row 1 counted from the bottom. That is the second pixel of
  // the second row in memory, black, spread over 3 by 3 pixels.
  StretchDIBits(dc_, 30, 0, 3, 3, 1, 1, 1, 1, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(pixel(30, 0), kBlack) << "the top row's second pixel";
  EXPECT_EQ(pixel(32, 2), kBlack);
  EXPECT_EQ(pixel(33, 0), kWhite);
}

TEST_F(GdiTest, StretchToClientFillsTheWholeClientAreaAndShowsIt) {
  // Two pixels side by side stretched over 60 columns: the first fills columns 0 to 29 and the
  // second 30 to 59, over the full height.
  std::vector<std::uint32_t> image = {0xFF112233u, 0xFF445566u};
  const int presentsBefore = backend().window(window_).presents;
  ASSERT_NE(StretchToClient(window_, Framebuffer{image.data(), 2, 1, 2}), 0);
  EXPECT_EQ(pixel(0, 0), 0xFF112233u);
  EXPECT_EQ(pixel(29, 39), 0xFF112233u);
  EXPECT_EQ(pixel(30, 0), 0xFF445566u);
  EXPECT_EQ(pixel(59, 39), 0xFF445566u);
  // The call has to present the window itself; a higher count proves that no further step is
  // needed to show the picture.
  EXPECT_GT(backend().window(window_).presents, presentsBefore);
  // An empty framebuffer is refused with 0.
  EXPECT_EQ(StretchToClient(window_, Framebuffer{}), 0);
}

// Each case spoils one property of an otherwise drawable 2 by 2 picture, so a failure points at
// the check for that property.
struct BadPictureCase {
  const char* name;
  LONG width;
  LONG height;
  WORD bitCount;
  DWORD compression;
  DWORD headerSize;
  bool nullBits;
};

class BadPictureTest : public GdiTest, public ::testing::WithParamInterface<BadPictureCase> {};

TEST_P(BadPictureTest, DrawsNothingAndSaysSo) {
  const BadPictureCase& c = GetParam();
  PalettedInfo info;
  info.header.biSize = c.headerSize;
  info.header.biWidth = c.width;
  info.header.biHeight = c.height;
  info.header.biBitCount = c.bitCount;
  info.header.biCompression = c.compression;
  // Enough for a 2 by 2 picture even at 32 bits, which takes 16 bytes. With the width of 1 << 20
  // one row alone would be 4 MiB, so that header has to be refused before the second row is looked
  // up.
  const std::vector<BYTE> bits(64, 1);
  const auto* header = reinterpret_cast<const BITMAPINFO*>(&info);
  EXPECT_EQ(SetDIBitsToDevice(dc_, 0, 0, 2, 2, 0, 0, 0, 2, c.nullBits ? nullptr : bits.data(),
                              header, DIB_RGB_COLORS),
            0);
  EXPECT_EQ(StretchDIBits(dc_, 0, 0, 8, 8, 0, 0, 2, 2, c.nullBits ? nullptr : bits.data(), header,
                          DIB_RGB_COLORS, SRCCOPY),
            0);
  // A return of 0 is not enough: the canvas must also be untouched after both calls.
  EXPECT_EQ(inkBounds().right, 0) << "nothing drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BadPictureTest,
    ::testing::Values(BadPictureCase{"NoBits", 2, 2, 8, BI_RGB, 40, true},
                      BadPictureCase{"ShortHeader", 2, 2, 8, BI_RGB, 12, false},
                      BadPictureCase{"FourBits", 2, 2, 4, BI_RGB, 40, false},
                      BadPictureCase{"Compressed", 2, 2, 8, 1, 40, false},
                      BadPictureCase{"NoWidth", 0, 2, 32, BI_RGB, 40, false},
                      BadPictureCase{"NoHeight", 2, 0, 32, BI_RGB, 40, false},
                      BadPictureCase{"HugeWidth", 1 << 20, 2, 32, BI_RGB, 40, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(GdiTest, NullBitmapDescriptionsAndContextsAreRefused) {
  const std::array<BYTE, 16> bits{};
  EXPECT_EQ(SetDIBitsToDevice(dc_, 0, 0, 2, 2, 0, 0, 0, 2, bits.data(), nullptr, DIB_RGB_COLORS),
            0);
  EXPECT_EQ(
      StretchDIBits(dc_, 0, 0, 2, 2, 0, 0, 2, 2, bits.data(), nullptr, DIB_RGB_COLORS, SRCCOPY), 0);
  // A plain number posing as a handle. The drawing calls have to recognise that it names no
  // context and report failure.
  HDC bad = reinterpret_cast<HDC>(std::uintptr_t{5});
  RECT r{0, 0, 5, 5};
  EXPECT_EQ(FillRect(bad, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(TextOut(bad, 0, 0, "x", 1), 0);
  EXPECT_EQ(DrawText(bad, "x", 1, &r, 0), 0);
  EXPECT_EQ(LineTo(bad, 1, 1), 0);
  EXPECT_EQ(SelectObject(bad, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_EQ(SelectObject(dc_, reinterpret_cast<HGDIOBJ>(std::uintptr_t{5})), nullptr);
  EXPECT_EQ(ReleaseDC(window_, bad), 0);
  EXPECT_EQ(FillRect(dc_, nullptr, nullptr), 0);
  // An unknown brush is treated differently from a missing rectangle: the call returns 1, but the
  // check below shows that it paints nothing.
  EXPECT_EQ(FillRect(dc_, &r, reinterpret_cast<HBRUSH>(std::uintptr_t{0x7777})), 1);
  EXPECT_EQ(inkBounds().right, 0);
}

TEST_F(GdiTest, TextIsDrawnInTheTextColourWithinItsMeasuredExtent) {
  // A positive height asks for the whole cell, ascent plus descent, so the extent and the metrics
  // below must both give exactly 20.
  HFONT font = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  ASSERT_NE(font, nullptr);
  SelectObject(dc_, font);
  SIZE extent;
  // A count of -1 means the text runs to its terminating zero.
  ASSERT_NE(GetTextExtentPoint32(dc_, "Hi", -1, &extent), 0);
  EXPECT_EQ(extent.cy, 20);
  EXPECT_GT(extent.cx, 8);
  SIZE overCounted;
  ASSERT_NE(GetTextExtentPoint32(dc_, "Hi", 500, &overCounted), 0);
  EXPECT_EQ(overCounted.cx, extent.cx) << "a count past the end stops at the end";
  // Without a background fill the glyphs are the only ink, so inkBounds() measures the letters
  // alone.
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, RGB(255, 0, 0));
  ASSERT_NE(TextOut(dc_, 5, 5, "Hi", 2), 0);
  const RECT ink = inkBounds();
  EXPECT_GE(ink.left, 5);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 5 + extent.cx);
  EXPECT_LE(ink.bottom, 5 + extent.cy);
  EXPECT_GT(ink.right - ink.left, extent.cx / 2);
  // Glyph edges may be blended with the white behind them, so the search only needs one pixel of
  // pure red.
  bool sawRed = false;
  for (int y = ink.top; y < ink.bottom; ++y) {
    for (int x = ink.left; x < ink.right; ++x) sawRed = sawRed || pixel(x, y) == 0xFFFF0000u;
  }
  EXPECT_TRUE(sawRed) << "fully covered pixels take the text colour";

  // Opaque: the whole extent takes the background colour.
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(0, 0, 255));
  TextOut(dc_, 30, 5, "Hi", 2);
  EXPECT_EQ(pixel(30, 5), 0xFF0000FFu);
  EXPECT_EQ(pixel(30 + extent.cx - 1, 5 + extent.cy - 1), 0xFF0000FFu);
  // The first column past the extent must stay white. This relies on the text being narrower than
  // 30 pixels, since the canvas ends at column 60.
  EXPECT_EQ(pixel(30 + extent.cx, 5), kWhite);

  TEXTMETRIC metrics;
  ASSERT_NE(GetTextMetrics(dc_, &metrics), 0);
  EXPECT_EQ(metrics.tmHeight, 20);
  EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, 20);
  DeleteObject(font);
}

TEST_F(GdiTest, TextAlignmentMovesTheReferencePoint) {
  SetBkMode(dc_, TRANSPARENT);
  SIZE extent;
  GetTextExtentPoint32(dc_, "W", 1, &extent);
  // The point given to TextOut becomes the lower right corner of the text cell, so the ink must
  // lie within one extent to the left of 40 and above 30.
  SetTextAlign(dc_, TA_RIGHT | TA_BOTTOM);
  TextOut(dc_, 40, 30, "W", 1);
  const RECT ink = inkBounds();
  EXPECT_LE(ink.right, 40);
  EXPECT_GE(ink.left, 40 - extent.cx);
  EXPECT_LE(ink.bottom, 30);
  EXPECT_GE(ink.top, 30 - extent.cy);
}

TEST_F(GdiTest, UnderlinedFontsDrawTheLine) {
  LOGFONT logFont;
  logFont.lfHeight = 12;
  logFont.lfUnderline = 1;
  std::strcpy(logFont.lfFaceName, "MS Sans Serif");
  HFONT font = CreateFontIndirect(&logFont);
  SelectObject(dc_, font);
  SetBkMode(dc_, TRANSPARENT);
  TextOut(dc_, 2, 2, "link", 4);
  SIZE extent;
  GetTextExtentPoint32(dc_, "link", 4, &extent);
  TEXTMETRIC metrics;
  GetTextMetrics(dc_, &metrics);
  // The underline runs under the whole text, below the baseline.
  const int y = 2 + metrics.tmAscent + std::max(1, static_cast<int>(metrics.tmDescent) / 2);
  // Checks each column of the extent, so gaps between letters must be underlined too.
  for (int x = 2; x < 2 + extent.cx; ++x) EXPECT_EQ(pixel(x, y), kBlack) << x;
  DeleteObject(font);
}

// DrawText's line breaking, in a font whose widths the cases are built from.
struct WrapCase {
  const char* name;
  const char* text;
  const char* widthOf;  // the rectangle is exactly as wide as this text
  UINT format;
  std::vector<std::string> lines;
};

// Needs no window or context: LayoutText works from a font, a text, a width and the format flags
// alone.
class WordWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WordWrapTest, BreaksWhereTheTextPassesTheEdge) {
  const WrapCase& c = GetParam();
  auto font = TextFont::open({"Arial", 16, 700, false});
  ASSERT_NE(font, nullptr);
  const int width = font->measure(c.widthOf);
  std::vector<std::string> lines;
  for (const TextLine& line : LayoutText(*font, c.text, width, c.format)) {
    lines.push_back(line.text);
    // The width must match the text as returned, so blanks dropped at a break and removed & marks
    // do not count.
    EXPECT_EQ(line.width, font->measure(line.text)) << line.text;
    // With wrapping in force each line has to fit. The exception is a rectangle narrower than one
    // character, where a line still takes that character, as otherwise the layout could not
    // advance. DT_SINGLELINE switches wrapping off even when DT_WORDBREAK is set.
    if ((c.format & DT_WORDBREAK) != 0 && (c.format & DT_SINGLELINE) == 0) {
      EXPECT_LE(line.width, std::max(width, font->measure(line.text.substr(0, 1)))) << line.text;
    }
  }
  EXPECT_EQ(lines, c.lines);
}

// Where a case is about newlines, the rectangle holds all the words, so the breaks can only come
// from the text, and \r\n counts as one break. On a single line the newline vanishes without
// leaving a blank, giving "onetwo". Blanks are dropped at a wrap but kept at the start of the
// text, and "&&" becomes one "&".
INSTANTIATE_TEST_SUITE_P(
    Texts, WordWrapTest,
    ::testing::Values(
        WrapCase{"TwoWordsFit", "turn the top", "turn the", DT_WORDBREAK, {"turn the", "top"}},
        WrapCase{"OneWordPerLine", "turn the top", "turn", DT_WORDBREAK, {"turn", "the", "top"}},
        WrapCase{"EverythingFits", "turn the top", "turn the top", DT_WORDBREAK, {"turn the top"}},
        WrapCase{"NoWrapWithoutWordBreak", "turn the top", "turn", 0, {"turn the top"}},
        WrapCase{"NewlinesBreak",
                 "one\ntwo\r\nthree",
                 "one two three",
                 DT_WORDBREAK,
                 {"one", "two", "three"}},
        WrapCase{"EmptyLinesStay", "a\n\nb", "abc", 0, {"a", "", "b"}},
        WrapCase{
            "SingleLineIgnoresNewlines", "one\ntwo", "o", DT_SINGLELINE | DT_WORDBREAK, {"onetwo"}},
        WrapCase{"BlanksAtABreakAreDropped", "turn   the", "turn", DT_WORDBREAK, {"turn", "the"}},
        WrapCase{"OpeningBlanksStay", "  turn", "    turn", DT_WORDBREAK, {"  turn"}},
        WrapCase{"LongWordsAreCut", "abcdefgh", "abc", DT_WORDBREAK, {"abc", "def", "gh"}},
        WrapCase{"MnemonicMarksGo", "&File and &&", "File and &", DT_WORDBREAK, {"File and &"}},
        WrapCase{"NoPrefixKeepsThem", "&File", "&File", DT_NOPREFIX, {"&File"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(GdiTest, DrawTextMeasuresWrapsAlignsAndClipsToItsRectangle) {
  SetBkMode(dc_, TRANSPARENT);
  TEXTMETRIC metrics;
  GetTextMetrics(dc_, &metrics);
  const char* text = "aa bb cc dd";
  RECT measure{0, 0, 25, 0};
  // DT_CALCRECT returns the height and stores it in the rectangle's bottom, which starts at 0,
  // without drawing.
  const int height = DrawText(dc_, text, -1, &measure, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GT(height, metrics.tmHeight) << "needs more than one line";
  // Lines are stacked at exactly tmHeight, with no extra space between them.
  EXPECT_EQ(height % metrics.tmHeight, 0);
  EXPECT_EQ(measure.bottom, height);
  EXPECT_EQ(inkBounds().right, 0) << "measuring draws nothing";

  // Clipped: a rectangle too short for its text keeps the text inside.
  RECT box{5, 5, 30, 5 + metrics.tmHeight};
  DrawText(dc_, text, -1, &box, DT_WORDBREAK);
  RECT ink = inkBounds();
  EXPECT_GE(ink.left, 5);
  EXPECT_LE(ink.bottom, 5 + metrics.tmHeight);
  EXPECT_LE(ink.right, 30);

  // Centred on one line: equal room on both sides, within a pixel.
  RECT all{0, 0, 60, 40};
  // inkBounds() looks at the whole canvas, so the earlier text is painted over before the next
  // measurement.
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT centred{0, 0, 60, 40};
  DrawText(dc_, "ll", -1, &centred, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ink = inkBounds();
  EXPECT_NEAR(ink.left, 60 - ink.right, 3);
  // The vertical tolerance is wider because the letters do not fill their line: "ll" leaves the
  // space for descenders empty.
  EXPECT_NEAR(ink.top, 40 - ink.bottom, metrics.tmHeight / 2 + 1);
}

TEST_F(GdiTest, SystemColoursHaveTheirBrushesAndFollowChanges) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
  ASSERT_NE(brush, nullptr);
  RECT r{0, 0, 5, 5};
  FillRect(dc_, &r, brush);
  // Moves red from the lowest byte of the COLORREF to the third byte of the pixel and leaves blue
  // in the lowest, then adds full alpha.
  EXPECT_EQ(pixel(0, 0), 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(face)) << 16) |
                             (static_cast<std::uint32_t>(GetGValue(face)) << 8) | GetBValue(face));
  const int index = COLOR_BTNFACE;
  const COLORREF changed = RGB(1, 2, 3);
  ASSERT_NE(SetSysColors(1, &index, &changed), 0);
  // Uses the brush fetched before the change, so a system brush has to look up its colour when it
  // draws and not when it is handed out.
  FillRect(dc_, &r, brush);
  EXPECT_EQ(pixel(0, 0), 0xFF010203u);
  // A system colour index + 1 works as a brush too.
  RECT s{10, 0, 15, 5};
  // One is added because colour indices start at 0, which would otherwise be the null handle.
  FillRect(dc_, &s, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(pixel(10, 0), 0xFF010203u);
  // Puts the old colour back so that the change does not outlast this test.
  SetSysColors(1, &index, &face);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), face);
  EXPECT_EQ(GetSysColor(-1), 0u);
  // The count is the first index past the end; such an index gives no brush, and GetSysColor gives
  // 0 for an index out of range.
  EXPECT_EQ(GetSysColorBrush(kSystemColorCount), nullptr);
  EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_BTNFACE));
}

TEST_F(GdiTest, StockObjectsSurviveDeletion) {
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  // Deleting a stock object reports success but has no effect, so the handle still paints black
  // below.
  EXPECT_NE(DeleteObject(black), 0);
  RECT r{0, 0, 3, 3};
  FillRect(dc_, &r, static_cast<HBRUSH>(black));
  EXPECT_EQ(pixel(1, 1), kBlack);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(99), nullptr);
  EXPECT_NE(GetStockObject(SYSTEM_FONT), nullptr);
  EXPECT_NE(GetStockObject(DEFAULT_GUI_FONT), nullptr);
}

TEST_F(GdiTest, DrawingOnAnotherThreadsWindowIsRefused) {
  HDC foreign = nullptr;
  // The thread is joined before `foreign` is read, so the check cannot race with the write. A
  // window's context is only handed to the thread that owns the window; any other gets null.
  std::thread other([&] { foreign = GetDC(window_); });
  other.join();
  EXPECT_EQ(foreign, nullptr);
}

}  // namespace
}  // namespace quorb::platform::testing
