// The Multi Views window's drawing (multi_view_window.cpp). MultiAnglesCommand, in
// secondary_windows.h, opens the window; g_multiViewWindow and g_multiViewDC
// (state/interaction_state.h) are its markers.
#pragma once

#include <array>

#include "model/cube_model.h"

namespace quorb {

inline constexpr const char* kMultiViewTitle = "Multi Views";
inline constexpr int kMultiViewCount = 4;
inline constexpr int kMultiViewSlots = 3;  // the template's upper, left and right faces

// The face shown in each slot of each view; view v is drawn at x = 148 v.
inline constexpr std::array<std::array<int, kMultiViewSlots>, kMultiViewCount> kMultiViewFaces = {{
    {kFaceU, kFaceL, kFaceF},  // as the 3D view's camera sees the cube at the start
    {kFaceU, kFaceR, kFaceB},
    {kFaceD, kFaceL, kFaceB},
    {kFaceD, kFaceR, kFaceF},
}};

// The sticker (its CubeModel index) that template sticker (a, b) of `slot` shows in `view`.
int MultiViewSticker(int view, int slot, int a, int b);

// Recolours the template picture from the cube and copies it once per view into g_multiViewDC.
// Does nothing while that is null or the template is missing.
void DrawMultiViews();

}  // namespace quorb
