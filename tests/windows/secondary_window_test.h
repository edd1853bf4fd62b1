// The fixture of the secondary windows' end-to-end tests: the program started on the headless
// backend, then the fixture's own start lines, then the backend's records cleared; after each
// test every secondary window closed by its close box and the real clock back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/headless/headless_backend.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "program_session.h"
#include "windows/color_window.h"
#include "windows/multi_view_window.h"
#include "windows/teacher_window.h"

namespace quorb::testing {

class SecondaryWindowTest : public ::testing::Test {
 protected:
  // `startLines`: script lines run once the program has started ("clock virtual", say).
  explicit SecondaryWindowTest(std::string startLines = {}) : startLines_(std::move(startLines)) {}

  void SetUp() override {
    ASSERT_TRUE(program.Start()) << program.Errors();
    if (!startLines_.empty()) program.Run(startLines_);
    platform::headless::Install().clearRecords();
  }
  void TearDown() override {
    // Windows outlive a program run in this process; leave none for the next test.
    for (const char* title : {kMultiViewTitle, kColorWindowTitle, kTeacherTitle, "About"}) {
      if (platform::FindWindow(nullptr, title) != nullptr) {
        program.Run("target " + std::string(title) + "; close; target main");
      }
    }
    platform::SetClockMode(platform::ClockMode::kReal);
  }

  ProgramSession program;

 private:
  std::string startLines_;
};

}  // namespace quorb::testing
