// The GTK backend's parts that need no display: reading a menu for the menu bar (its kinds,
// marks, graying, nesting, and when an update in place is enough) and the key table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/accelerators.h"
#include "platform/gtk/gtk_keys.h"
#include "platform/gtk/gtk_menu_model.h"
#include "platform/menu.h"
#include "platform/messages.h"

namespace quorb::platform::gtk {
namespace {

// The tests find items both by command id and by position, so the order here matters. File is
// bar[0], with Open Cube, the separator and Exit at 0, 1 and 2; Options is bar[1], with Solve,
// Quiet and the nested popup at 0, 1 and 2. Inside a raw string the \t stays a backslash and a t,
// and the first test still expects "Ctrl+O" to be split off as the shortcut.
constexpr const char* kMenu = R"menu(
POPUP "&File"
BEGIN
  MENUITEM "&Open Cube\tCtrl+O", 40018
  MENUITEM SEPARATOR
  MENUITEM "Exit", 40011
END
POPUP "Options"
BEGIN
  MENUITEM "Solve", 40007, GRAYED
  MENUITEM "Quiet", 40040, INACTIVE
  POPUP "Solve Parameters"
  BEGIN
    MENUITEM "Under 2 Seconds", 40029, CHECKED
    MENUITEM "Under 10 Seconds", 40030
  END
END
)menu";

// Loads a fresh menu for each test, so the checks, graying and new texts one test applies do not
// reach the next.
class MenuModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_ = LoadMenuFromText(kMenu);
    // A fatal failure in SetUp makes gtest skip the test body, so no test reads a menu that did
    // not load.
    ASSERT_NE(menu_, nullptr);
  }
  void TearDown() override { DestroyMenu(menu_); }
  HMENU menu_ = nullptr;
};

TEST_F(MenuModelTest, ReadsKindsIdsMarksAndNesting) {
  const std::vector<MenuNode> bar = ReadMenu(menu_);
  // The sizes are asserted rather than expected because the lines after them index into the
  // vectors.
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[0].kind, MenuNode::Kind::kPopup);
  EXPECT_EQ(bar[0].label, "_File");
  ASSERT_EQ(bar[0].children.size(), 3u);
  const MenuNode& open = bar[0].children[0];
  EXPECT_EQ(open.kind, MenuNode::Kind::kCommand);
  EXPECT_EQ(open.id, 40018u);
  EXPECT_EQ(open.label, "_Open Cube");
  EXPECT_EQ(open.shortcut, "Ctrl+O");
  EXPECT_EQ(bar[0].children[1].kind, MenuNode::Kind::kSeparator);

  const std::vector<MenuNode>& options = bar[1].children;
  ASSERT_EQ(options.size(), 3u);
  // GRAYED and INACTIVE are two states in the menu text, but a node has one flag for both:
  // sensitive is false either way.
  EXPECT_FALSE(options[0].sensitive) << "a grayed item";
  EXPECT_FALSE(options[1].sensitive) << "a disabled item takes no click either";
  ASSERT_EQ(options[2].kind, MenuNode::Kind::kPopup);
  ASSERT_EQ(options[2].children.size(), 2u);
  EXPECT_TRUE(options[2].children[0].checked);
  EXPECT_FALSE(options[2].children[1].checked);
  EXPECT_TRUE(options[2].children[1].sensitive);
}

