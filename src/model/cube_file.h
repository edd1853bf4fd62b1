// The cube file (".qbf"): exactly 78 bytes, no header. The 54 sticker bytes in the model's
// layout, then colour entries 0..5 as 32-bit ARGB values, little-endian (blue, green, red,
// alpha). The "Empty" colour is not stored.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/cube_model.h"

namespace quorb {

inline constexpr int kStoredColorCount = 6;
inline constexpr int kCubeFileSize = kStickerCount + 4 * kStoredColorCount;  // 78
inline constexpr std::string_view kCubeFileExtension = ".qbf";

using ColorTable = std::array<std::uint32_t, kColorCount>;  // 0xAARRGGBB per colour index
using CubeFileBytes = std::array<std::uint8_t, kCubeFileSize>;

enum class CubeFileResult {
  kOk,
  kCannotOpen,   // not opened (missing, no access, not a regular file): nothing read or written
  kCannotWrite,  // the new cube could not be stored whole: the file is as it was, or still absent
  kBadSticker,   // a sticker byte names no colour (above 6): nothing was changed
  kEmpty,        // the file holds no byte: nothing was changed
};

// The path a save writes: the chosen one, with ".qbf" appended unless it already ends in
// exactly ".qbf" (so "cube.QBF" becomes "cube.QBF.qbf").
std::string CubeFilePath(std::string_view chosen);

// The 78 bytes that store this cube and its colours.
CubeFileBytes EncodeCubeFile(const CubeStickers& stickers, const ColorTable& colors);

// Stores the cube at `path` (through symbolic links, at the file they lead to) all or nothing:
// the new file is written beside the old one under a temporary name, flushed to disk and then
// renamed over it, so a failure leaves the old file as it was, or no file where there was none.
// An existing longer file keeps its bytes after the 78th and its permissions; a new one gets
// 0666 less the umask. A file this user may not write, or one that is not a regular file, is
// not replaced (cannotOpen).
CubeFileResult WriteCubeFile(const std::string& path, const CubeStickers& stickers,
                             const ColorTable& colors);

// Takes a file's bytes: up to the first 78, the rest is not part of the cube. A short file
// replaces only the bytes present (the other stickers and colour bytes keep their values); an
// empty one, or a sticker byte above 6, is refused and leaves both tables as they were.
CubeFileResult ReadCubeBytes(std::span<const std::uint8_t> bytes, CubeStickers& stickers,
                             ColorTable& colors);

// Reads a regular file's first 78 bytes as ReadCubeBytes takes them. Anything else (a named
// pipe, a device, a folder) is cannotOpen, and the open never waits for a writer.
CubeFileResult ReadCubeFile(const std::string& path, CubeStickers& stickers, ColorTable& colors);

}  // namespace quorb
