#include "interaction/cube_file_commands.h"

#include <cstring>
#include <string>

#include "interaction/color_repaint.h"
#include "interaction/cube_history.h"
#include "interaction/solve_bridge.h"
#include "model/cube_file.h"
#include "model/cube_model.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/scene.h"

namespace quorb {

namespace {

// The cube files first; the pattern ends in ';' as the dialogs have always shown it.
constexpr char kCubeFileFilter[] = "Cube files (*.qbf)\0*.qbf;\0All files\0*\0";

char g_fileName[kCubeFileNameSize] = {};
char g_fileTitle[kCubeFileNameSize] = {};

platform::OPENFILENAME CubeFileDialog(const char* title, platform::DWORD flags) {
  platform::OPENFILENAME dialog;
  dialog.hwndOwner = nullptr;
  dialog.lpstrFilter = kCubeFileFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = g_fileName;
  dialog.nMaxFile = kCubeFileNameSize;
  dialog.lpstrFileTitle = g_fileTitle;
  dialog.nMaxFileTitle = kCubeFileNameSize;
  dialog.lpstrTitle = title;
  dialog.Flags = flags;
  return dialog;
}

void Tell(const char* text, const char* caption) {
  platform::MessageBox(g_mainWindow, text, caption, platform::MB_OK);
}

// The dialogs start in the refused file's folder, without its name.
void ForgetRefusedName() {
  const char* slash = std::strrchr(g_fileName, '/');
  const std::size_t folderLength =
      slash == nullptr ? 0 : static_cast<std::size_t>(slash - g_fileName) + 1;
  g_fileName[folderLength] = '\0';
  g_fileTitle[0] = '\0';
}

void RefuseOpenedFile(const char* text) {
  ForgetRefusedName();
  Tell(text, kOpenCubeCaption);
}

// Runs the dialog; false when nothing was chosen. A chosen path the shared buffer cannot hold
// is told, since the dialog then returns as it does for Cancel.
bool ChoosePath(platform::BOOL (*run)(platform::OPENFILENAME*), platform::OPENFILENAME& dialog,
                const char* caption) {
  if (run(&dialog) != 0) return true;
  if (platform::CommDlgExtendedError() == platform::FNERR_BUFFERTOOSMALL) {
    Tell(kPathTooLongText, caption);
  }
  return false;
}

}  // namespace

void OpenCubeCommand() {
  platform::OPENFILENAME dialog =
      CubeFileDialog(kOpenDialogTitle, platform::OFN_PATHMUSTEXIST | platform::OFN_FILEMUSTEXIST);
  if (!ChoosePath(platform::GetOpenFileName, dialog, kOpenCubeCaption)) return;
  const CubeSnapshot before = CurrentCube();
  switch (ReadCubeFile(g_fileName, CubeModel, g_faceColors)) {
    case CubeFileResult::kOk:
      break;
    case CubeFileResult::kBadSticker:
      // Such a byte would index past the colour table when drawn.
      RefuseOpenedFile(kNotACubeFileText);
      return;
    case CubeFileResult::kEmpty:
      RefuseOpenedFile(kEmptyCubeFileText);
      return;
    case CubeFileResult::kCannotOpen:
    case CubeFileResult::kCannotWrite:
      RefuseOpenedFile(kCannotOpenCubeText);
      return;
  }
  RecordCubeChange(CubeChange::kOpenCube, before);
  // A solution found for the cube that was there no longer fits.
  AbandonPlayback();
  RenderFrame();
  RepaintColorWindows();
}

void SaveCubeAsCommand() {
  platform::OPENFILENAME dialog = CubeFileDialog(
      kSaveDialogTitle, platform::OFN_PATHMUSTEXIST | platform::OFN_OVERWRITEPROMPT);
  // The question before a replace names the file written, ".qbf" added.
  dialog.lpfnSavedPath = CubeFilePath;
  if (!ChoosePath(platform::GetSaveFileName, dialog, kSaveCubeCaption)) return;
  const std::string path = CubeFilePath(g_fileName);
  // The next dialog starts with the name as saved, when the buffer holds it; the file itself is
  // written under the whole name either way.
  if (path.size() < sizeof g_fileName) std::memcpy(g_fileName, path.c_str(), path.size() + 1);
  if (WriteCubeFile(path, CubeModel, g_faceColors) != CubeFileResult::kOk) {
    Tell(kCannotSaveCubeText, kSaveCubeCaption);
  }
}

}  // namespace quorb
