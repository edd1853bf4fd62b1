// The rules behind a turning slice, on plain values: which stickers a slice carries, and which
// way the angle shown for a drag runs on each face.
#pragma once

#include <array>
#include <cstdint>

#include "model/cube_model.h"
#include "model/sticker_id.h"

namespace quorb {

// What a turn or drag is doing: nothing yet, or moving along one of its plane's two axes.
inline constexpr int kTurnIdle = -1;
inline constexpr int kTurnFirstAxis = 1;   // an animated turn, or a drag along the plane's u axis
inline constexpr int kTurnSecondAxis = 2;  // a drag along the plane's v axis

inline constexpr int kNoSlice = -1;

// One flag a sticker, indexed like CubeModel.
using StickerFlags = std::array<std::uint8_t, kStickerCount>;

// 1 where the sticker lies in the slice, 0 elsewhere; all 0 for a slice outside 0..8.
StickerFlags SliceStickerFlags(int slice);

// The sign by which the raw angle of a turn or drag in `turnState` is shown on the slice of
// sticker `picked`: -1 on the faces where that motion runs against the slice's positive
// rotation, so that the stickers follow the cursor; +1 elsewhere, when idle and for kNoSticker.
int TurnSign(int turnState, StickerId picked);

}  // namespace quorb
