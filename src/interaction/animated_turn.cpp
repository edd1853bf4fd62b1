/*
 * Draws a slice turn frame by frame through g_turningSliceMatrix, and only then applies it to the
 * cube with ApplySliceTurn. A slice outside 0 to kSliceCount - 1 is dropped before any shared turn
 * state changes. The half turn runs two quarter turns as replays, so that it can record one step
 * itself.
 */
#include "interaction/animated_turn.h"

#include "interaction/cube_history.h"
#include "model/slice_turn.h"
#include "platform/kernel.h"
#include "state/gesture_state.h"
#include "state/interaction_state.h"
#include "view/d3d9/d3dx_math.h"
#include "view/scene.h"

namespace quorb {

namespace {

constexpr float kEndAngle = 1.5707964f;  // pi/2
constexpr platform::DWORD kFramePauseMs = 15;

}  // namespace

void AnimateSliceTurn(int slice, bool reverse, TurnRecording recording) {
  if (slice < 0 || slice >= kSliceCount) return;
  MarkTurningSlice(slice);
  if (reverse) g_turnSign = -g_turnSign;
  g_turnState = kTurnFirstAxis;

  const int axis = slice / 3;  // 0 about z, 1 about x, 2 about y
  // With zero frames the loop is skipped, and the check below avoids a division by zero.
  const int frames = g_turnFrames;
  // Every speed's frame count is a power of two, so the step is pi/2 divided exactly.
  const float step = frames > 0 ? kEndAngle / static_cast<float>(frames) : 0.0f;
  float angle = 0.0f;
  for (int frame = 0; frame < frames; ++frame) {
    d3d9::D3DXMATRIX rotation;
    const float shown = static_cast<float>(g_turnSign) * angle;
    if (axis == 0) {
      d3d9::D3DXMatrixRotationZ(&rotation, shown);
    } else if (axis == 1) {
      d3d9::D3DXMatrixRotationX(&rotation, shown);
    } else {
      d3d9::D3DXMatrixRotationY(&rotation, shown);
    }
    d3d9::D3DXMatrixMultiply(&g_turningSliceMatrix, &rotation, &ViewState.world);
    RenderFrame();
    platform::Sleep(kFramePauseMs);
    // Advancing after the draw makes the first frame show angle 0 and the last stop one step
    // short: 4 frames show 0, 22.5, 45 and 67.5 degrees. The RenderFrame after ApplySliceTurn
    // shows the finished quarter.
    angle += step;
  }

  const int turns = ElementaryTurnCount(SliceTurn{slice, reverse});
  for (int i = 0; i < turns; ++i) ApplySliceTurn(slice);

  g_turnState = kTurnIdle;
  RenderFrame();
  if (recording == TurnRecording::kRecord) RecordTurn({slice, reverse, false});
}

void AnimateHalfTurn(int slice, bool reverse, TurnRecording recording) {
  if (slice < 0 || slice >= kSliceCount) return;
  AnimateSliceTurn(slice, reverse, TurnRecording::kReplay);
  AnimateSliceTurn(slice, reverse, TurnRecording::kReplay);
  if (recording == TurnRecording::kRecord) RecordTurn({slice, reverse, true});
}

}  // namespace quorb
