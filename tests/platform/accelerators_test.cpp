// Accelerator tables: the resource form and its refusals, and TranslateAccelerator in a message
// loop: the key with exactly its modifiers becomes the command, sent once and never typed, and
// a grayed item's key sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/detail/accelerator_resource.h"
#include "platform_test_support.h"

namespace quorb::platform::testing {
namespace {

constexpr const char* kTable = R"(
// the main window's keys
101 ACCELERATORS
BEGIN
  "O", 40018, VIRTKEY, CONTROL
  "Z", 40046, VIRTKEY, CONTROL, SHIFT
  "Z", 40045, VIRTKEY, CONTROL
  "Y", 40046, VIRTKEY, CONTROL
  VK_F1, 40051, VIRTKEY
  "5", 40005, VIRTKEY, ALT, NOINVERT
  0x7B, 40021, VIRTKEY, SHIFT
  "3", 40007, VIRTKEY, CONTROL
END
)";

bool SameRow(const ACCEL& a, const ACCEL& b) {
  return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
}

TEST(AcceleratorResource, EachRowGivesItsKeyCommandAndModifiers) {
  const auto rows = detail::ParseAcceleratorResource(kTable);
  ASSERT_TRUE(rows.has_value());
  const ACCEL expected[] = {
      {FVIRTKEY | FCONTROL, 'O', 40018}, {FVIRTKEY | FCONTROL | FSHIFT, 'Z', 40046},
      {FVIRTKEY | FCONTROL, 'Z', 40045}, {FVIRTKEY | FCONTROL, 'Y', 40046},
      {FVIRTKEY, VK_F1, 40051},          {FVIRTKEY | FALT | FNOINVERT, '5', 40005},
      {FVIRTKEY | FSHIFT, 0x7B, 40021},  {FVIRTKEY | FCONTROL, '3', 40007},
  };
  ASSERT_EQ(rows->size(), std::size(expected));
  for (std::size_t i = 0; i < rows->size(); ++i) {
    EXPECT_TRUE(SameRow((*rows)[i], expected[i])) << "row " << i;
  }
}

TEST(AcceleratorResource, OtherSpellingsOfTheSameTableAreRead) {
  const char* spellings[] = {
      "ACCELERATORS { \"O\", 40018, VIRTKEY, CONTROL }",
      "BEGIN \"O\",40018,CONTROL,VIRTKEY END",
      "# a comment\nbegin\n\"O\", 40018, virtkey control\nend\n",
  };
  for (const char* text : spellings) {
    const auto rows = detail::ParseAcceleratorResource(text);
    ASSERT_TRUE(rows.has_value()) << text;
    ASSERT_EQ(rows->size(), 1u) << text;
    EXPECT_TRUE(SameRow((*rows)[0], ACCEL{FVIRTKEY | FCONTROL, 'O', 40018})) << text;
  }
}

struct RefusedCase {
  const char* name;
  const char* text;
};

TEST(AcceleratorResource, MalformedTablesAreRefused) {
  const RefusedCase cases[] = {
      {"no block", "\"O\", 40018, VIRTKEY, CONTROL"},
      {"unterminated block", "BEGIN\n \"O\", 40018, VIRTKEY, CONTROL\n"},
      {"text after the block", "BEGIN END BEGIN END"},
      {"heading of another kind", "101 MENU BEGIN END"},
      {"character row without VIRTKEY", "BEGIN \"O\", 40018, CONTROL END"},
      {"lower-case letter", "BEGIN \"o\", 40018, VIRTKEY END"},
      {"two letters", "BEGIN \"OK\", 40018, VIRTKEY END"},
      {"unterminated key", "BEGIN \"O, 40018, VIRTKEY END"},
      {"unknown key name", "BEGIN VK_F13, 40018, VIRTKEY END"},
      {"unknown option", "BEGIN \"O\", 40018, VIRTKEY, CTRL END"},
      {"missing id", "BEGIN \"O\", VIRTKEY END"},
      {"id past the low word", "BEGIN \"O\", 65536, VIRTKEY END"},
      {"key number past the keys", "BEGIN 255, 40018, VIRTKEY END"},
      {"key number zero", "BEGIN 0, 40018, VIRTKEY END"},
      {"comma before nothing", "BEGIN \"O\", 40018, VIRTKEY, END"},
      {"stray character", "BEGIN \"O\", 40018, VIRTKEY; END"},
  };
  for (const RefusedCase& c : cases) {
    EXPECT_FALSE(detail::ParseAcceleratorResource(c.text).has_value()) << c.name;
    EXPECT_EQ(LoadAcceleratorsFromText(c.text), nullptr) << c.name;
  }
}

TEST(AcceleratorResource, TheRowCountIsBounded) {
  std::string text = "BEGIN\n";
  for (int i = 0; i <= detail::kMaxAcceleratorRows; ++i) text += "VK_F1, 1, VIRTKEY\n";
  EXPECT_FALSE(detail::ParseAcceleratorResource(text + "END").has_value());
}

struct KeyTextCase {
  ACCEL row;
  const char* text;
};

TEST(AcceleratorKeys, RowsAreNamedAsTheDesktopNamesThem) {
  const KeyTextCase cases[] = {
      {{FVIRTKEY | FCONTROL, 'O', 1}, "Ctrl+O"},
      {{FVIRTKEY | FCONTROL | FSHIFT, 'Z', 1}, "Ctrl+Shift+Z"},
      {{FVIRTKEY, VK_F1, 1}, "F1"},
      {{FVIRTKEY | FALT, VK_F10, 1}, "Alt+F10"},
      {{FVIRTKEY, VK_ESCAPE, 1}, "Esc"},
      {{FVIRTKEY | FCONTROL, '7', 1}, "Ctrl+7"},
      {{FVIRTKEY | FSHIFT, VK_NEXT, 1}, "Shift+Page Down"},
  };
  for (const KeyTextCase& c : cases) EXPECT_EQ(AcceleratorKeyText(c.row), c.text) << c.text;
}

TEST(AcceleratorKeys, CreatedTablesCopyBackAndAreDestroyedOnce) {
  const ACCEL rows[] = {{FVIRTKEY | FCONTROL, 'O', 40018}, {FVIRTKEY, VK_F1, 40051}};
  HACCEL table = CreateAcceleratorTable(rows, 2);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 2);
  ACCEL copy[2];
  EXPECT_EQ(CopyAcceleratorTable(table, copy, 2), 2);
  EXPECT_TRUE(SameRow(copy[1], rows[1]));
  EXPECT_EQ(DestroyAcceleratorTable(table), 1);
  EXPECT_EQ(DestroyAcceleratorTable(table), 0);
  EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 0);
  const ACCEL character{FCONTROL, 'O', 40018};
  EXPECT_EQ(CreateAcceleratorTable(&character, 1), nullptr);
}

