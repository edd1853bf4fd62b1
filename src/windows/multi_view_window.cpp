// The Multi Views window: the cube from four fixed corners at once, each a copy of the template
// picture whose 27 sticker palette entries are rewritten from the cube model. The window keeps
// its device context while it is open, and the pictures are redrawn after every present of the
// 3D view (g_drawMultiViews), so they always show the cube model as it is.
#include "windows/multi_view_window.h"

#include <cstddef>
#include <cstdint>

#include "platform/gdi.h"
#include "platform/window.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/scene.h"
#include "windows/secondary_windows.h"
#include "windows/sub_window_router.h"

namespace quorb {

using namespace platform;

namespace {

constexpr int kOuterWidth = 596;
constexpr int kOuterHeight = 142;
constexpr int kPictureWidth = 148;
constexpr int kPictureHeight = 118;
constexpr int kSlotStickers = kFaceSize * kFaceSize;  // palette entries 1 + 9 slot + 3a + b

// A palette entry holds the table's ARGB value as it stands: read as blue, green, red, reserved.
RGBQUAD PaletteEntry(std::uint32_t argb) {
  RGBQUAD entry;
  entry.rgbBlue = static_cast<BYTE>(argb & 0xFFu);
  entry.rgbGreen = static_cast<BYTE>((argb >> 8) & 0xFFu);
  entry.rgbRed = static_cast<BYTE>((argb >> 16) & 0xFFu);
  entry.rgbReserved = static_cast<BYTE>(argb >> 24);
  return entry;
}

std::uint32_t StickerColor(int sticker) {
  const std::size_t index = CubeModel[static_cast<std::size_t>(sticker)];
  // Only 0..6 are colours; anything else (never written by the program) shows black.
  return index < g_faceColors.size() ? g_faceColors[index] : 0xFF000000u;
}

LRESULT MultiViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // The pictures cover the whole client area and are drawn again at once. Erased, the
      // window would reach the desktop blank between the paint's end and that drawing; without
      // a device nothing draws them, and the background shows.
      if (g_device != nullptr) return 1;
      break;
    case WM_PAINT: {
      // Validated before the drawing, so that nothing of the paint comes after the pictures.
      const LRESULT result = DefWindowProc(window, message, wParam, lParam);
      PresentAndDrawMultiViews();
      return result;
    }
    case WM_DESTROY:
      if (g_multiViewDC != nullptr) ReleaseDC(window, g_multiViewDC);
      g_multiViewDC = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int MultiViewSticker(int view, int slot, int a, int b) {
  // The template's a and b run the same way in every picture; which way they run on the
  // face's own rows and columns depends on the corner the view looks from.
  const bool flip = (view == 1 || view == 3) != (slot == 1 && view >= 2);
  const int a2 = flip ? 2 - a : a;
  const int b2 = flip ? 2 - b : b;
  int position = 0;  // 3 x row + column on the face
  if (slot == 0 && view >= 2) {
    position = 8 - (3 * a2 + b2);
  } else if (slot == 1) {
    position = 3 * b2 + a2;
  } else {
    position = 3 * a2 + 2 - b2;
  }
  const int face = kMultiViewFaces[static_cast<std::size_t>(view)][static_cast<std::size_t>(slot)];
  return face + kFaceCount * position;
}

void DrawMultiViews() {
  if (g_multiViewDC == nullptr || g_templateHeader == nullptr || g_templatePixels == nullptr) {
    return;
  }
  for (int view = 0; view < kMultiViewCount; ++view) {
    for (int slot = 0; slot < kMultiViewSlots; ++slot) {
      for (int a = 0; a < kFaceSize; ++a) {
        for (int b = 0; b < kFaceSize; ++b) {
          const int entry = 1 + kSlotStickers * slot + kFaceSize * a + b;
          g_templateHeader->bmiColors[entry] =
              PaletteEntry(StickerColor(MultiViewSticker(view, slot, a, b)));
        }
      }
    }
    SetDIBitsToDevice(g_multiViewDC, kPictureWidth * view, 0, kPictureWidth, kPictureHeight, 0, 0,
                      0, kPictureHeight, g_templatePixels,
                      reinterpret_cast<const BITMAPINFO*>(g_templateHeader), DIB_RGB_COLORS);
  }
}

void MultiAnglesCommand() {
  if (g_multiViewDC != nullptr || g_multiViewWindow != nullptr) return;
  g_drawMultiViews = DrawMultiViews;
  const HWND window =
      CreateSubWindow(&g_multiViewWindow, MultiViewWindowProc, kMultiViewTitle, kOuterWidth,
                      kOuterHeight);
  if (window == nullptr) return;
  g_multiViewDC = GetDC(window);
  if (g_multiViewDC == nullptr) {
    DestroyWindow(window);
    return;
  }
  // Painted before the context was stored, the window would stay empty until the next frame.
  PresentAndDrawMultiViews();
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
}

}  // namespace quorb
