// The shared interaction state on its own: the start values every run begins with, and
// ResetView, which the Turn Style commands use.
#include "state/interaction_state.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "state/gesture_state.h"
#include "state/program_objects.h"
#include "view/d3d9/device.h"

namespace {

using quorb::ViewState;

// Puts the shared globals and ViewState off their start values, resets them, and checks that the
// start values are back. TurnTheView and ExpectStartView serve the two ResetView tests: the first
// turns the view away, the second checks that it has returned. One of those tests runs without a
// device, the other with one created on a target whose client area is an empty framebuffer. As the
// state is global and outlives a test, the first sets g_device to null itself, and the second
// releases its device and nulls the pointer at the end.
class NoWindow final : public quorb::d3d9::PresentTarget {
 public:
  quorb::platform::Framebuffer ClientArea() override { return {}; }
};

TEST(InteractionState, StartValues) {
  // Each value set here differs from the start value checked below, so a field that the reset left
  // out would fail its check.
  quorb::g_faceColors[2] = 0xFF123456u;
  quorb::g_showAxis = true;
  quorb::g_arrowStyle = quorb::kArrowSideStyle;
  quorb::g_pickedSticker = quorb::MakeStickerId(2, 1, 1);
  quorb::g_solutionPos = 7;
  quorb::g_teacherOpen = true;
  // A made-up handle will do, since the test only compares it with nullptr afterwards.
  quorb::g_teacherWindow = reinterpret_cast<quorb::platform::HWND>(std::uintptr_t{5});
  quorb::g_teacherStep = 12;
  quorb::g_teacherScroll = 3;
  quorb::g_colorWindowOpen = true;
  quorb::g_colorWindow = reinterpret_cast<quorb::platform::HWND>(std::uintptr_t{6});
  ViewState.twoAxis = true;
  ViewState.angleX = 90;
  ViewState.mouseY = 40.0f;

  quorb::ResetInteractionState();

  // The seven start colours are written out, so a change to the defaults has to be repeated here.
  const quorb::FaceColorTable defaults = {0xFF0000FFu, 0xFFFFFFFFu, 0xFFFF0000u, 0xFFFF8000u,
                                          0xFF00FF00u, 0xFFFFFF00u, 0xFFC000C0u};
  EXPECT_EQ(quorb::g_faceColors, defaults);
  EXPECT_FALSE(quorb::g_showAxis);
  EXPECT_EQ(quorb::g_arrowStyle, quorb::kDragSideStyle);
  EXPECT_FALSE(quorb::g_stepExamples);
  EXPECT_EQ(quorb::g_paintColor, -1);
  EXPECT_EQ(quorb::g_pickedSticker, -1);
  EXPECT_EQ(quorb::g_solutionPos, 0);
  EXPECT_FALSE(quorb::g_timerRunning.load());
  EXPECT_FALSE(quorb::g_teacherOpen);
  EXPECT_EQ(quorb::g_teacherWindow, nullptr);
  EXPECT_EQ(quorb::g_teacherStep, 0);
  EXPECT_EQ(quorb::g_teacherScroll, 0);
  EXPECT_FALSE(quorb::g_colorWindowOpen);
  EXPECT_EQ(quorb::g_colorWindow, nullptr);
  EXPECT_EQ(quorb::g_multiViewWindow, nullptr);
  EXPECT_EQ(quorb::g_multiViewDC, nullptr);
  EXPECT_FALSE(ViewState.twoAxis);
  EXPECT_FALSE(ViewState.leftDown);
  EXPECT_FALSE(ViewState.rightDown);
  EXPECT_EQ(ViewState.angleX, 0);
  EXPECT_EQ(ViewState.mouseY, 0.0f);
  EXPECT_EQ(ViewState.orientation.w, 1.0f);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(ViewState.world.m[r][c], r == c ? 1.0f : 0.0f);
      // The world matrix starts as the identity but the arrow matrix as all zeros, its diagonal
      // included.
      EXPECT_EQ(quorb::g_arrowMatrix.m[r][c], 0.0f);
    }
  }
}

// The orientation and the world matrix both hold a 90 degree turn about y (0.7071068 is the sine
// and cosine of the half angle, 45). The two angles don't match that turn; they only have to be
// nonzero.
void TurnTheView() {
  ViewState.angleX = 45;
  ViewState.angleY = 300;
  ViewState.orientation = {0.0f, 0.7071068f, 0.0f, 0.7071068f};
  ViewState.pressOrientation = {0.5f, 0.5f, 0.5f, 0.5f};
  ViewState.world.m[0][0] = 0.0f;
  ViewState.world.m[0][2] = -1.0f;
  ViewState.world.m[2][0] = 1.0f;
  ViewState.world.m[2][2] = 0.0f;
}

void ExpectStartView() {
  EXPECT_EQ(ViewState.angleX, 0);
  EXPECT_EQ(ViewState.angleY, 0);
  EXPECT_EQ(ViewState.orientation.y, 0.0f);
  EXPECT_EQ(ViewState.orientation.w, 1.0f);
  EXPECT_EQ(ViewState.pressOrientation.x, 0.0f);
  EXPECT_EQ(ViewState.pressOrientation.w, 1.0f);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(ViewState.world.m[r][c], r == c ? 1.0f : 0.0f);
  }
}

TEST(InteractionState, ResetViewWithoutADeviceResetsTheViewState) {
  quorb::g_device = nullptr;
  TurnTheView();
  ViewState.twoAxis = true;
  quorb::ResetView();
  ExpectStartView();
  EXPECT_TRUE(ViewState.twoAxis);  // the style stays; only the orientation goes back
}

TEST(InteractionState, ResetViewSetsTheDevicesWorldTransform) {
  namespace d3d9 = quorb::d3d9;
  NoWindow window;
  d3d9::IDirect3D9* d3d = d3d9::Direct3DCreate9(d3d9::D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  d3d9::D3DPRESENT_PARAMETERS params;
  params.BackBufferWidth = 16;
  params.BackBufferHeight = 16;
  params.Windowed = true;
  ASSERT_TRUE(d3d9::SUCCEEDED(d3d->CreateDevice(d3d9::D3DADAPTER_DEFAULT, d3d9::D3DDEVTYPE_HAL,
                                                &window, d3d9::D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                &params, &quorb::g_device)));
  TurnTheView();
  // Gives the device the turned matrix first. If it already held the identity, the read-back below
  // would pass even if ResetView never touched the device.
  quorb::g_device->SetTransform(d3d9::D3DTS_WORLD, &ViewState.world);
  quorb::ResetView();
  ExpectStartView();
  d3d9::D3DMATRIX world;
  quorb::g_device->GetTransform(d3d9::D3DTS_WORLD, &world);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(world.m[r][c], r == c ? 1.0f : 0.0f);
  }
  // The device goes before the object that created it, and the global is nulled so that no later
  // test finds a released device.
  quorb::g_device->Release();
  quorb::g_device = nullptr;
  d3d->Release();
}

}  // namespace
