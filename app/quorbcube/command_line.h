// quorbcube's command line: what its arguments ask for, or why they cannot be taken. No
// platform is needed, so the parser can be tested and fuzzed alone.
//
//   quorbcube                                   open the window on the desktop
//   quorbcube --headless --script FILE          run the script in FILE on the headless backend
//   quorbcube --headless -e 'LINE; LINE; ...'   run these lines
//   quorbcube --help | -h                       print the usage
// Any of them but --help may add --settings FILE: the file the settings are read from and
// written to (without it, the desktop keeps them in the user's settings file and the headless
// backend keeps none).
#pragma once

#include <string>

namespace quorb::script {

inline constexpr const char* kUsage =
    "usage: quorbcube [--settings FILE]\n"
    "       quorbcube --headless [--settings FILE] --script FILE\n"
    "       quorbcube --headless [--settings FILE] -e 'LINE; LINE; ...'\n";

enum class CommandLineAction { kOpenDisplay, kPrintHelp, kRunScript, kBadUsage };
enum class ScriptSource { kFile, kInlineText };

struct CommandLine {
  CommandLineAction action = CommandLineAction::kOpenDisplay;
  ScriptSource source = ScriptSource::kFile;  // runScript
  std::string script;                         // kRunScript: the file's name or the -e text
  std::string problem;                        // kBadUsage: what is wrong, for the usage message
  std::string settings;                       // --settings FILE; empty without it
};

// `argv` holds `argc` arguments, the program's name first, as main receives them. The arguments
// are taken in order: --help stops at once, a bad one stops with its problem.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace quorb::script
