// The About window end to end: opened by the About menu command, closed by its close box and
// clicked at, through the program's messages on the headless backend.
#include "windows/about_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/cube_model.h"
#include "platform/gdi.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "program_session.h"
#include "secondary_window_test.h"
#include "state/program_objects.h"
#include "window_classes.h"
#include "windows/signature.h"

namespace quorb {
namespace {

using testing::ProgramSession;
using testing::RgbOf;
using testing::WindowPicture;

constexpr unsigned kAboutCommand = 40021;
// The address text's line, inside the link control at (0, 92), 254 x 16.
constexpr int kLinkX = 20;
constexpr int kLinkY = 100;

platform::HWND AboutWindow() {
  return platform::FindWindow(kAboutWindowClass, "About");
}

// The window at a client point of the About window, as the mouse would find it.
platform::HWND WindowAt(platform::HWND about, int x, int y) {
  platform::POINT point{x, y};
  platform::ClientToScreen(about, &point);
  return platform::WindowFromPoint(point);
}

std::string ClassOf(platform::HWND window) {
  char name[64] = {};
  platform::GetClassName(window, name, sizeof(name));
  return name;
}

class AboutWindowTest : public testing::SecondaryWindowTest {
 protected:
  void SetUp() override {
    SecondaryWindowTest::SetUp();
    savedFace = platform::GetSysColor(platform::COLOR_BTNFACE);
  }
  void TearDown() override {
    SecondaryWindowTest::TearDown();
    const int index = platform::COLOR_BTNFACE;
    platform::SetSysColors(1, &index, &savedFace);
  }
  void SetFace(platform::COLORREF color) {
    const int index = platform::COLOR_BTNFACE;
    platform::SetSysColors(1, &index, &color);
  }

  platform::COLORREF savedFace = 0;
};

TEST_F(AboutWindowTest, AboutOpensOneCentredWindowWithItsClientSize) {
  program.Run("command 40021");
  const platform::HWND about = AboutWindow();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about, g_aboutWindow);
  EXPECT_TRUE(platform::IsWindowVisible(about));
  EXPECT_EQ(platform::headless::Install().window(about).title, "About");

  platform::RECT client;
  platform::GetClientRect(about, &client);
  EXPECT_EQ(client.right, 254);
  EXPECT_EQ(client.bottom, 108);
  platform::RECT outer;
  platform::GetWindowRect(about, &outer);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  EXPECT_GT(width, 254);  // a frame and a caption around the client area
  EXPECT_GT(height, 108);
  const platform::SIZE screen = platform::headless::Install().screenSize();
  EXPECT_EQ(outer.left, (screen.cx - width) / 2);
  EXPECT_EQ(outer.top, (screen.cy - height) / 2);

  // Chosen again while open: the same window, no second one.
  program.Run("command 40021");
  EXPECT_EQ(AboutWindow(), about);
  EXPECT_EQ(g_aboutWindow, about);
  EXPECT_EQ(program.Print("windows").find("About\nAbout"), std::string::npos);
}

// The main window owns About, which therefore stays above it (on the desktop, transient for
// it); the hidden owner owns the main window.
TEST_F(AboutWindowTest, TheMainWindowOwnsAboutAndTheHiddenOwnerOwnsTheMainWindow) {
  program.Run("command 40021");
  const platform::HWND about = AboutWindow();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(platform::GetParent(about), g_mainWindow);
  const platform::HWND owner = platform::GetParent(g_mainWindow);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner, g_hiddenOwner);
  EXPECT_EQ(platform::GetWindowTextString(owner), "Hidden Parent");
  EXPECT_FALSE(platform::IsWindowVisible(owner));
  EXPECT_NE(
      platform::GetWindowLongPtr(g_mainWindow, platform::GWL_EXSTYLE) & platform::WS_EX_APPWINDOW,
      0);

  // Reopened: a new About window under the same owners.
  program.Run("target About; close; command 40021");
  ASSERT_NE(AboutWindow(), nullptr);
  EXPECT_EQ(platform::GetParent(AboutWindow()), g_mainWindow);
  EXPECT_EQ(platform::GetParent(g_mainWindow), owner);
  EXPECT_EQ(g_hiddenOwner, owner);
}

