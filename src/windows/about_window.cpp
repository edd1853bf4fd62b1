#include "windows/secondary_windows.h"

namespace quorb {

void ShowAbout(platform::HWND mainWindow) {
  (void)mainWindow;
}

}  // namespace quorb
