#include "interaction/animated_turn.h"

#include "model/slice_turn.h"
#include "platform/kernel.h"
#include "state/gesture_state.h"
#include "state/interaction_state.h"
#include "view/d3d9/d3dx_math.h"
#include "view/scene.h"

namespace quorb {

namespace {

// Both in single precision: adding the step to a float from 0 stays below the end for exactly
// kAnimatedTurnFrames frames, and the end position itself is shown by the model update.
constexpr float kAngleStep = 0.09817477f;  // pi/32
constexpr float kEndAngle = 1.5707964f;    // pi/2
constexpr platform::DWORD kFramePauseMs = 15;

}  // namespace

void AnimateSliceTurn(int slice, bool reverse) {
  if (slice < 0 || slice >= kSliceCount) return;
  MarkTurningSlice(slice);
  if (reverse) g_turnSign = -g_turnSign;
  g_turnState = kTurnFirstAxis;

  const int axis = slice / 3;  // 0 about z, 1 about x, 2 about y
  float angle = 0.0f;
  for (;;) {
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
    // The loop test uses the unrounded sum; in double it is exact for these two floats.
    const double next = static_cast<double>(angle) + static_cast<double>(kAngleStep);
    if (!(next < static_cast<double>(kEndAngle))) break;
    angle = static_cast<float>(next);
  }

  const int turns = ElementaryTurnCount(SliceTurn{slice, reverse});
  for (int i = 0; i < turns; ++i) ApplySliceTurn(slice);

  g_turnState = kTurnIdle;
  RenderFrame();
}

}  // namespace quorb
