// The main window's shortcut keys end to end: each key typed with Ctrl held (or F1) does what
// its menu item does, through the accelerator table that the message loop translates, and the
// keys typed without Ctrl keep turning the cube as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "program_session.h"
#include "state/program_objects.h"

namespace {

using quorb::testing::ProgramSession;

class ShortcutKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.Start()) << program.Errors();
    program.Run("clock virtual; command 40043");  // Instant turns: each key is one frame
  }
  void TearDown() override { quorb::platform::SetClockMode(quorb::platform::ClockMode::kReal); }

  std::vector<quorb::platform::headless::DialogRecord> Dialogs() const {
    return quorb::platform::headless::Install().dialogs();
  }

  ProgramSession program;
};

TEST_F(ShortcutKeysTest, CtrlOOpensTheOpenCubeChooser) {
  const std::size_t before = Dialogs().size();
  program.Run("dialog cancel; ctrl-key o");
  const auto dialogs = Dialogs();
  ASSERT_EQ(dialogs.size(), before + 1) << "Ctrl+O ran no dialog";
  EXPECT_EQ(dialogs.back().kind, quorb::platform::DialogKind::kOpenFile);
  EXPECT_FALSE(dialogs.back().accepted);
  // Once: the key is no character that a second handler could take too.
  program.Run("ctrl-key o");
  EXPECT_EQ(Dialogs().size(), before + 2);
}

TEST_F(ShortcutKeysTest, CtrlSSavesAndCtrlOOpensTheSavedCube) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("shortcut_keys_" + std::to_string(::getpid()) + ".qbf");
  std::filesystem::remove(file);
  program.Run("key 1; key 7; key 6");
  const std::string saved = program.Print("cube");
  program.Run("dialog save " + file.string() + "; ctrl-key s");
  ASSERT_TRUE(std::filesystem::exists(file)) << "Ctrl+S saved nothing";
  EXPECT_EQ(Dialogs().back().kind, quorb::platform::DialogKind::kSaveFile);
  program.Run("command 40005");
  ASSERT_NE(program.Print("cube"), saved);
  program.Run("dialog open " + file.string() + "; ctrl-key o");
  EXPECT_EQ(program.Print("cube"), saved);
  std::filesystem::remove(file);
}

TEST_F(ShortcutKeysTest, CtrlQEndsTheProgramAsExitDoes) {
  program.Run("ctrl-key q");
  EXPECT_TRUE(program.Ended());
}

TEST_F(ShortcutKeysTest, F1OpensKeysAndMouseOnce) {
  program.Run("press F1");
  EXPECT_EQ(quorb::testing::CountLines(program.Run("windows"), "Keys and Mouse"), 1);
  program.Run("press F1");
  EXPECT_EQ(quorb::testing::CountLines(program.Run("windows"), "Keys and Mouse"), 1);
}

// The Edit menu's keys and Scramble's, each doing what its item does.
TEST_F(ShortcutKeysTest, TheEditKeysAndCtrlRDoWhatTheirItemsDo) {
  const std::string solved = program.Print("cube");
  program.Run("key r");
  const std::string turnedByR = program.Print("cube");
  program.Run("ctrl-key z");
  EXPECT_EQ(program.Print("cube"), solved) << "Ctrl+Z undoes";
  program.Run("ctrl-key y");
  EXPECT_EQ(program.Print("cube"), turnedByR) << "Ctrl+Y redoes";
  program.Run("ctrl-key z; ctrl-key Z");
  EXPECT_EQ(program.Print("cube"), turnedByR) << "Ctrl+Shift+Z redoes";

  program.Run("command 40005; dialog text R; ctrl-key m");
  EXPECT_EQ(program.Print("cube"), turnedByR) << "Ctrl+M enters moves";
  program.Run("ctrl-key c");
  EXPECT_EQ(program.Print("clipboard"), "R") << "Ctrl+C copies the moves";
  program.Run("command 40005; ctrl-key v");
  EXPECT_EQ(program.Print("cube"), turnedByR) << "Ctrl+V pastes them";

  program.Run("command 40005; wait-ready; ctrl-key r");
  EXPECT_NE(program.Print("cube"), solved) << "Ctrl+R scrambles";
}

struct TypedCase {
  const char* name;
  const char* lines;  // typed on the solved cube
  bool solved;        // the cube is solved after them
};

TEST_F(ShortcutKeysTest, KeysWithoutAShortcutTurnAsBefore) {
  const TypedCase cases[] = {
      {"a digit turns", "key 1", false},
      {"a face letter turns", "key r", false},
      {"Shift with the digit turns back", "key 1; shift-key 1", true},
      {"Shift with the letter turns back", "key r; shift-key r", true},
      {"four quarter turns", "key u; key u; key u; key u", true},
      {"Ctrl with a letter of no shortcut", "ctrl-key u", true},
      {"Ctrl with a digit", "ctrl-key 1", true},
  };
  const std::string solved = program.Print("cube");
  for (const TypedCase& c : cases) {
    program.Run(std::string("command 40005; ") + c.lines);
    EXPECT_EQ(program.Print("cube") == solved, c.solved) << c.name;
  }
}

// Ctrl+R is Scramble's key, never also the R key: whatever the command does to the cube, the
// cube is not the one R gives.
TEST_F(ShortcutKeysTest, CtrlRDoesNotAlsoTurnR) {
  const struct {
    const char* typed;
    const char* sameKeyAlone;
  } cases[] = {{"ctrl-key r", "key r"}, {"ctrl-key R", "key R"}};
  for (const auto& c : cases) {
    program.Run(std::string("command 40005; ") + c.sameKeyAlone);
    const std::string turned = program.Print("cube");
    program.Run(std::string("command 40005; ") + c.typed);
    EXPECT_NE(program.Print("cube"), turned) << c.typed;
  }
}

// Alt with the underlined letter opens a menu on the desktop: each menu of the bar has one, of
// its own, and the name it shows has no mark.
TEST_F(ShortcutKeysTest, EveryMenuOfTheBarHasAnAltKeyOfItsOwn) {
  const quorb::platform::HMENU bar = quorb::platform::GetMenu(quorb::g_mainWindow);
  const int count = quorb::platform::GetMenuItemCount(bar);
  ASSERT_GE(count, 3);
  std::string letters;
  for (int i = 0; i < count; ++i) {
    const std::string text = quorb::platform::GetMenuItemText(
        bar, static_cast<quorb::platform::UINT>(i), quorb::platform::MF_BYPOSITION);
    const char letter = quorb::platform::MenuMnemonic(text);
    EXPECT_NE(letter, 0) << text;
    EXPECT_EQ(letters.find(letter), std::string::npos) << text << ": its key is taken";
    letters += letter;
    EXPECT_EQ(quorb::platform::MenuTextShown(text).find('&'), std::string::npos) << text;
  }
}

}  // namespace
