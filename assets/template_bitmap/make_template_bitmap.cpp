// Writes the Multi Views template picture (template_layout.h) as a bitmap file:
//   make_template_bitmap OUTPUT.bmp
// The picture is drawn from the corner points of the layout: every pixel whose centre falls in a
// sticker of one of the three visible faces gets that sticker's palette index, every other pixel
// (background, gaps between stickers, the outline) index 0. The output is the same on every run.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "template_bitmap/template_layout.h"

namespace {

using quorb::assets::TemplatePoint;
namespace layout = quorb::assets;

// One visible face: a parallelogram origin + s * along + t * down, s and t in [0, 1); a runs
// with t and b with s, as the index convention has it.
struct FaceQuad {
  TemplatePoint origin;
  TemplatePoint along;  // the direction in which b grows
  TemplatePoint down;   // the direction in which a grows
};

constexpr TemplatePoint Minus(TemplatePoint p, TemplatePoint q) {
  return {p.x - q.x, p.y - q.y};
}

constexpr TemplatePoint kVertical = {0.0, layout::kEdgeHeight};

// Slot 0: a from the left corner to the front (bottom) corner, b from the left corner to the top.
// Slots 1 and 2: b from left to right along the upper edge, a downwards.
constexpr std::array<FaceQuad, 3> kFaces = {{
    {layout::kRhombusLeft, Minus(layout::kRhombusTop, layout::kRhombusLeft),
     Minus(layout::kRhombusFront, layout::kRhombusLeft)},
    {layout::kRhombusLeft, Minus(layout::kRhombusFront, layout::kRhombusLeft), kVertical},
    {layout::kRhombusFront, Minus(layout::kRhombusRight, layout::kRhombusFront), kVertical},
}};

// Each sticker keeps this fraction of a face's edge free on either side, which leaves black
// gaps of two to four pixels between stickers and a black outline around each face.
constexpr double kStickerMargin = 0.025;

// The sticker cell (0..2) that a face coordinate falls in, or -1 for a gap.
int Cell(double coordinate) {
  const double scaled = coordinate * 3.0;
  const double cell = std::floor(scaled);
  if (cell < 0.0 || cell > 2.0) return -1;
  const double within = (scaled - cell) / 3.0;
  if (within < kStickerMargin || within > 1.0 / 3.0 - kStickerMargin) return -1;
  return static_cast<int>(cell);
}

std::uint8_t PixelIndex(double x, double y) {
  for (int slot = 0; slot < 3; ++slot) {
    const FaceQuad& face = kFaces[static_cast<std::size_t>(slot)];
    // Solve (x, y) - origin = s * along + t * down.
    const double px = x - face.origin.x;
    const double py = y - face.origin.y;
    const double det = face.along.x * face.down.y - face.along.y * face.down.x;
    const double s = (px * face.down.y - py * face.down.x) / det;
    const double t = (face.along.x * py - face.along.y * px) / det;
    if (s < 0.0 || s >= 1.0 || t < 0.0 || t >= 1.0) continue;
    const int a = Cell(t);
    const int b = Cell(s);
    if (a < 0 || b < 0) return 0;
    return static_cast<std::uint8_t>(layout::TemplateIndex(slot, a, b));
  }
  return 0;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFu));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFFu);
  PutU16(out, value >> 16);
}

// The start palette shows view 0 of a solved cube in the default colours (blue top, green left,
// red right), so the file looks right on its own; the program rewrites 1 to 27 anyway.
constexpr std::array<std::uint32_t, 3> kSlotColors = {0x0000FFu, 0x00FF00u, 0xFF0000u};  // RGB

std::vector<std::uint8_t> BuildBitmap() {
  std::vector<std::uint8_t> out;
  out.reserve(layout::kTemplateFileSize);
  // File header.
  out.push_back('B');
  out.push_back('M');
  PutU32(out, layout::kTemplateFileSize);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU32(out, layout::kTemplatePixelOffset);
  // Info header.
  PutU32(out, layout::kBitmapInfoHeaderSize);
  PutU32(out, layout::kTemplateWidth);
  PutU32(out, layout::kTemplateHeight);  // positive: bottom row first
  PutU16(out, 1);                        // planes
  PutU16(out, layout::kTemplateBitsPerPixel);
  PutU32(out, 0);  // no compression
  PutU32(out, layout::kTemplateImageSize);
  PutU32(out, 0);  // resolution
  PutU32(out, 0);
  PutU32(out, layout::kTemplatePaletteEntries);  // colours used
  PutU32(out, layout::kTemplatePaletteEntries);  // colours important
  // Palette: blue, green, red, reserved.
  for (int i = 0; i < layout::kTemplatePaletteEntries; ++i) {
    std::uint32_t rgb = 0;
    if (i >= 1 && i <= layout::kTemplateStickerIndices) {
      rgb = kSlotColors[static_cast<std::size_t>((i - 1) / 9)];
    }
    out.push_back(static_cast<std::uint8_t>(rgb & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((rgb >> 8) & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((rgb >> 16) & 0xFFu));
    out.push_back(0);
  }
  // Pixels, bottom row first, sampled at pixel centres.
  for (int fileRow = 0; fileRow < layout::kTemplateHeight; ++fileRow) {
    const int y = layout::kTemplateHeight - 1 - fileRow;
    for (int x = 0; x < layout::kTemplateRowBytes; ++x) {
      out.push_back(x < layout::kTemplateWidth ? PixelIndex(x + 0.5, y + 0.5) : 0);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_template_bitmap OUTPUT.bmp\n");
    return 2;
  }
  const std::vector<std::uint8_t> bitmap = BuildBitmap();
  if (bitmap.size() != static_cast<std::size_t>(layout::kTemplateFileSize)) {
    std::fprintf(stderr, "make_template_bitmap: built %zu bytes, expected %d\n", bitmap.size(),
                 layout::kTemplateFileSize);
    return 1;
  }
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bitmap.data(), 1, bitmap.size(), file) == bitmap.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
