/*
 * Defines the objects and tables that start-up fills for the whole run; handles and pointers begin
 * null and the matrices all zero.
 */
#include "state/program_objects.h"

namespace quorb {

platform::HINSTANCE g_instance = nullptr;
platform::HWND g_mainWindow = nullptr;
platform::HMENU g_mainMenu = nullptr;
platform::HACCEL g_mainAccelerators = nullptr;
// With 400 in both, the back buffer formula gives 392 x 354 until a size message updates them.
int g_frameWidth = kStartFrameSize;
int g_frameHeight = kStartFrameSize;

d3d9::D3DPRESENT_PARAMETERS g_presentParams;
d3d9::IDirect3D9* g_d3d = nullptr;
d3d9::IDirect3DDevice9* g_device = nullptr;
d3d9::ID3DXFont* g_font = nullptr;
d3d9::ID3DXLine* g_line = nullptr;
d3d9::ID3DXMesh* g_arrowMesh = nullptr;
d3d9::D3DVIEWPORT9 g_viewport;

Matrix4 g_projection{};
Matrix4 g_view{};
std::array<float, kDegreeTableSize> g_degreeToRadian{};

TemplatePictureInfo* g_templateHeader = nullptr;
std::uint8_t* g_templatePixels = nullptr;
const std::uint8_t* g_arrowMeshData = nullptr;
std::size_t g_arrowMeshSize = 0;

// Starts without tables, so isReady() is false until initialize has published them.
solver::TwoPhaseSolver g_solver;

}  // namespace quorb
