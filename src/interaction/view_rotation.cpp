#include "interaction/view_rotation.h"

#include <cmath>
#include <cstddef>

#include "model/cube_model.h"
#include "platform/kernel.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/d3d9/device.h"
#include "view/picture_area.h"
#include "view/scene.h"

namespace quorb {
namespace {

using d3d9::D3DXQUATERNION;
using d3d9::D3DXVECTOR3;

constexpr int kFullTurnDegrees = 360;

void ShowWorld() {
  if (g_device != nullptr) g_device->SetTransform(d3d9::D3DTS_WORLD, &ViewState.world);
  RenderFrame();
}

// The typed rotations come first, nearest the cube: the Turn Style's rotation turns it from there.
void KeepCubeTurn() {
  const d3d9::D3DXMATRIX styleRotation = ViewState.world;
  d3d9::D3DXMatrixMultiply(&ViewState.world, &ViewState.cubeTurn, &styleRotation);
}

// The rotation by angle about a cube axis.
d3d9::D3DXMATRIX AxisRotation(int axis, float angle) {
  d3d9::D3DXMATRIX rotation;
  if (axis == kAxisX) {
    d3d9::D3DXMatrixRotationX(&rotation, angle);
  } else if (axis == kAxisY) {
    d3d9::D3DXMatrixRotationY(&rotation, angle);
  } else {
    d3d9::D3DXMatrixRotationZ(&rotation, angle);
  }
  return rotation;
}

// Horizontal motion turns about the world x axis, vertical motion about the world y axis;
// moving right or down makes the angle smaller. mouseX and mouseY still hold the previous
// cursor, so the rotation continues from wherever the last move left it.
void RotateTwoAxis(int x, int y) {
  const int previousX = static_cast<std::int16_t>(ViewState.mouseX);
  const int previousY = static_cast<std::int16_t>(ViewState.mouseY);
  ViewState.angleX = WrapDegrees(ViewState.angleX, previousX - x);
  ViewState.angleY =
      WrapDegrees(ViewState.angleY, previousY - static_cast<int>(kMouseYOffset) - y);
  d3d9::D3DXMATRIX aboutX;
  d3d9::D3DXMATRIX aboutY;
  d3d9::D3DXMatrixRotationX(&aboutX, g_degreeToRadian[static_cast<std::size_t>(ViewState.angleX)]);
  d3d9::D3DXMatrixRotationY(&aboutY, g_degreeToRadian[static_cast<std::size_t>(ViewState.angleY)]);
  d3d9::D3DXMatrixMultiply(&ViewState.world, &aboutX, &aboutY);
  KeepCubeTurn();
}

// Always from the press state, never accumulated: going back to the press point gives back the
// press orientation. The ball lies over the picture's area as it would over a whole client of
// that size.
void RotateTrackball(int x, int y) {
  const PictureArea area =
      PictureAreaOf(g_frameWidth - kFrameWidthExtra, g_frameHeight - kFrameHeightExtra);
  const int ballWidth = area.width + kFrameWidthExtra;
  const int ballHeight = area.height + kFrameHeightExtra;
  const D3DXVECTOR3 from =
      TrackballPoint(static_cast<float>(ViewState.angleX - area.left),
                     static_cast<float>(ViewState.angleY - area.top), ballWidth, ballHeight);
  const D3DXVECTOR3 to = TrackballPoint(static_cast<float>(x - area.left),
                                        static_cast<float>(y - area.top), ballWidth, ballHeight);
  const D3DXQUATERNION turn = TrackballRotation(from, to);
  d3d9::D3DXQuaternionMultiply(&ViewState.orientation, &ViewState.pressOrientation, &turn);
  d3d9::D3DXMatrixRotationQuaternion(&ViewState.world, &ViewState.orientation);
  KeepCubeTurn();
}

}  // namespace

std::int16_t WrapDegrees(std::int16_t angle, int delta) {
  // The sum is formed in 16 bits, as the fields hold it; fmod-like reduction then keeps any
  // step, however many turns it spans, inside the table.
  const auto sum = static_cast<std::int16_t>(angle + delta);
  int wrapped = sum % kFullTurnDegrees;
  if (wrapped < 0) wrapped += kFullTurnDegrees;
  return static_cast<std::int16_t>(wrapped);
}

D3DXVECTOR3 TrackballPoint(float px, float py, int frameWidth, int frameHeight) {
  const float width = static_cast<float>(frameWidth);
  const float height = static_cast<float>(frameHeight);
  const float a = (width - 2.0f * px) / width;
  const float b = (height - 2.0f * py) / height;
  const float s = a * a + b * b;
  D3DXVECTOR3 v;
  if (s <= 1.0f) {
    v = {a, b, std::sqrt(1.0f - s)};
  } else {
    const float length = std::sqrt(s);
    v = {a / length, b / length, 0.0f};
  }
  D3DXVECTOR3 unit;
  d3d9::D3DXVec3Normalize(&unit, &v);
  return unit;
}

D3DXQUATERNION TrackballRotation(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  const D3DXVECTOR3 sum = from + to;
  // Opposite points: any axis in the plane between them would do, and none is the one meant,
  // so the turn is left out rather than guessed.
  if (d3d9::D3DXVec3LengthSq(&sum) < 1e-12f) return {0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR3 half;
  d3d9::D3DXVec3Normalize(&half, &sum);
  D3DXVECTOR3 axis;
  d3d9::D3DXVec3Cross(&axis, &from, &half);
  return {axis.x, axis.y, axis.z, d3d9::D3DXVec3Dot(&from, &half)};
}

void AnimateCubeRotation(int axis, bool reverse, int quarters) {
  constexpr float kQuarter = 1.5707964f;  // pi/2
  constexpr platform::DWORD kFramePauseMs = 15;
  const float sign = reverse ? -1.0f : 1.0f;
  for (int q = 0; q < quarters; ++q) {
    const d3d9::D3DXMATRIX start = ViewState.world;
    const int frames = g_turnFrames;
    for (int frame = 0; frame < frames; ++frame) {
      const float angle = sign * kQuarter * static_cast<float>(frame) / static_cast<float>(frames);
      const d3d9::D3DXMATRIX rotation = AxisRotation(axis, angle);
      d3d9::D3DXMatrixMultiply(&ViewState.world, &rotation, &start);
      ShowWorld();
      platform::Sleep(kFramePauseMs);
    }
    // A quarter turn's matrix holds only 0 and +-1: rounded, so that rotations add up exactly.
    d3d9::D3DXMATRIX quarter = AxisRotation(axis, sign * kQuarter);
    for (auto& row : quarter.m) {
      for (float& value : row) value = std::round(value);
    }
    const d3d9::D3DXMATRIX cubeTurn = ViewState.cubeTurn;
    d3d9::D3DXMatrixMultiply(&ViewState.cubeTurn, &quarter, &cubeTurn);
    d3d9::D3DXMatrixMultiply(&ViewState.world, &quarter, &start);
    ShowWorld();
  }
}

void BeginViewRotation(int x, int y) {
  ViewState.rightDown = true;
  if (!ViewState.twoAxis) {
    ViewState.pressOrientation = ViewState.orientation;
    ViewState.angleX = static_cast<std::int16_t>(x);
    ViewState.angleY = static_cast<std::int16_t>(y);
  }
}

void EndViewRotation() {
  ViewState.rightDown = false;
}

void RotateView(int x, int y) {
  if (ViewState.twoAxis) {
    RotateTwoAxis(x, y);
  } else {
    RotateTrackball(x, y);
  }
  ShowWorld();
}

}  // namespace quorb
