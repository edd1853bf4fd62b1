// StickerId: how the view and the interaction layer name one sticker of the cube.
#pragma once

#include <cstdint>

namespace quorb {

// -1 for no sticker, else row in bits 0-7, column in bits 8-15, face in bits 16-23 and the
// corner half flag in bit 24 (which of a corner's two arrows is meant; 0 on other stickers).
using StickerId = std::int32_t;

inline constexpr StickerId kNoSticker = -1;

constexpr StickerId MakeStickerId(int face, int row, int col, bool half = false) {
  return row | (col << 8) | (face << 16) | (half ? 1 << 24 : 0);
}

constexpr int StickerIdRow(StickerId id) {
  return id & 0xFF;
}
constexpr int StickerIdColumn(StickerId id) {
  return (id >> 8) & 0xFF;
}
constexpr int StickerIdFace(StickerId id) {
  return (id >> 16) & 0xFF;
}
constexpr bool StickerIdHalf(StickerId id) {
  return ((id >> 24) & 1) != 0;
}

}  // namespace quorb
