// The settings file: every value the program writes reads back as it was, and each value at or
// past the edge of what the program can take is taken or passed over on its own.
#include "shell/settings_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/settings_choices.h"

namespace quorb {
namespace {

// The limits in the cases below follow from this size: a window 1920 wide is taken, one 1921 wide
// is not.
constexpr platform::SIZE kScreen{1920, 1080};

// Gives each test a settings path of its own under the temporary directory and removes the
// directory afterwards.
class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time in different
    // processes out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("settings_store_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    // The folder is left uncreated, so writing has to make it, and a read before any write meets a
    // missing file.
    path_ = (dir_ / "new folder" / "settings.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  std::string path_;
};

// Values unlike the start's in every field.
RememberedSettings Unusual() {
  RememberedSettings settings;
  // Two of the colours have an alpha other than FF. They read back unchanged only if the alpha is
  // written too, because six digits alone are read as opaque.
  settings.faceColors = {0xFF010203u, 0xFFFFFFFEu, 0xFF800000u, 0x7F102030u,
                         0xFF00FF00u, 0x00000000u, 0xFFABCDEFu};
  settings.timeLimitMs = 600000;
  settings.targetLength = 15;
  settings.classicSearch = true;
  settings.sideStyle = kArrowSideStyle;
  settings.turnStyle = kTwoAxisTurnStyle;
  settings.showAxis = true;
  settings.turnFrames = kInstantTurnFrames;
  settings.stepExamples = true;
  settings.teacherStep = 18;
  // Touches the right and bottom edges of kScreen exactly: 1500 + 420 = 1920 and 3 + 1077 = 1080.
  // One pixel more would be passed over on reading.
  settings.window = {1500, 3, 420, 1077};
  return settings;
}

TEST_F(SettingsStore, EveryValueReadsBackAsWritten) {
  std::vector<RememberedSettings> variations = {Unusual()};
  // Walks the program's own tables of choices, so an entry added there is tested without a change
  // here.
  for (const ChoiceSetting& setting : kChoiceSettings) {
    for (const SettingChoice& choice : setting.choices) {
      RememberedSettings settings = Unusual();
      settings.*setting.field = choice.value;
      variations.push_back(settings);
    }
  }
  for (const SwitchSetting& setting : kSwitchSettings) {
    RememberedSettings settings = Unusual();
    // Unusual() sets its bool fields to true, so false is the value still to be tried.
    settings.*setting.field = false;
    variations.push_back(settings);
  }
  // All variations go to the same path, so each write must fully replace the file before it.
  for (const RememberedSettings& written : variations) {
    std::string problem;
    ASSERT_TRUE(WriteSettingsFile(path_, written, &problem)) << problem;
    RememberedSettings read;
    // Clears the colours so that the ones compared below must come from the file and not from the
    // defaults.
    read.faceColors = {};
    const SettingsFileRead result = ReadSettingsFile(path_, kScreen, &read);
    EXPECT_TRUE(result.found);
    // The message is evaluated only when the check fails, and then the list has a first element.
    EXPECT_TRUE(result.problems.empty()) << result.problems.front();
    EXPECT_TRUE(read == written) << SettingsFileText(written);
  }
}

TEST_F(SettingsStore, AMissingFileIsNoProblem) {
  // Starts from unusual values, so a read that reset the settings to their defaults would show.
  RememberedSettings read = Unusual();
  const SettingsFileRead result = ReadSettingsFile(path_, kScreen, &read);
  EXPECT_FALSE(result.found);
  EXPECT_TRUE(result.problems.empty());
  EXPECT_TRUE(read == Unusual());
}

// Each file over the same start values: what it changes, and how many of its keys are passed
// over. Values at the edge of what the program takes are taken; one past it is not, key by key.
TEST_F(SettingsStore, EachValueIsTakenOrPassedOverOnItsOwn) {
  struct Case {
    const char* text;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(RememberedSettings&);  // null: nothing changes
    std::size_t problems;
  };
  using S = RememberedSettings&;
  // Positions are limited by the window's size: with the start size of 400 by 438, X may reach
  // 1920 - 400 = 1520 and Y 1080 - 438 = 642. A width from the same file counts first, so
  // Width=1000 lowers the X limit to 920, and X=921 is dropped while the width stays. Colours need
  // exactly six or eight hex digits; 0x1234 and -12345 have six characters but not six digits.
  // Choice and switch words are case-sensitive, and unknown keys or sections are ignored without a
  // problem.
  const Case cases[] = {
      {"[Window]\nWidth=100\n", [](S s) { s.window.width = 100; }, 0},
      {"[Window]\nWidth=99\n", nullptr, 1},
      {"[Window]\nWidth=1920\n", [](S s) { s.window.width = 1920; }, 0},
      {"[Window]\nWidth=1921\n", nullptr, 1},
      {"[Window]\nHeight=1080\n", [](S s) { s.window.height = 1080; }, 0},
      {"[Window]\nHeight=1081\n", nullptr, 1},
      {"[Window]\nX=1520\nY=642\n", [](S s) { s.window.x = 1520, s.window.y = 642; }, 0},
      {"[Window]\nX=1521\nY=643\n", nullptr, 2},
      {"[Window]\nX=-1\n", nullptr, 1},
      {"[Window]\nWidth=1000\nX=920\n", [](S s) { s.window.width = 1000, s.window.x = 920; }, 0},
      {"[Window]\nWidth=1000\nX=921\n", [](S s) { s.window.width = 1000; }, 1},
      {"[Window]\nWidth=1e3\n", nullptr, 1},
      {"[Teacher]\nStep=0\n", [](S s) { s.teacherStep = 0; }, 0},
      {"[Teacher]\nStep=18\n", [](S s) { s.teacherStep = 18; }, 0},
      {"[Teacher]\nStep=19\n", nullptr, 1},
      {"[Teacher]\nStep=-1\n", nullptr, 1},
      {"[Teacher]\nStep=+1\n", nullptr, 1},
      {"[Colors]\nTop=0000ff\n", [](S s) { s.faceColors[0] = 0xFF0000FFu; }, 0},
      {"[Colors]\nEmpty=80102030\n", [](S s) { s.faceColors[6] = 0x80102030u; }, 0},
      {"[Colors]\nLeft= 123456 \n", [](S s) { s.faceColors[4] = 0xFF123456u; }, 0},
      {"[Colors]\nTop=12345\n", nullptr, 1},
      {"[Colors]\nTop=0x1234\n", nullptr, 1},
      {"[Colors]\nTop=-12345\n", nullptr, 1},
      {"[Colors]\nTop=1234567\n", nullptr, 1},
      {"[Options]\nTurnSpeed=Instant\n", [](S s) { s.turnFrames = kInstantTurnFrames; }, 0},
      {"[Options]\nTurnSpeed=instant\n", nullptr, 1},
      {"[Solve]\nMoveTarget=10 moves\n", [](S s) { s.targetLength = 10; }, 0},
      {"[Solve]\nMoveTarget=10\n", nullptr, 1},
      {"[Options]\nDisplayAxis=true\n", [](S s) { s.showAxis = true; }, 0},
      {"[Options]\nDisplayAxis=1\n", nullptr, 1},
      {"[Options]\nDisplayAxis=TRUE\n", nullptr, 1},
      {"[Options]\nSound=on\n[Later]\nKey=value\n", nullptr, 0},
      {"", nullptr, 0},
  };
  RememberedSettings start;
  start.timeLimitMs = 2000;
  start.targetLength = 20;
  start.teacherStep = 5;
  start.window = {0, 0, 400, 438};
  for (const Case& c : cases) {
    // Opening a file for writing does not create its folder, and SetUp leaves the folder out.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    // The stream is a temporary, so it is closed and its text flushed at the end of this
    // statement, before the file is read.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << c.text;
    RememberedSettings expected = start;
    if (c.change != nullptr) c.change(expected);
    // Begins with the same values as expected, so a key that is passed over must leave its field
    // alone.
    RememberedSettings read = start;
    const SettingsFileRead result = ReadSettingsFile(path_, kScreen, &read);
    EXPECT_TRUE(read == expected) << c.text;
    EXPECT_EQ(result.problems.size(), c.problems) << c.text;
  }
}

}  // namespace
}  // namespace quorb
