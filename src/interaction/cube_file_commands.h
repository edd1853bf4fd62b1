// Open Cube and Save Cube As: the cube file (model/cube_file.h) behind the platform's open and
// save dialogs, which share one set of settings for the whole run so that each starts with the
// name chosen last.
#pragma once

namespace quorb {

// The dialogs' titles and the boxes that tell the user why nothing was opened or saved.
inline constexpr const char* kOpenDialogTitle = "Open Cube";
inline constexpr const char* kSaveDialogTitle = "Save Cube As";
inline constexpr const char* kOpenCubeCaption = "Open Cube";
inline constexpr const char* kSaveCubeCaption = "Save Cube";
inline constexpr const char* kCannotOpenCubeText = "The cube file cannot be opened.";
inline constexpr const char* kNotACubeFileText =
    "This is not a cube file: a sticker has a colour the cube does not know. Nothing was changed.";
inline constexpr const char* kEmptyCubeFileText =
    "This is not a cube file: it is empty. Nothing was changed.";
inline constexpr const char* kCannotSaveCubeText = "The cube file cannot be written.";

// The size of the shared file name buffer, its terminating zero included; the text below says
// how long a chosen path may be.
inline constexpr int kCubeFileNameSize = 512;
inline constexpr const char* kPathTooLongText =
    "The path is too long: choose one of at most 511 characters.";

// Open Cube (40018) and Save Cube As (40019). Save Cube As asks before it replaces a file; a
// file that Open refuses leaves its folder, not its name, for the next dialog, so that a Save
// does not offer to write over it.
void OpenCubeCommand();
void SaveCubeAsCommand();

}  // namespace quorb
