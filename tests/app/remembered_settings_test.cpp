// The settings a person changes in one run of quorbcube are there in the next, through the
// settings file that --settings names: the menu's remembered items, the colours, the Teacher's
// step and the window's size and position. A damaged file is told once and passed over, and a
// script without --settings reads and writes none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/png_file.h"
#include "support/shell_command.h"

namespace {

using quorb::test::readFile;
using quorb::test::runShell;
using quorb::test::shellQuoted;

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

struct Picture {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::uint32_t Rgb(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFFu;
  }
};

// The lines of the text, each without its newline.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// "checked" or "unchecked", from a menu-state line ("40012 checked enabled \"Display Axis\"").
std::string CheckOf(const std::string& menuStateLine) {
  std::istringstream words(menuStateLine);
  std::string id;
  std::string check;
  words >> id >> check;
  return check;
}

class RememberedSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = "remembered_settings_test_";
    name.append(std::to_string(::getpid()));
    name.push_back('_');
    name.append(::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    settings_ = (dir_ / "config" / "settings.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // quorbcube --headless [--settings FILE] -e LINES, with `environment` given to env(1) first.
  ProgramRun Quorbcube(const std::string& lines, const std::string& settings,
                const std::vector<std::string>& environment = {}) {
    std::string command = "env";
    for (const std::string& word : environment) command.append(" ").append(shellQuoted(word));
    command.append(" ").append(shellQuoted(QUORBCUBE_PATH)).append(" --headless");
    if (!settings.empty()) command.append(" --settings ").append(shellQuoted(settings));
    command.append(" -e ").append(shellQuoted(lines));
    const std::filesystem::path out = dir_ / "out.txt";
    const std::filesystem::path err = dir_ / "err.txt";
    command.append(" >").append(shellQuoted(out.string()));
    command.append(" 2>").append(shellQuoted(err.string()));
    ProgramRun run;
    run.status = runShell(command);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
  }

  ProgramRun WithSettings(const std::string& lines) { return Quorbcube(lines, settings_); }

  void WriteSettings(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(settings_).parent_path());
    std::ofstream(settings_, std::ios::binary) << text;
  }

  Picture ReadPicture(const std::string& name) {
    Picture picture;
    EXPECT_TRUE(quorb::platform::headless::ReadPng((dir_ / name).string(), &picture.pixels,
                                                    &picture.width, &picture.height))
        << name;
    return picture;
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
  std::string settings_;
};

// A click in the Color Options window on a row (50 pixels high under a 17-pixel heading) selects
// it; a second click on the selected row opens the colour chooser.
constexpr const char* kClickBackRow = "mouse left down 20 192; mouse left up 20 192";
constexpr const char* kClickNextStep = "mouse left down 158 347; mouse left up 158 347";

// Every remembered item of the menu, with what a person chose in the first run; the start item
// of each radio group has to lose its mark.
struct MenuCase {
  const char* item;
  const char* id;
  const char* check;
};
constexpr MenuCase kChosenItems[] = {
    {"Under 10 Seconds", "40030", "checked"},   {"Under 2 Seconds", "40029", "unchecked"},
    {"Best Solution", "40035", "checked"},      {"Under 20 Moves", "40032", "unchecked"},
    {"Exact Classic Search", "40044", "checked"}, {"Arrow", "40037", "checked"},
    {"Drag (side)", "40036", "unchecked"},      {"2-Axis", "40026", "checked"},
    {"Drag (turn)", "40027", "unchecked"},      {"Display Axis", "40012", "checked"},
    {"Fast", "40042", "checked"},               {"Normal", "40041", "unchecked"},
    {"Step Examples", "40039", "checked"},
};

TEST_F(RememberedSettings, WhatOneRunChangesTheNextRunStartsWith) {
  const std::string firstRun =
      "clock virtual; command 40030; command 40035; command 40044; command 40037; "
      "command 40026; command 40012; command 40042; command 40039; "
      "command 40008; target Color Options; " + std::string(kClickBackRow) +
      "; dialog color 1a2b3c; " + kClickBackRow + "; close; target main; "
      "command 40009; target Quorb Cube Teacher; " + kClickNextStep + "; " + kClickNextStep +
      "; cube; close; target main; size 250 250; screenshot " + Path("sized.png");
  const ProgramRun first = WithSettings(firstRun);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const std::string stepCube = first.out;

  // The file is the key file a person can read, and its folder holds nothing else (the
  // temporary file it was written through is gone).
  const std::string text = readFile(settings_);
  for (const char* line : {"Back=1A2B3C", "TimeLimit=10 seconds", "MoveTarget=best",
                           "ExactClassicSearch=true", "RotateSideStyle=Arrow", "TurnStyle=2-Axis",
                           "DisplayAxis=true", "TurnSpeed=Fast", "StepExamples=true", "Step=2"}) {
    EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n"
                                                                              << text;
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "config")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);

  std::string secondRun = "clock virtual";
  for (const MenuCase& c : kChosenItems) secondRun.append("; menu-state ").append(c.id);
  secondRun.append("; screenshot " + Path("main.png") + "; command 40008; screenshot " +
                   Path("colors.png") + " Color Options; command 40009; cube");
  const ProgramRun second = WithSettings(secondRun);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err, "");
  const std::vector<std::string> lines = LinesOf(second.out);
  ASSERT_EQ(lines.size(), std::size(kChosenItems) + 1) << second.out;
  for (std::size_t i = 0; i < std::size(kChosenItems); ++i) {
    EXPECT_EQ(CheckOf(lines[i]), kChosenItems[i].check) << kChosenItems[i].item << ": " << lines[i];
  }
  // The Teacher opens at the step it was left at, with that step's example cube.
  EXPECT_EQ(lines.back() + "\n", stepCube);
  const ProgramRun fresh = Quorbcube("command 40009; cube", "");
  EXPECT_NE(fresh.out, stepCube) << "step 2's example is the start step's";

