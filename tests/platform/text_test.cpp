// The text interface on the installed fonts: sizes as the program asks for them, measuring that
// agrees with drawing, and glyphs that really reach the pixels.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorb::platform {
namespace {

// Opens fonts by family, height, weight and an italic flag, then checks the numbers they report
// and the pixels they leave. Measuring tests compare ascent, descent, line height and width,
// either with fixed bounds or between two fonts. Drawing tests paint onto a white Canvas and scan
// it afterwards for pixels that changed. Each test opens its own fonts and stops at once when one
// is null, so no state passes between tests.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

struct Canvas {
  // The body runs after the pixels member is built, so the frame can point straight into that
  // buffer, with one row taking w pixels. A copied Canvas would still have a frame aimed at the
  // first one's buffer, so a Canvas is used where it is declared.
  Canvas(int w, int h) : pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kWhite) {
    frame = {pixels.data(), w, h, w};
  }
  std::vector<std::uint32_t> pixels;
  Framebuffer frame;

  // Left-most and right-most columns holding a pixel that is no longer white; -1 when none.
  std::pair<int, int> inkColumns() const {
    int first = -1, last = -1;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (frame.row(y)[x] != kWhite) {
          // Rows are scanned from the top, so a lower row can hold ink further left. With ink at
          // column 12 in row 0 and at column 9 in row 1, first goes from -1 to 12 and then to 9.
          first = first < 0 ? x : std::min(first, x);
          last = std::max(last, x);
        }
    return {first, last};
  }
  // Counts changed pixels whatever their colour, so half-covered edge pixels count as much as
  // solid ones.
  int inkCount() const {
    return static_cast<int>(
        std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != kWhite; }));
  }
};

TEST(TextFont, ArialResolvesAndHasTheAskedCellHeight) {
  for (int height : {12, 16, 37}) {
    auto font = TextFont::open({"Arial", height, 400, false});
    ASSERT_NE(font, nullptr) << height;
    // A positive height asks for the whole cell, so ascent and descent must add up to it exactly.
    // The odd height 37 would show a pixel lost in rounding the two parts.
    EXPECT_EQ(font->ascent() + font->descent(), height) << height;
    EXPECT_EQ(font->lineHeight(), height) << height;
    EXPECT_GT(font->ascent(), font->descent()) << height;
  }
}

TEST(TextFont, NegativeHeightIsTheEmSizeSoTheCellIsTaller) {
  auto font = TextFont::open({"Arial", -20, 400, false});
  ASSERT_NE(font, nullptr);
  // A metric-compatible face has a cell about 1.15 em tall.
  EXPECT_GE(font->lineHeight(), 21);
  // For an em of 20 the cell comes to about 20 * 1.15 = 23, and the bounds leave two pixels either
  // way for rounding.
  EXPECT_LE(font->lineHeight(), 25);
}

TEST(TextFont, MeasureGrowsWithText) {
  auto regular = TextFont::open({"Arial", 16, 400, false});
  ASSERT_NE(regular, nullptr);
  EXPECT_EQ(regular->measure(""), 0);
  const int one = regular->measure("W");
  EXPECT_GT(one, 5);
  // The width of a repeated letter is exactly double, so no rounding or spacing between the two
  // letters creeps into the sum.
  EXPECT_EQ(regular->measure("WW"), 2 * one);
  EXPECT_GT(regular->measure("Quorb Cube"), regular->measure("Quorb"));
}

TEST(TextFont, BoldIsWider) {
  auto regular = TextFont::open({"Arial", 16, 400, false});
  auto bold = TextFont::open({"Arial", 16, 700, false});
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);
  // Both fonts have the same height and text, so only the weight can make the difference.
  EXPECT_GT(bold->measure("Quorb Cube"), regular->measure("Quorb Cube"));
}

