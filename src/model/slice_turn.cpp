#include "model/slice_turn.h"

#include <cstddef>
#include <cstdint>

namespace quorb {
namespace {

// Each slice's elementary turn as 4-cycles in sticker notation (face letter, row, column).
// "a<b<c<d" means new a = old b, new b = old c, new c = old d, new d = old a. The first three
// cycles of a slice move its ring; an outer slice adds the two cycles that turn its end face's
// own grid. This table is the definition of the turn; everything else about turning is
// checked against it.
constexpr std::array<std::string_view, kSliceCount> kCycleText = {
    "U00<L00<D02<R00 D00<R02<U02<L02 U01<L01<D01<R01 "
    "B00<B20<B22<B02 B01<B10<B21<B12",
    "U10<L10<D12<R10 D10<R12<U12<L12 U11<L11<D11<R11",
    "U20<L20<D22<R20 D20<R22<U22<L22 U21<L21<D21<R21 "
    "F00<F02<F22<F20 F01<F12<F21<F10",
    "U00<F00<D20<B00 D00<B20<U20<F20 U10<F10<D10<B10 "
    "R00<R02<R22<R20 R01<R12<R21<R10",
    "U01<F01<D21<B01 D01<B21<U21<F21 U11<F11<D11<B11",
    "U02<F02<D22<B02 D02<B22<U22<F22 U12<F12<D12<B12 "
    "L00<L20<L22<L02 L01<L10<L21<L12",
    "F00<L20<B22<R02 L00<B20<R22<F02 F01<L10<B21<R12 "
    "U00<U20<U22<U02 U01<U10<U21<U12",
    "L01<B10<R21<F12 R01<F10<L21<B12 F11<L11<B11<R11",
    "B00<R20<F22<L02 R00<F20<L22<B02 B01<R10<F21<L12 "
    "D00<D20<D22<D02 D01<D10<D21<D12",
};

constexpr int kCycleLength = 4;
constexpr int kMaxCycles = 5;  // 3 ring cycles + 2 end-face cycles

struct SliceCycles {
  std::array<std::array<std::uint8_t, kCycleLength>, kMaxCycles> cycles{};
  int count = 0;
};

// Not constexpr on purpose: reaching it while the table is parsed stops the compilation.
void CycleTableIsMalformed() {}

consteval int ParseSticker(std::string_view text, std::size_t pos) {
  if (pos + 3 > text.size()) CycleTableIsMalformed();
  const std::size_t face = kFaceLetters.find(text[pos]);
  const int row = text[pos + 1] - '0';
  const int col = text[pos + 2] - '0';
  if (face == std::string_view::npos || row < 0 || row >= kFaceSize || col < 0 ||
      col >= kFaceSize) {
    CycleTableIsMalformed();
  }
  return StickerIndex(static_cast<int>(face), row, col);
}

consteval SliceCycles ParseSliceCycles(std::string_view text) {
  SliceCycles result;
  std::array<bool, kStickerCount> used{};
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    if (result.count == kMaxCycles) CycleTableIsMalformed();
    auto& cycle = result.cycles[static_cast<std::size_t>(result.count++)];
    for (std::size_t k = 0; k < kCycleLength; ++k) {
      if (k > 0) {
        if (pos >= text.size() || text[pos] != '<') CycleTableIsMalformed();
        ++pos;
      }
      const int sticker = ParseSticker(text, pos);
      pos += 3;
      // A sticker named twice would make the turn lose a colour.
      if (used[static_cast<std::size_t>(sticker)]) CycleTableIsMalformed();
      used[static_cast<std::size_t>(sticker)] = true;
      cycle[k] = static_cast<std::uint8_t>(sticker);
    }
  }
  return result;
}

consteval std::array<SliceCycles, kSliceCount> ParseCycleTable() {
  std::array<SliceCycles, kSliceCount> table{};
  for (std::size_t s = 0; s < kSliceCount; ++s) table[s] = ParseSliceCycles(kCycleText[s]);
  return table;
}

constexpr std::array<SliceCycles, kSliceCount> kSliceCycles = ParseCycleTable();

}  // namespace

void ApplySliceTurn(CubeStickers& cube, int slice) {
  if (slice < 0 || slice >= kSliceCount) return;
  const SliceCycles& turn = kSliceCycles[static_cast<std::size_t>(slice)];
  for (std::size_t i = 0; i < static_cast<std::size_t>(turn.count); ++i) {
    const auto& c = turn.cycles[i];
    const std::uint8_t first = cube[c[0]];
    cube[c[0]] = cube[c[1]];
    cube[c[1]] = cube[c[2]];
    cube[c[2]] = cube[c[3]];
    cube[c[3]] = first;
  }
}

void ApplySliceTurn(int slice) {
  ApplySliceTurn(CubeModel, slice);
}

}  // namespace quorb
