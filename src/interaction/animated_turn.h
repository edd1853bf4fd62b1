// The animated quarter turn that keys, Arrow clicks, solution moves and the tutorial ask for.
#pragma once

#include "state/interaction_state.h"

namespace quorb {

// Whether a turn is a new step of the history (interaction/cube_history.h): every turn is,
// except those that Undo and Redo play.
enum class TurnRecording { kRecord, kReplay };

// Shows the turn (slice 0..8, +pi/2 or, when reverse, -pi/2 about the slice's axis) in
// g_turnFrames frames 15 ms apart (Turn Speed), then applies it to CubeModel and presents the
// result. Runs inside the
// calling handler on the user-interface thread; nothing else is handled meanwhile.
void AnimateSliceTurn(int slice, bool reverse, TurnRecording recording = TurnRecording::kRecord);

// A half turn: two such quarter turns the same way, one step of the history.
void AnimateHalfTurn(int slice, bool reverse, TurnRecording recording = TurnRecording::kRecord);

// How many frames AnimateSliceTurn draws with the slice rotated at the Normal turn speed (one
// more follows it).
inline constexpr int kAnimatedTurnFrames = kNormalTurnFrames;

}  // namespace quorb
