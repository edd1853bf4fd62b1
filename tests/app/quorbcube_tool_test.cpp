// quorbcube run as a person runs it: its arguments, its exit status, what scripts print and
// the errors they get, and the pictures they write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/png_file.h"
#include "support/shell_command.h"

namespace {

using quorb::test::readFile;
using quorb::test::runShell;
using quorb::test::shellQuoted;

// The status starts at -1, which matches none of the exit statuses 0, 1 and 2 that the tests
// expect.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Each test starts the built executable through a shell, so arguments, environment, exit status
// and both output streams take the same path as on a command line. Scripts, pictures and captured
// output go into a directory that is made before the test and removed after it.
class QuorbcubeTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time in separate
    // processes out of each other's directories.
    std::string name = "quorbcube_tool_test_";
    name.append(std::to_string(::getpid()));
    name.push_back('_');
    name.append(::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // `environment`: what env(1) is given before the program, to set or clear its variables.
  ToolRun Quorbcube(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment = {}) {
    // Builds one shell command in the order env, its words, the program, its arguments, the
    // redirections. Every word is quoted separately, so an inline script such as "title; cube"
    // reaches the program as a single argument instead of being split by the shell at its
    // semicolon.
    std::string command;
    if (!environment.empty()) {
      command = "env";
      for (const std::string& word : environment) command.append(" ").append(shellQuoted(word));
      command.push_back(' ');
    }
    command.append(shellQuoted(QUORBCUBE_PATH));
    for (const std::string& argument : arguments) {
      command.push_back(' ');
      command.append(shellQuoted(argument));
    }
    // Both files are overwritten by the next run in the same test, so their text is read into the
    // result before returning.
    const std::filesystem::path out = dir_ / "out.txt";
    const std::filesystem::path err = dir_ / "err.txt";
    command.append(" >")
        .append(shellQuoted(out.string()))
        .append(" 2>")
        .append(shellQuoted(err.string()));
    ToolRun run;
    run.status = runShell(command);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
  }

  std::filesystem::path dir_;
};

// Without arguments the program opens its window on the display; with none to open it says
// so and exits with 2, opening nothing.
TEST_F(QuorbcubeTool, WithoutADisplayItSaysSoAndExitsWithTwo) {
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    const char* says;
  };
  // For env, "-u" removes the variable named by the next word, and "DISPLAY=" leaves it set but
  // empty. The "-u" pairs stand before the assignments because env takes its options first. In the
  // last case GDK_BACKEND=x11 holds GTK to X11, so the display named there is the one tried.
  const Case cases[] = {
      {"no display named",
       {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "GDK_BACKEND"},
       "there is no display"},
      {"an empty display name",
       {"-u", "WAYLAND_DISPLAY", "-u", "GDK_BACKEND", "DISPLAY="},
       "there is no display"},
      {"a display that does not open",
       {"-u", "WAYLAND_DISPLAY", "GDK_BACKEND=x11", "DISPLAY=:987654"},
       "cannot open the display :987654"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Quorbcube({}, c.environment);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << c.name << ": " << run.err;
  }
}

TEST_F(QuorbcubeTool, BadUsageExitsWithTwo) {
  // In turn: headless without a script, a script without headless, an option lacking its value,
  // two inline scripts, and an unknown option. No case may be empty, since the failure text takes
  // its last word.
  const std::vector<std::vector<std::string>> cases = {
      {"--headless"},
      {"--script", "x"},
      {"--headless", "--script"},
      {"--headless", "-e", "title", "-e", "cube"},
      {"--fast"},
  };
  for (const auto& arguments : cases) {
    const ToolRun run = Quorbcube(arguments);
    EXPECT_EQ(run.status, 2) << arguments.back();
    EXPECT_NE(run.err.find("usage: quorbcube"), std::string::npos) << run.err;
  }
}

TEST_F(QuorbcubeTool, InlineScriptPrintsWhatAPersonWouldSee) {
  const ToolRun run =
      Quorbcube({"--headless", "-e",
                 "wait-ready; title; menu-state 40007; menu-state 40036; cube; messages"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The cube line is 54 numbers, 00 to 05 nine times over: on the solved cube, sticker i has
  // colour i mod 6. Nothing follows it because "messages" prints nothing when no box has been
  // shown.
  EXPECT_EQ(run.out,
            "Quorb Cube\n"
            "40007 unchecked enabled \"Solve\"\n"
            "40036 checked enabled \"Drag\"\n"
            "00 01 02 03 04 05 00 01 02 03 04 05 00 01 02 03 04 05 00 01 02 03 04 05 00 01 02 03 "
            "04 05 00 01 02 03 04 05 00 01 02 03 04 05 00 01 02 03 04 05 00 01 02 03 04 05\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(QuorbcubeTool, ScriptFileRunsItsLinesInOrder) {
  const std::filesystem::path script = dir_ / "demo.txt";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the program reads it.
  std::ofstream(script) << "# Mix, then back to the start\n"
                           "clock virtual\n"
                           "command 40006\n"
                           "command 40031\n"
                           "menu-state 40031\n"
                           "command 40005\n"
                           "cube\n"
                           "quit\n"
                           "title\n";  // after quit: not run
  const ToolRun run = Quorbcube({"--headless", "--script", script.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  // The first line printed comes from "menu-state", so the clock and command lines before it print
  // nothing.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "40031 checked enabled \"Under 10 Minutes\"");
  // "title" would have printed this text, so its absence shows that "quit" ended the script.
  EXPECT_EQ(run.out.find("Quorb Cube"), std::string::npos);
  EXPECT_NE(run.out.find("\n00 01 02 03 04 05 00"), std::string::npos) << run.out;
}

TEST_F(QuorbcubeTool, ScriptErrorsNameTheirLineAndExitWithOne) {
  const std::filesystem::path script = dir_ / "broken.txt";
  std::ofstream(script) << "title\n\ncommand 40006\nspin the cube\n";
  ToolRun run = Quorbcube({"--headless", "--script", script.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");  // nothing runs when a line is not understood
  EXPECT_NE(run.err.find("line 4: unknown line \"spin the cube\""), std::string::npos) << run.err;

  run = Quorbcube({"--headless", "-e", "wait-ready; title; command 123"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Quorb Cube\n");
  EXPECT_NE(run.err.find("line 3: the main menu has no item 123"), std::string::npos) << run.err;

  run = Quorbcube({"--headless", "--script", (dir_ / "missing.txt").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot read the script"), std::string::npos) << run.err;

  run = Quorbcube({"--headless", "-e", "screenshot " + (dir_ / "no" / "such" / "x.png").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 1: cannot write"), std::string::npos) << run.err;

  // Words after the picture's path are taken as the title of the window to capture.
  run = Quorbcube({"--headless", "-e", "cube; screenshot a.png Colour Chart"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 2: no window is titled \"Colour Chart\""), std::string::npos)
      << run.err;

  // The square frame sized down to its menu leaves no client area to take a picture of.
  run = Quorbcube({"--headless", "-e", "size 1 1; screenshot " + (dir_ / "none.png").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 2: the window is too small to take a picture"), std::string::npos)
      << run.err;
  // A window without a client area and a file that cannot be written are told apart by their
  // messages.
  EXPECT_EQ(run.err.find("cannot write"), std::string::npos) << run.err;
}

TEST_F(QuorbcubeTool, AScriptThatCannotBeReadIsAnErrorWithOne) {
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"a missing file", (dir_ / "missing.txt").string()},
      {"a directory", dir_.string()},
      {"an empty name", ""},
  };
  for (const Case& c : cases) {
    const ToolRun run = Quorbcube({"--headless", "--script", c.path});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    // The whole error text is compared, so a usage text printed along with it would fail the test.
    // An unreadable script exits with 1, bad usage with 2.
    EXPECT_EQ(run.err, "quorbcube: cannot read the script " + c.path + "\n") << c.name;
  }
}

// A named pipe is the user's choice of script: it is read to its end like a file.
TEST_F(QuorbcubeTool, AScriptFromANamedPipeIsRead) {
  const std::filesystem::path pipe = dir_ / "script.fifo";
  // This must stop the test on failure: without the pipe, the writer would create an ordinary file
  // of that name and the test would pass without trying a pipe.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening the pipe for writing waits for the program to open it for reading.
  std::thread writer([&pipe] { std::ofstream(pipe) << "title\ncube\n"; });
  const ToolRun run = Quorbcube({"--headless", "--script", pipe.string()});
  // Releases the writer should the program not have opened the pipe.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  // No check that can leave the test early may stand between starting the thread and this join,
  // because destroying a thread that is still joinable terminates the process.
  writer.join();
  // Closed only after the join: if this were the last reader and went away sooner, the writer's
  // output would raise SIGPIPE.
  if (reader >= 0) ::close(reader);
  EXPECT_EQ(run.status, 0) << run.err;
  // A search from the end limited to position 0 tests whether the first line begins with the
  // title.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')).rfind("Quorb Cube", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\n00 01 02 03 04 05 00"), std::string::npos) << run.out;
}

TEST_F(QuorbcubeTool, ScreenshotWritesTheMainWindowsClientArea) {
  const std::filesystem::path picture = dir_ / "main.png";
  const ToolRun run =
      Quorbcube({"--headless", "-e",
                 "wait-ready; size 492 378; screenshot " + picture.string() + "; screenshot " +
                     (dir_ / "titled.png").string() + " Quorb Cube"});
  // Stops here on failure, since the pictures read below might not exist.
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(quorb::platform::headless::ReadPng(picture.string(), &pixels, &width, &height));
  // The script asks for 492 by 378 but the picture is 492 by 454, so the numbers given to "size"
  // are not simply the client area's.
  EXPECT_EQ(width, 492);  // the square window's client area
  EXPECT_EQ(height, 454);
  std::vector<std::uint32_t> titled;
  ASSERT_TRUE(
      quorb::platform::headless::ReadPng((dir_ / "titled.png").string(), &titled, &width, &height));
  // Naming the main window by its title must give the same picture as naming no window.
  EXPECT_EQ(titled, pixels);
}

}  // namespace
