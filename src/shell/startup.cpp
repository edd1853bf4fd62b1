// Start-up, the message loop and shut-down, in the order the program depends on: the state
// before the windows, the main window before the table builder that reports to it, the window
// shown (and its first WM_SIZE delivered) before the device takes its size, the device before
// the first frame.
#include <cstddef>
#include <string>

#include "interaction/command_ids.h"
#include "interaction/solve_bridge.h"
#include "model/cube_model.h"
#include "platform/accelerators.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "shell/dat_file.h"
#include "shell/main_window.h"
#include "shell/settings_keeper.h"
#include "shell/shell.h"
#include "shell/start_size.h"
#include "shell/window_present_target.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "state/window_names.h"
#include "view/d3d9/d3d9.h"
#include "view/scene.h"
#include "windows/secondary_windows.h"

namespace quorb {

namespace {

constexpr float kDegreeToRadian = 0.017453292f;
constexpr float kFieldOfView = 0.7853982f;  // pi / 4
constexpr float kAspectRatio = 1.0f;        // the main window is kept square
constexpr float kNearPlane = 0.2f;
constexpr float kFarPlane = 500.0f;
constexpr d3d9::D3DXVECTOR3 kEye = {3.0f, 3.0f, 3.0f};  // above the top-left-front corner
constexpr d3d9::D3DXVECTOR3 kTarget = {0.0f, 0.0f, 0.0f};
constexpr d3d9::D3DXVECTOR3 kUp = {0.0f, 1.0f, 0.0f};

// The solver's limits that the menu resource shows checked at start-up.
constexpr std::int32_t kStartTimeLimitMs = 2000;
constexpr std::int32_t kStartTargetLength = 20;

bool StartupFailure(const char* text) {
  platform::MessageBox(nullptr, text, kStartupErrorCaption, platform::MB_OK);
  return false;
}

void FillPresentParameters(d3d9::D3DFORMAT displayFormat) {
  g_presentParams = d3d9::D3DPRESENT_PARAMETERS{};
  g_presentParams.BackBufferFormat = displayFormat;
  g_presentParams.BackBufferCount = 1;
  g_presentParams.MultiSampleType = d3d9::D3DMULTISAMPLE_NONE;
  g_presentParams.MultiSampleQuality = 0;
  // With the copy swap effect a resized window shows the back buffer stretched until
  // "Resize Buffer" makes a new one of the client's size.
  g_presentParams.SwapEffect = d3d9::D3DSWAPEFFECT_COPY;
  g_presentParams.hDeviceWindow = &g_mainWindowTarget;
  g_presentParams.Windowed = true;
  g_presentParams.EnableAutoDepthStencil = true;
  g_presentParams.AutoDepthStencilFormat = d3d9::D3DFMT_D16;
  g_presentParams.Flags = d3d9::D3DPRESENTFLAG_VIDEO;
  g_presentParams.FullScreen_RefreshRateInHz = 0;
  g_presentParams.PresentationInterval = d3d9::D3DPRESENT_INTERVAL_IMMEDIATE;
}

void SetUpCamera() {
  d3d9::D3DXMatrixPerspectiveFovLH(&g_projection, kFieldOfView, kAspectRatio, kNearPlane,
                                   kFarPlane);
  d3d9::D3DXMatrixLookAtLH(&g_view, &kEye, &kTarget, &kUp);
}

}  // namespace

bool StartProgram(platform::HINSTANCE instance) {
  // The tables and the state come first: the windows read them from their first message.
  for (int i = 0; i < kDegreeTableSize; ++i) {
    g_degreeToRadian[static_cast<std::size_t>(i)] = static_cast<float>(i) * kDegreeToRadian;
  }
  ResetCube();
  ResetInteractionState();
  ResetView();
  g_solver.timeLimitMs = kStartTimeLimitMs;
  g_solver.targetLength = kStartTargetLength;
  g_solver.searchStrategy = solver::SearchStrategy::kFast;  // "Exact Classic Search" unchecked
  g_mainWindow = nullptr;
  g_mainMenu = nullptr;
  g_mainAccelerators = nullptr;
  g_d3d = nullptr;
  g_device = nullptr;
  g_mainWindowTarget.SetWindow(nullptr);

  // The menu, the icon and the two classes, which differ only in procedure and name.
  g_instance = instance;
  g_mainMenu = platform::LoadMenu(instance, platform::MAKEINTRESOURCE(kMainMenuResource));
  // Every command reaches the program through this menu, so it cannot go on without it.
  if (g_mainMenu == nullptr) return StartupFailure(kCannotLoadMenu);
  g_mainAccelerators =
      platform::LoadAccelerators(instance, platform::MAKEINTRESOURCE(kAcceleratorResource));
  if (g_mainAccelerators == nullptr) return StartupFailure(kCannotLoadAccelerators);
  const platform::HICON icon =
      platform::LoadIcon(instance, platform::MAKEINTRESOURCE(kIconResource));
  platform::WNDCLASSEX mainClass;
  mainClass.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
  mainClass.lpfnWndProc = KeepingSettings<MainWindowProc>;
  mainClass.cbClsExtra = 0;
  mainClass.cbWndExtra = 0;
  mainClass.hInstance = instance;
  mainClass.hIcon = icon;
  mainClass.hCursor = platform::LoadCursor(nullptr, platform::IDC_ARROW);
  mainClass.hbrBackground =
      static_cast<platform::HBRUSH>(platform::GetStockObject(platform::LTGRAY_BRUSH));
  mainClass.lpszMenuName = nullptr;
  mainClass.lpszClassName = kMainWindowClass;
  mainClass.hIconSm = nullptr;
  platform::WNDCLASSEX subClass = mainClass;
  subClass.lpfnWndProc = KeepingSettings<SecondaryWindowProc>;
  subClass.lpszClassName = kSubWindowClass;

  if (platform::RegisterClassEx(&mainClass) == 0 || platform::RegisterClassEx(&subClass) == 0) {
    return StartupFailure(kCannotInitWindow);
  }

  g_frameWidth = kStartFrameSize;
  g_frameHeight = kStartFrameSize;
  const platform::SIZE start =
      MainWindowStartSize(platform::GetSystemMetrics(platform::SM_CYSCREEN));
  g_mainWindow =
      platform::CreateWindowEx(0, kMainWindowClass, kMainWindowTitle, platform::WS_OVERLAPPEDWINDOW,
                               0, 0, start.cx, start.cy, nullptr, g_mainMenu, instance, nullptr);
  g_mainWindowTarget.SetWindow(g_mainWindow);
  platform::SetMenuAccelerators(g_mainWindow, g_mainAccelerators);
  // Before the window is shown, so that its first WM_SIZE already has the remembered size.
  ReadSettingsAndPlaceWindow(g_mainWindow);

  // The table builder reports its progress to the main window, which therefore exists by now.
  StartTableBuilderThread(g_mainWindow);

  const DatFileError datFile = LoadDatFile();
  if (datFile != DatFileError::kNone) {
    const std::string text = std::string(kCannotLoadDatFile) + ": " + DatFileErrorText(datFile);
    return StartupFailure(text.c_str());
  }

  // Showing the window delivers its first WM_SIZE, so the device below gets the real client
  // size. Paint messages before the device exists draw nothing.
  g_multiViewDC = nullptr;
  platform::ShowWindow(g_mainWindow, platform::SW_SHOWNORMAL);
  platform::UpdateWindow(g_mainWindow);

  g_d3d = d3d9::Direct3DCreate9(d3d9::D3D_SDK_VERSION);
  if (g_d3d == nullptr) return StartupFailure(kCannotInitDirectX);

  d3d9::D3DDISPLAYMODE displayMode;
  if (d3d9::FAILED(g_d3d->GetAdapterDisplayMode(d3d9::D3DADAPTER_DEFAULT, &displayMode))) {
    return StartupFailure(kCannotFindDisplayAdapter);
  }

  FillPresentParameters(displayMode.Format);
  SetUpCamera();

  if (!InitDevice()) return StartupFailure(kIncompatibleGraphicsCard);
  if (g_arrowMesh == nullptr) return StartupFailure(kCannotLoadArrowMesh);

  ApplyReadSettings();
  RenderFrame();
  return true;
}

bool TranslateShortcutKey(platform::MSG* message) {
  return g_mainAccelerators != nullptr && g_mainWindow != nullptr &&
         platform::TranslateAccelerator(g_mainWindow, g_mainAccelerators, message) != 0;
}

int RunMessageLoop() {
  platform::MSG message;
  while (platform::GetMessage(&message, nullptr, 0, 0) > 0) {
    if (TranslateShortcutKey(&message)) continue;
    platform::TranslateMessage(&message);
    platform::DispatchMessage(&message);
  }
  return static_cast<int>(message.wParam);
}

void EndProgram() {
  StopKeepingSettings();
  ReleaseDevice();
  if (g_d3d != nullptr) g_d3d->Release();
  g_d3d = nullptr;
  platform::UnregisterClass(kMainWindowClass, g_instance);
  platform::UnregisterClass(kSubWindowClass, g_instance);
  StopTableBuilderThread();
  g_mainWindow = nullptr;
  g_mainMenu = nullptr;
  if (g_mainAccelerators != nullptr) platform::DestroyAcceleratorTable(g_mainAccelerators);
  g_mainAccelerators = nullptr;
  g_mainWindowTarget.SetWindow(nullptr);
}

void DiscardProgram() {
  if (g_mainWindow != nullptr && platform::IsWindow(g_mainWindow)) {
    platform::DestroyWindow(g_mainWindow);
    platform::DispatchPendingMessages();
  }
  EndProgram();
}

int QuorbCubeMain(platform::HINSTANCE instance) {
  if (!StartProgram(instance)) return 0;
  RunMessageLoop();
  EndProgram();
  return 1;
}

}  // namespace quorb