// Esc and Enter close About as its close box does, also after a click on the address has given
// that the keyboard; other keys leave it open and the cube as it was.
TEST_F(AboutWindowTest, EscAndEnterCloseIt) {
  struct Case {
    const char* name;
    const char* key;
    bool clickAddressFirst;
    bool closes;
  };
  const std::string clickAddress = "mouse left down " + std::to_string(kLinkX) + " " +
                                   std::to_string(kLinkY) + "; mouse left up " +
                                   std::to_string(kLinkX) + " " + std::to_string(kLinkY);
  const Case cases[] = {
      {"Esc", "key \x1b", false, true},
      {"Enter", "key \r", false, true},
      {"Esc on the address", "key \x1b", true, true},
      {"Enter on the address", "key \r", true, true},
      {"a digit", "key 1", false, false},
      {"a letter on the address", "key u", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.Run("target main; command 40021; target About");
    ASSERT_NE(AboutWindow(), nullptr);
    if (c.clickAddressFirst) program.Run(clickAddress);
    program.Run(c.key);
    // The main window's title may still show the solver tables' progress.
    const std::string shown = program.Run("windows");
    EXPECT_EQ(shown.find("About\n") == std::string::npos, c.closes) << shown;
    EXPECT_NE(shown.find("Quorb Cube"), std::string::npos) << shown;
    EXPECT_EQ(AboutWindow() == nullptr, c.closes);
    EXPECT_EQ(g_aboutWindow == nullptr, c.closes);
    EXPECT_EQ(CubeModel, SolvedCube());
    EXPECT_FALSE(program.Ended());
    if (!c.closes) program.Run("close");
  }
}

TEST_F(AboutWindowTest, TheCloseBoxClosesItAndAboutOpensItAgainWithItsPicture) {
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening + 1));
    program.Run("command 40021");
    const platform::HWND about = AboutWindow();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(g_signaturePixels.has_value());
    EXPECT_EQ(g_signaturePixels->width, 207);
    // Ink at full strength shows where the picture goes.
    const ProgramSession::Picture picture = WindowPicture(about);
    int ink = 0;
    for (int y = 52; y < 92; ++y) {
      for (int x = 47; x < 254; ++x)
        ink += picture.Rgb(x, y) == SignaturePaletteColor(0, savedFace);
    }
    EXPECT_GT(ink, 100);

    program.Run("target About; close");
    EXPECT_EQ(AboutWindow(), nullptr);
    EXPECT_FALSE(platform::IsWindow(about));
    EXPECT_EQ(g_aboutWindow, nullptr);
    EXPECT_EQ(g_linkControl, nullptr);
    EXPECT_FALSE(g_signaturePixels.has_value());
  }
  EXPECT_FALSE(program.Ended());
}

TEST_F(AboutWindowTest, RepeatedActivationLeavesOneLinkControl) {
  program.Run("command 40021");
  const platform::HWND about = AboutWindow();
  ASSERT_NE(about, nullptr);
  for (int i = 0; i < 4; ++i) {
    platform::input::Activate(g_mainWindow);
    platform::DispatchPendingMessages();
    platform::input::Activate(about);
    platform::DispatchPendingMessages();
  }
  EXPECT_EQ(platform::GetActiveWindow(), about);
  const platform::HWND link = WindowAt(about, kLinkX, kLinkY);
  ASSERT_NE(link, about);
  EXPECT_EQ(link, g_linkControl);
  EXPECT_EQ(ClassOf(link), "Edit");
  EXPECT_EQ(platform::GetParent(link), about);
  char text[64] = {};
  platform::GetWindowText(link, text, sizeof(text));
  EXPECT_STREQ(text, HomePageAddress());
  // Nothing under it: with it gone the point is the About window's own.
  platform::DestroyWindow(link);
  EXPECT_EQ(WindowAt(about, kLinkX, kLinkY), about);
  EXPECT_EQ(g_linkControl, nullptr);

  // A reopened window has a link control of its own again.
  program.Run("target About; close; command 40021");
  ASSERT_NE(AboutWindow(), nullptr);
  EXPECT_EQ(ClassOf(WindowAt(AboutWindow(), kLinkX, kLinkY)), "Edit");
}

