/*
 * One static Keeper is shared by start-up, message handling and shut-down.
 * ReadSettingsAndPlaceWindow has to come first, since it captures the start values and lays the
 * file's over them; ApplyReadSettings then turns the differences into menu commands and sets
 * `keeping`. Until that flag is set, start-up's own messages write nothing. Afterwards
 * RunKeepingSettings has the current values compared with `written` once the outermost message is
 * done, and a difference goes to WriteSettingsFile.
 */
#include "shell/settings_keeper.h"

#include <glib.h>

#include <iostream>
#include <utility>

#include "platform/window.h"
#include "shell/settings_choices.h"
#include "shell/settings_store.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "state/remembered_settings.h"

namespace quorb {

namespace {

constexpr const char* kSettingsFolder = "quorbcube";
constexpr const char* kSettingsFileName = "settings.ini";

struct Keeper {
  std::string path;
  RememberedSettings read;     // the start values with what the file said over them
  RememberedSettings written;  // what the file holds, as far as this run knows
  WindowPlacement window;      // the main window, at the end of its last move or sizing
  bool keeping = false;        // changes are written (after start-up, before shut-down)
  bool writeFailureTold = false;
  int depth = 0;  // messages under way, one inside another
};

// Built on the first call, so UseSettingsFile can store the path before anything else here has
// run.
Keeper& TheKeeper() {
  static Keeper keeper;
  return keeper;
}

// Turns edges into position and size: left 100 and right 900 give x 100 and width 800. On failure
// *placement is untouched, so the caller keeps what it had.
bool PlacementOf(platform::HWND window, WindowPlacement* placement) {
  platform::RECT rect;
  if (platform::GetWindowRect(window, &rect) == 0) return false;
  *placement = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  return true;
}

// A maximized or minimized window's rectangle is not the one to come back to.
void NoteWindow(platform::HWND window) {
  const auto style = static_cast<platform::DWORD>(platform::GetWindowLong(window, platform::GWL_STYLE));
  if ((style & (platform::WS_MAXIMIZE | platform::WS_MINIMIZE)) != 0) return;
  PlacementOf(window, &TheKeeper().window);
}

void Report(const std::string& text) {
  std::cerr << "quorbcube: settings file " << TheKeeper().path << ": " << text << "\n";
}

void ChooseMenuItem(platform::UINT command) {
  platform::SendMessage(g_mainWindow, platform::WM_COMMAND, platform::MAKEWPARAM(command, 0), 0);
}

void WriteIfChanged() {
  Keeper& keeper = TheKeeper();
  if (!keeper.keeping) return;
  const RememberedSettings now = CurrentSettings(keeper.window);
  if (now == keeper.written) return;
  // Replaced before the write is tried, so after a failure the next attempt waits for another
  // change instead of following every message.
  keeper.written = now;
  std::string problem;
  if (!WriteSettingsFile(keeper.path, now, &problem) && !keeper.writeFailureTold) {
    keeper.writeFailureTold = true;
    Report("cannot be written (" + problem + "); the settings are not remembered");
  }
}

}  // namespace

void UseSettingsFile(std::string path) {
  TheKeeper().path = std::move(path);
}

std::string UserSettingsPath() {
  gchar* path =
      g_build_filename(g_get_user_config_dir(), kSettingsFolder, kSettingsFileName, nullptr);
  std::string result = path;
  g_free(path);
  return result;
}

void ReadSettingsAndPlaceWindow(platform::HWND mainWindow) {
  Keeper& keeper = TheKeeper();
  keeper.keeping = false;
  keeper.writeFailureTold = false;
  keeper.window = WindowPlacement{};
  PlacementOf(mainWindow, &keeper.window);
  // Starting from the current values lets every key that the file lacks, or that is passed over,
  // keep its start value.
  keeper.read = CurrentSettings(keeper.window);
  if (keeper.path.empty()) return;

  const platform::SIZE screen{platform::GetSystemMetrics(platform::SM_CXSCREEN),
                              platform::GetSystemMetrics(platform::SM_CYSCREEN)};
  const SettingsFileRead result = ReadSettingsFile(keeper.path, screen, &keeper.read);
  if (!result.problems.empty()) {
    std::string text = "passed over: ";
    for (std::size_t i = 0; i < result.problems.size(); ++i) {
      if (i != 0) text.append("; ");
      text.append(result.problems[i]);
    }
    Report(text);
  }
  const WindowPlacement& window = keeper.read.window;
  if (window != keeper.window) {
    platform::SetWindowPos(mainWindow, nullptr, window.x, window.y, window.width, window.height,
                           platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
    // Measured again, so that later comparisons start from the placement the window really got,
    // not the one asked for.
    PlacementOf(mainWindow, &keeper.window);
  }
}

void ApplyReadSettings() {
  Keeper& keeper = TheKeeper();
  if (keeper.path.empty()) return;
  const RememberedSettings start = CurrentSettings(keeper.window);
  const RememberedSettings& read = keeper.read;
  g_faceColors = read.faceColors;
  g_teacherStep = read.teacherStep;
  for (const ChoiceSetting& setting : kChoiceSettings) {
    if (read.*setting.field == start.*setting.field) continue;
    if (const SettingChoice* choice = ChoiceOfValue(setting, read.*setting.field)) {
      ChooseMenuItem(choice->command);
    }
  }
  // These commands toggle, so one is sent only where the values differ; sent for equal values it
  // would turn the setting away from what the file says.
  for (const SwitchSetting& setting : kSwitchSettings) {
    if (read.*setting.field != start.*setting.field) ChooseMenuItem(setting.command);
  }
  // The values as they stand after the commands become the baseline, so applying the file does not
  // by itself cause a write.
  keeper.written = CurrentSettings(keeper.window);
  keeper.keeping = true;
}

void StopKeepingSettings() {
  TheKeeper().keeping = false;
}

platform::LRESULT RunKeepingSettings(platform::WNDPROC procedure, platform::HWND window,
                                     platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam) {
  Keeper& keeper = TheKeeper();
  // A handler that sends a message to a wrapped window comes back in here. The depth then runs 1,
  // 2, 1, 0, and only the return to 0 writes, so one file covers everything the outer message
  // changed.
  ++keeper.depth;
  const platform::LRESULT result = procedure(window, message, wParam, lParam);
  --keeper.depth;
  if (window == g_mainWindow &&
      (message == platform::WM_EXITSIZEMOVE || message == platform::WM_DESTROY)) {
    NoteWindow(window);
  }
  if (keeper.depth == 0) WriteIfChanged();
  return result;
}

}  // namespace quorb
