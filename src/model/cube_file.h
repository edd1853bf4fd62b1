// The cube file (".qbf"): exactly 78 bytes, no header. The 54 sticker bytes in the model's
// layout, then colour entries 0..5 as 32-bit ARGB values, little-endian (blue, green, red,
// alpha). The "Empty" colour is not stored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/cube_model.h"

namespace quorb {

inline constexpr int kStoredColorCount = 6;
inline constexpr int kCubeFileSize = kStickerCount + 4 * kStoredColorCount;  // 78
inline constexpr std::string_view kCubeFileExtension = ".qbf";

using ColorTable = std::array<std::uint32_t, kColorCount>;  // 0xAARRGGBB per colour index

enum class CubeFileResult {
  ok,
  cannotOpen,   // nothing read or written
  cannotWrite,  // the file was opened but not all 78 bytes could be written
  badSticker,   // a sticker byte names no colour (above 6): nothing was changed
};

// The path a save writes: the chosen one, with ".qbf" appended unless it already ends in
// exactly ".qbf" (so "cube.QBF" becomes "cube.QBF.qbf").
std::string CubeFilePath(std::string_view chosen);

// Writes the 78 bytes from the start of the file, creating it if needed. An existing longer
// file keeps its length: the bytes after the 78th stay.
CubeFileResult WriteCubeFile(const std::string& path, const CubeStickers& stickers,
                             const ColorTable& colors);

// Reads up to 78 bytes. A short file replaces only the bytes present (the other stickers and
// colour bytes keep their values). A sticker byte above 6 refuses the whole file and leaves
// both tables as they were.
CubeFileResult ReadCubeFile(const std::string& path, CubeStickers& stickers, ColorTable& colors);

}  // namespace quorb
