// The Teacher window: a layer-by-layer method in 19 steps, each with its text, an example cube
// put into the 3D view, an example solution to play or step through, and under the text a
// colour legend (steps 0..10) or the diagrams of the step's formula (steps 11..18).
#pragma once

#include "platform/types.h"

namespace quorb {

inline constexpr const char* kTeacherTitle = "Quorb Cube Teacher";
inline constexpr int kTeacherWidth = 306;  // outer size
inline constexpr int kTeacherHeight = 390;

inline constexpr int kLastTeacherStep = 18;

// Ids of the Teacher's controls.
inline constexpr int kPreviousStepId = 1;
inline constexpr int kRedoStepId = 2;
inline constexpr int kNextStepId = 3;
inline constexpr int kShowExampleId = 4;
inline constexpr int kTextScrollBarId = 5;

// Client layout: the text area above the separator, the legend or diagrams below it.
inline constexpr int kTextAreaWidth = 283;
inline constexpr int kTextAreaHeight = 240;
inline constexpr int kTextLineHeight = 17;  // pixels one scroll line moves the text
inline constexpr int kSeparatorY = 240;
inline constexpr int kSeparatorEndX = 306;

// The procedure of the Teacher window (its messages come through SecondaryWindowProc).
platform::LRESULT TeacherWindowProc(platform::HWND window, platform::UINT message,
                                    platform::WPARAM wParam, platform::LPARAM lParam);

// Puts the example cube of g_teacherStep into CubeModel and draws a frame. Any playback under
// way ends, and its solution (or the loaded example) is forgotten.
void SetUpStepExample();
// Sets the example up again, then with "Step Examples" on loads its solution for Step Solve
// (shown in the title) and plays the first move; otherwise plays every move animated.
void ShowExampleSolution();

}  // namespace quorb
