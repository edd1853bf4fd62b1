// Feeds arbitrary bytes to the cube-file reader as a file's contents. Whatever the data, it
// must return without a crash or a sanitizer report. It refuses exactly an empty file and one
// with a sticker byte above 6, and a refusal changes neither table; otherwise it takes the first
// 78 bytes and no more: the cube written again is those bytes, followed where the file was short
// by what the tables held before, and the Empty colour, which no file stores, keeps its value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/cube_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorb;
  CubeStickers stickers{};
  for (std::size_t i = 0; i < stickers.size(); ++i)
    stickers[i] = static_cast<std::uint8_t>(i % kColorCount);
  ColorTable colors = {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFFFF8000,
                       0xFF00FF00, 0xFFFFFF00, 0xFFC000C0};
  const CubeStickers stickersBefore = stickers;
  const ColorTable colorsBefore = colors;

  const std::span<const std::uint8_t> bytes(data, size);
  const CubeFileResult result = ReadCubeBytes(bytes, stickers, colors);

  const std::size_t taken = std::min<std::size_t>(size, kCubeFileSize);
  const std::span<const std::uint8_t> stickerBytes =
      bytes.first(std::min<std::size_t>(size, kStickerCount));
  const bool badSticker = std::any_of(stickerBytes.begin(), stickerBytes.end(),
                                      [](std::uint8_t sticker) { return sticker >= kColorCount; });
  const CubeFileResult expected = size == 0   ? CubeFileResult::kEmpty
                                  : badSticker ? CubeFileResult::kBadSticker
                                               : CubeFileResult::kOk;
  if (result != expected) __builtin_trap();
  if (result != CubeFileResult::kOk) {
    if (stickers != stickersBefore || colors != colorsBefore) __builtin_trap();
    return 0;
  }
  if (colors[kEmptyColor] != colorsBefore[kEmptyColor]) __builtin_trap();
  const CubeFileBytes written = EncodeCubeFile(stickers, colors);
  const CubeFileBytes before = EncodeCubeFile(stickersBefore, colorsBefore);
  if (!std::equal(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(taken), data))
    __builtin_trap();
  if (!std::equal(written.begin() + static_cast<std::ptrdiff_t>(taken), written.end(),
                  before.begin() + static_cast<std::ptrdiff_t>(taken)))
    __builtin_trap();
  return 0;
}
