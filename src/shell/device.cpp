// The device and its companion objects: created at start-up, again by "Resize Buffer" and again
// whenever a change of the main window's size has ended.
#include <array>
#include <cstring>

#include "platform/window.h"
#include "shell/shell.h"
#include "shell/window_present_target.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/d3d9/d3d9.h"
#include "view/picture_area.h"
#include "view/scene.h"

namespace quorb {

namespace {

struct DeviceChoice {
  d3d9::D3DDEVTYPE type;
  std::uint32_t vertexProcessing;
};

// Tried in this order until one is created.
constexpr std::array<DeviceChoice, 3> kDeviceChoices = {{
    {d3d9::D3DDEVTYPE_HAL, d3d9::D3DCREATE_HARDWARE_VERTEXPROCESSING},
    {d3d9::D3DDEVTYPE_HAL, d3d9::D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    {d3d9::D3DDEVTYPE_REF, d3d9::D3DCREATE_SOFTWARE_VERTEXPROCESSING},
}};

constexpr int kAxisFontHeight = 12;

// Inside a drag of the main window's frame (WM_ENTERSIZEMOVE to WM_EXITSIZEMOVE): the picture
// is stretched meanwhile, which is cheap, and a back buffer is made once, at the end.
bool g_sizingFrame = false;

template <class T>
void ReleaseAndClear(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

}  // namespace

bool InitDevice() {
  g_presentParams.BackBufferWidth = static_cast<std::uint32_t>(g_frameWidth - kFrameWidthExtra);
  g_presentParams.BackBufferHeight = static_cast<std::uint32_t>(g_frameHeight - kFrameHeightExtra);

  g_device = nullptr;
  for (const DeviceChoice& choice : kDeviceChoices) {
    if (d3d9::SUCCEEDED(g_d3d->CreateDevice(d3d9::D3DADAPTER_DEFAULT, choice.type,
                                            &g_mainWindowTarget, choice.vertexProcessing,
                                            &g_presentParams, &g_device))) {
      break;
    }
    g_device = nullptr;
  }
  if (g_device == nullptr) {
    platform::MessageBox(nullptr, kCannotCreateDevice, kStartupErrorCaption, platform::MB_OK);
    return false;
  }

  g_device->SetRenderState(d3d9::D3DRS_LIGHTING, 0);
  g_device->SetRenderState(d3d9::D3DRS_ALPHABLENDENABLE, 1);
  g_device->SetRenderState(d3d9::D3DRS_SRCBLEND, d3d9::D3DBLEND_SRCALPHA);
  g_device->SetRenderState(d3d9::D3DRS_DESTBLEND, d3d9::D3DBLEND_INVSRCALPHA);
  g_device->SetRenderState(d3d9::D3DRS_ZENABLE, d3d9::D3DZB_USEW);
  // Culling stays at the device's default: counter-clockwise triangles are removed.

  g_device->SetFVF(d3d9::D3DFVF_XYZ | d3d9::D3DFVF_DIFFUSE);
  g_device->SetTransform(d3d9::D3DTS_PROJECTION, &g_projection);
  g_device->SetTransform(d3d9::D3DTS_VIEW, &g_view);
  g_device->SetTransform(d3d9::D3DTS_WORLD, &ViewState.world);

  d3d9::D3DXFONT_DESC font;
  font.Height = kAxisFontHeight;
  font.Width = 0;
  font.Weight = 0;
  font.MipLevels = 1;
  font.Italic = false;
  font.CharSet = d3d9::ANSI_CHARSET;
  font.OutputPrecision = d3d9::OUT_DEFAULT_PRECIS;
  font.Quality = d3d9::DEFAULT_QUALITY;
  font.PitchAndFamily = d3d9::DEFAULT_PITCH | d3d9::FF_DONTCARE;
  std::strncpy(font.FaceName, "Arial", sizeof(font.FaceName) - 1);
  g_font = nullptr;
  if (d3d9::SUCCEEDED(d3d9::D3DXCreateFontIndirectA(g_device, &font, &g_font))) {
    g_font->OnResetDevice();
  } else {
    g_font = nullptr;
  }

  g_line = nullptr;
  if (d3d9::SUCCEEDED(d3d9::D3DXCreateLine(g_device, &g_line))) {
    g_line->SetWidth(1.0f);
  } else {
    g_line = nullptr;
  }

  // The cube is drawn into the picture's area of the back buffer; the rest stays black.
  const PictureArea area = PictureAreaOf(static_cast<int>(g_presentParams.BackBufferWidth),
                                         static_cast<int>(g_presentParams.BackBufferHeight));
  d3d9::D3DVIEWPORT9 viewport;
  g_device->GetViewport(&viewport);
  viewport.X = static_cast<std::uint32_t>(area.left);
  viewport.Y = static_cast<std::uint32_t>(area.top);
  viewport.Width = static_cast<std::uint32_t>(area.width);
  viewport.Height = static_cast<std::uint32_t>(area.height);
  g_device->SetViewport(&viewport);
  g_device->GetViewport(&g_viewport);

  // A mesh that does not load leaves g_arrowMesh null; start-up refuses to go on without it,
  // and the renderer draws no arrow while it is null.
  g_arrowMesh = nullptr;
  if (g_arrowMeshData == nullptr ||
      d3d9::FAILED(d3d9::D3DXLoadMeshFromXInMemory(
          g_arrowMeshData, static_cast<std::uint32_t>(g_arrowMeshSize), d3d9::D3DXMESH_SYSTEMMEM,
          g_device, nullptr, nullptr, nullptr, nullptr, &g_arrowMesh))) {
    g_arrowMesh = nullptr;
  }
  return true;
}

void ReleaseDevice() {
  ReleaseAndClear(g_arrowMesh);
  ReleaseAndClear(g_font);
  ReleaseAndClear(g_line);
  ReleaseAndClear(g_device);
}

void RecreateDevice() {
  ReleaseDevice();
  if (InitDevice()) {
    RenderFrame();
    return;
  }
  // The creation has shown its box and left no device. The window keeps no picture (the last
  // frame is wiped to the background, as it would never change again) until the next
  // "Resize Buffer" succeeds; everything that draws checks for the device meanwhile.
  platform::InvalidateRect(g_mainWindow, nullptr, true);
}

void FollowClientSize() {
  // Without a device there is nothing to follow: before start-up has made the first one, and
  // after a failed creation, which only "Resize Buffer" tries again.
  if (g_device == nullptr) return;
  const int width = g_frameWidth - kFrameWidthExtra;
  const int height = g_frameHeight - kFrameHeightExtra;
  if (width <= 0 || height <= 0) return;  // minimized, or sized down to nothing
  const d3d9::D3DPRESENT_PARAMETERS& buffer = g_device->PresentParameters();
  if (buffer.BackBufferWidth == static_cast<std::uint32_t>(width) &&
      buffer.BackBufferHeight == static_cast<std::uint32_t>(height)) {
    return;
  }
  RecreateDevice();
}

void NoteFrameSizing(bool started) {
  g_sizingFrame = started;
  if (!started) FollowClientSize();
}

void NoteClientSize() {
  if (!g_sizingFrame) FollowClientSize();
}

}  // namespace quorb
