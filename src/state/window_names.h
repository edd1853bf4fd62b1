// The names the program's windows go by: the two window classes, and the main window's title
// and size at creation. Start-up registers and creates the windows under them; the secondary
// windows and the writers of the main window's title read them.
#pragma once

namespace quorb {

inline constexpr const char* kMainWindowClass = "QuorbCube";
inline constexpr const char* kSubWindowClass = "QuorbSubWin";
inline constexpr const char* kMainWindowTitle = "Quorb Cube";
inline constexpr int kMainWindowWidth = 400;  // outer size at creation (start_size.h)
inline constexpr int kMainWindowHeight = 424;

}  // namespace quorb
