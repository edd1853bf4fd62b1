// The Multi Views template picture: an 8-bit bottom-up bitmap file of a cube seen from above one
// corner, whose 27 visible stickers carry palette indices 1 to 27 and everything else index 0.
//
// Index convention (slot j = 0, 1, 2; index = 1 + 9j + 3a + b, a and b in 0..2):
//   slot 0, the upper rhombus: a runs from the left corner towards the bottom corner, b from the
//           left corner towards the top corner (1 left, 3 top, 7 bottom, 9 right);
//   slot 1, the left-hand side face: a top to bottom, b left to right (12 and 18 touch the front
//           vertical edge);
//   slot 2, the right-hand side face: a top to bottom, b left to right (19 and 25 touch the
//           front vertical edge).
// The Multi Views window rewrites palette entries 1 to 27 before each drawing.
#pragma once

#include <cstdint>

namespace quorb::assets {

inline constexpr int kTemplateWidth = 148;
inline constexpr int kTemplateHeight = 118;
inline constexpr int kTemplateBitsPerPixel = 8;
inline constexpr int kTemplatePaletteEntries = 256;                             // 2^8
inline constexpr int kTemplateStickerIndices = 27;                              // 3 faces x 9
inline constexpr int kTemplateRowBytes = (kTemplateWidth + 3) / 4 * 4;          // rows pad to 4
inline constexpr int kTemplateImageSize = kTemplateRowBytes * kTemplateHeight;  // 17464

inline constexpr int kBitmapFileHeaderSize = 14;
inline constexpr int kBitmapInfoHeaderSize = 40;
inline constexpr int kTemplatePixelOffset =
    kBitmapFileHeaderSize + kBitmapInfoHeaderSize + 4 * kTemplatePaletteEntries;     // 1078
inline constexpr int kTemplateFileSize = kTemplatePixelOffset + kTemplateImageSize;  // 18542

static_assert(kTemplateImageSize == 17464);
static_assert(kTemplateFileSize == 18542);

// Palette index of sticker (a, b) of slot j.
constexpr int TemplateIndex(int slot, int a, int b) {
  return 1 + 9 * slot + 3 * a + b;
}

// Where the cube's corners fall in the picture, in pixels from the top left. The upper rhombus
// is left, top, right, front; the side faces hang kEdgeHeight pixels below its lower edges.
struct TemplatePoint {
  double x;
  double y;
};
inline constexpr TemplatePoint kRhombusLeft = {2.0, 29.0};
inline constexpr TemplatePoint kRhombusTop = {74.0, 1.0};
inline constexpr TemplatePoint kRhombusRight = {146.0, 29.0};
inline constexpr TemplatePoint kRhombusFront = {74.0, 57.0};
inline constexpr double kEdgeHeight = 58.0;

}  // namespace quorb::assets