TEST(TextFont, ArialMeasuresLikeItsMetricCompatibleFamily) {
  // The setup installs Liberation Sans, which fontconfig offers for Arial.
  auto arial = TextFont::open({"Arial", 12, 400, false});
  auto liberation = TextFont::open({"Liberation Sans", 12, 400, false});
  auto serif = TextFont::open({"Times New Roman", 12, 400, false});
  ASSERT_NE(arial, nullptr);
  ASSERT_NE(liberation, nullptr);
  ASSERT_NE(serif, nullptr);
  const std::string text = "Quorb Cube v1.0 - Finding Solution";
  EXPECT_EQ(arial->measure(text), liberation->measure(text));
  EXPECT_EQ(arial->ascent(), liberation->ascent());
  // Guards the equalities above: if every family resolved to one and the same font, they would
  // hold without proving anything about Arial.
  EXPECT_NE(arial->measure(text), serif->measure(text)) << "a serif face is another family";
}

TEST(TextFont, UnknownFamilyFallsBackToAFont) {
  auto font = TextFont::open({"No Such Family 1234", 14, 400, false});
  ASSERT_NE(font, nullptr);
  // Getting a non-null font is not enough; it must also have glyphs with a width.
  EXPECT_GT(font->measure("abc"), 0);
}

TEST(TextFont, DrawnTextChangesPixelsWithinItsMeasuredWidth) {
  auto font = TextFont::open({"Arial", 20, 400, false});
  ASSERT_NE(font, nullptr);
  Canvas canvas(200, 40);
  font->draw(canvas.frame, 10, 5, "Hello", kBlack, canvas.frame.bounds());
  const auto [first, last] = canvas.inkColumns();
  ASSERT_GE(first, 0) << "nothing was drawn";
  EXPECT_GE(first, 10);
  // The pen starts at x = 10, so ink has to stay between column 10 and 10 plus the measured width.
  // Layout code that reserves measure() pixels depends on this.
  EXPECT_LE(last, 10 + font->measure("Hello"));
  EXPECT_GT(canvas.inkCount(), 40);
  // Anti-aliasing leaves partly covered pixels between white and black.
  EXPECT_TRUE(std::any_of(canvas.pixels.begin(), canvas.pixels.end(),
                          [](std::uint32_t p) { return p != kWhite && p != kBlack; }));
}

TEST(TextFont, DrawingIsClipped) {
  auto font = TextFont::open({"Arial", 20, 400, false});
  ASSERT_NE(font, nullptr);
  Canvas clipped(200, 40);
  font->draw(clipped.frame, 10, 5, "Hello", kBlack, Rect{0, 0, 20, 40});
  EXPECT_GT(clipped.inkCount(), 0);
  // The right edge of the clip rectangle is exclusive: with 20 as the limit, column 19 is the last
  // that may change. The text starts at 10, so part of it is still visible.
  EXPECT_LT(clipped.inkColumns().second, 20);

  Canvas outside(50, 20);
  // The clip rectangle contains the text's position but reaches far beyond the 50 by 20 canvas.
  // Drawing must therefore also stop at the frame's own edges, or it would write outside the pixel
  // buffer.
  font->draw(outside.frame, -500, -500, "Hello", kBlack, Rect{-1000, -1000, 1000, 1000});
  EXPECT_EQ(outside.inkCount(), 0);
}

TEST(TextFont, TransparentColourDrawsNothing) {
  auto font = TextFont::open({"Arial", 20, 400, false});
  ASSERT_NE(font, nullptr);
  Canvas clear(200, 40);
  // The top byte of a colour is its alpha. Here it is zero, unlike in kBlack, so the same call
  // that leaves ink elsewhere must leave the canvas white.
  font->draw(clear.frame, 10, 5, "Hello", 0x00000000, clear.frame.bounds());
  EXPECT_EQ(clear.inkCount(), 0);
}

TEST(TextFont, MalformedUtf8StillDrawsTheRest) {
  auto font = TextFont::open({"Arial", 16, 400, false});
  ASSERT_NE(font, nullptr);
  // Three kinds of broken input follow the A: a lead byte without its continuation, a byte that
  // UTF-8 does not use, and a three-byte sequence cut off after two.
  const std::string bad = std::string("A\xC3") + "\xFF" + "\xE2\x82";
  // The broken bytes must add some width of their own, so measuring does not stop at the first of
  // them.
  EXPECT_GT(font->measure(bad), font->measure("A"));
  Canvas canvas(100, 30);
  font->draw(canvas.frame, 0, 0, bad, kBlack, canvas.frame.bounds());
  EXPECT_GT(canvas.inkCount(), 0);
}

}  // namespace
}  // namespace quorb::platform