  const Picture sized = ReadPicture("sized.png");
  const Picture main = ReadPicture("main.png");
  EXPECT_EQ(main.width, sized.width);
  EXPECT_EQ(main.height, sized.height);
  EXPECT_LT(main.height, 300) << "the start size, not the one left";
  const Picture colors = ReadPicture("colors.png");
  ASSERT_GT(colors.height, 192);
  EXPECT_EQ(colors.Rgb(20, 192), 0x1A2B3Cu);
}

// The position has no script line of its own: the window stands where the file says, so the
// file written after a sizing says the same place.
TEST_F(RememberedSettings, TheWindowStandsWhereTheFileSays) {
  WriteSettings("[Window]\nX=120\nY=60\nWidth=420\nHeight=420\n");
  const ProgramRun sized = WithSettings("screenshot " + Path("before.png") + "; size 450 450");
  ASSERT_EQ(sized.status, 0) << sized.err;
  EXPECT_EQ(sized.err, "");
  const Picture before = ReadPicture("before.png");
  EXPECT_EQ(before.width, 420 - 8);  // the outer width less the frame's
  const std::string text = readFile(settings_);
  EXPECT_NE(text.find("\nX=120\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nY=60\n"), std::string::npos) << text;
}

// A damaged file, or values the program cannot take, are told in one line on the standard error
// stream; the program runs with its own values for them (and takes the good ones), and the next
// change writes a file the run after reads without a word.
TEST_F(RememberedSettings, ADamagedFileIsToldOnceAndTheNextChangeMendsIt) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<const char*> told;  // in the one line on the error stream
    const char* displayAxis;        // the check of Display Axis the program starts with
  };
  const std::vector<Case> cases = {
      {"not a key file", "\x01\x02\xff\xfe garbage\n\x7f\n",
       {"not a file of [groups]"}, "unchecked"},
      {"wrong types",
       "[Options]\nDisplayAxis=maybe\n[Window]\nWidth=wide\n[Teacher]\nStep=2.5\n",
       {"Options/DisplayAxis=maybe", "Window/Width=wide", "Teacher/Step=2.5"}, "unchecked"},
      {"out of range",
       "[Colors]\nTop=GG0000\nBack=1234567\n[Teacher]\nStep=19\n[Options]\nTurnSpeed=Warp\n"
       "[Window]\nWidth=99999\nHeight=50\nX=-5\n",
       {"Colors/Top=GG0000", "Colors/Back=1234567", "Teacher/Step=19", "Options/TurnSpeed=Warp",
        "Window/Width=99999", "Window/Height=50", "Window/X=-5"},
       "unchecked"},
      {"good keys beside bad ones", "[Options]\nDisplayAxis=true\nTurnSpeed=Warp\n",
       {"Options/TurnSpeed=Warp"}, "checked"},
  };
  for (const Case& c : cases) {
    WriteSettings(c.text);
    const ProgramRun damaged = WithSettings("menu-state 40012; menu-state 40041; command 40040");
    EXPECT_EQ(damaged.status, 0) << c.name << ": " << damaged.err;
    const std::vector<std::string> told = LinesOf(damaged.err);
    ASSERT_EQ(told.size(), 1u) << c.name << ": " << damaged.err;
    EXPECT_EQ(told[0].rfind("quorbcube: settings file " + settings_ + ": ", 0), 0u) << told[0];
    for (const char* part : c.told) {
      EXPECT_NE(told[0].find(part), std::string::npos) << c.name << ": " << part << "\n" << told[0];
    }
    const std::vector<std::string> states = LinesOf(damaged.out);
    ASSERT_EQ(states.size(), 2u) << c.name;
    EXPECT_EQ(CheckOf(states[0]), c.displayAxis) << c.name;
    EXPECT_EQ(CheckOf(states[1]), "checked") << c.name << ": Normal, the start turn speed";

    const ProgramRun mended = WithSettings("menu-state 40012; menu-state 40040");
    EXPECT_EQ(mended.err, "") << c.name;
    const std::vector<std::string> after = LinesOf(mended.out);
    ASSERT_EQ(after.size(), 2u) << c.name;
    EXPECT_EQ(CheckOf(after[0]), c.displayAxis) << c.name;
    EXPECT_EQ(CheckOf(after[1]), "checked") << c.name << ": Slow, chosen in the damaged run";
  }
}