constexpr const char* kMenu = R"(
POPUP "&File"
BEGIN
  MENUITEM "Open Cube", 40018
END
POPUP "&Options"
BEGIN
  MENUITEM "Reset", 40005
  MENUITEM "Solve", 40007, GRAYED
  POPUP "Solve Parameters", GRAYED
  BEGIN
    MENUITEM "Under 10 Seconds", 40030
  END
END
)";

constexpr const char* kLoopTable = R"(
BEGIN
  "O", 40018, VIRTKEY, CONTROL
  "Z", 40045, VIRTKEY, CONTROL
  "Z", 40046, VIRTKEY, CONTROL, SHIFT
  "R", 40005, VIRTKEY, CONTROL
  "S", 40007, VIRTKEY, CONTROL
  "T", 40030, VIRTKEY, CONTROL
  VK_F1, 40051, VIRTKEY
END
)";

class TranslateAcceleratorTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    menu_ = LoadMenuFromText(kMenu);
    ASSERT_NE(menu_, nullptr);
    table_ = LoadAcceleratorsFromText(kLoopTable);
    ASSERT_NE(table_, nullptr);
    window_ = topLevel("Quorb Cube", WS_OVERLAPPEDWINDOW, 400, 424, menu_);
    ASSERT_NE(window_, nullptr);
    MessageLog::instance().clear();
  }
  void TearDown() override {
    DestroyAcceleratorTable(table_);
    PlatformTest::TearDown();
  }

  // The program's loop over everything queued: accelerators first, then translation.
  void RunLoop() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
      if (TranslateAccelerator(window_, table_, &message) != 0) continue;
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }

  // Holds the modifiers while the key goes down and up, all queued before the loop runs.
  void Press(std::vector<UINT> modifiers, UINT key, char32_t character) {
    for (UINT modifier : modifiers) input::KeyDown(window_, modifier);
    input::KeyDown(window_, key, character);
    input::KeyUp(window_, key);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) input::KeyUp(window_, *it);
  }

  std::vector<WORD> Commands() const {
    std::vector<WORD> ids;
    for (const Recorded& r : RecordsOf(window_, WM_COMMAND)) {
      EXPECT_EQ(HIWORD(r.wParam), 1) << "an accelerator's command";
      ids.push_back(LOWORD(r.wParam));
    }
    return ids;
  }

  HMENU menu_ = nullptr;
  HACCEL table_ = nullptr;
  HWND window_ = nullptr;
};

struct PressCase {
  const char* name;
  std::vector<UINT> modifiers;
  UINT key;
  char32_t character;
  std::vector<WORD> commands;
  std::vector<WPARAM> characters;  // what reaches the window as WM_CHAR
};

