// The Color Options window's layout (color_window.cpp). ColorsCommand, in secondary_windows.h,
// opens it; its handle is g_colorWindow of the shared state (state/interaction_state.h),
// cleared by the shared class's routing once the window is gone.
#pragma once

namespace quorb {

inline constexpr const char* kColorWindowTitle = "Color Options";

// The grid, in client pixels: a heading band, then one 50-pixel row per colour index.
inline constexpr int kColorHeadingHeight = 17;  // the first row starts here
inline constexpr int kColorRowHeight = 50;
inline constexpr int kColorColumnWidth = 50;

// The row of the colour table under client y, or -1 for the heading band and below the last row.
int ColorRowAt(int y);

}  // namespace quorb
