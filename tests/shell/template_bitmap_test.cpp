// The template bitmap as the build made it: the header fields the DatFile layout requires, and
// the palette index convention of the Multi Views drawing, checked from the picture itself.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "template_bitmap/template_layout.h"

namespace {

namespace layout = quorb::assets;

std::vector<std::uint8_t> ReadTemplateFile() {
  std::ifstream file(QUORB_TEMPLATE_BITMAP, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint32_t U16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
}

struct HeaderField {
  const char* name;
  std::size_t offset;
  int bytes;
  std::uint32_t expected;
};

TEST(TemplateBitmap, HeadersAreTheOnesTheDatFileNames) {
  const std::vector<std::uint8_t> bytes = ReadTemplateFile();
  ASSERT_EQ(bytes.size(), 18542u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  const HeaderField fields[] = {
      {"file size", 2, 4, 18542},
      {"reserved 1", 6, 2, 0},
      {"reserved 2", 8, 2, 0},
      {"pixel offset", 10, 4, 1078},
      {"info size", 14, 4, 40},
      {"width", 18, 4, 148},
      {"height (bottom-up)", 22, 4, 118},
      {"planes", 26, 2, 1},
      {"bits per pixel", 28, 2, 8},
      {"compression", 30, 4, 0},
      {"image size", 34, 4, 17464},
      {"x resolution", 38, 4, 0},
      {"y resolution", 42, 4, 0},
      {"colours used", 46, 4, 256},
      {"colours important", 50, 4, 256},
  };
  for (const HeaderField& field : fields) {
    const std::uint32_t value =
        field.bytes == 4 ? U32(bytes, field.offset) : U16(bytes, field.offset);
    EXPECT_EQ(value, field.expected) << field.name;
  }
  // Palette entry 0 is black: the background and the gaps.
  for (std::size_t i = 54; i < 58; ++i) EXPECT_EQ(bytes[i], 0) << "palette entry 0 byte " << i;
}

// Per palette index: how many pixels carry it and where their centre of mass lies (x to the
// right, y downwards, in picture pixels).
struct Region {
  int pixels = 0;
  double x = 0.0;
  double y = 0.0;
};

std::array<Region, 256> Regions(const std::vector<std::uint8_t>& bytes) {
  std::array<Region, 256> regions{};
  for (int fileRow = 0; fileRow < layout::kTemplateHeight; ++fileRow) {
    const int y = layout::kTemplateHeight - 1 - fileRow;  // bottom row first in the file
    for (int x = 0; x < layout::kTemplateWidth; ++x) {
      const std::uint8_t index = bytes[static_cast<std::size_t>(
          layout::kTemplatePixelOffset + fileRow * layout::kTemplateRowBytes + x)];
      Region& region = regions[index];
      ++region.pixels;
      region.x += x + 0.5;
      region.y += y + 0.5;
    }
  }
  for (Region& region : regions) {
    if (region.pixels > 0) {
      region.x /= region.pixels;
      region.y /= region.pixels;
    }
  }
  return regions;
}

TEST(TemplateBitmap, UsesIndexZeroAndTheTwentySevenStickerIndicesOnly) {
  const std::array<Region, 256> regions = Regions(ReadTemplateFile());
  EXPECT_GT(regions[0].pixels, 0);
  for (int index = 1; index <= 27; ++index) {
    // A sticker is a sizeable patch, not a speck.
    EXPECT_GT(regions[static_cast<std::size_t>(index)].pixels, 150) << "index " << index;
  }
  for (int index = 28; index < 256; ++index) {
    EXPECT_EQ(regions[static_cast<std::size_t>(index)].pixels, 0) << "index " << index;
  }
}

TEST(TemplateBitmap, PictureCornersAreBackground) {
  const std::vector<std::uint8_t> bytes = ReadTemplateFile();
  const int w = layout::kTemplateWidth;
  const int h = layout::kTemplateHeight;
  const std::array<std::array<int, 2>, 4> corners = {
      {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}};
  for (const auto& corner : corners) {
    const int fileRow = h - 1 - corner[1];
    EXPECT_EQ(bytes[static_cast<std::size_t>(layout::kTemplatePixelOffset +
                                             fileRow * layout::kTemplateRowBytes + corner[0])],
              0)
        << corner[0] << "," << corner[1];
  }
}

// The convention, read off the picture: in the upper rhombus 1 is the left corner, 3 the top,
// 7 the bottom and 9 the right one; on the side faces a runs downwards and b to the right, the
// left-hand face ending at the front vertical edge (the picture's middle) and the right-hand
// face starting there.
TEST(TemplateBitmap, StickerIndicesFollowTheMultiViewsConvention) {
  const std::array<Region, 256> r = Regions(ReadTemplateFile());
  const double middle = layout::kTemplateWidth / 2.0;

  // Upper rhombus: the four corner stickers.
  EXPECT_LT(r[1].x, r[3].x);
  EXPECT_LT(r[1].x, r[7].x);
  EXPECT_NEAR(r[3].x, middle, 4.0);
  EXPECT_NEAR(r[7].x, middle, 4.0);
  EXPECT_LT(r[3].y, r[1].y);  // 3 is the top corner
  EXPECT_GT(r[7].y, r[1].y);  // 7 is the bottom corner
  EXPECT_GT(r[9].x, r[3].x);  // 9 is the right corner
  EXPECT_NEAR(r[9].y, r[1].y, 2.0);
  EXPECT_NEAR(r[5].x, middle, 2.0);  // the centre sticker

  for (int slot = 1; slot <= 2; ++slot) {
    const std::size_t base = static_cast<std::size_t>(1 + 9 * slot);
    for (std::size_t a = 0; a < 3; ++a) {
      for (std::size_t b = 0; b + 1 < 3; ++b) {
        EXPECT_LT(r[base + 3 * a + b].x, r[base + 3 * a + b + 1].x) << "slot " << slot;
      }
    }
    for (std::size_t b = 0; b < 3; ++b) {
      for (std::size_t a = 0; a + 1 < 3; ++a) {
        EXPECT_LT(r[base + 3 * a + b].y, r[base + 3 * (a + 1) + b].y) << "slot " << slot;
      }
    }
  }
  // The left-hand face lies left of the front edge, the right-hand one right of it, both below
  // the rhombus.
  for (std::size_t i = 10; i <= 18; ++i) EXPECT_LT(r[i].x, middle) << i;
  for (std::size_t i = 19; i <= 27; ++i) EXPECT_GT(r[i].x, middle) << i;
  EXPECT_GT(r[12].x, r[10].x);
  EXPECT_LT(middle - r[12].x, middle - r[10].x);  // 12 at the front edge
  EXPECT_LT(r[19].x - middle, r[21].x - middle);  // 19 at the front edge
  EXPECT_GT(r[16].y, r[5].y);
  EXPECT_GT(r[25].y, r[5].y);
}

}  // namespace
