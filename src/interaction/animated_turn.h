// The animated quarter turn that keys, Arrow clicks, solution moves and the tutorial ask for.
#pragma once

namespace quorb {

// Shows the turn (slice 0..8, +pi/2 or, when reverse, -pi/2 about the slice's axis) in 16
// frames 15 ms apart, then applies it to CubeModel and presents the result. Runs inside the
// calling handler on the user-interface thread; nothing else is handled meanwhile.
void AnimateSliceTurn(int slice, bool reverse);

// How many frames AnimateSliceTurn draws with the slice rotated (one more follows it).
inline constexpr int kAnimatedTurnFrames = 16;

}  // namespace quorb
