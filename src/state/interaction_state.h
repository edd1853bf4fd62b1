// The state that the main window, the secondary windows and the renderer share: the colour
// table, the view orientation with the main window's mouse state, the arrow placement, the
// option flags set from the menu, the solution playback position, the timer flag and the
// open-window markers. Everything lives for the whole run and is used on the user-interface
// thread, except g_timerRunning (see there). The picked sticker and the turning slice are in
// gesture_state.h, the cube model in model/, the window size, the device objects and the camera
// in program_objects.h.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "model/cube_model.h"
#include "model/matrix4.h"
#include "platform/types.h"
#include "view/d3d9/d3dx_math.h"

namespace quorb {

// ARGB (alpha in the top byte), indexed by a sticker's colour index. The same values are the
// device's vertex colours and, byte for byte, the Multi Views palette entries (blue, green,
// red, reserved).
using FaceColorTable = std::array<std::uint32_t, kColorCount>;

inline constexpr FaceColorTable kDefaultFaceColors = {
    0xFF0000FFu,  // 0 Top (U): blue
    0xFFFFFFFFu,  // 1 Bottom (D): white
    0xFFFF0000u,  // 2 Front (F): red
    0xFFFF8000u,  // 3 Back (B): orange
    0xFF00FF00u,  // 4 Left (L): green
    0xFFFFFF00u,  // 5 Right (R): yellow
    0xFFC000C0u,  // 6 Empty (N): purple
};

extern FaceColorTable g_faceColors;

inline constexpr Matrix4 kIdentityMatrix = {{
    {1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
}};

// The whole cube's orientation and the main window's mouse state; the initialisers are the
// start values.
struct ViewStateRecord {
  Matrix4 world = kIdentityMatrix;        // the device's world transform
  // The whole-cube rotations of typed moves (x, y, z), applied to the cube before the Turn
  // Style's rotation, so that the right button turns the view on from where they left it.
  Matrix4 cubeTurn = kIdentityMatrix;
  d3d9::D3DXQUATERNION orientation;       // Drag turn style: the current orientation
  d3d9::D3DXQUATERNION pressOrientation;  // Drag turn style: orientation at the last press
  // 2-Axis turn style: the two angles in whole degrees, 0..359. Drag turn style: the cursor
  // (client x, y) at the last right-button press. Switching the style clears them.
  std::int16_t angleX = 0;
  std::int16_t angleY = 0;
  // The cursor at the end of the last mouse-move handling: client x, and client y plus 32
  // (every reader subtracts the 32 again).
  float mouseX = 0.0f;
  float mouseY = 0.0f;
  bool leftDown = false;   // left button held for a slice drag (Drag rotate-side style)
  bool rightDown = false;  // right button held: the view is being rotated
  // Shift held, as the main window's key messages tell it in their order: the key state asked
  // at a key-down handled late (after a busy turn) may already be the state after the release.
  bool shiftDown = false;
  bool twoAxis = false;    // Turn Style: true = "2-Axis", false = "Drag"
};

// The one view state of the program.
extern ViewStateRecord ViewState;

// The cursor's y is kept shifted by this much in ViewState.mouseY.
inline constexpr float kMouseYOffset = 32.0f;

// Placement of the arrow mesh on the hovered sticker in the Arrow style, drawn as
// g_arrowMatrix * ViewState.world; all zero until the first hover writes it.
extern Matrix4 g_arrowMatrix;

// Values of g_arrowStyle ("Rotate Side Style").
inline constexpr int kDragSideStyle = 0;
inline constexpr int kArrowSideStyle = 1;

extern bool g_showAxis;      // "Display Axis"
extern int g_arrowStyle;     // kDragSideStyle or kArrowSideStyle
extern bool g_stepExamples;  // "Step Examples": tutorial solutions are loaded for Step Solve
extern int g_paintColor;     // colour index chosen for painting stickers, -1 = none

inline constexpr int kNoPaintColor = -1;

// "Turn Speed": how many frames an animated turn draws with its slice rotated, before the frame
// of the turned cube; 0 shows the turned cube at once.
inline constexpr int kSlowTurnFrames = 32;
inline constexpr int kNormalTurnFrames = 16;
inline constexpr int kFastTurnFrames = 8;
inline constexpr int kInstantTurnFrames = 0;
extern int g_turnFrames;

// Index in SolutionText of the next move to play; 0 = no playback under way.
extern int g_solutionPos;

// The stopwatch runs. Also read by the solver's progress report on the table-building thread,
// hence atomic.
extern std::atomic<bool> g_timerRunning;
// 0 = cleared. While the stopwatch runs, the tick count at which its count (virtually) began;
// while paused, the milliseconds counted so far. Differences are taken modulo 2^32, like the
// ticks themselves.
extern std::uint32_t g_timerBase;

extern bool g_teacherOpen;
extern platform::HWND g_teacherWindow;  // the Teacher window while it is open, else null
// The Teacher's step (0..18) and the first text line it shows; both outlive the window, so
// reopening it shows the step where the user left off.
extern int g_teacherStep;
extern int g_teacherScroll;
extern bool g_colorWindowOpen;
extern platform::HWND g_colorWindow;  // the Color Options window while it is open, else null
extern platform::HWND g_multiViewWindow;
// The Multi Views window's device context while that window is open, else null.
extern platform::HDC g_multiViewDC;

// Gives every variable above its start value and g_faceColors its defaults, as at start-up,
// forgets the gesture under way (ResetSliceGesture) and empties the history (move_history.h).
void ResetInteractionState();

// The start view: both angles 0, both orientations identity, no cube turn, the world matrix
// identity and set as the device's world transform when the device exists.
void ResetView();

}  // namespace quorb
