#include "interaction/mouse_turning.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "interaction/animated_turn.h"
#include "interaction/cube_history.h"
#include "interaction/keyboard.h"
#include "model/cube_model.h"
#include "state/gesture_state.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/d3d9/d3dx_math.h"
#include "view/picking.h"
#include "view/scene.h"

namespace quorb {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr int kQuarterTurnsPerTurn = 4;

// Four cube widths (the stickers span -1..+1). Farther out the ray runs so nearly along the
// drag plane that a pixel of motion moves its point by whole turns.
constexpr float kFarFromCube = 8.0f;

// The arrow's placement: neighbouring stickers' centres are 0.7 apart, and the arrow floats
// 1.2 from the cube's centre, just off the stickers at 1.0.
constexpr float kArrowPitch = 0.7f;
constexpr float kArrowDistance = 1.2f;

bool IsCentre(StickerId id) {
  return StickerIdRow(id) == 1 && StickerIdColumn(id) == 1;
}

bool IsCornerSticker(int row, int col) {
  return row != 1 && col != 1;
}

void PickUnderCursor() {
  g_pickedSticker = kNoSticker;
  DrawOrPickStickers(kPickStickers);
}

// The slice's rotation about its axis (slice / 3: z, x, y) by angle, then the cube's own.
void TurnSliceLive(int slice, float angle) {
  d3d9::D3DXMATRIX rotation;
  switch (kSlices[static_cast<std::size_t>(slice)].axis) {
    case kAxisZ:
      d3d9::D3DXMatrixRotationZ(&rotation, angle);
      break;
    case kAxisX:
      d3d9::D3DXMatrixRotationX(&rotation, angle);
      break;
    default:
      d3d9::D3DXMatrixRotationY(&rotation, angle);
      break;
  }
  d3d9::D3DXMatrixMultiply(&g_turningSliceMatrix, &rotation, &ViewState.world);
}

bool OutsideThreshold(double delta) {
  return delta < -kDragThreshold || delta > kDragThreshold;
}

void PaintSticker(StickerId id) {
  const CubeSnapshot before = CurrentCube();
  CubeModel[static_cast<std::size_t>(
      StickerIndex(StickerIdFace(id), StickerIdRow(id), StickerIdColumn(id)))] =
      static_cast<std::uint8_t>(g_paintColor);
  RecordCubeChange(CubeChange::kPaint, before);
  AbandonPlaybackForTurn();
  RenderFrame();
}

}  // namespace

bool DragPlanePoint(const ViewRay& ray, int face, PlanePoint* point) {
  const d3d9::D3DXVECTOR3& o = ray.origin;
  const d3d9::D3DXVECTOR3& d = ray.direction;
  float t = 0.0f;
  PlanePoint p{};
  if (face == kFaceF || face == kFaceB) {
    t = -o.z / d.z;
    p = {o.x + t * d.x, o.y + t * d.y};
  } else if (face == kFaceL || face == kFaceR) {
    t = -o.x / d.x;
    p = {o.z + t * d.z, o.y + t * d.y};
  } else {
    t = -o.y / d.y;
    p = {o.x + t * d.x, o.z + t * d.z};
  }
  if (!std::isfinite(t) || !(t > 0.0f) || !(std::hypot(p.u, p.v) <= kFarFromCube)) {
    return false;
  }
  *point = p;
  return true;
}

int DragSlice(int face, int row, int col, int direction) {
  if (direction == kTurnFirstAxis) {
    switch (face) {
      case kFaceU:
      case kFaceD:
        return row;  // the z layer
      case kFaceF:
        return row + 6;  // the y layers run from the top down, like F's rows
      case kFaceB:
        return 8 - row;
      case kFaceL:
        return col + 6;
      default:
        return 8 - col;
    }
  }
  switch (face) {
    case kFaceL:
    case kFaceR:
      return row;  // the z layer
    default:
      return col + 3;  // the x layer
  }
}

int SnapElementaryTurns(float angle, int slice) {
  const bool aboutZ = kSlices[static_cast<std::size_t>(slice)].axis == kAxisZ;
  double a = angle;
  bool negative = a < 0.0;
  if (negative) a = -a;
  // A drag may go round more than once; only the rest counts.
  a = std::fmod(a, kFullTurn);
  // The elementary turn is +pi/2 about z but -pi/2 about x and y.
  if (aboutZ) negative = !negative;
  int quarters = static_cast<int>((4.0 * a + std::numbers::pi) * (1.0 / kFullTurn));
  if (negative) quarters = kQuarterTurnsPerTurn - quarters;
  return (kQuarterTurnsPerTurn - quarters) % kQuarterTurnsPerTurn;
}

