// quorbcube's arguments: what each command line asks for, and the problem named for each one
// that cannot be taken.
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quorb::script::CommandLine;
using quorb::script::CommandLineAction;
using quorb::script::ParseCommandLine;
using quorb::script::ScriptSource;

CommandLine Parse(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"quorbcube"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// A script is accepted wherever `--headless` stands on the line, before or after it, and giving
// that flag twice does no harm.
TEST(CommandLine, ScriptsRunOnlyHeadless) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    ScriptSource source;
    const char* script;
  };
  // The word after `--script` or `-e` is taken as it stands: `-e --help` runs the text "--help"
  // instead of printing help. An empty word still counts as a given script, so having a script
  // must be judged by `source`, not by whether `script` is empty.
  const Case cases[] = {
      {"a file", {"--headless", "--script", "demo.txt"}, ScriptSource::kFile, "demo.txt"},
      {"--headless after the file",
       {"--script", "demo.txt", "--headless"},
       ScriptSource::kFile,
       "demo.txt"},
      {"an empty file name is a file still",
       {"--headless", "--script", ""},
       ScriptSource::kFile,
       ""},
      {"inline lines",
       {"--headless", "-e", "title; cube"},
       ScriptSource::kInlineText,
       "title; cube"},
      {"empty inline lines", {"--headless", "-e", ""}, ScriptSource::kInlineText, ""},
      {"a script that looks like an option",
       {"--headless", "-e", "--help"},
       ScriptSource::kInlineText,
       "--help"},
      {"--headless twice",
       {"--headless", "--headless", "-e", "title"},
       ScriptSource::kInlineText,
       "title"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.arguments);
    // The problem is streamed so that a wrongly refused line shows its reason.
    EXPECT_EQ(line.action, CommandLineAction::kRunScript) << c.name << ": " << line.problem;
    EXPECT_EQ(line.source, c.source) << c.name;
    EXPECT_EQ(line.script, c.script) << c.name;
    EXPECT_EQ(line.problem, "") << c.name;
  }
}

// Arguments are read left to right and help ends the reading, so the unknown `--bogus` after `-h`
// goes unreported. Help also wins over a complete script given before it.
TEST(CommandLine, NoArgumentsOpenTheWindowAndHelpStopsAtOnce) {
  EXPECT_EQ(Parse({}).action, CommandLineAction::kOpenDisplay);
  EXPECT_EQ(Parse({"--help"}).action, CommandLineAction::kPrintHelp);
  EXPECT_EQ(Parse({"-h", "--bogus"}).action, CommandLineAction::kPrintHelp);
  EXPECT_EQ(Parse({"--headless", "-e", "title", "-h"}).action, CommandLineAction::kPrintHelp);
}

TEST(CommandLine, SettingsFileGoesWithTheDesktopAndWithScripts) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    CommandLineAction action;
    const char* settings;
  };
  // The settings file leaves the action as it would be without it, and `settings` stays empty when
  // none is given.
  const Case cases[] = {
      {"the desktop", {"--settings", "s.ini"}, CommandLineAction::kOpenDisplay, "s.ini"},
      {"a script", {"--headless", "--settings", "s.ini", "-e", "title"},
       CommandLineAction::kRunScript, "s.ini"},
      {"after the script", {"--headless", "--script", "x", "--settings", "s.ini"},
       CommandLineAction::kRunScript, "s.ini"},
      {"a script without", {"--headless", "-e", "title"}, CommandLineAction::kRunScript, ""},
      {"the desktop without", {}, CommandLineAction::kOpenDisplay, ""},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.action, c.action) << c.name << ": " << line.problem;
    EXPECT_EQ(line.settings, c.settings) << c.name;
  }
}

TEST(CommandLine, BadUsageNamesTheProblem) {
  struct Case {
    std::vector<std::string> arguments;
    const char* problem;
  };
  // The first bad argument decides, so `--bogus --help` is an error although `-h --bogus` prints
  // help. Whether `--headless` and a script go together shows only once the whole line is read:
  // `--settings a --headless` passes word by word and then fails for want of a script. Unlike an
  // empty script, an empty settings name counts as missing.
  const Case cases[] = {
      {{"--headless"}, "--headless needs --script FILE or -e 'LINES'"},
      {{"--script", "x"}, "a script runs only with --headless"},
      {{"-e", "title"}, "a script runs only with --headless"},
      {{"--headless", "--script"}, "missing script after --script or -e"},
      {{"--headless", "-e"}, "missing script after --script or -e"},
      {{"--headless", "-e", "title", "-e", "cube"}, "give one script only"},
      {{"--headless", "--script", "a", "-e", "cube"}, "give one script only"},
      {{"--fast"}, "unknown argument --fast"},
      {{""}, "unknown argument "},
      {{"--bogus", "--help"}, "unknown argument --bogus"},
      {{"--headless", "-e", "title", "extra"}, "unknown argument extra"},
      {{"--settings"}, "missing file after --settings"},
      {{"--headless", "-e", "title", "--settings", ""}, "missing file after --settings"},
      {{"--settings", "a", "--settings", "b"}, "give one settings file only"},
      {{"--settings", "a", "--headless"}, "--headless needs --script FILE or -e 'LINES'"},
      {{"--settings", "a", "-e", "title"}, "a script runs only with --headless"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.arguments);
    // These cases have no name, so the expected problem labels a failure.
    EXPECT_EQ(line.action, CommandLineAction::kBadUsage) << c.problem;
    EXPECT_EQ(line.problem, c.problem);
  }
}

}  // namespace
