// The script lines that move time and the mouse, and the close box, seen from the program's
// side: the program's clock, the cursor, and the end of the program.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "program_session.h"
#include "state/program_objects.h"
#include "state/window_names.h"

namespace {

namespace platform = quorb::platform;
using quorb::testing::ProgramSession;

// Each test gets its own started program. Tests drive it through `program` with script lines, then
// look at the result through the platform layer and the program's global handles, so a test sees
// what the lines did and not just what they printed.
class ScriptLinesTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the bodies can use the main window
  // without checking that the program started.
  void SetUp() override { ASSERT_TRUE(program.Start()) << program.Errors(); }
  // The clock mode is set through free functions and not through the session, so it is put back
  // here, even when a test stops before its own "clock real".
  void TearDown() override { platform::SetClockMode(platform::ClockMode::kReal); }
  ProgramSession program;
};

// The first reading is taken after the switch to virtual time, so both readings come from the same
// clock. The two waits add up: 5000 + 250 = 5250, with no tolerance for the time the test itself
// takes.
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
  // Starts the cursor at a point that no case uses, so the first case cannot pass on a position
  // left from before.
  ASSERT_TRUE(platform::input::Move(quorb::g_mainWindow, 40, 60));
  struct Case {
    const char* line;
    int x;
    int y;
  };
  // Each point differs from the one before it, so a line that failed to move the cursor would
  // show. Button presses and releases have to place it just as plain moves do.
  const Case cases[] = {
      {"mouse move 100 120", 100, 120},    {"mouse left down 150 90", 150, 90},
      {"mouse left move 160 95", 160, 95}, {"mouse left up 170 99", 170, 99},
      {"mouse right down 20 30", 20, 30},  {"mouse right up 25 35", 25, 35},
  };
  for (const Case& c : cases) {
    program.Run(c.line);
    platform::POINT expected{c.x, c.y};
    // Script lines give client coordinates while the cursor is read in screen coordinates, so the
    // expected point is converted in place before comparing.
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

// A second top-level window of the program's secondary class, as the menu would open one.
platform::HWND OpenHelperWindow(const char* title) {
  // No parent and the visible style make this a shown top-level window. Callers check the handle
  // for null.
  return platform::CreateWindowEx(0, quorb::kSubWindowClass, title,
                                  platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, 300, 200,
                                  200, 150, nullptr, nullptr, quorb::g_instance, nullptr);
}

TEST_F(ScriptLinesTest, WindowsPrintsTheShownTopLevelWindows) {
  const platform::HWND helper = OpenHelperWindow("Helper Window");
  ASSERT_NE(helper, nullptr);
  // Same class as the helper and also without a parent, but lacking the visible style, which is
  // what has to keep it off the list.
  const platform::HWND hidden = platform::CreateWindowEx(
      0, quorb::kSubWindowClass, "Hidden Window", platform::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
      nullptr, nullptr, quorb::g_instance, nullptr);
  ASSERT_NE(hidden, nullptr);
  const std::string printed = program.Run("windows");
  // Shown titles are looked for with their newline, so each must end a printed line; the hidden
  // title is looked for without one, so it may not appear in any form.
  EXPECT_NE(printed.find(platform::GetWindowTextString(quorb::g_mainWindow) + "\n"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("Helper Window\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Hidden Window"), std::string::npos) << printed;
  // The program's classes outlive no window of theirs.
  platform::DestroyWindow(hidden);
  platform::DestroyWindow(helper);
}

TEST_F(ScriptLinesTest, TargetSendsTheMouseAndTheCloseBoxToThatWindow) {
  const platform::HWND helper = OpenHelperWindow("Helper Window");
  ASSERT_NE(helper, nullptr);
  // The target outlasts this call: the "close" run separately below still goes to the helper.
  program.Run("target Helper Window; mouse move 30 40");
  platform::POINT expected{30, 40};
  platform::ClientToScreen(helper, &expected);
  platform::POINT cursor;
  platform::GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, expected.x);
  EXPECT_EQ(cursor.y, expected.y);

  program.Run("close");
  EXPECT_FALSE(platform::IsWindow(helper));
  EXPECT_FALSE(program.Ended());
  // The target stays on the closed window's title, so the next line fails by that name and does
  // not fall back to the main window.
  EXPECT_NE(program.RunFailing("key 1").find("no window is titled \"Helper Window\""),
            std::string::npos);

  // Back to the main window, whose close box ends the program.
  program.Run("target main; mouse move 5 6");
  platform::POINT mainPoint{5, 6};
  platform::ClientToScreen(quorb::g_mainWindow, &mainPoint);
  platform::GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, mainPoint.x);
  program.Run("close");
  EXPECT_TRUE(program.Ended());
}

TEST_F(ScriptLinesTest, QuitEndsTheProgramAndReleasesTheDevice) {
  program.Run("quit");
  EXPECT_TRUE(program.Ended());
  // Quitting has to leave both Direct3D globals null, and a later line is then refused with an
  // error.
  EXPECT_EQ(quorb::g_device, nullptr);
  EXPECT_EQ(quorb::g_d3d, nullptr);
  EXPECT_NE(program.RunFailing("cube").find("the program is not running"), std::string::npos);
}

}  // namespace