TEST_F(AboutWindowTest, ThePictureIsDrawnAt47By52OnTheWindowsOwnBackground) {
  for (platform::COLORREF face : {platform::RGB(90, 140, 200), platform::RGB(240, 240, 240)}) {
    SCOPED_TRACE(std::to_string(face));
    SetFace(face);
    program.Run("command 40021");
    const platform::HWND about = AboutWindow();
    ASSERT_NE(about, nullptr);
    const ProgramSession::Picture shown = WindowPicture(about);
    ASSERT_EQ(shown.width, 254);
    // The window's background and the picture's background are the colour of now.
    EXPECT_EQ(shown.Rgb(2, 50), RgbOf(face));
    EXPECT_EQ(shown.Rgb(47, 52), RgbOf(face));
    EXPECT_EQ(shown.Rgb(253, 91), RgbOf(face));

    // Pixel for pixel the decoded resource, bottom row first, above the link control.
    const platform::HMODULE module = platform::GetModuleHandle(nullptr);
    const platform::HRSRC resource =
        platform::FindResource(module, platform::MAKEINTRESOURCE(107), "Sig");
    ASSERT_NE(resource, nullptr);
    const SignaturePicture expected =
        DecodeSignature(static_cast<const std::uint8_t*>(
                            platform::LockResource(platform::LoadResource(module, resource))),
                        platform::SizeofResource(module, resource), face);
    ASSERT_EQ(expected.width, 207);
    ASSERT_EQ(expected.height, 42);
    int different = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 207; ++x) {
        const std::uint32_t want = expected.pixels[static_cast<std::size_t>((41 - y) * 207 + x)];
        different += shown.Rgb(47 + x, 52 + y) != want;
      }
    }
    EXPECT_EQ(different, 0);
    program.Run("target About; close");
  }
}

TEST_F(AboutWindowTest, TheVersionStartsWhereTheCentredTitleEnds) {
  program.Run("command 40021");
  const platform::HWND about = AboutWindow();
  ASSERT_NE(about, nullptr);
  // The title's width in its font, measured as the window measures it.
  const platform::HFONT font = platform::CreateFont(
      37, 0, 0, 0, 700, false, false, false, platform::DEFAULT_CHARSET,
      platform::OUT_DEFAULT_PRECIS, platform::CLIP_DEFAULT_PRECIS, platform::PROOF_QUALITY,
      platform::DEFAULT_PITCH | platform::FF_DECORATIVE, "Arial");
  const platform::HDC measure = platform::GetDC(nullptr);
  platform::SelectObject(measure, font);
  platform::SIZE title;
  platform::GetTextExtentPoint32(measure, "Quorb Cube", 10, &title);
  platform::ReleaseDC(nullptr, measure);
  platform::DeleteObject(font);
  ASSERT_GT(title.cx, 100);
  const int titleLeft = (254 - title.cx) / 2;
  const int versionLeft = (title.cx + 254) / 2;

  const ProgramSession::Picture shown = WindowPicture(about);
  // Above row 20 all ink is the title's, within its centred extent.
  int firstTitleColumn = 254;
  int lastTitleColumn = -1;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 254; ++x) {
      if (!shown.Dark(x, y)) continue;
      firstTitleColumn = std::min(firstTitleColumn, x);
      lastTitleColumn = std::max(lastTitleColumn, x);
    }
  }
  EXPECT_GE(firstTitleColumn, titleLeft - 1);
  EXPECT_LE(firstTitleColumn, titleLeft + 4);
  EXPECT_LT(lastTitleColumn, versionLeft);
  EXPECT_GE(lastTitleColumn, versionLeft - 6);
  // "v1.0", 12 pixels high from row 20, starts at once right of it.
  int firstVersionColumn = 254;
  for (int y = 20; y < 34; ++y) {
    for (int x = versionLeft; x < 254; ++x) {
      if (shown.Dark(x, y)) firstVersionColumn = std::min(firstVersionColumn, x);
    }
  }
  EXPECT_LE(firstVersionColumn, versionLeft + 2);
}

