// The program's life: start-up, the message loop and shut-down, in their fixed order, and the
// device creation that start-up and "Resize Buffer" share.
#pragma once

#include "platform/types.h"

namespace quorb {

inline constexpr unsigned kAcceleratorResource = 101;  // the main menu's keys, with its number
inline constexpr unsigned kIconResource = 104;
inline constexpr unsigned kDatFileResource = 106;
inline constexpr const char* kDatFileResourceType = "DatFile";

// Every start-up failure shows one box with this caption and ends the program.
inline constexpr const char* kStartupErrorCaption = "Error, Ending Program";
inline constexpr const char* kCannotInitWindow = "Cannot Init Window";
inline constexpr const char* kCannotInitDirectX = "Cannot Init Direct X";
inline constexpr const char* kCannotFindDisplayAdapter = "Cannot Find Display Adapter";
inline constexpr const char* kCannotCreateDevice = "Cannot Create Device";
inline constexpr const char* kIncompatibleGraphicsCard =
    "Cannot Init Direct X Device, Incompatible Graphics Card";
// The built-in menu resource 101 is missing or cannot be read.
inline constexpr const char* kCannotLoadMenu = "Cannot Load Menu Resource";
// The built-in accelerator resource 101 is missing or cannot be read.
inline constexpr const char* kCannotLoadAccelerators = "Cannot Load Accelerator Resource";
// The built-in data: the DatFile resource is missing or its bitmap is not the template picture
// (the box names what is wrong, after this text), or its arrow mesh does not load.
inline constexpr const char* kCannotLoadDatFile = "Cannot Load DatFile Resource";
inline constexpr const char* kCannotLoadArrowMesh = "Cannot Load Arrow Mesh";

// The whole program on the calling thread: StartProgram, RunMessageLoop, EndProgram. Returns 1
// after a normal end of the message loop and 0 after a start-up failure.
int QuorbCubeMain(platform::HINSTANCE instance);

// Start-up up to and including the first frame. False after a start-up failure, whose box has
// been shown; what was created before it is left as it is.
bool StartProgram(platform::HINSTANCE instance);
// Gets, translates and dispatches messages until the quit message; returns its exit code.
int RunMessageLoop();
// The loop's step before TranslateMessage: a key-down of the main window's accelerators becomes
// its command. True when the message is done with. Drivers that run the loop themselves take
// the same step (platform::SetLoopMessageFilter).
bool TranslateShortcutKey(platform::MSG* message);
// Shut-down after the loop: the 3D objects, the two window classes, the solver's tables.
void EndProgram();

// Ends whatever a start-up left behind, whether it failed part-way or the message loop never
// ran: destroys the main window if it is still there (and takes the quit message that its
// destruction posts), then EndProgram. For drivers that run the program more than once in one
// process, such as tests.
void DiscardProgram();

// Creates the device for the current window size with its render states, transforms, font,
// line drawer and arrow mesh. False (after the "Cannot Create Device" box) when no device type
// works; g_device is null then.
bool InitDevice();
// Releases the arrow mesh, the font, the line drawer and the device, in this order.
void ReleaseDevice();
// "Resize Buffer": the device and its companions again for the current client size, then a
// frame. When no device can be created the window keeps no picture until the next try.
void RecreateDevice();
// The main window's WM_ENTERSIZEMOVE (true) and WM_EXITSIZEMOVE (false): at the end of a drag
// of its frame the back buffer is made again for the client size, when that has changed.
void NoteFrameSizing(bool started);
// The main window's WM_SIZE, once the size record holds the new size: outside a drag of the
// frame (maximized, restored, sized by the program) the back buffer follows at once.
void NoteClientSize();

}  // namespace quorb
