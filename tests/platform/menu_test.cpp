// Menus: loading the menu resource form, check marks, graying and text changes with their
// previous-state results, and a click on an item through the message path, which a grayed item
// never turns into a command.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/detail/menu_resource.h"
#include "platform_test_support.h"

namespace quorb::platform::testing {
namespace {

// The layout of the program's main menu, in the resource form.
constexpr const char* kMainMenu = R"menu(
101 MENU
BEGIN
  POPUP "File"
  BEGIN
    MENUITEM "Open Cube", 40018
    MENUITEM "Save Cube As", 40019
    MENUITEM SEPARATOR
    MENUITEM "Exit", 40011
  END
  POPUP "Options"
  BEGIN
    MENUITEM "Reset", 40005
    MENUITEM "Mix", 40006
    MENUITEM "Solve", 40007, GRAYED
    MENUITEM "Step Solve (S)", 40020, GRAYED
    POPUP "Solve Parameters"
    BEGIN
      MENUITEM "Under 2 Seconds", 40029, CHECKED
      MENUITEM "Under 10 Seconds", 40030
      MENUITEM "Under 10 Minutes", 40031
      MENUITEM SEPARATOR
      MENUITEM "----------OR----------", 40038, GRAYED
      MENUITEM SEPARATOR
      MENUITEM "Under 20 Moves", 40032, CHECKED
      MENUITEM "Under 15 Moves", 40033
      MENUITEM "Under 10 Moves", 40034
      MENUITEM "Best Solution", 40035
    END
    MENUITEM SEPARATOR
    MENUITEM "Learn to Solve", 40009
    MENUITEM "Step Examples", 40039
    MENUITEM SEPARATOR
    MENUITEM "Colors", 40008
    MENUITEM "Multi Angles", 40010
    MENUITEM "Resize Buffer", 40022
    MENUITEM "Display Axis", 40012
    POPUP "Rotate Side Style"
    BEGIN
      MENUITEM "Drag", 40036, CHECKED
      MENUITEM "Arrow", 40037
    END
    POPUP "Turn Style"
    BEGIN
      MENUITEM "2-Axis", 40026
      MENUITEM "Drag", 40027, CHECKED
    END
    MENUITEM SEPARATOR
    MENUITEM "Start Timer", 40023
    MENUITEM "Pause Timer", 40024
    MENUITEM "Clear Timer", 40025
  END
  POPUP "Help"
  BEGIN
    MENUITEM "About", 40021
  END
END
)menu";

// The menu is a live handle built from kMainMenu for each test, so a test may change items freely
// without affecting the next one. Attaching it to a window hands it over: destroying the window
// destroys the menu too, and the clean-up has to allow for both cases.
class MenuTest : public PlatformTest {
 protected:
  void SetUp() override {
    // The base runs first because it installs the headless backend and empties the message log
    // before the menu is built.
    PlatformTest::SetUp();
    menu_ = LoadMenuFromText(kMainMenu);
    // A fatal failure in SetUp keeps the test body from running, so the tests use menu_ without
    // checking it again.
    ASSERT_NE(menu_, nullptr);
  }
  // The base destroys the test's windows first, and a window takes its attached menu with it.
  // IsMenu then tells whether the menu is still there: it is for tests that never attached it, and
  // it is gone for those that did. Without the check, an attached menu would be destroyed twice.
  void TearDown() override {
    PlatformTest::TearDown();
    if (IsMenu(menu_)) DestroyMenu(menu_);
  }
  HMENU menu_ = nullptr;
};

// The expected state is compared as a whole, not masked, so an unexpected extra flag also fails
// the case.
struct StateCase {
  UINT id;
  UINT state;
  const char* text;
};

// Items are looked up in two ways here. MF_BYPOSITION counts from zero within one menu, separators
// included, while MF_BYCOMMAND searches by id and also descends into nested popups.
TEST_F(MenuTest, TheResourceFormGivesEveryItemItsIdStateAndText) {
  EXPECT_EQ(GetMenuItemCount(menu_), 3);
  HMENU options = GetSubMenu(menu_, 1);
  ASSERT_NE(options, nullptr);
  // The 19 entries are the direct children of Options: commands, separators and three popups. The
  // items inside those popups are not counted.
  EXPECT_EQ(GetMenuItemCount(options), 19);
  EXPECT_EQ(GetMenuItemText(menu_, 1, MF_BYPOSITION), "Options");
  // For a popup the state carries the flags in the low byte and the number of its items in the
  // next one. With 19 items, 0x13, and MF_POPUP, 0x10, the value is 0x1310.
  EXPECT_EQ(GetMenuState(menu_, 1, MF_BYPOSITION), MF_POPUP | (19u << 8));
  EXPECT_EQ(GetMenuState(GetSubMenu(menu_, 0), 2, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuItemID(options, 1), 40006u);
  EXPECT_EQ(GetMenuItemID(options, 4), kMenuItemNotFound) << "a popup has no command";
  // MF_ENABLED and MF_UNCHECKED are both zero, so the rows written with them and the rows written
  // with 0 expect the same thing: no flag set. Two items share the text "Drag" and only their ids,
  // 40036 and 40027, tell them apart.
  const StateCase cases[] = {
      {40018, MF_UNCHECKED | MF_ENABLED, "Open Cube"},
      {40011, MF_ENABLED, "Exit"},
      {40007, MF_GRAYED, "Solve"},
      {40020, MF_GRAYED, "Step Solve (S)"},
      {40029, MF_CHECKED, "Under 2 Seconds"},
      {40038, MF_GRAYED, "----------OR----------"},
      {40032, MF_CHECKED, "Under 20 Moves"},
      {40035, 0, "Best Solution"},
      {40036, MF_CHECKED, "Drag"},
      {40027, MF_CHECKED, "Drag"},
      {40021, 0, "About"},
  };
  // Each lookup starts at the bar, though the items lie one or two popups deeper; 40029, for
  // example, is inside Solve Parameters inside Options. The trace adds the id to a failure
  // message, since the loop shares its checks among all cases.
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(GetMenuState(menu_, c.id, MF_BYCOMMAND), c.state);
    EXPECT_EQ(GetMenuItemText(menu_, c.id, MF_BYCOMMAND), c.text);
    char buffer[64];
    // The returned length leaves out the terminating zero. The longest text here has 22
    // characters, so the 64 bytes never cut one short.
    EXPECT_EQ(GetMenuString(menu_, c.id, buffer, sizeof(buffer), MF_BYCOMMAND),
              static_cast<int>(std::string(c.text).size()));
    EXPECT_STREQ(buffer, c.text);
  }
  EXPECT_EQ(GetMenuState(menu_, 49999, MF_BYCOMMAND), kMenuItemNotFound);
}

// The steps build on each other: each call returns the state left by the call before it, so
// reordering them changes the expected results.
TEST_F(MenuTest, CheckAndEnableReturnThePreviousState) {
  EXPECT_EQ(CheckMenuItem(menu_, 40029, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(menu_, 40031, MF_CHECKED), MF_UNCHECKED);
  // The same call as the line above now reports MF_CHECKED, which shows that the result is the
  // state before the call and not the one just set.
  EXPECT_EQ(CheckMenuItem(menu_, 40031, MF_CHECKED), MF_CHECKED);
  EXPECT_EQ(GetMenuState(menu_, 40029, MF_BYCOMMAND), 0u);
  EXPECT_EQ(GetMenuState(menu_, 40031, MF_BYCOMMAND), MF_CHECKED);
  // EnableMenuItem returns a signed BOOL, hence the casts of the flags. This is also why an
  // unknown id gives -1 here, where CheckMenuItem gives kMenuItemNotFound.
  EXPECT_EQ(EnableMenuItem(menu_, 40007, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(menu_, 40007, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(menu_, 40007, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(menu_, 49999, MF_CHECKED), kMenuItemNotFound);
  EXPECT_EQ(EnableMenuItem(menu_, 49999, MF_GRAYED), -1);
  // By position, in the popup that holds it.
  HMENU parameters = GetSubMenu(GetSubMenu(menu_, 1), 4);
  // Position 2 in Solve Parameters is 40031, after 40029 and 40030. It was checked by command
  // above, so the previous state is MF_CHECKED, and the lookup by id that follows sees the change
  // made by position.
  EXPECT_EQ(CheckMenuItem(parameters, 2, MF_BYPOSITION | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(GetMenuState(menu_, 40031, MF_BYCOMMAND), 0u);
}

TEST_F(MenuTest, ItemTextsChangeWithModifyMenuAndSetMenuItemInfo) {
  // ModifyMenu replaces the flags along with the text, so MF_GRAYED has to be passed again to keep
  // the item gray. Leaving it out would enable the item.
  ASSERT_NE(ModifyMenu(menu_, 40007, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 40007, "Solve - 53%"),
            0);
  EXPECT_EQ(GetMenuItemText(menu_, 40007, MF_BYCOMMAND), "Solve - 53%");
  EXPECT_EQ(GetMenuState(menu_, 40007, MF_BYCOMMAND), MF_GRAYED);

  MENUITEMINFO info;
  // The mask picks which fields are used: here the text and the state change and the id stays
  // 40020. Writing MFS_ENABLED clears the gray flag the item had from the resource.
  info.fMask = MIIM_STRING | MIIM_STATE;
  char text[] = "Step Solve";
  info.dwTypeData = text;
  info.fState = MFS_ENABLED;
  ASSERT_NE(SetMenuItemInfo(menu_, 40020, 0, &info), 0);
  EXPECT_EQ(GetMenuItemText(menu_, 40020, MF_BYCOMMAND), "Step Solve");
  EXPECT_EQ(GetMenuState(menu_, 40020, MF_BYCOMMAND), MF_ENABLED);

  MENUITEMINFO read;
  read.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE;
  // Five bytes hold four characters and the terminator, so "Step Solve" comes back as "Step". On
  // return cch is no longer the buffer size but the full text length, 10, from which a caller can
  // tell that the text was cut.
  char buffer[5];
  read.dwTypeData = buffer;
  read.cch = sizeof(buffer);
  ASSERT_NE(GetMenuItemInfo(menu_, 40020, 0, &read), 0);
  EXPECT_STREQ(buffer, "Step");
  EXPECT_EQ(read.cch, 10u);
  EXPECT_EQ(read.wID, 40020u);
  EXPECT_EQ(read.fState, 0u);

  // The calls above leave cbSize as declared and are expected to succeed; a size of 8 must make
  // the call fail.
  MENUITEMINFO wrongSize;
  wrongSize.cbSize = 8;
  EXPECT_EQ(SetMenuItemInfo(menu_, 40020, 0, &wrongSize), 0);
  EXPECT_EQ(ModifyMenu(menu_, 49999, MF_BYCOMMAND | MF_STRING, 1, "x"), 0);
}

// Menus form a tree: a popup can't contain itself or a menu above it, and it can't hang in two
// places. Otherwise a search by command could run forever, or destroying one parent could leave
// another with a dead popup.
TEST_F(MenuTest, MenusBuiltByCallsRefuseLoops) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  ASSERT_NE(AppendMenu(popup, MF_STRING, 5, "Five"), 0);
  ASSERT_NE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr), 0);
  // Inserting at position 0 moves the existing items down, so the order becomes Four, Five,
  // separator.
  ASSERT_NE(InsertMenu(popup, 0, MF_BYPOSITION | MF_STRING | MF_CHECKED, 4, "Four"), 0);
  // With MF_POPUP the id argument carries the popup's handle. From here on the popup belongs to
  // the bar.
  ASSERT_NE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Numbers"), 0);
  EXPECT_EQ(GetMenuItemID(popup, 0), 4u);
  // The bar itself has no item 4; the search finds it inside the popup.
  EXPECT_EQ(GetMenuState(bar, 4, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Self"), 0);
  // The bar already holds this popup, so adding the bar to it would close a circle of two menus.
  EXPECT_EQ(AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(bar), "Parent"), 0);
  EXPECT_EQ(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Twice"), 0);
  EXPECT_NE(DeleteMenu(bar, 0, MF_BYPOSITION), 0);
  EXPECT_FALSE(IsMenu(popup)) << "deleting a popup item destroys the popup";
  EXPECT_NE(DestroyMenu(bar), 0);
  // A destroyed handle is recognized: destroying it again, counting its items and appending to it
  // all fail with their error results.
  EXPECT_EQ(DestroyMenu(bar), 0);
  EXPECT_EQ(GetMenuItemCount(bar), -1);
  EXPECT_EQ(AppendMenu(bar, MF_STRING, 1, "x"), 0);
}

// The name becomes part of the test's name, for which GoogleTest requires unique names without
// spaces or punctuation.
struct BadMenuCase {
  const char* name;
  const char* text;
};

class BadMenuResourceTest : public PlatformTest,
                            public ::testing::WithParamInterface<BadMenuCase> {};

// The text goes through the parser and through the loader, so a refusal must show up both as an
// empty optional and as a null handle, with no partly built menu returned.
TEST_P(BadMenuResourceTest, IsRefusedWithoutAMenu) {
  EXPECT_FALSE(detail::ParseMenuResource(GetParam().text).has_value());
  EXPECT_EQ(LoadMenuFromText(GetParam().text), nullptr);
}

// Wraps one item in the given number of popups, with as many END as BEGIN, so only the depth can
// make the text fail. A depth of 2 gives two nested popups with the item in the inner one.
std::string DeepMenu(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "POPUP \"p\" BEGIN ";
  text += "MENUITEM \"x\", 1 ";
  for (int i = 0; i < depth; ++i) text += "END ";
  return text;
}

// The case below keeps only a pointer into this string, so it must live as long as the tests do.
// It is defined above the suite so that it is initialized first. Depth 17 is one more than the
// deepest accepted menu, 16.
const std::string kTooDeep = DeepMenu(17);

// An id must fit in 16 bits, because WM_COMMAND carries it in the low word of wParam; 70000 is
// above the limit of 65535. "12ab" must be refused whole instead of being read as 12.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadMenuResourceTest,
    ::testing::Values(BadMenuCase{"UnterminatedText", "MENUITEM \"Open, 1"},
                      BadMenuCase{"MissingEnd", "POPUP \"File\" BEGIN MENUITEM \"Exit\", 1"},
                      BadMenuCase{"StrayEnd", "MENUITEM \"Exit\", 1 END"},
                      BadMenuCase{"UnknownStatement", "BUTTON \"Exit\", 1"},
                      BadMenuCase{"MissingId", "MENUITEM \"Exit\""},
                      BadMenuCase{"IdTooLarge", "MENUITEM \"Exit\", 70000"},
                      BadMenuCase{"IdWithLetters", "MENUITEM \"Exit\", 12ab"},
                      BadMenuCase{"UnknownOption", "MENUITEM \"Exit\", 1, SHINY"},
                      BadMenuCase{"TrailingComma", "MENUITEM \"Exit\", 1,"},
                      BadMenuCase{"PopupWithoutBlock", "POPUP \"File\" MENUITEM \"Exit\", 1"},
                      BadMenuCase{"ControlBytes", "\x01\x02\xff"},
                      BadMenuCase{"TooDeep", kTooDeep.c_str()},
                      BadMenuCase{"HeadingWithoutMenu", "101 BEGIN END"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(MenuResource, AcceptsCommentsBracesAndEscapes) {
  // Doubled quotes stand for one quote, and the backslash and t reach the parser as two characters
  // that become a tab. The hexadecimal 0x10 gives id 16, and the options need no commas between
  // them. The newline after "# end" matters: it ends the comment, so that the closing braces are
  // still read.
  const auto items = detail::ParseMenuResource(
      "// the bar\n{ POPUP \"A\"\"B\" { MENUITEM \"x\\ty\", 0x10 CHECKED GRAYED # end\n } }");
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ((*items)[0].text, "A\"B");
  ASSERT_EQ((*items)[0].items.size(), 1u);
  EXPECT_EQ((*items)[0].items[0].text, "x\ty");
  EXPECT_EQ((*items)[0].items[0].id, 16u);
  EXPECT_EQ((*items)[0].items[0].flags, MF_CHECKED | MF_GRAYED);
  EXPECT_TRUE(detail::ParseMenuResource("").has_value());
  EXPECT_TRUE(detail::ParseMenuResource(DeepMenu(16)).has_value());
}

// MenuCommand acts like a user's click: the window hears that the menu opens, and the command
// itself waits in the queue until messages are dispatched.
TEST_F(MenuTest, AClickOnAnEnabledItemPostsItsCommand) {
  HWND w = topLevel("Quorb Cube", WS_OVERLAPPEDWINDOW, 400, 424, menu_);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetMenu(w), menu_);
  // Messages from creating the window are handled and dropped here, so the log holds only what the
  // click causes.
  DispatchPendingMessages();
  MessageLog::instance().clear();
  ASSERT_TRUE(input::MenuCommand(w, 40006));
  EXPECT_TRUE(RecordsOf(w, WM_COMMAND).empty()) << "posted, not sent";
  DispatchPendingMessages();
  EXPECT_EQ(MessagesTo(w, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
            (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
  const auto commands = RecordsOf(w, WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  // The low word is the item's id. A zero high word and a zero lParam mark the command as coming
  // from a menu, not from an accelerator or a control.
  EXPECT_EQ(LOWORD(commands[0].wParam), 40006);
  EXPECT_EQ(HIWORD(commands[0].wParam), 0);
  EXPECT_EQ(commands[0].lParam, 0);
  const auto popups = RecordsOf(w, WM_INITMENUPOPUP);
  // Mix lies directly in Options, so just one popup opens. The low word of lParam is the position
  // of Options in the bar, 1.
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HMENU>(popups[0].wParam), GetSubMenu(menu_, 1));
  EXPECT_EQ(LOWORD(popups[0].lParam), 1);
}

TEST_F(MenuTest, GrayedDisabledAndMissingItemsInjectNothing) {
  HWND w = topLevel("Quorb Cube", WS_OVERLAPPEDWINDOW, 400, 424, menu_);
  DispatchPendingMessages();
  EXPECT_FALSE(input::MenuCommand(w, 40007)) << "Solve starts grayed";
  EXPECT_FALSE(input::MenuCommand(w, 40038)) << "a grayed label";
  EXPECT_FALSE(input::MenuCommand(w, 49999));
  // Reset starts enabled, so this covers an item that is disabled without being grayed.
  EnableMenuItem(menu_, 40005, MF_DISABLED);
  EXPECT_FALSE(input::MenuCommand(w, 40005));
  // An item inside a grayed popup cannot be reached either.
  EnableMenuItem(GetSubMenu(menu_, 1), 4, MF_BYPOSITION | MF_GRAYED);
  // Item 40030 is itself enabled; only the popup around it is grayed, so the check has to cover
  // the whole path to an item.
  EXPECT_FALSE(input::MenuCommand(w, 40030));
  // Commands are posted, so the queue must be emptied before the log can show that none was sent.
  DispatchPendingMessages();
  EXPECT_TRUE(RecordsOf(w, WM_COMMAND).empty());
  // The same item works once it is enabled, which proves that the refusals above came from its
  // state and not from the window or the lookup.
  EnableMenuItem(menu_, 40007, MF_ENABLED);
  EXPECT_TRUE(input::MenuCommand(w, 40007));
  DispatchPendingMessages();
  ASSERT_EQ(RecordsOf(w, WM_COMMAND).size(), 1u);
  EXPECT_EQ(LOWORD(RecordsOf(w, WM_COMMAND)[0].wParam), 40007);
}

// Solve starts grayed and is enabled only by the handler for WM_INITMENUPOPUP. MenuCommand must
// therefore deliver that message before it returns, and check the item afterwards; checking first
// would refuse the click.
TEST_F(MenuTest, TheStateIsReadAfterTheMenuOpens) {
  HWND w = topLevel("Quorb Cube", WS_OVERLAPPEDWINDOW, 400, 424, menu_);
  MessageLog::instance().setHandler(
      [this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITMENUPOPUP) EnableMenuItem(menu_, 40007, MF_ENABLED);
        // No result is given, so the message still gets its default handling.
        return std::nullopt;
      });
  EXPECT_TRUE(input::MenuCommand(w, 40007));
}

// The worker changes the text eleven times, from 0% to 100% in steps of 10, each time repeating
// MF_GRAYED. The last call leaves that flag out, which enables the item.
TEST_F(MenuTest, ChangesFromAnotherThreadAreSeenAtOnce) {
  HWND w = topLevel("Quorb Cube", WS_OVERLAPPEDWINDOW, 400, 424, menu_);
  std::thread worker([this] {
    for (int percent = 0; percent <= 100; percent += 10) {
      const std::string text = "Solve - " + std::to_string(percent) + "%";
      ModifyMenu(menu_, 40007, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 40007, text.c_str());
    }
    ModifyMenu(menu_, 40007, MF_BYCOMMAND | MF_STRING, 40007, "Solve");
  });
  // The join orders the worker's last change before the reads below, so they can expect one exact
  // text and state.
  worker.join();
  EXPECT_EQ(GetMenuItemText(menu_, 40007, MF_BYCOMMAND), "Solve");
  EXPECT_EQ(GetMenuState(menu_, 40007, MF_BYCOMMAND), MF_ENABLED);
  EXPECT_TRUE(input::MenuCommand(w, 40007));
}

TEST_F(MenuTest, AttachingAMenuTakesItsBarFromTheClientArea) {
  HWND w = topLevel("Plain", WS_OVERLAPPEDWINDOW, 400, 424);
  RECT client;
  GetClientRect(w, &client);
  // The frame and caption take 27 of the 424 pixels, leaving 397. The menu bar takes 19 more,
  // which gives the 378 expected after SetMenu.
  EXPECT_EQ(client.bottom, 397);
  // Emptying the log here means that the one WM_SIZE counted below can only come from attaching
  // the menu.
  MessageLog::instance().clear();
  ASSERT_NE(SetMenu(w, menu_), 0);
  GetClientRect(w, &client);
  EXPECT_EQ(client.bottom, 378);
  const auto sizes = RecordsOf(w, WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(HIWORD(sizes[0].lParam), 378);
}

// A mnemonic of 0 means that the text names no key.
struct MnemonicCase {
  const char* text;
  const char* shown;
  char mnemonic;
};

// A single & marks the next character, and the key is reported in upper case, so "E&xit" gives
// 'X'. A pair stands for one visible & and marks nothing: in "R&&D &menu" the pair is passed over
// and the key is 'M'. An & at the end has nothing to mark and stays in the text.
TEST(MenuMnemonics, TheMarkIsTakenOutAndNamesTheKey) {
  const MnemonicCase cases[] = {
      {"&File", "File", 'F'},         {"E&xit", "Exit", 'X'},
      {"Open Cube", "Open Cube", 0},  {"Save && Quit", "Save & Quit", 0},
      {"R&&D &menu", "R&D menu", 'M'}, {"Trailing&", "Trailing&", 0},
  };
  for (const MnemonicCase& c : cases) {
    EXPECT_EQ(MenuTextShown(c.text), c.shown) << c.text;
    EXPECT_EQ(MenuMnemonic(c.text), c.mnemonic) << c.text;
  }
}

TEST_F(MenuTest, DestroyingTheWindowFreesItsMenu) {
  HWND w = topLevel("Plain", WS_OVERLAPPEDWINDOW, 400, 424);
  ASSERT_NE(SetMenu(w, menu_), 0);
  // The window is destroyed before the fixture cleans up, so both clean-up steps meet handles that
  // are already dead; the IsWindow and IsMenu checks there skip them.
  DestroyWindow(w);
  EXPECT_FALSE(IsMenu(menu_));
}

}  // namespace
}  // namespace quorb::platform::testing