TEST_F(AboutWindowTest, TheSubtitleIsCentredBetween27And228) {
  program.Run("command 40021");
  ASSERT_NE(AboutWindow(), nullptr);
  const ProgramSession::Picture shown = WindowPicture(AboutWindow());
  // Rows 40 to 50 hold only the subtitle's letters (the picture starts at 52).
  int left = 254;
  int right = -1;
  for (int y = 40; y < 51; ++y) {
    for (int x = 0; x < 254; ++x) {
      if (!shown.Dark(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  ASSERT_LT(left, right);
  EXPECT_GT(left, 27);
  EXPECT_LT(right, 228);
  EXPECT_NEAR((left + right) / 2.0, (27 + 228) / 2.0, 2.5);
}

TEST_F(AboutWindowTest, TheAddressIsInTheHighlightColourOnTheButtonFace) {
  const platform::COLORREF highlight = platform::GetSysColor(platform::COLOR_HIGHLIGHT);
  const platform::COLORREF face = platform::RGB(200, 230, 180);
  SetFace(face);
  program.Run("command 40021");
  ASSERT_NE(AboutWindow(), nullptr);
  const ProgramSession::Picture shown = WindowPicture(AboutWindow());
  int text = 0;
  int background = 0;
  for (int y = 92; y < 108; ++y) {
    for (int x = 0; x < 254; ++x) {
      text += shown.Rgb(x, y) == RgbOf(highlight);
      background += shown.Rgb(x, y) == RgbOf(face);
    }
  }
  EXPECT_GT(text, 40);
  EXPECT_GT(background, 254 * 16 / 2);
  // Past the end of the address the line is only button face.
  EXPECT_EQ(shown.Rgb(250, 100), RgbOf(face));
}

TEST_F(AboutWindowTest, ADoubleClickOnTheAddressOpensItOnceAndASingleClickNever) {
  program.Run("clock virtual; command 40021");
  ASSERT_NE(AboutWindow(), nullptr);
  platform::headless::HeadlessBackend& backend = platform::headless::Install();
  const std::string click = "mouse left down 20 100; mouse left up 20 100";

  program.Run("target About; " + click);
  EXPECT_TRUE(backend.openedAddresses().empty());
  // A second click long after the first is another single click.
  program.Run("wait 2000; " + click);
  EXPECT_TRUE(backend.openedAddresses().empty());
  // Double-clicking elsewhere in the window opens nothing either.
  program.Run(
      "wait 2000; mouse left down 120 10; mouse left up 120 10; "
      "mouse left down 120 10; mouse left up 120 10");
  EXPECT_TRUE(backend.openedAddresses().empty());

  program.Run("wait 2000; " + click + "; " + click);
  EXPECT_EQ(backend.openedAddresses(), std::vector<std::string>{HomePageAddress()});
  EXPECT_EQ(std::string(HomePageAddress()), QUORB_HOME_PAGE);
}

TEST_F(AboutWindowTest, AFailedOpeningLeavesAboutWorking) {
  // Another class of the same name whose windows refuse to be created takes the name first.
  if (!platform::UnregisterClass(kAboutWindowClass, g_instance) && g_hiddenOwner != nullptr &&
      platform::IsWindow(g_hiddenOwner)) {
    GTEST_SKIP() << "an earlier test in this process made the hidden owner, whose class stays";
  }
  ASSERT_TRUE(testing::RegisterRefusingClass(kAboutWindowClass));
  program.Run("command 40021");
  EXPECT_EQ(AboutWindow(), nullptr);
  EXPECT_EQ(g_aboutWindow, nullptr);
  ASSERT_TRUE(platform::UnregisterClass(kAboutWindowClass, g_instance));

  program.Run("command 40021");
  EXPECT_NE(AboutWindow(), nullptr);
  EXPECT_EQ(g_aboutWindow, AboutWindow());
}

}  // namespace
}  // namespace quorb