TEST_F(TranslateAcceleratorTest, TheKeyWithExactlyItsModifiersBecomesTheCommand) {
  const PressCase cases[] = {
      {"Ctrl+O", {VK_CONTROL}, 'O', 0x0F, {40018}, {}},
      {"Ctrl+Z", {VK_CONTROL}, 'Z', 0x1A, {40045}, {}},
      {"Ctrl+Shift+Z", {VK_CONTROL, VK_SHIFT}, 'Z', 0x1A, {40046}, {}},
      {"F1", {}, VK_F1, 0, {40051}, {}},
      {"plain o types", {}, 'O', U'o', {}, {U'o'}},
      {"Shift+O types", {VK_SHIFT}, 'O', U'O', {}, {U'O'}},
      {"Ctrl+Alt+O is no row", {VK_CONTROL, VK_MENU}, 'O', 0, {}, {}},
      {"Shift+F1 is no row", {VK_SHIFT}, VK_F1, 0, {}, {}},
      {"Ctrl+Q has no row", {VK_CONTROL}, 'Q', 0x11, {}, {0x11}},
  };
  for (const PressCase& c : cases) {
    MessageLog::instance().clear();
    Press(c.modifiers, c.key, c.character);
    RunLoop();
    EXPECT_EQ(Commands(), c.commands) << c.name;
    std::vector<WPARAM> characters;
    for (const Recorded& r : RecordsOf(window_, WM_CHAR)) characters.push_back(r.wParam);
    EXPECT_EQ(characters, c.characters) << c.name;
  }
}

TEST_F(TranslateAcceleratorTest, AMenuItemsKeyOpensTheMenuFirstAndAGrayedOneSendsNothing) {
  Press({VK_CONTROL}, 'R', 0x12);
  RunLoop();
  EXPECT_EQ(Commands(), std::vector<WORD>{40005});
  // The menu is opened down to the item's popup before the command, as a click does.
  EXPECT_EQ(MessagesTo(window_, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
            (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
  const PressCase refused[] = {
      {"grayed item", {VK_CONTROL}, 'S', 0x13, {}, {}},
      {"item in a grayed popup", {VK_CONTROL}, 'T', 0x14, {}, {}},
  };
  for (const PressCase& c : refused) {
    MessageLog::instance().clear();
    Press(c.modifiers, c.key, c.character);
    RunLoop();
    EXPECT_EQ(Commands(), c.commands) << c.name;
    EXPECT_TRUE(RecordsOf(window_, WM_CHAR).empty()) << c.name << ": the key is still taken";
  }
}

TEST_F(TranslateAcceleratorTest, AnItemEnabledAsTheMenuOpensTakesTheKey) {
  MessageLog::instance().setHandler(
      [this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITMENUPOPUP) EnableMenuItem(menu_, 40007, MF_ENABLED);
        return std::nullopt;
      });
  Press({VK_CONTROL}, 'S', 0x13);
  RunLoop();
  EXPECT_EQ(Commands(), std::vector<WORD>{40007});
}

TEST_F(TranslateAcceleratorTest, ACommandWithoutAMenuItemIsSentAsItStands) {
  Press({VK_CONTROL}, 'Z', 0x1A);
  RunLoop();
  EXPECT_EQ(Commands(), std::vector<WORD>{40045});
  EXPECT_TRUE(MessagesTo(window_, {WM_INITMENU, WM_INITMENUPOPUP}).empty());
}

TEST_F(TranslateAcceleratorTest, NothingIsSentWhileTheMouseIsCapturedOrTheWindowIsDisabled) {
  SetCapture(window_);
  Press({VK_CONTROL}, 'O', 0x0F);
  RunLoop();
  ReleaseCapture();
  EnableWindow(window_, false);
  Press({VK_CONTROL}, 'O', 0x0F);
  RunLoop();
  EXPECT_TRUE(Commands().empty());
  EnableWindow(window_, true);
  Press({VK_CONTROL}, 'O', 0x0F);
  RunLoop();
  EXPECT_EQ(Commands(), std::vector<WORD>{40018});
}

TEST_F(TranslateAcceleratorTest, OnlyKeyDownsOfTheThreadAreTranslated) {
  MSG up;
  up.hwnd = window_;
  up.message = WM_KEYUP;
  up.wParam = VK_F1;
  EXPECT_EQ(TranslateAccelerator(window_, table_, &up), 0);
  MSG down = up;
  down.message = WM_KEYDOWN;
  EXPECT_EQ(TranslateAccelerator(window_, nullptr, &down), 0);
  EXPECT_EQ(TranslateAccelerator(nullptr, table_, &down), 0);
  EXPECT_EQ(TranslateAccelerator(window_, table_, nullptr), 0);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(TranslateAcceleratorTest, TheTableAMenuBarShowsIsKeptForTheBackend) {
  EXPECT_EQ(GetMenuAccelerators(window_), nullptr);
  EXPECT_EQ(SetMenuAccelerators(window_, table_), 1);
  EXPECT_EQ(GetMenuAccelerators(window_), table_);
  EXPECT_EQ(SetMenuAccelerators(nullptr, table_), 0);
}

}  // namespace
}  // namespace quorb::platform::testing
