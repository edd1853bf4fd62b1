// quorbcube: the program. Without arguments it opens its window on the desktop (the GTK
// backend, on X11 or Wayland); with --headless it runs on the in-memory window system and
// carries out a script (script.h).
//
//   quorbcube
//   quorbcube --headless --script FILE
//   quorbcube --headless -e 'LINE; LINE; ...'
//   (each with --settings FILE: the settings file to read and write)
//
// Exit status: 0 when the program or the script ran to its end, 1 for a script error (reported
// on the standard error stream with its line number), 2 for bad usage or when there is no
// display to open the window on, 3 when the program could not start (its error box is shown,
// or with --headless printed on the standard error stream).
#include <cstdlib>
#include <iostream>
#include <string>

#include "command_line.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/resources.h"
#include "script.h"
#include "script_file.h"
#include "script_session.h"
#include "shell/settings_keeper.h"
#include "shell/shell.h"

namespace {

constexpr int kExitUsage = 2;
constexpr const char* kCannotReadScript = "cannot read the script";

int Usage(const std::string& problem) {
  std::cerr << "quorbcube: " << problem << "\n" << quorb::script::kUsage;
  return kExitUsage;
}

// The program on the desktop, on this thread, until its main window closes.
int RunOnDisplay() {
  if (!quorb::platform::gtk::DisplayAvailable()) {
    std::cerr << "quorbcube: there is no display to open the window on (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set); start it from a desktop session, or run it with "
                 "--headless and a script\n";
    return kExitUsage;
  }
  if (quorb::platform::gtk::Install() == nullptr) {
    std::cerr << "quorbcube: cannot open the display";
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
      std::cerr << " " << display;
    }
    std::cerr << "; start it from a desktop session, or run it with --headless and a script\n";
    return kExitUsage;
  }
  if (!quorb::StartProgram(quorb::platform::GetModuleHandle(nullptr))) {
    quorb::DiscardProgram();
    return quorb::script::kExitStartupFailed;
  }
  const int exitCode = quorb::RunMessageLoop();
  quorb::EndProgram();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  using quorb::script::CommandLineAction;
  const quorb::script::CommandLine commandLine = quorb::script::ParseCommandLine(argc, argv);
  switch (commandLine.action) {
    case CommandLineAction::kOpenDisplay:
      quorb::UseSettingsFile(commandLine.settings.empty() ? quorb::UserSettingsPath()
                                                          : commandLine.settings);
      return RunOnDisplay();
    case CommandLineAction::kPrintHelp:
      std::cout << quorb::script::kUsage;
      return 0;
    case CommandLineAction::kBadUsage:
      return Usage(commandLine.problem);
    case CommandLineAction::kRunScript:
      break;
  }

  const bool fromFile = commandLine.source == quorb::script::ScriptSource::kFile;
  quorb::script::ParseResult parsed;
  if (fromFile) {
    std::string text;
    if (!quorb::script::ReadScriptFile(commandLine.script, &text)) {
      std::cerr << "quorbcube: " << kCannotReadScript << " " << commandLine.script << "\n";
      return quorb::script::kExitScriptError;
    }
    parsed = quorb::script::ParseScriptText(text);
  } else {
    parsed = quorb::script::ParseInlineScript(commandLine.script);
  }
  if (!parsed.error.empty()) {
    std::cerr << "quorbcube: " << (fromFile ? commandLine.script : std::string("-e")) << ": "
              << parsed.error << "\n";
    return quorb::script::kExitScriptError;
  }
  // Scripts keep no settings unless they name a file, so they never touch the user's.
  quorb::UseSettingsFile(commandLine.settings);
  return quorb::script::RunHeadless(parsed.lines, std::cout, std::cerr);
}