Matrix4 ArrowPlacement(StickerId picked) {
  const int r = StickerIdRow(picked);
  const int c = StickerIdColumn(picked);
  const int f = StickerIdFace(picked);
  const bool h = IsCornerSticker(r, c) && StickerIdHalf(picked);
  const float rowStep = static_cast<float>(r - 1) * kArrowPitch;
  const float colStep = static_cast<float>(c - 1) * kArrowPitch;
  // The arrow points along the row on the top and bottom rows, along the column otherwise (and
  // on a corner's second half); the faces' own frames then turn it into place.
  const bool alongTopRow = r == 0 && !h;
  const bool alongBottomRow = r == 2 && !h;
  const float sideTurn = c == 0 ? kHalfPi : -kHalfPi;
  float yaw = 0.0f;
  float pitch = 0.0f;
  float roll = 0.0f;
  d3d9::D3DXVECTOR3 t;
  switch (f) {
    case kFaceU:
    case kFaceD:
      t = {colStep, f == kFaceU ? kArrowDistance : -kArrowDistance, rowStep};
      yaw = alongTopRow ? 0.0f : alongBottomRow ? kPi : sideTurn;
      if (f == kFaceD) {
        yaw += kPi;
        pitch = kPi;
      }
      break;
    case kFaceF:
    case kFaceB:
      t = {colStep, -rowStep, f == kFaceF ? kArrowDistance : -kArrowDistance};
      if (alongTopRow) {
        pitch = kHalfPi;
      } else if (alongBottomRow) {
        pitch = -kHalfPi;
        yaw = kPi;
      } else {
        yaw = sideTurn;
        roll = sideTurn;
      }
      if (f == kFaceB) {
        t.y = rowStep;
        pitch = -pitch;
        roll = -roll;
      }
      break;
    default:
      roll = -kHalfPi;
      t = {f == kFaceL ? kArrowDistance : -kArrowDistance, -colStep, rowStep};
      pitch = alongTopRow ? 0.0f : alongBottomRow ? kPi : sideTurn;
      if (f == kFaceR) {
        roll = kHalfPi;
        t.y = colStep;
        pitch = -pitch;
      }
      break;
  }
  d3d9::D3DXMATRIX rotation;
  d3d9::D3DXMATRIX translation;
  d3d9::D3DXMatrixRotationYawPitchRoll(&rotation, yaw, pitch, roll);
  d3d9::D3DXMatrixTranslation(&translation, t.x, t.y, t.z);
  Matrix4 placement;
  d3d9::D3DXMatrixMultiply(&placement, &rotation, &translation);
  return placement;
}

SliceTurn ArrowClickTurn(StickerId picked) {
  const int r = StickerIdRow(picked);
  const int c = StickerIdColumn(picked);
  const int f = StickerIdFace(picked);
  const bool h = IsCornerSticker(r, c) && StickerIdHalf(picked);
  // The faces whose rows or columns run against the axes' positive sense turn the other way,
  // and B and R count their rows and columns from the other side.
  const bool base = f == kFaceD || f == kFaceB || f == kFaceR;
  const int rr = f == kFaceB ? 2 - r : r;
  const int cc = f == kFaceR ? 2 - c : c;
  const bool topRow = rr == 0 && !h;
  const bool bottomRow = rr == 2 && !h;
  switch (f) {
    case kFaceU:
    case kFaceD:
      if (topRow) return {c + 3, !base};
      if (bottomRow) return {c + 3, base};
      return {r, cc == 0 ? base : !base};
    case kFaceF:
    case kFaceB:
      if (topRow) return {c + 3, !base};
      if (bottomRow) return {c + 3, base};
      return {rr + 6, cc == 0 ? !base : base};
    default:
      if (topRow) return {cc + 6, base};
      if (bottomRow) return {cc + 6, !base};
      return {r, cc == 0 ? base : !base};
  }
}

void BeginSliceDrag() {
  ResetSliceGesture();
  ViewState.leftDown = true;
}

