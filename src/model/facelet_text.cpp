#include "model/facelet_text.h"

#include <array>
#include <cstddef>

namespace quorb {
namespace {

struct StickerRef {
  int face;
  int row;
  int col;
};

// The stickers read for each position, in the order of the position's name (UF: the U sticker,
// then the F one). Positions in the solver's order.
constexpr StickerRef kEdgeStickers[12][2] = {
    {{kFaceU, 2, 1}, {kFaceF, 0, 1}},  // UF
    {{kFaceU, 1, 0}, {kFaceR, 1, 2}},  // UR
    {{kFaceU, 0, 1}, {kFaceB, 2, 1}},  // UB
    {{kFaceU, 1, 2}, {kFaceL, 1, 0}},  // UL
    {{kFaceD, 2, 1}, {kFaceF, 2, 1}},  // DF
    {{kFaceD, 1, 0}, {kFaceR, 1, 0}},  // DR
    {{kFaceD, 0, 1}, {kFaceB, 0, 1}},  // DB
    {{kFaceD, 1, 2}, {kFaceL, 1, 2}},  // DL
    {{kFaceF, 1, 0}, {kFaceR, 2, 1}},  // FR
    {{kFaceF, 1, 2}, {kFaceL, 2, 1}},  // FL
    {{kFaceB, 1, 0}, {kFaceR, 0, 1}},  // BR
    {{kFaceB, 1, 2}, {kFaceL, 0, 1}},  // BL
};

constexpr StickerRef kCornerStickers[8][3] = {
    {{kFaceU, 2, 0}, {kFaceF, 0, 0}, {kFaceR, 2, 2}},  // UFR
    {{kFaceU, 0, 0}, {kFaceR, 0, 2}, {kFaceB, 2, 0}},  // URB
    {{kFaceU, 0, 2}, {kFaceB, 2, 2}, {kFaceL, 0, 0}},  // UBL
    {{kFaceU, 2, 2}, {kFaceL, 2, 0}, {kFaceF, 0, 2}},  // ULF
    {{kFaceD, 2, 0}, {kFaceR, 2, 0}, {kFaceF, 2, 0}},  // DRF
    {{kFaceD, 2, 2}, {kFaceF, 2, 2}, {kFaceL, 2, 2}},  // DFL
    {{kFaceD, 0, 2}, {kFaceL, 0, 2}, {kFaceB, 0, 2}},  // DLB
    {{kFaceD, 0, 0}, {kFaceB, 0, 0}, {kFaceR, 0, 0}},  // DBR
};

// Indexed by any sticker byte, so that a byte no colour has still reads as a letter.
using LetterTable = std::array<char, 256>;

std::uint8_t colorAt(const CubeStickers& stickers, const StickerRef& sticker) {
  return stickers[static_cast<std::size_t>(StickerIndex(sticker.face, sticker.row, sticker.col))];
}

template <std::size_t Positions, std::size_t Letters, std::size_t Size>
void writeTokens(const CubeStickers& stickers, const StickerRef (&positions)[Positions][Letters],
                 const LetterTable& letterOf, char (&text)[Size]) {
  static_assert(Positions * (Letters + 1) == Size, "a field holds the letters and a NUL");
  std::size_t at = 0;
  for (const auto& position : positions) {
    for (const StickerRef& sticker : position) text[at++] = letterOf[colorAt(stickers, sticker)];
    text[at++] = '\0';
  }
}

}  // namespace

void WriteFaceletText(const CubeStickers& stickers, char (&edgeText)[kFaceletEdgeTextSize],
                      char (&cornerText)[kFaceletCornerTextSize]) {
  // Each colour's letter is that of the face whose centre carries it; when two centres share
  // a colour, the later face wins.
  LetterTable letterOf{};
  letterOf.fill(kNoFaceLetter);
  for (int face = 0; face < kFaceCount; ++face) {
    letterOf[colorAt(stickers, {face, 1, 1})] = kFaceLetters[static_cast<std::size_t>(face)];
  }
  writeTokens(stickers, kEdgeStickers, letterOf, edgeText);
  writeTokens(stickers, kCornerStickers, letterOf, cornerText);
}

}  // namespace quorb