// A file that cannot be written is told once, however many changes follow, and the program
// goes on with them.
TEST_F(RememberedSettings, AFileThatCannotBeWrittenIsToldOnce) {
  std::ofstream(Path("plain")) << "a file, not a folder\n";
  const std::string inside = Path("plain") + "/settings.ini";
  const ProgramRun run = Quorbcube("command 40012; command 40040; command 40037; menu-state 40037", inside);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> told = LinesOf(run.err);
  ASSERT_EQ(told.size(), 1u) << run.err;
  EXPECT_NE(told[0].find("cannot be written"), std::string::npos) << told[0];
  EXPECT_EQ(CheckOf(run.out), "checked");
}

// Without --settings a script keeps nothing: no file appears where the desktop keeps the
// user's settings, nor anywhere else under the home folder.
TEST_F(RememberedSettings, AScriptWithoutTheOptionKeepsNoSettings) {
  const std::filesystem::path home = dir_ / "home";
  std::filesystem::create_directories(home);
  const std::vector<std::string> environment = {"HOME=" + home.string(),
                                                "XDG_CONFIG_HOME=" + (home / "config").string()};
  const ProgramRun run = Quorbcube("command 40012; command 40040; size 500 500", "", environment);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::is_empty(home));
  const ProgramRun next = Quorbcube("menu-state 40012", "", environment);
  EXPECT_EQ(CheckOf(next.out), "unchecked");
}

}  // namespace
