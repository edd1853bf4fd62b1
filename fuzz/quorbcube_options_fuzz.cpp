// Feeds arbitrary arguments to quorbcube's command-line parser: the input split at NUL bytes is
// the argument list after the program's name (each NUL ends an argument; "" is no arguments).
// Whatever the arguments, the parser must return without a crash or a sanitizer report, and
// its answer must agree with them: the window opens only without arguments or with a settings
// file alone, a problem comes with bad usage alone, a script runs only with --headless and is
// the word after its --script or -e, and a settings file is the word after --settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"

namespace {

using quorb::script::CommandLine;
using quorb::script::CommandLineAction;
using quorb::script::ScriptSource;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool Has(const std::vector<std::string>& arguments, std::string_view word) {
  for (const std::string& argument : arguments) {
    if (argument == word) return true;
  }
  return false;
}

// Some argument is `option` followed by `word`.
bool Names(const std::vector<std::string>& arguments, std::string_view option,
           const std::string& word) {
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == option && arguments[i + 1] == word) return true;
  }
  return false;
}

bool NamesScript(const std::vector<std::string>& arguments, ScriptSource source,
                 const std::string& script) {
  return Names(arguments, source == ScriptSource::kFile ? "--script" : "-e", script);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\0', at);
    if (end == std::string_view::npos) end = input.size();
    arguments.emplace_back(input.substr(at, end - at));
    at = end + 1;
  }

  std::vector<const char*> argv{"quorbcube"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const CommandLine line =
      quorb::script::ParseCommandLine(static_cast<int>(argv.size()), argv.data());

  const bool settingsAlone =
      arguments.size() == 2 && arguments[0] == "--settings" && !arguments[1].empty();
  Check((line.action == CommandLineAction::kOpenDisplay) == (arguments.empty() || settingsAlone));
  if (!line.settings.empty()) Check(Names(arguments, "--settings", line.settings));
  Check((line.action == CommandLineAction::kBadUsage) == !line.problem.empty());
  if (line.action == CommandLineAction::kPrintHelp) {
    Check(Has(arguments, "--help") || Has(arguments, "-h"));
  }
  if (line.action == CommandLineAction::kRunScript) {
    Check(Has(arguments, "--headless"));
    Check(NamesScript(arguments, line.source, line.script));
  }
  return 0;
}
