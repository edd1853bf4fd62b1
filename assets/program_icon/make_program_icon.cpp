// Draws the program's icon: the cube as the main window first shows it (blue top, green left,
// red right face, black gaps between the stickers), 48 x 48 pixels, written as a PNG.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 48;
constexpr double kGap = 0.07;  // sticker gap, as a fraction of one sticker

struct Vec {
  double x;
  double y;
};

// A face seen in the icon: one corner and the two edges from it.
struct Face {
  Vec origin;
  Vec first;
  Vec second;
  std::uint32_t color;  // 0xAARRGGBB
};

constexpr Vec kTop{24.0, 1.0};
constexpr Vec kDownRight{20.0, 11.5};
constexpr Vec kDownLeft{-20.0, 11.5};
constexpr Vec kDown{0.0, 23.0};
constexpr Vec kCentre{kTop.x + kDownRight.x + kDownLeft.x, kTop.y + kDownRight.y + kDownLeft.y};

constexpr Face kFaces[] = {
    {kTop, kDownRight, kDownLeft, 0xFF0000FF},                                      // U
    {{kTop.x + kDownLeft.x, kTop.y + kDownLeft.y}, kDownRight, kDown, 0xFF00FF00},  // L
    {kCentre, {-kDownLeft.x, -kDownLeft.y}, kDown, 0xFFFF0000},                     // F
};

// The colour of a pixel centre, or 0 (transparent) outside the cube.
std::uint32_t pixelColor(double x, double y) {
  for (const Face& face : kFaces) {
    const double px = x - face.origin.x;
    const double py = y - face.origin.y;
    const double det = face.first.x * face.second.y - face.first.y * face.second.x;
    const double u = (px * face.second.y - py * face.second.x) / det;
    const double v = (face.first.x * py - face.first.y * px) / det;
    if (u < 0.0 || u > 1.0 || v < 0.0 || v > 1.0) continue;
    const auto inGap = [](double t) {
      const double cell = t * 3.0 - std::floor(t * 3.0);
      return cell < kGap / 2 || cell > 1.0 - kGap / 2;
    };
    return inGap(u) || inGap(v) ? 0xFF000000 : face.color;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_program_icon OUTPUT.png\n");
    return 2;
  }
  std::vector<png_byte> pixels(static_cast<std::size_t>(kSize * kSize * 4));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const std::uint32_t argb = pixelColor(x + 0.5, y + 0.5);
      png_byte* out = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
      out[0] = static_cast<png_byte>(argb >> 16);
      out[1] = static_cast<png_byte>(argb >> 8);
      out[2] = static_cast<png_byte>(argb);
      out[3] = static_cast<png_byte>(argb >> 24);
    }
  }
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    std::fprintf(stderr, "make_program_icon: cannot write %s\n", argv[1]);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return 1;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kSize; ++y)
    png_write_row(png, &pixels[static_cast<std::size_t>(y * kSize * 4)]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 ? 0 : 1;
}
