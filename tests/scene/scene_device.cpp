/*
 * Sets up an offscreen Direct3D 9 scene for tests, drawing into a pixel buffer in memory instead
 * of a window. The constructor resets the shared cube, turn and view state, creates the device
 * over the client, then fills the globals for camera, font, line and viewport. Because these are
 * globals, one scene should live at a time. ProjectToPixel reads the same globals, so it needs a
 * scene whose device was created, and its result can be passed to Pixel to see what was drawn
 * there.
 */
#include "scene_device.h"

#include <cmath>

#include "model/cube_model.h"
#include "model/sticker_id.h"
#include "state/gesture_state.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/sticker_geometry.h"

namespace quorb::scene_test {

using namespace d3d9;

// The framebuffer keeps a raw pointer into pixels_, so pixels_ must be initialized first and must
// not be resized afterwards.
OffscreenClient::OffscreenClient(int width, int height)
    : pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u),
      framebuffer_{pixels_.data(), width, height, width} {}

std::uint32_t OffscreenClient::Pixel(int x, int y) const {
  // Outside the client the result is 0, the same value an unpainted pixel holds.
  if (x < 0 || y < 0 || x >= framebuffer_.width || y >= framebuffer_.height) return 0;
  return framebuffer_.row(y)[x];
}

void OffscreenClient::Fill(std::uint32_t color) {
  for (std::uint32_t& pixel : pixels_) pixel = color;
}

namespace {

// Run on both construction and destruction, so a half-finished turn or a pick does not leak into
// the next test.
void ResetSharedState() {
  ResetInteractionState();
  D3DXMatrixIdentity(&ViewState.world);
  ResetCube();
  g_turnSlice = kNoSlice;
  g_turnSign = 1;
  g_turnState = kTurnIdle;
  g_movingStickers.fill(0);
  g_turningSliceMatrix = Matrix4{};
  g_pickedSticker = kNoSticker;
}

}  // namespace

SceneDevice::SceneDevice(int width, int height) : client_(width, height) {
  ResetSharedState();

  d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
  if (d3d_ == nullptr) return;
  D3DPRESENT_PARAMETERS params;
  params.BackBufferWidth = static_cast<std::uint32_t>(width);
  params.BackBufferHeight = static_cast<std::uint32_t>(height);
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_COPY;
  params.hDeviceWindow = &client_;
  params.Windowed = true;
  params.EnableAutoDepthStencil = true;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  params.Flags = D3DPRESENTFLAG_VIDEO;
  params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  if (FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &client_,
                                D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &device_))) {
    device_ = nullptr;
    return;
  }

  // The camera and the device's states as start-up leaves them.
  D3DXMatrixPerspectiveFovLH(&g_projection, 0.7853982f, 1.0f, 0.2f, 500.0f);
  const D3DXVECTOR3 eye(3.0f, 3.0f, 3.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&g_view, &eye, &at, &up);
  device_->SetRenderState(D3DRS_LIGHTING, 0);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
  device_->SetFVF(kStickerFvf);
  device_->SetTransform(D3DTS_PROJECTION, &g_projection);
  device_->SetTransform(D3DTS_VIEW, &g_view);
  device_->SetTransform(D3DTS_WORLD, &ViewState.world);

  D3DXFONT_DESC font;
  font.Height = 12;
  font.CharSet = ANSI_CHARSET;
  const char kFace[] = "Arial";
  // sizeof counts the terminating zero, so six bytes are copied for the five letters.
  for (std::size_t i = 0; i < sizeof kFace; ++i) font.FaceName[i] = kFace[i];
  if (SUCCEEDED(D3DXCreateFontIndirectA(device_, &font, &g_font))) g_font->OnResetDevice();
  if (SUCCEEDED(D3DXCreateLine(device_, &g_line))) g_line->SetWidth(1.0f);
  device_->GetViewport(&g_viewport);
  // Shares the pointer without adding a reference; the destructor therefore releases device_ once
  // and merely clears g_device.
  g_device = device_;
}

// Resources go before the device that made them, and the device before d3d_. The null checks cover
// a constructor that returned early.
SceneDevice::~SceneDevice() {
  if (g_arrowMesh != nullptr) g_arrowMesh->Release();
  if (g_font != nullptr) g_font->Release();
  if (g_line != nullptr) g_line->Release();
  if (device_ != nullptr) device_->Release();
  if (d3d_ != nullptr) d3d_->Release();
  g_arrowMesh = nullptr;
  g_font = nullptr;
  g_line = nullptr;
  g_device = nullptr;
  ResetSharedState();
}

bool SceneDevice::LoadArrowMesh(std::span<const std::uint8_t> xData) {
  if (device_ == nullptr) return false;
  if (g_arrowMesh != nullptr) g_arrowMesh->Release();
  // Cleared before loading, so a failed load leaves no pointer to the released mesh.
  g_arrowMesh = nullptr;
  return SUCCEEDED(D3DXLoadMeshFromXInMemory(xData.data(), static_cast<std::uint32_t>(xData.size()),
                                             D3DXMESH_SYSTEMMEM, device_, nullptr, nullptr, nullptr,
                                             nullptr, &g_arrowMesh));
}

// Follows the current world matrix. The origin, which the start camera looks at, lands on (200,
// 200) in a 400 x 400 viewport.
PixelPosition ProjectToPixel(const D3DXVECTOR3& point) {
  D3DXVECTOR3 screen;
  D3DXVec3Project(&screen, &point, &g_viewport, &g_projection, &g_view, &ViewState.world);
  return {static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y))};
}

}  // namespace quorb::scene_test
