// The settings of the run: which file holds them, reading it at start-up and applying what it
// says, and writing it again whenever a remembered value has changed. Nothing that goes wrong
// with the file stops the program: a damaged file or a value that cannot be used is reported
// once on the standard error stream and passed over, a file that cannot be written likewise.
#pragma once

#include <string>

#include "platform/types.h"

namespace quorb {

// The file this run reads and writes; empty (as at first) for none, so that nothing is read or
// written. Given before StartProgram.
void UseSettingsFile(std::string path);

// Where the desktop keeps one user's settings: $XDG_CONFIG_HOME/quorbcube/settings.ini, with
// ~/.config when the variable is unset.
std::string UserSettingsPath();

// Start-up, right after the main window is created and before it is shown: reads the file and
// gives the window the remembered size and position (when they fit the screen).
void ReadSettingsAndPlaceWindow(platform::HWND mainWindow);
// Start-up, once the device exists: the remembered colours and Teacher step, and the remembered
// menu items chosen through their commands, as a person chooses them. From here on every change
// of a remembered value is written.
void ApplyReadSettings();
// Shut-down: nothing more is written.
void StopKeepingSettings();

// Runs `procedure` for the message, then, once the outermost message under way has been
// handled, writes the file when a remembered value differs from what was last written. The end
// of the main window's move or sizing, and its destruction, note where it stands.
platform::LRESULT RunKeepingSettings(platform::WNDPROC procedure, platform::HWND window,
                                     platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);

// A window procedure that keeps the settings around `Procedure`, for a window class.
template <platform::WNDPROC Procedure>
platform::LRESULT KeepingSettings(platform::HWND window, platform::UINT message,
                                  platform::WPARAM wParam, platform::LPARAM lParam) {
  return RunKeepingSettings(Procedure, window, message, wParam, lParam);
}

}  // namespace quorb
