// Window classes the secondary windows' tests put in place of the program's, to make a window's
// creation fail, and to bring the program's class back afterwards.
#pragma once

#include "platform/gdi.h"
#include "platform/window.h"
#include "state/program_objects.h"
#include "state/window_names.h"
#include "windows/secondary_windows.h"

namespace quorb::testing {

// Registers, under the given name, a class whose windows refuse to be created.
inline bool RegisterRefusingClass(const char* name) {
  platform::WNDCLASSEX refusing;
  refusing.lpfnWndProc = [](platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                            platform::LPARAM lParam) -> platform::LRESULT {
    if (message == platform::WM_NCCREATE) return 0;
    return platform::DefWindowProc(window, message, wParam, lParam);
  };
  refusing.hInstance = g_instance;
  refusing.lpszClassName = name;
  return platform::RegisterClassEx(&refusing) != 0;
}

// Registers the secondary windows' shared class again, as start-up does.
inline bool RegisterSecondaryWindowClass() {
  platform::WNDCLASSEX subClass;
  subClass.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
  subClass.lpfnWndProc = SecondaryWindowProc;
  subClass.hInstance = g_instance;
  subClass.hbrBackground =
      static_cast<platform::HBRUSH>(platform::GetStockObject(platform::LTGRAY_BRUSH));
  subClass.lpszClassName = kSubWindowClass;
  return platform::RegisterClassEx(&subClass) != 0;
}

}  // namespace quorb::testing