bool SliceDragMove(int x, int y) {
  ViewState.mouseX = static_cast<float>(x);
  ViewState.mouseY = static_cast<float>(y) + kMouseYOffset;
  if (g_paintPressed) return true;

  bool pickedNow = false;
  if (g_pickedSticker == kNoSticker) {
    g_turnState = kTurnIdle;
    PickUnderCursor();
    if (g_paintColor != kNoPaintColor && g_pickedSticker != kNoSticker) {
      g_paintPressed = true;
      PaintSticker(g_pickedSticker);
      return true;
    }
    pickedNow = true;
  }

  const int face = g_pickedSticker == kNoSticker ? kNoFace : StickerIdFace(g_pickedSticker);
  const ViewRay ray = CursorRay(ViewState.mouseX, ViewState.mouseY, g_frameWidth, g_frameHeight,
                                ViewState.world, g_view, g_projection);
  PlanePoint point{};
  // A ray along the plane gives no point; such a move is left out.
  if (!DragPlanePoint(ray, face, &point)) return true;

  if (pickedNow || !g_anchorSet) {
    g_dragAnchor = point;
    g_anchorSet = true;
    RenderFrame();
    return true;
  }

  const double du = static_cast<double>(g_dragAnchor.u) - static_cast<double>(point.u);
  const double dv = static_cast<double>(g_dragAnchor.v) - static_cast<double>(point.v);
  if (g_turnState == kTurnIdle) {
    int direction = kTurnIdle;
    if (OutsideThreshold(du)) {
      direction = kTurnFirstAxis;  // u decides first, whatever v did
    } else if (OutsideThreshold(dv)) {
      direction = kTurnSecondAxis;
    } else {
      return true;
    }
    g_turnState = direction;
    MarkTurningSlice(DragSlice(face, StickerIdRow(g_pickedSticker),
                               StickerIdColumn(g_pickedSticker), direction));
    g_dragAnchor = point;
  }

  const float delta = g_turnState == kTurnFirstAxis ? g_dragAnchor.u - point.u
                                                    : g_dragAnchor.v - point.v;
  g_dragAngle = static_cast<float>(g_turnSign) * delta;
  TurnSliceLive(g_turnSlice, g_dragAngle);
  RenderFrame();
  return false;
}

void ReleaseSliceDrag() {
  ViewState.leftDown = false;
  if (g_turnState != kTurnIdle && g_turnSlice >= 0 && g_turnSlice < kSliceCount) {
    const int turns = SnapElementaryTurns(g_dragAngle, g_turnSlice);
    if (turns != 0) AbandonPlaybackForTurn();
    for (int i = 0; i < turns; ++i) ApplySliceTurn(g_turnSlice);
    if (turns != 0) RecordTurn(TurnOfElementaryTurns(g_turnSlice, turns));
  }
  ResetSliceGesture();
  g_turnState = kTurnIdle;
  g_turnSlice = kNoSlice;
  RenderFrame();
}

void ArrowHover() {
  const StickerId old = g_pickedSticker;
  PickUnderCursor();
  if (g_pickedSticker == old) return;
  if (g_pickedSticker != kNoSticker) {
    // Centres turn no slice of their own, so they show no arrow.
    if (IsCentre(g_pickedSticker)) {
      g_pickedSticker = kNoSticker;
    } else {
      g_arrowMatrix = ArrowPlacement(g_pickedSticker);
    }
  }
  RenderFrame();
}

void ArrowClick(int x, int y) {
  if (g_paintColor != kNoPaintColor) {
    ViewState.mouseX = static_cast<float>(x);
    ViewState.mouseY = static_cast<float>(y) + kMouseYOffset;
    PickUnderCursor();
    const StickerId painted = g_pickedSticker;
    if (painted == kNoSticker) return;
    // The arrow stays as hovering shows it: none on a centre.
    if (IsCentre(painted)) {
      g_pickedSticker = kNoSticker;
    } else {
      g_arrowMatrix = ArrowPlacement(painted);
    }
    PaintSticker(painted);
    return;
  }
  if (g_pickedSticker == kNoSticker || IsCentre(g_pickedSticker)) return;
  AbandonPlaybackForTurn();
  const SliceTurn turn = ArrowClickTurn(g_pickedSticker);
  AnimateSliceTurn(turn.slice, turn.reverse);
}

}  // namespace quorb
