// The script lines that move time and the mouse, and the close box, seen from the program's
// side: the program's clock, the cursor, and the end of the program.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "program_session.h"
#include "shell/shell_state.h"

namespace {

namespace platform = quorb::platform;
using quorb::testing::ProgramSession;

class ScriptLinesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.Start()) << program.Errors(); }
  void TearDown() override { platform::SetClockMode(platform::ClockMode::kReal); }
  ProgramSession program;
};

TEST_F(ScriptLinesTest, WaitLetsExactlyThatMuchOfTheVirtualClockPass) {
  program.Run("clock virtual");
  EXPECT_EQ(platform::GetClockMode(), platform::ClockMode::kVirtual);
  const platform::DWORD before = platform::GetTickCount();
  program.Run("wait 5000; wait 250");
  EXPECT_EQ(platform::GetTickCount() - before, 5250u);
  program.Run("clock real");
  EXPECT_EQ(platform::GetClockMode(), platform::ClockMode::kReal);
}

TEST_F(ScriptLinesTest, MouseLinesPutTheCursorAtTheClientPoint) {
  ASSERT_TRUE(platform::input::Move(quorb::g_mainWindow, 40, 60));
  struct Case {
    const char* line;
    int x;
    int y;
  };
  const Case cases[] = {
      {"mouse move 100 120", 100, 120},    {"mouse left down 150 90", 150, 90},
      {"mouse left move 160 95", 160, 95}, {"mouse left up 170 99", 170, 99},
      {"mouse right down 20 30", 20, 30},  {"mouse right up 25 35", 25, 35},
  };
  for (const Case& c : cases) {
    program.Run(c.line);
    platform::POINT expected{c.x, c.y};
    platform::ClientToScreen(quorb::g_mainWindow, &expected);
    platform::POINT cursor;
    platform::GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, expected.x) << c.line;
    EXPECT_EQ(cursor.y, expected.y) << c.line;
  }
  EXPECT_FALSE(program.Ended());
}

TEST_F(ScriptLinesTest, TheCloseBoxEndsTheProgramLikeExit) {
  platform::input::Close(quorb::g_mainWindow);
  program.Run("wait 0");  // lets the program handle what is queued
  EXPECT_TRUE(program.Ended());
  EXPECT_FALSE(platform::IsWindow(quorb::g_mainWindow));
}

TEST_F(ScriptLinesTest, QuitEndsTheProgramAndReleasesTheDevice) {
  program.Run("quit");
  EXPECT_TRUE(program.Ended());
  EXPECT_EQ(quorb::g_device, nullptr);
  EXPECT_EQ(quorb::g_d3d, nullptr);
  EXPECT_NE(program.RunFailing("cube").find("the program is not running"), std::string::npos);
}

}  // namespace
