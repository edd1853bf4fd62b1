/*
 * Reads the arguments once from left to right and folds them into a single CommandLine. The loop
 * only notes which options were seen and takes their values; the checks after it decide whether
 * the combination opens the window or runs a script, so --headless may come before or after the
 * script. Help and bad arguments return from inside the loop.
 */
#include "command_line.h"

#include <string_view>
#include <utility>

namespace quorb::script {

namespace {

CommandLine BadUsage(std::string problem) {
  CommandLine line;
  line.action = CommandLineAction::kBadUsage;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  bool headless = false;
  bool haveScript = false;
  bool haveSettings = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--headless") {
      headless = true;
    } else if (argument == "--script" || argument == "-e") {
      if (i + 1 >= argc) return BadUsage("missing script after --script or -e");
      if (haveScript) return BadUsage("give one script only");
      haveScript = true;
      line.source = argument == "-e" ? ScriptSource::kInlineText : ScriptSource::kFile;
      // The next argument is taken whatever it looks like: after --script, even "--headless" is a
      // file name.
      line.script = argv[++i];
    } else if (argument == "--settings") {
      // An empty name is refused because an empty settings field means that the option was not
      // given.
      if (i + 1 >= argc || *argv[i + 1] == '\0') return BadUsage("missing file after --settings");
      if (haveSettings) return BadUsage("give one settings file only");
      haveSettings = true;
      line.settings = argv[++i];
    } else if (argument == "--help" || argument == "-h") {
      CommandLine help;
      help.action = CommandLineAction::kPrintHelp;
      return help;
    } else {
      return BadUsage("unknown argument " + std::string(argument));
    }
  }
  if (!headless && !haveScript) return line;
  if (!headless) return BadUsage("a script runs only with --headless");
  if (!haveScript) return BadUsage("--headless needs --script FILE or -e 'LINES'");
  line.action = CommandLineAction::kRunScript;
  return line;
}

}  // namespace quorb::script
