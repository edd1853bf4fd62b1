// PNG reading and writing through libpng's simplified interface, which reports errors in its
// image record instead of jumping out of the call.
#include "platform/headless/png_file.h"

#include <png.h>

#include <cstring>

#include "platform/window.h"

namespace quorb::platform::headless {

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  // Widened before multiplying: 50000 by 50000 pixels is 2,500,000,000, more than a 32-bit int
  // holds.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
       ++i) {
    const std::uint32_t p = pixels[i];
    // Shifts pick the channels by value, whatever the machine's byte order: 0x00FF8040 becomes the
    // bytes FF, 80, 40.
    rgb[3 * i] = static_cast<std::uint8_t>(p >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(p);
  }
  png_image image;
  // libpng needs the record zeroed, with its version set, before the first call on it.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Rows are packed with no padding, so the stride is width * 3; a positive stride means the top
  // row comes first.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr);
  png_image_free(&image);
  return ok != 0;
}

// The three outputs are written only after the whole picture has been decoded, so a failed read
// leaves the caller's values as they were.
bool ReadPng(const std::string& path, std::vector<std::uint32_t>* pixels, int* width, int* height) {
  if (pixels == nullptr || width == nullptr || height == nullptr) return false;
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  constexpr png_uint_32 kMaxSide = 1u << 15;
  // The header's sizes are checked before the buffer is allocated. A picture at the limit, 32768
  // by 32768, already takes 4 GiB at four bytes a pixel.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return false;
  }
  // Blue, green, red, alpha in memory is 0xAARRGGBB read as a little-endian word.
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(image.width) * image.height);
  // libpng converts the file's own format to the one set above. No background colour is needed, as
  // the alpha channel is kept.
  if (png_image_finish_read(&image, nullptr, buffer.data(),
                            static_cast<png_int_32>(image.width * 4), nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  *pixels = std::move(buffer);
  return true;
}

bool WriteClientPng(HWND window, const std::string& path) {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  // When the pixels cannot be copied, this returns before the file is touched; an empty client
  // area is turned down by WritePng.
  if (!CopyClientPixels(window, &pixels, &width, &height)) return false;
  return WritePng(path, pixels.data(), width, height);
}

}  // namespace quorb::platform::headless
