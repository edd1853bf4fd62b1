// The stopwatch through its menu commands and the window timer's ticks, on the virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel.h"
#include "program_session.h"
#include "state/interaction_state.h"

namespace {

namespace platform = quorb::platform;
using quorb::testing::ProgramSession;

class StopwatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.Start()) << program.Errors();
    // The stopwatch then owns the title alone.
    program.Run("wait-ready; clock virtual");
  }
  void TearDown() override { platform::SetClockMode(platform::ClockMode::kReal); }
  ProgramSession program;
};

// 40006 Mix, 40005 Reset, 40023 Start, 40024 Pause, 40025 Clear.
TEST_F(StopwatchTest, TheTitleShowsTheCountedMinutesAndSeconds) {
  struct Case {
    const char* name;
    const char* script;
    const char* title;
  };
  const Case cases[] = {
      {"7.5 s", "command 40006; command 40023; wait 7500", "Quorb Cube - 0:07"},
      {"65 s", "command 40006; command 40023; wait 65000", "Quorb Cube - 1:05"},
      {"resumed from a pause",
       "command 40006; command 40023; wait 20000; command 40024; wait 9000; command 40023; "
       "wait 5000",
       "Quorb Cube - 0:25"},
      {"a paused count keeps its last title",
       "command 40006; command 40023; wait 20000; command 40024; wait 9000",
       "Quorb Cube - 0:20"},
      {"a second start does not restart the count",
       "command 40006; command 40023; wait 5000; command 40023; wait 2000", "Quorb Cube - 0:07"},
      {"cleared", "command 40006; command 40023; wait 4000; command 40025", "Quorb Cube"},
      {"counting from zero after a clear",
       "command 40006; command 40023; wait 4000; command 40024; command 40025; command 40023; "
       "wait 3000",
       "Quorb Cube - 0:03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.Run("command 40025; command 40005");
    program.Run(c.script);
    EXPECT_EQ(program.Print("title"), c.title);
  }
}

TEST_F(StopwatchTest, ASolvedCubePausesItAtTheNextTickWithoutChangingTheTitle) {
  program.Run("command 40023; wait 3500");
  EXPECT_FALSE(quorb::g_timerRunning.load());
  EXPECT_EQ(program.Print("title"), "Quorb Cube");

  // Solving by hand while it runs: the title keeps the time of the tick before.
  program.Run("command 40025; command 40006; command 40023; wait 3500");
  EXPECT_EQ(program.Print("title"), "Quorb Cube - 0:03");
  program.Run("command 40005; wait 1000");
  EXPECT_FALSE(quorb::g_timerRunning.load());
  EXPECT_EQ(program.Print("title"), "Quorb Cube - 0:03");
  program.Run("wait 5000");
  EXPECT_EQ(program.Print("title"), "Quorb Cube - 0:03");
  // Paused, not cleared: on a mixed cube it counts on from the 4 s it holds.
  program.Run("command 40006; command 40023; wait 2000");
  EXPECT_EQ(program.Print("title"), "Quorb Cube - 0:06");
}

TEST_F(StopwatchTest, LongCountsKeepTheirMinutesAndWrapWithTheTickCount) {
  program.Run("command 40006");
  // Paused with more counted than the clock's age: resuming puts the start before tick 0, so
  // the count only holds modulo 2^32.
  const platform::DWORD age = platform::GetTickCount();
  quorb::g_timerBase = age + 75u * 60000u + 3500u;
  program.Run("command 40023; wait 1000");
  const platform::DWORD minutes = (age + 75u * 60000u + 4500u) / 60000u;
  const platform::DWORD seconds = (age + 75u * 60000u + 4500u) % 60000u / 1000u;
  EXPECT_EQ(program.Print("title"), "Quorb Cube - " + std::to_string(minutes) + ":" +
                                        (seconds < 10 ? "0" : "") + std::to_string(seconds));
  EXPECT_GE(minutes, 75u);
}

}  // namespace
