/*
 * Defines the values that the windows and the renderer share, with two resets of different reach.
 * ResetInteractionState puts the variables back to their start values and empties the history
 * without a call to the device; ResetView changes only the orientation and hands the new world
 * matrix to the device.
 */
#include "state/interaction_state.h"

#include "state/gesture_state.h"
#include "state/move_history.h"
#include "state/program_objects.h"
#include "view/d3d9/device.h"

namespace quorb {

FaceColorTable g_faceColors = kDefaultFaceColors;
ViewStateRecord ViewState;
Matrix4 g_arrowMatrix{};
bool g_showAxis = false;
int g_arrowStyle = kDragSideStyle;
bool g_stepExamples = false;
int g_paintColor = kNoPaintColor;
int g_turnFrames = kNormalTurnFrames;
int g_solutionPos = 0;
std::atomic<bool> g_timerRunning{false};
std::uint32_t g_timerBase = 0;
bool g_teacherOpen = false;
platform::HWND g_teacherWindow = nullptr;
int g_teacherStep = 0;
int g_teacherScroll = 0;
bool g_colorWindowOpen = false;
platform::HWND g_colorWindow = nullptr;
platform::HWND g_multiViewWindow = nullptr;
platform::HDC g_multiViewDC = nullptr;

void ResetInteractionState() {
  g_faceColors = kDefaultFaceColors;
  // A fresh record also clears the button and Shift flags and returns the turn style to Drag.
  ViewState = ViewStateRecord{};
  ResetSliceGesture();
  g_arrowMatrix = Matrix4{};
  g_showAxis = false;
  g_arrowStyle = kDragSideStyle;
  g_stepExamples = false;
  g_paintColor = kNoPaintColor;
  g_turnFrames = kNormalTurnFrames;
  g_solutionPos = 0;
  g_timerRunning.store(false);
  g_timerBase = 0;
  g_teacherOpen = false;
  // The window handles are only forgotten here; no window is closed by this reset.
  g_teacherWindow = nullptr;
  g_teacherStep = 0;
  g_teacherScroll = 0;
  g_colorWindowOpen = false;
  g_colorWindow = nullptr;
  g_multiViewWindow = nullptr;
  g_multiViewDC = nullptr;
  g_moveHistory.Clear();
}

// The mouse position, the button and Shift flags and twoAxis keep their values, so resetting the
// view does not switch the turn style.
void ResetView() {
  ViewState.angleX = 0;
  ViewState.angleY = 0;
  ViewState.orientation = d3d9::D3DXQUATERNION{};
  ViewState.pressOrientation = d3d9::D3DXQUATERNION{};
  ViewState.cubeTurn = kIdentityMatrix;
  ViewState.world = kIdentityMatrix;
  if (g_device != nullptr) g_device->SetTransform(d3d9::D3DTS_WORLD, &ViewState.world);
}

}  // namespace quorb
