/*
 * Holds the values of the gesture under way, with one function that fills the turning slice's
 * record and one that clears the gesture.
 */
#include "state/gesture_state.h"

#include "state/interaction_state.h"

namespace quorb {

StickerId g_pickedSticker = kNoSticker;
int g_turnSlice = kNoSlice;
int g_turnSign = +1;
int g_turnState = kTurnIdle;
StickerFlags g_movingStickers{};
Matrix4 g_turningSliceMatrix{};
PlanePoint g_dragAnchor{};
float g_dragAngle = 0.0f;
bool g_anchorSet = false;
bool g_paintPressed = false;

void MarkTurningSlice(int slice) {
  g_turnSlice = slice;
  // Reads g_turnState and g_pickedSticker as they are now, so the caller sets both before this
  // call.
  g_turnSign = TurnSign(g_turnState, g_pickedSticker);
  g_movingStickers = SliceStickerFlags(slice);
}

void ResetSliceGesture() {
  g_pickedSticker = kNoSticker;
  g_anchorSet = false;
  g_paintPressed = false;
  g_dragAngle = 0.0f;
  ViewState.leftDown = false;
  if (g_turnState != kTurnIdle) {
    g_turnState = kTurnIdle;
    g_turnSlice = kNoSlice;
  }
}

}  // namespace quorb
