// What start-up makes for the whole run: the main window and its menu, the window size record,
// the 3D object, device and companion objects, the camera, the degree table, the pieces of the
// DatFile resource and the solver. The renderer, picking and the windows read these; only the
// shell (start-up, shut-down and "Resize Buffer" through RecreateDevice) creates and releases
// the objects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/matrix4.h"
#include "platform/types.h"
#include "solver/two_phase_solver.h"
#include "state/template_picture.h"
#include "view/d3d9/d3d9_types.h"

namespace quorb::d3d9 {
class IDirect3D9;
class IDirect3DDevice9;
class ID3DXFont;
class ID3DXLine;
class ID3DXMesh;
}  // namespace quorb::d3d9

namespace quorb {

extern platform::HINSTANCE g_instance;
extern platform::HWND g_mainWindow;
extern platform::HMENU g_mainMenu;  // menu resource 101, the main window's menu bar
// Accelerator resource 101: the main window's shortcut keys, which the message loop translates.
extern platform::HACCEL g_mainAccelerators;

// The window size record: client width + kFrameWidthExtra and client height +
// kFrameHeightExtra, kept current by WM_SIZE and WM_SIZING. The back buffer is created as
// (g_frameWidth - 8) x (g_frameHeight - 46), picking divides by the width of the picture's
// area less 2 and by its height (for the client of a square frame, the whole client:
// g_frameWidth - 10 and g_frameHeight - 46), and the square sizing compares outer sizes with
// these values, so the two offsets must stay exactly what they are for all of those to agree.
inline constexpr int kFrameWidthExtra = 8;
inline constexpr int kFrameHeightExtra = 46;
inline constexpr int kStartFrameSize = 400;  // both values before the first WM_SIZE
extern int g_frameWidth;
extern int g_frameHeight;

extern d3d9::D3DPRESENT_PARAMETERS g_presentParams;  // kept for re-creation
extern d3d9::IDirect3D9* g_d3d;
extern d3d9::IDirect3DDevice9* g_device;  // null before start-up creates it and after a failed
                                          // "Resize Buffer": nothing may be drawn then
extern d3d9::ID3DXFont* g_font;           // 12-pixel Arial, for the axis letters
extern d3d9::ID3DXLine* g_line;           // width 1, for the axis strokes
extern d3d9::ID3DXMesh* g_arrowMesh;      // the Arrow style's arrow
extern d3d9::D3DVIEWPORT9 g_viewport;     // read back after each device creation

extern Matrix4 g_projection;  // left-handed, field of view pi/4, aspect 1, near 0.2, far 500
extern Matrix4 g_view;        // left-handed look-at from (3, 3, 3) to the centre, y up

// Entry i is i degrees in radians, for the 2-Axis view rotation.
inline constexpr int kDegreeTableSize = 360;
extern std::array<float, kDegreeTableSize> g_degreeToRadian;

// The Multi Views template picture as read from the DatFile resource, in writable memory: the
// info header followed by the whole palette (the Multi Views drawing rewrites entries 1 to 27),
// and the pixel rows.
extern TemplatePictureInfo* g_templateHeader;
extern std::uint8_t* g_templatePixels;
// The arrow mesh's X-file data inside the DatFile resource.
extern const std::uint8_t* g_arrowMeshData;
extern std::size_t g_arrowMeshSize;

// The program's one solver; its timeLimitMs and targetLength are the "Solve Parameters".
extern solver::TwoPhaseSolver g_solver;

}  // namespace quorb
