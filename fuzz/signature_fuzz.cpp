// Feeds arbitrary bytes to the About picture's decoder. Whatever the header claims, it must
// return without a crash, a sanitizer report or a read outside the input, with exactly
// width x height pixels, each the background or one of the sixteen palette colours.
#include <cstddef>
#include <cstdint>

#include "windows/signature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr quorb::platform::COLORREF kBackground = quorb::platform::RGB(212, 208, 200);
  const quorb::SignaturePicture picture = quorb::DecodeSignature(data, size, kBackground);
  if (size < 7) {
    if (picture.width != 0 || picture.height != 0 || !picture.pixels.empty()) __builtin_trap();
    return 0;
  }
  if (picture.width != data[2] || picture.height != data[3]) __builtin_trap();
  if (picture.pixels.size() != static_cast<std::size_t>(data[2]) * data[3]) __builtin_trap();
  std::uint32_t palette[16];
  for (std::size_t i = 0; i < 16; ++i) {
    palette[i] = quorb::SignaturePaletteColor(7 + i < size ? data[7 + i] : 255, kBackground);
  }
  const std::uint32_t background = quorb::SignaturePaletteColor(255, kBackground);
  for (std::uint32_t pixel : picture.pixels) {
    bool known = pixel == background;
    for (std::uint32_t colour : palette) known = known || pixel == colour;
    if (!known) __builtin_trap();
  }
  return 0;
}
