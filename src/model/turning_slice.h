// The record of the slice that is being animated or dragged, which the renderer reads to draw
// that slice's stickers rotated.
#pragma once

#include <array>
#include <cstdint>

#include "model/cube_model.h"
#include "model/matrix4.h"

namespace quorb {

// Values of g_turnState.
inline constexpr int kTurnIdle = -1;
inline constexpr int kTurnFirstAxis = 1;   // an animated turn, or a drag along the plane's u axis
inline constexpr int kTurnSecondAxis = 2;  // a drag along the plane's v axis

inline constexpr int kNoSlice = -1;

extern int g_turnSlice;  // kNoSlice when none
// The live angle shown for the slice is g_turnSign times the raw angle of the turn or drag.
extern int g_turnSign;
extern int g_turnState;
// 1 where the sticker lies in g_turnSlice, 0 elsewhere; indexed like CubeModel.
extern std::array<std::uint8_t, kStickerCount> g_movingStickers;
// The turning slice's rotation times the world matrix; written by whoever turns the slice and
// only read while g_turnState is not idle, so it starts all zero.
extern Matrix4 g_turningSliceMatrix;

// Prepares the record for a turn or drag of the slice: sets g_turnSlice, takes g_turnSign from
// the drag state and the face of g_pickedSticker, and flags the slice's stickers (none for a
// slice outside 0..8). CubeModel is not changed.
void MarkTurningSlice(int slice);

}  // namespace quorb
