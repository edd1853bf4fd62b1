#include "view/scene.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "model/cube_model.h"
#include "model/sticker_id.h"
#include "state/gesture_state.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/d3d9/d3d9_types.h"
#include "view/d3d9/d3dx_font.h"
#include "view/d3d9/d3dx_line.h"
#include "view/d3d9/d3dx_math.h"
#include "view/d3d9/d3dx_mesh.h"
#include "view/d3d9/device.h"
#include "view/picking.h"
#include "view/sticker_geometry.h"
#include "view/view_ray.h"

namespace quorb {

MultiViewsDrawer g_drawMultiViews = nullptr;

namespace {

using d3d9::D3DXMATRIX;
using d3d9::D3DXVECTOR2;
using d3d9::D3DXVECTOR3;

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
// A dragged sticker's P1 and P4 fade to this, so that it fades across one diagonal.
constexpr std::uint32_t kTransparentBlack = 0x00000000u;

// The axis display sits on the ray through this point of normalised device coordinates, near
// the lower left corner, 0.2 view-space units from the camera (the near plane), where strokes
// 0.01 long come out some ten pixels long on a window of the start size.
constexpr float kAxisScreenX = -0.867347f;
constexpr float kAxisScreenY = -0.794872f;
constexpr float kAxisDepth = 0.2f;
constexpr float kAxisLength = 0.01f;
// Each label's rectangle runs this far right and down from the end of its stroke.
constexpr int kAxisLabelExtent = 200;

struct AxisMark {
  D3DXVECTOR3 direction;
  std::uint32_t color;
  const char* label;
};
constexpr AxisMark kAxisMarks[3] = {
    {{1.0f, 0.0f, 0.0f}, 0xFF0000FFu, "X"},  // blue
    {{0.0f, 1.0f, 0.0f}, 0xFF00FF00u, "Y"},  // green
    {{0.0f, 0.0f, 1.0f}, 0xFFFF0000u, "Z"},  // red
};

void DrawQuad(const StickerVertex (&vertices)[4]) {
  g_device->DrawPrimitiveUP(d3d9::D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(StickerVertex));
}

void FillQuad(StickerVertex (&vertices)[4], const StickerQuad& quad, std::uint32_t color) {
  for (std::size_t i = 0; i < 4; ++i) {
    vertices[i] = {quad[i].x, quad[i].y, quad[i].z, color};
  }
}

// The cube's own three axes as short strokes from a point that stays at one place on the
// screen, each with its letter at the stroke's end.
void DrawAxisDisplay() {
  const D3DXMATRIX& world = ViewState.world;
  const ViewRay ray = ViewRayThrough(kAxisScreenX, kAxisScreenY, world, g_view, g_projection);
  const D3DXVECTOR3 origin = ray.origin + ray.direction * kAxisDepth;

  // Screen pixels of each stroke's two ends.
  D3DXVECTOR3 strokes[3][2];
  for (std::size_t k = 0; k < 3; ++k) {
    const D3DXVECTOR3 stroke[2] = {origin, origin + kAxisMarks[k].direction * kAxisLength};
    d3d9::D3DXVec3ProjectArray(strokes[k], sizeof(D3DXVECTOR3), stroke, sizeof(D3DXVECTOR3),
                               &g_viewport, &g_projection, &g_view, &world, 2);
  }

  if (g_line != nullptr) {
    g_line->Begin();
    for (std::size_t k = 0; k < 3; ++k) {
      const D3DXVECTOR2 points[2] = {{strokes[k][0].x, strokes[k][0].y},
                                     {strokes[k][1].x, strokes[k][1].y}};
      g_line->Draw(points, 2, kAxisMarks[k].color);
    }
    g_line->End();
  }

  if (g_font == nullptr) return;
  for (std::size_t k = 0; k < 3; ++k) {
    const int left = static_cast<int>(strokes[k][1].x);
    const int top = static_cast<int>(strokes[k][1].y);
    d3d9::RECT rect{left, top, left + kAxisLabelExtent, top + kAxisLabelExtent};
    g_font->DrawTextA(nullptr, kAxisMarks[k].label, 1, &rect, d3d9::DT_LEFT | d3d9::DT_TOP,
                      kAxisMarks[k].color);
  }
}

void DrawStickers() {
  const D3DXMATRIX& world = ViewState.world;
  const bool turning = g_turnState != kTurnIdle;
  for (int face = 0; face < kFaceCount; ++face) {
    for (int row = 0; row < kFaceSize; ++row) {
      for (int col = 0; col < kFaceSize; ++col) {
        StickerQuad quad = BuildStickerQuad(face, row, col);
        // Every sticker must run clockwise on the screen seen from outside, or the device's
        // default culling of counter-clockwise triangles would remove it.
        if (StickerQuadNeedsFlip(face)) std::swap(quad[0], quad[3]);

        const auto index = static_cast<std::size_t>(StickerIndex(face, row, col));
        const std::uint8_t colorIndex = CubeModel[index];
        const std::uint32_t color =
            colorIndex < kColorCount ? g_faceColors[colorIndex] : kOpaqueBlack;
        StickerVertex vertices[4];
        FillQuad(vertices, quad, color);
        if (g_arrowStyle == kDragSideStyle && g_pickedSticker == MakeStickerId(face, row, col)) {
          vertices[0].color = kTransparentBlack;
          vertices[3].color = kTransparentBlack;
        }

        // g_turningSliceMatrix already holds the world matrix as its right-hand factor.
        if (turning && g_movingStickers[index] != 0) {
          g_device->SetTransform(d3d9::D3DTS_WORLD, &g_turningSliceMatrix);
          DrawQuad(vertices);
          g_device->SetTransform(d3d9::D3DTS_WORLD, &world);
        } else {
          DrawQuad(vertices);
        }
      }
    }
  }
}

// Drawn after the stickers and just under them: it fills the gaps with black and with depth,
// so the semi-transparent arrow drawn next never blends over the far side of the cube. Only
// while no slice turns: a turning slice's stickers would sink into it.
void DrawInnerBox() {
  g_device->SetRenderState(d3d9::D3DRS_CULLMODE, d3d9::D3DCULL_NONE);
  for (int side = 0; side < kInnerBoxSides; ++side) {
    StickerVertex vertices[4];
    FillQuad(vertices, InnerBoxQuad(side), kOpaqueBlack);
    DrawQuad(vertices);
  }
  g_device->SetRenderState(d3d9::D3DRS_CULLMODE, d3d9::D3DCULL_CCW);
}

// The arrow of the Arrow style on the sticker under the cursor: its own placement first, then
// the cube's orientation.
void DrawArrow() {
  if (g_arrowMesh == nullptr) return;
  D3DXMATRIX placement;
  d3d9::D3DXMatrixMultiply(&placement, &g_arrowMatrix, &ViewState.world);
  g_device->SetTransform(d3d9::D3DTS_WORLD, &placement);
  g_arrowMesh->DrawSubset(0);
  g_device->SetTransform(d3d9::D3DTS_WORLD, &ViewState.world);
}

// Clearing reaches only the viewport; where it is the picture's area of a wider or taller
// back buffer, the bands beside it are cleared through the whole buffer's viewport first.
void ClearBackBuffer() {
  const d3d9::D3DPRESENT_PARAMETERS& buffer = g_device->PresentParameters();
  if (g_viewport.Width != buffer.BackBufferWidth || g_viewport.Height != buffer.BackBufferHeight) {
    d3d9::D3DVIEWPORT9 whole = g_viewport;
    whole.X = 0;
    whole.Y = 0;
    whole.Width = buffer.BackBufferWidth;
    whole.Height = buffer.BackBufferHeight;
    g_device->SetViewport(&whole);
    g_device->Clear(0, nullptr, d3d9::D3DCLEAR_TARGET, kOpaqueBlack, 1.0f, 0);
    g_device->SetViewport(&g_viewport);
  }
  g_device->Clear(0, nullptr, d3d9::D3DCLEAR_TARGET | d3d9::D3DCLEAR_ZBUFFER, kOpaqueBlack, 1.0f,
                  0);
}

}  // namespace

void DrawOrPickStickers(int mode) {
  if (mode != kDrawStickers) {
    // The quads are tested at rest, without the exchange of corners that drawing makes; the
    // current size is used, so that a stretched picture is picked where it is seen.
    const ViewRay ray = CursorRay(ViewState.mouseX, ViewState.mouseY, g_frameWidth,
                                  g_frameHeight, ViewState.world, g_view, g_projection);
    g_pickedSticker = PickSticker(ray, g_arrowStyle != kDragSideStyle, g_pickedSticker);
    return;
  }
  if (g_device == nullptr) return;
  if (g_showAxis) DrawAxisDisplay();
  DrawStickers();
  if (g_arrowStyle != kDragSideStyle && g_turnState == kTurnIdle) DrawInnerBox();
}

void RenderFrame() {
  if (g_device == nullptr) return;
  ClearBackBuffer();
  g_device->BeginScene();
  DrawOrPickStickers(kDrawStickers);
  if (g_arrowStyle != kDragSideStyle && g_pickedSticker != kNoSticker) DrawArrow();
  g_device->EndScene();
  PresentAndDrawMultiViews();
}

void PresentAndDrawMultiViews() {
  if (g_device == nullptr) return;
  g_device->Present(nullptr, nullptr, nullptr, nullptr);
  if (g_multiViewDC != nullptr && g_drawMultiViews != nullptr) g_drawMultiViews();
}

}  // namespace quorb
