// quorbcube: the program. Without arguments it opens its window on the desktop (the GTK
// backend, on X11 or Wayland); with --headless it runs on the in-memory window system and
// carries out a script (script.h).
//
//   quorbcube
//   quorbcube --headless --script FILE
//   quorbcube --headless -e 'LINE; LINE; ...'
//
// Exit status: 0 when the program or the script ran to its end, 1 for a script error (reported
// on the standard error stream with its line number), 2 for bad usage or when there is no
// display to open the window on, 3 when the program could not start (its error box is shown,
// or with --headless printed on the standard error stream).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/gtk/gtk_backend.h"
#include "platform/resources.h"
#include "script.h"
#include "script_session.h"
#include "shell/shell.h"

namespace {

constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: quorbcube\n"
    "       quorbcube --headless --script FILE\n"
    "       quorbcube --headless -e 'LINE; LINE; ...'\n";

int Usage(const char* problem) {
  std::cerr << "quorbcube: " << problem << "\n" << kUsage;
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
  if (argc == 1) return RunOnDisplay();

  bool headless = false;
  std::string scriptFile;
  std::string inlineScript;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--headless") {
      headless = true;
    } else if (argument == "--script" || argument == "-e") {
      if (i + 1 >= argc) return Usage("missing script after --script or -e");
      if (haveScript) return Usage("give one script only");
      haveScript = true;
      (argument == "-e" ? inlineScript : scriptFile) = argv[++i];
    } else if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return Usage(("unknown argument " + std::string(argument)).c_str());
    }
  }
  if (!headless) return Usage("a script runs only with --headless");
  if (!haveScript) return Usage("--headless needs --script FILE or -e 'LINES'");

  quorb::script::ParseResult parsed;
  if (!scriptFile.empty()) {
    std::ifstream file(scriptFile, std::ios::binary);
    if (!file) {
      std::cerr << "quorbcube: cannot read the script " << scriptFile << "\n";
      return quorb::script::kExitScriptError;
    }
    std::ostringstream text;
    text << file.rdbuf();
    parsed = quorb::script::ParseScriptText(text.str());
  } else {
    parsed = quorb::script::ParseInlineScript(inlineScript);
  }
  if (!parsed.error.empty()) {
    std::cerr << "quorbcube: " << (scriptFile.empty() ? std::string("-e") : scriptFile) << ": "
              << parsed.error << "\n";
    return quorb::script::kExitScriptError;
  }
  return quorb::script::RunHeadless(parsed.lines, std::cout, std::cerr);
}
