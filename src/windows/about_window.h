// The About window's state (about_window.cpp). ShowAbout, in secondary_windows.h, opens it.
#pragma once

#include "platform/types.h"

namespace quorb {

inline constexpr const char* kAboutWindowClass = "AboutWindow";
inline constexpr int kAboutClientWidth = 254;
inline constexpr int kAboutClientHeight = 108;

extern platform::HWND g_aboutWindow;  // the About window while it is open, else null
// Created on the first opening and kept for the rest of the run; it owns the main window,
// which owns the About window.
extern platform::HWND g_hiddenOwner;
extern platform::HWND g_linkControl;         // the read-only edit showing the home page address
extern platform::WNDPROC g_linkControlProc;  // its own procedure, behind the About procedure

// The home page address (the build setting QUORB_HOME_PAGE).
const char* HomePageAddress();

// The procedure of the class AboutWindow, and of the link control through subclassing.
platform::LRESULT AboutWindowProc(platform::HWND window, platform::UINT message,
                                  platform::WPARAM wParam, platform::LPARAM lParam);

}  // namespace quorb