TEST_F(MenuModelTest, FollowsTheProgramsChanges) {
  // MF_BYCOMMAND searches the nested popups too: the ids are given with the bar's handle although
  // 40029 sits two levels down.
  CheckMenuItem(menu_, 40029, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(menu_, 40030, MF_BYCOMMAND | MF_CHECKED);
  EnableMenuItem(menu_, 40007, MF_BYCOMMAND | MF_ENABLED);
  ModifyMenu(menu_, 40007, MF_BYCOMMAND | MF_STRING, 40007, "Solve (ready)");
  // ReadMenu returns a snapshot, so it has to run after the changes. A vector read earlier would
  // still show the old marks.
  const std::vector<MenuNode> bar = ReadMenu(menu_);
  const MenuNode& solve = bar[1].children[0];
  EXPECT_TRUE(solve.sensitive);
  EXPECT_EQ(solve.label, "Solve (ready)");
  EXPECT_FALSE(bar[1].children[2].children[0].checked);
  EXPECT_TRUE(bar[1].children[2].children[1].checked);
}

TEST_F(MenuModelTest, MarksRadioItems) {
  MENUITEMINFO info;
  // Only the type is masked in, so the item's text, id and state are left out of the change. The 0
  // passed to SetMenuItemInfo means 40030 is a command id and not a position.
  info.fMask = MIIM_FTYPE;
  info.fType = MFT_STRING | MFT_RADIOCHECK;
  ASSERT_NE(SetMenuItemInfo(menu_, 40030, 0, &info), 0);
  EXPECT_TRUE(ReadMenu(menu_)[1].children[2].children[1].radio);
  EXPECT_FALSE(ReadMenu(menu_)[1].children[2].children[0].radio);
}

TEST(MenuModel, ABadHandleReadsAsNoItems) {
  EXPECT_TRUE(ReadMenu(nullptr).empty());
  // After DestroyMenu the handle is still not null, so a null check alone would not catch it.
  HMENU menu = CreateMenu();
  DestroyMenu(menu);
  EXPECT_TRUE(ReadMenu(menu).empty());
}

TEST_F(MenuModelTest, MarksTextAndStateChangesKeepTheShape) {
  const std::vector<MenuNode> before = ReadMenu(menu_);
  CheckMenuItem(menu_, 40030, MF_BYCOMMAND | MF_CHECKED);
  EnableMenuItem(menu_, 40011, MF_BYCOMMAND | MF_GRAYED);
  // Neither the old nor the new text has a tab, so the shortcut stays empty and only the label
  // differs.
  ModifyMenu(menu_, 40007, MF_BYCOMMAND | MF_STRING, 40007, "Loading 40%");
  EXPECT_TRUE(SameShape(before, ReadMenu(menu_)));
}

// Every case changes its own copy loaded from the same text, so changes do not pile up and a
// difference from the fixture's menu comes from that one change.
TEST_F(MenuModelTest, ItemsAddedRemovedOrRenumberedChangeTheShape) {
  const std::vector<MenuNode> before = ReadMenu(menu_);
  struct Case {
    const char* name;
    void (*change)(HMENU);
  };
  // The first case reaches File by position, the others use command ids. The last one changes the
  // label as well, but a new label alone keeps the shape, so it is Ctrl+O turning into F3 that
  // must count.
  const Case cases[] = {
      {"appended to a popup",
       [](HMENU m) { AppendMenu(GetSubMenu(m, 0), MF_STRING, 40050, "New"); }},
      {"deleted from a nested popup",
       [](HMENU m) { DeleteMenu(m, 40030, MF_BYCOMMAND); }},
      {"another command id",
       [](HMENU m) { ModifyMenu(m, 40011, MF_BYCOMMAND | MF_STRING, 40051, "Exit"); }},
      {"a separator for an item",
       [](HMENU m) { ModifyMenu(m, 40011, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr); }},
      {"another shortcut text",
       [](HMENU m) { ModifyMenu(m, 40018, MF_BYCOMMAND | MF_STRING, 40018, "Open\tF3"); }},
  };
  for (const Case& c : cases) {
    HMENU menu = LoadMenuFromText(kMenu);
    ASSERT_NE(menu, nullptr);
    c.change(menu);
    EXPECT_FALSE(SameShape(before, ReadMenu(menu))) << c.name;
    DestroyMenu(menu);
  }
}

TEST_F(MenuModelTest, EachCommandShowsItsFirstAcceleratorKey) {
  // 40011 has two entries, and the one listed first, Ctrl+Shift+Q, is the one to show.
  const HACCEL table = LoadAcceleratorsFromText(R"(
    BEGIN
      VK_F1, 40029, VIRTKEY
      "Q", 40011, VIRTKEY, CONTROL, SHIFT
      "X", 40011, VIRTKEY, ALT
      "5", 40007, VIRTKEY, CONTROL
    END)");
  ASSERT_NE(table, nullptr);
  const std::vector<MenuNode> bar = ReadMenu(menu_, table);
  const MenuNode& exit = bar[0].children[2];
  EXPECT_EQ(exit.acceleratorKey, static_cast<UINT>('Q'));
  // The entry is also marked VIRTKEY, but that flag is not part of the modifiers: just the keys
  // held down are.
  EXPECT_EQ(exit.acceleratorModifiers, FCONTROL | FSHIFT);
  EXPECT_EQ(bar[0].children[0].acceleratorKey, 0u) << "Open Cube has no key";
  EXPECT_EQ(bar[1].children[0].acceleratorKey, static_cast<UINT>('5')) << "grayed, still shown";
  EXPECT_EQ(bar[1].children[2].children[0].acceleratorKey, VK_F1) << "inside a popup";
  EXPECT_EQ(bar[1].children[2].children[0].acceleratorModifiers, 0);
  // Another table is another shape: the bar is built again with the new keys.
  EXPECT_FALSE(SameShape(bar, ReadMenu(menu_)));
  // Reading again with the same table gives the same shape, so the table must live until this last
  // read.
  EXPECT_TRUE(SameShape(bar, ReadMenu(menu_, table)));
  DestroyAcceleratorTable(table);
}

// A keysym of 0 stands for a virtual key that has none.
struct KeysymCase {
  UINT virtualKey;
  std::uint32_t keysym;
};

TEST(KeysymOfVirtualKey, NamesTheKeysAShortcutUses) {
  const KeysymCase cases[] = {
      {'O', 'o'}, {'Z', 'z'}, {'7', '7'}, {VK_F1, 0xFFBE}, {VK_F10, 0xFFC7},
      {VK_ESCAPE, 0xFF1B}, {VK_RETURN, 0xFF0D}, {VK_DELETE, 0xFFFF}, {0xE5, 0},
  };
  for (const KeysymCase& c : cases) {
    EXPECT_EQ(KeysymOfVirtualKey(c.virtualKey), c.keysym) << c.virtualKey;
    // What the toolkit shows is the key the program reads back from it.
    if (c.keysym != 0) {
      // The round trip also undoes the case change: 'O' gives the keysym 'o', which translates
      // back to 'O'.
      EXPECT_EQ(TranslateKey(c.keysym, 0, false).virtualKey, c.virtualKey);
    }
  }
}

TEST(MnemonicLabel, ConvertsMarksAndSplitsTheShortcut) {
  struct Case {
    const char* text;
    const char* label;
    const char* shortcut;
  };
  // GTK marks a mnemonic with an underscore, so a real underscore is doubled, while "&&" becomes
  // one plain ampersand. An ampersand with nothing after it is dropped, and what follows the tab
  // goes to the shortcut.
  const Case cases[] = {
      {"&File", "_File", ""},
      {"Save && Quit", "Save & Quit", ""},
      {"snake_case", "snake__case", ""},
      {"E&xit\tAlt+F4", "E_xit", "Alt+F4"},
      {"Trailing&", "Trailing", ""},
      {"\tOnly", "", "Only"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The old content shows that the shortcut is overwritten even when the text has no tab.
    std::string shortcut = "stale";
    EXPECT_EQ(MnemonicLabel(c.text, &shortcut), c.label) << c.text;
    EXPECT_EQ(shortcut, c.shortcut) << c.text;
  }
}

TEST(TranslateKey, GivesTheVirtualKeyAndTheCharacterTyped) {
  struct Case {
    const char* name;
    std::uint32_t keysym;
    char32_t typed;
    bool control;
    UINT virtualKey;
    char32_t character;
  };
  // A keysym of 0x01000000 plus a code point means that character, so 0x010003B1 types 0x3B1,
  // while 0x01110000 lies one past 0x10FFFF and types nothing. Control turns a letter into its
  // place in the alphabet, A to 1 and Z to 26, but leaves digits alone. The typed value is not
  // always followed: Delete drops the 0x7F it is given, and Shift+Tab yields a tab from 0.
  const Case cases[] = {
      {"small letter", 'a', U'a', false, 'A', U'a'},
      {"capital letter", 'S', U'S', false, 'S', U'S'},
      {"digit", '7', U'7', false, '7', U'7'},
      {"keypad digit", 0xFFB7, U'7', false, 0x67, U'7'},
      {"space", ' ', U' ', false, VK_SPACE, U' '},
      {"punctuation", '!', U'!', false, 0, U'!'},
      {"Latin-1 letter", 0xE9, 0xE9, false, 0, 0xE9},
      {"code point keysym", 0x010003B1, 0x3B1, false, 0, 0x3B1},
      {"Return", 0xFF0D, U'\r', false, VK_RETURN, U'\r'},
      {"keypad Enter", 0xFF8D, U'\r', false, VK_RETURN, U'\r'},
      {"BackSpace", 0xFF08, U'\b', false, VK_BACK, U'\b'},
      {"Escape", 0xFF1B, 0x1B, false, VK_ESCAPE, 0x1B},
      {"Shift+Tab", 0xFE20, 0, false, VK_TAB, U'\t'},
      {"Delete types nothing", 0xFFFF, 0x7F, false, VK_DELETE, 0},
      {"arrow", 0xFF51, 0, false, VK_LEFT, 0},
      {"F1", 0xFFBE, 0, false, VK_F1, 0},
      {"F10", kKeysymF10, 0, false, VK_F10, 0},
      {"shift", 0xFFE1, 0, false, VK_SHIFT, 0},
      {"alt", 0xFFE9, 0, false, VK_MENU, 0},
      {"Ctrl+A types its control character", 'a', U'a', true, 'A', 1},
      {"Ctrl+Z", 'Z', U'Z', true, 'Z', 26},
      {"Ctrl+7 types the digit", '7', U'7', true, '7', U'7'},
      {"other keys: what the toolkit says", 0x13BD, 0x153, false, 0, 0x153},
      {"dead key types nothing", 0xFE50, 0, false, 0, 0},
      {"surrogate keysym", 0x0100D800, 0, false, 0, 0},
      {"past the last code point", 0x01110000, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    const KeyMeaning meaning = TranslateKey(c.keysym, c.typed, c.control);
    EXPECT_EQ(meaning.virtualKey, c.virtualKey) << c.name;
    EXPECT_EQ(static_cast<std::uint32_t>(meaning.character), static_cast<std::uint32_t>(c.character))
        << c.name;
  }
}

}  // namespace
}  // namespace quorb::platform::gtk
