#include "model/turning_slice.h"

#include <cstddef>

#include "model/slice_turn.h"

namespace quorb {

namespace {

// Faces on which a drag along each plane axis runs against the slice's positive rotation, so
// the shown angle has to be negated for the stickers to follow the cursor. Indexed by face.
constexpr std::array<bool, kFaceCount> kFlipFirstAxis = {false, true, true, false, false, true};
constexpr std::array<bool, kFaceCount> kFlipSecondAxis = {true, false, false, true, true, false};

}  // namespace

StickerFlags SliceStickerFlags(int slice) {
  StickerFlags flags{};
  if (slice < 0 || slice >= kSliceCount) return flags;

  const SliceInfo& info = kSlices[static_cast<std::size_t>(slice)];
  for (int i = 0; i < kStickerCount; ++i) {
    const StickerCoord s = StickerAt(i);
    const Vec3i cubie = StickerCubie(s.face, s.row, s.col);
    if (cubie[static_cast<std::size_t>(info.axis)] == info.layer) {
      flags[static_cast<std::size_t>(i)] = 1;
    }
  }
  return flags;
}

int TurnSign(int turnState, StickerId picked) {
  if (picked == kNoSticker) return +1;
  const int face = StickerIdFace(picked);
  if (face >= kFaceCount) return +1;
  const auto f = static_cast<std::size_t>(face);
  if (turnState == kTurnFirstAxis && kFlipFirstAxis[f]) return -1;
  if (turnState == kTurnSecondAxis && kFlipSecondAxis[f]) return -1;
  return +1;
}

}  // namespace quorb
