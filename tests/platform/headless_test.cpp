// The headless backend as tests and scripts use it: message boxes recorded and answered, common
// dialogs answered from the queue, addresses recorded, screenshots written as PNG files that
// read back pixel for pixel, frames counted, and input injected as the messages a person causes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/png_file.h"
#include "platform_test_support.h"

namespace quorb::platform::testing {
namespace {

using HeadlessTest = PlatformTest;

// The thread id in the name keeps test processes running side by side off each other's files.
// Nothing is created here; the caller writes the file and removes it.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("quorb_platform_" + std::to_string(GetCurrentThreadId()) + "_" + name))
      .string();
}

TEST_F(HeadlessTest, MessageBoxesAreRecordedAndAnsweredWithTheirFirstButton) {
  HWND w = topLevel("Owner");
  // The answer follows the button set: OK for MB_OK, Yes for MB_YESNO and Retry for
  // MB_RETRYCANCEL.
  EXPECT_EQ(MessageBox(nullptr, "Cannot Init Window", "Error, Ending Program", MB_OK), IDOK);
  EXPECT_EQ(MessageBox(w, "Invalid Cube configuration", nullptr, MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(MessageBox(w, "Save first?", "Question", MB_YESNO), IDYES);
  // The handle 5 belongs to no window. The box is still shown and answered, but its record has no
  // owner.
  EXPECT_EQ(MessageBox(reinterpret_cast<HWND>(std::uintptr_t{5}), "x", "y", MB_RETRYCANCEL),
            IDRETRY);
  const auto boxes = backend().messageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].caption, "Error, Ending Program");
  EXPECT_EQ(boxes[0].text, "Cannot Init Window");
  EXPECT_EQ(boxes[0].owner, nullptr);
  EXPECT_EQ(boxes[1].caption, "Error") << "the default caption";
  EXPECT_EQ(boxes[1].owner, w);
  EXPECT_EQ(boxes[2].answer, IDYES);
  EXPECT_EQ(boxes[3].owner, nullptr) << "a bad owner is not kept";
}

// The description only points at the caller's buffer, so the buffer must outlive it. lStructSize
// keeps its default, which the dialogs accept; the tests for bad descriptions overwrite it. The
// filter is a list of name and pattern pairs ended by an empty string, which the literal's own NUL
// supplies.
OPENFILENAME FileDialog(char* buffer, DWORD size, const char* defaultExtension = nullptr) {
  OPENFILENAME description;
  description.lpstrFile = buffer;
  description.nMaxFile = size;
  description.lpstrFilter = "Cube Files (*.qbf)\0*.qbf\0All Files\0*.*\0";
  description.lpstrDefExt = defaultExtension;
  description.lpstrTitle = "Open Cube";
  return description;
}

TEST_F(HeadlessTest, FileDialogsTakeTheQueuedPathOrCancel) {
  // The buffer works both ways: its text is the path the dialog starts from, and an accepted path
  // replaces it.
  char buffer[260] = "start.qbf";
  OPENFILENAME open = FileDialog(buffer, sizeof(buffer));
  backend().queueAnswer(headless::DialogAnswer::Path("/tmp/cubes/mixed.qbf"));
  ASSERT_NE(GetOpenFileName(&open), 0);
  EXPECT_STREQ(buffer, "/tmp/cubes/mixed.qbf");
  // Both offsets count from the start of the path: "/tmp/cubes/" is 11 characters, and "mixed."
  // adds 6 to reach the extension at 17.
  EXPECT_EQ(open.nFileOffset, 11);
  EXPECT_EQ(open.nFileExtension, 17);

  // Nothing queued: cancelled, the buffer left alone.
  std::strcpy(buffer, "kept");
  EXPECT_EQ(GetOpenFileName(&open), 0);
  // An error code of 0 tells a cancelled dialog from one that failed, since both return 0.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_STREQ(buffer, "kept");

  // An answer of the other kind cancels too, and is used up.
  backend().queueAnswer(headless::DialogAnswer::Color(RGB(1, 2, 3)));
  EXPECT_EQ(GetOpenFileName(&open), 0);
  backend().queueAnswer(headless::DialogAnswer::Cancel());
  EXPECT_EQ(GetSaveFileName(&open), 0);

  // Saving adds the default extension to a name without one.
  OPENFILENAME save = FileDialog(buffer, sizeof(buffer), "qbf");
  backend().queueAnswer(headless::DialogAnswer::Path("/tmp/solved"));
  ASSERT_NE(GetSaveFileName(&save), 0);
  EXPECT_STREQ(buffer, "/tmp/solved.qbf");

  const auto dialogs = backend().dialogs();
  // Cancelled dialogs are recorded too: three opens, the cancelled save at index 3 and the
  // accepted save at index 4.
  ASSERT_EQ(dialogs.size(), 5u);
  EXPECT_EQ(dialogs[0].kind, DialogKind::kOpenFile);
  EXPECT_EQ(dialogs[0].title, "Open Cube");
  EXPECT_EQ(dialogs[0].initialPath, "start.qbf");
  EXPECT_TRUE(dialogs[0].accepted);
  EXPECT_FALSE(dialogs[1].accepted);
  EXPECT_FALSE(dialogs[2].accepted);
  EXPECT_EQ(dialogs[4].kind, DialogKind::kSaveFile);
}

// Stands in for a program's naming rule. It is a plain function because lpfnSavedPath takes a
// function pointer.
std::string AddCube(std::string_view chosen) {
  return std::string(chosen) + ".cube";
}

// OFN_OVERWRITEPROMPT asks about the file the save writes: the chosen name with the default
// extension, or as the program's own rule names it; an existing folder is not asked about. Only
// a yes answers the dialog.
TEST_F(HeadlessTest, ASaveAsksBeforeItReplacesTheFileItWrites) {
  // Clearing the folder first removes what an interrupted run may have left. The directory is
  // called folder.txt so that "folder" plus the default extension lands on it.
  const std::filesystem::path dir = TempPath("replace");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder.txt");
  // The temporary stream closes at the end of the statement, so the file is on disk before any
  // dialog looks for it.
  std::ofstream(dir / "notes.txt") << "old";
  std::ofstream(dir / "notes.cube") << "old";
  // defaultExtension and savedPath are the two ways to turn the chosen name into the written one;
  // the cases set one of them and leave the other null.
  struct Case {
    const char* name;
    const char* chosen;
    const char* defaultExtension;
    std::string (*savedPath)(std::string_view);
    DWORD flags;
    bool replace;
    const char* question;  // null: none asked
    bool accepted;
  };
  // The chosen names have no extension, so "notes" itself never exists. A question can only come
  // from looking up the completed name, notes.txt or notes.cube. The last case names an existing
  // file but leaves the flag out, so it is accepted without a question.
  const Case cases[] = {
      {"the default extension", "notes", "txt", nullptr, OFN_OVERWRITEPROMPT, false,
       "notes.txt already exists. Replace it?", false},
      {"answered yes", "notes", "txt", nullptr, OFN_OVERWRITEPROMPT, true,
       "notes.txt already exists. Replace it?", true},
      {"the program's own name", "notes", nullptr, AddCube, OFN_OVERWRITEPROMPT, false,
       "notes.cube already exists. Replace it?", false},
      {"a new file", "fresh", "txt", nullptr, OFN_OVERWRITEPROMPT, false, nullptr, true},
      {"a folder", "folder", "txt", nullptr, OFN_OVERWRITEPROMPT, false, nullptr, true},
      {"no question asked for", "notes", "txt", nullptr, 0, false, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the boxes of earlier cases would be counted again below.
    backend().clearRecords();
    char buffer[512] = "";
    OPENFILENAME save = FileDialog(buffer, sizeof(buffer), c.defaultExtension);
    save.Flags = c.flags;
    save.lpfnSavedPath = c.savedPath;
    backend().queueAnswer(headless::DialogAnswer::Path((dir / c.chosen).string()));
    // The replace answer attaches to the path queued just above, so it has to come second. With
    // none given the question is answered No, which cancels the save.
    if (c.replace) {
      ASSERT_TRUE(backend().answerReplace(true));
    }
    EXPECT_EQ(GetSaveFileName(&save) != 0, c.accepted);
    const auto boxes = backend().messageBoxes();
    ASSERT_EQ(boxes.size(), c.question != nullptr ? 1u : 0u);
    if (c.question != nullptr) {
      EXPECT_EQ(boxes[0].caption, "Confirm Save As");
      // The question gives the file name without its folder.
      EXPECT_EQ(boxes[0].text, c.question);
      EXPECT_EQ(boxes[0].answer, c.replace ? IDYES : IDNO);
    }
  }
  // A replace answer belongs to a path answer queued before it.
  backend().clearRecords();
  // With no path answer waiting there is nothing to attach to, and a queued Cancel does not count
  // as one.
  EXPECT_FALSE(backend().answerReplace(true));
  backend().queueAnswer(headless::DialogAnswer::Cancel());
  EXPECT_FALSE(backend().answerReplace(true));
  std::filesystem::remove_all(dir);
}

TEST_F(HeadlessTest, FileDialogsCheckTheirDescription) {
  char tiny[8] = "";
  OPENFILENAME small = FileDialog(tiny, sizeof(tiny));
  // The path has 23 characters and needs 24 bytes with its NUL, far more than the 8 in the buffer.
  backend().queueAnswer(headless::DialogAnswer::Path("/a/rather/long/path.qbf"));
  EXPECT_EQ(GetOpenFileName(&small), 0);
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  OPENFILENAME wrong = FileDialog(tiny, sizeof(tiny));
  wrong.lStructSize = 4;
  // Nothing is queued for this call, but a plain cancel would leave the error code at 0, so the
  // code shows that the description was refused.
  EXPECT_EQ(GetOpenFileName(&wrong), 0);
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  OPENFILENAME noBuffer = FileDialog(nullptr, 0);
  EXPECT_EQ(GetOpenFileName(&noBuffer), 0);
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
  EXPECT_EQ(GetOpenFileName(nullptr), 0);
}

TEST_F(HeadlessTest, TheColourChooserTakesTheQueuedColourAndCancelKeepsTheStart) {
  COLORREF custom[16] = {};
  CHOOSECOLOR choose;
  // rgbResult is both input and output: with CC_RGBINIT it is the colour the chooser starts from,
  // and an accepted colour replaces it. That is why the second dialog starts from the first one's
  // answer.
  choose.rgbResult = RGB(0, 0, 255);
  choose.lpCustColors = custom;
  choose.Flags = CC_FULLOPEN | CC_RGBINIT | CC_ANYCOLOR;
  backend().queueAnswer(headless::DialogAnswer::Color(RGB(10, 20, 30)));
  ASSERT_NE(ChooseColor(&choose), 0);
  EXPECT_EQ(choose.rgbResult, RGB(10, 20, 30));
  backend().queueAnswer(headless::DialogAnswer::Cancel());
  EXPECT_EQ(ChooseColor(&choose), 0);
  EXPECT_EQ(choose.rgbResult, RGB(10, 20, 30));
  const auto dialogs = backend().dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].initialColor, RGB(0, 0, 255));
  EXPECT_EQ(dialogs[1].initialColor, RGB(10, 20, 30));
  choose.lStructSize = 3;
  EXPECT_EQ(ChooseColor(&choose), 0);
}

TEST_F(HeadlessTest, OpeningAnAddressIsRecorded) {
  // ShellExecute returns a number dressed as a handle: above 32 is success, 32 or less is failure.
  const std::uintptr_t done = reinterpret_cast<std::uintptr_t>(
      ShellExecute(nullptr, "open", "https://quorb.example/cube", nullptr, nullptr, SW_SHOWNORMAL));
  EXPECT_GT(done, 32u);
  EXPECT_LE(reinterpret_cast<std::uintptr_t>(
                ShellExecute(nullptr, "print", "https://quorb.example/cube", nullptr, nullptr, 1)),
            32u);
  EXPECT_LE(reinterpret_cast<std::uintptr_t>(
                ShellExecute(nullptr, nullptr, nullptr, nullptr, nullptr, 1)),
            32u);
  // The list holds one address, so the refused "print" call and the one without a file left no
  // record.
  EXPECT_EQ(backend().openedAddresses(), std::vector<std::string>{"https://quorb.example/cube"});
}

TEST_F(HeadlessTest, ScreenshotsReadBackPixelForPixel) {
  // The frame takes 4 pixels on each side and the caption 19, so a 60 by 70 window has a client
  // area of 60 - 8 = 52 by 70 - 8 - 19 = 43.
  HWND w = topLevel("Shot", WS_OVERLAPPEDWINDOW, 60, 70);
  ShowWindow(w, SW_SHOW);
  DispatchPendingMessages();
  HDC dc = GetDC(w);
  RECT red{0, 0, 10, 5};
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &red, brush);
  // This is the bottom right pixel of the client area, so an image one row or column short would
  // miss it.
  SetPixel(dc, 51, 42, RGB(1, 2, 3));
  ReleaseDC(w, dc);
  DeleteObject(brush);
  const std::string path = TempPath("shot.png");
  ASSERT_TRUE(headless::WriteClientPng(w, path));
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(headless::ReadPng(path, &pixels, &width, &height));
  EXPECT_EQ(width, 52);
  EXPECT_EQ(height, 43);
  std::vector<std::uint32_t> shown;
  int shownWidth = 0;
  int shownHeight = 0;
  ASSERT_TRUE(CopyClientPixels(w, &shown, &shownWidth, &shownHeight));
  EXPECT_EQ(pixels, shown);
  // Pixels are 0xAARRGGBB with full alpha, while a COLORREF keeps red in its lowest byte. RGB(1,
  // 2, 3) therefore reads back as 0xFF010203.
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  // Rows are stored top down without padding: 51 + 42 * 52 = 2235, the last of 52 * 43 = 2236
  // pixels.
  EXPECT_EQ(pixels[51 + 42 * 52], 0xFF010203u);
  // FillRect leaves out the right edge, so red covers x from 0 to 9 and x = 10 still shows the
  // window's background.
  EXPECT_EQ(pixels[10], 0xFFC0C0C0u);
  std::remove(path.c_str());

  // A failed write or read is reported by the return value: a missing folder, a handle that is no
  // window, a missing file and a file that is not a PNG.
  EXPECT_FALSE(headless::WriteClientPng(w, "/no/such/folder/shot.png"));
  EXPECT_FALSE(headless::WriteClientPng(reinterpret_cast<HWND>(std::uintptr_t{5}), path));
  EXPECT_FALSE(headless::ReadPng("/no/such/file.png", &pixels, &width, &height));
  const std::string notPng = TempPath("not.png");
  std::ofstream(notPng) << "plain text";
  EXPECT_FALSE(headless::ReadPng(notPng, &pixels, &width, &height));
  std::remove(notPng.c_str());
}

TEST_F(HeadlessTest, FramesAreCountedWhenShown) {
  HWND w = topLevel("Frames");
  ShowWindow(w, SW_SHOW);
  DispatchPendingMessages();
  // Showing the window may already have counted as a frame, so the count starts again here.
  backend().clearRecords();
  HDC kept = GetDC(w);  // kept for good, as the multi-view window's context is
  for (int frame = 0; frame < 5; ++frame) {
    // The rectangle moves one pixel per frame, so each pass draws somewhere new before its pause.
    RECT r{frame, 0, frame + 1, 1};
    FillRect(kept, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Sleep(0);  // the pause between frames shows what was drawn
  }
  EXPECT_EQ(backend().window(w).presents, 5);
  Sleep(0);
  EXPECT_EQ(backend().window(w).presents, 5) << "nothing new to show";
  ReleaseDC(w, kept);
}

TEST_F(HeadlessTest, MouseButtonsArriveAtClientCoordinatesOfTheWindowUnderThem) {
  HWND w = topLevel("Mouse", WS_POPUP, 200, 100);
  // The child covers x 50 to 89 and y 20 to 49 of the parent. The first press at (10, 15) misses
  // it, and the later points fall inside.
  HWND c = child(w, 3, 50, 20, 40, 30);
  ShowWindow(w, SW_SHOW);
  DispatchPendingMessages();
  MessageLog::instance().clear();
  input::MouseButton(w, input::Button::kLeft, true, 10, 15);
  // Input is given in the client coordinates of w, whichever window receives it. (60, 25) reaches
  // the child as (60 - 50, 25 - 20) = (10, 5).
  input::MouseMove(w, 60, 25);
  input::MouseButton(w, input::Button::kLeft, false, 60, 25);
  input::MouseButton(w, input::Button::kRight, true, 70, 40);
  DispatchPendingMessages();
  const auto down = RecordsOf(w, WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 15);
  EXPECT_EQ(down[0].wParam, MK_LBUTTON);
  const auto move = RecordsOf(c, WM_MOUSEMOVE);
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(move[0].lParam), 10) << "in the child's own coordinates";
  EXPECT_EQ(GET_Y_LPARAM(move[0].lParam), 5);
  EXPECT_EQ(move[0].wParam, MK_LBUTTON);
  const auto up = RecordsOf(c, WM_LBUTTONUP);
  ASSERT_EQ(up.size(), 1u);
  // wParam lists the buttons down after the event, so the release no longer carries MK_LBUTTON
  // although the move before it did.
  EXPECT_EQ(up[0].wParam, 0u);
  const auto right = RecordsOf(c, WM_RBUTTONDOWN);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].wParam, MK_RBUTTON);
  POINT cursor;
  GetCursorPos(&cursor);
  // The popup has no frame and its client area starts at (10, 20) on the screen, so the last
  // point, (70, 40), is (80, 60) there. The child starts at (60, 40), which leaves (20, 20) after
  // ScreenToClient.
  EXPECT_EQ(cursor.x, 10 + 70);
  EXPECT_EQ(cursor.y, 20 + 40);
  ScreenToClient(c, &cursor);
  EXPECT_EQ(cursor.x, 20);
  EXPECT_EQ(cursor.y, 20);
  // Releases the right button, so the test does not end with it held down.
  input::MouseButton(w, input::Button::kRight, false, 70, 40);
  DispatchPendingMessages();
}

TEST_F(HeadlessTest, CaptureAndDisabledWindowsRouteTheMouse) {
  HWND w = topLevel("Mouse", WS_POPUP, 200, 100);
  HWND c = child(w, 3, 50, 20, 40, 30);
  ShowWindow(w, SW_SHOW);
  // Capture sends mouse input to the child wherever the pointer is, until ReleaseCapture.
  SetCapture(c);
  input::MouseMove(w, 5, 5);  // outside the child, but it has the capture
  DispatchPendingMessages();
  const auto captured = RecordsOf(c, WM_MOUSEMOVE);
  ASSERT_EQ(captured.size(), 1u);
  // Points left of or above the window are negative: 5 - 50 = -45 and 5 - 20 = -15. GET_X_LPARAM
  // keeps the sign, which LOWORD would lose.
  EXPECT_EQ(GET_X_LPARAM(captured[0].lParam), -45);
  EXPECT_EQ(GET_Y_LPARAM(captured[0].lParam), -15);
  ReleaseCapture();
  EXPECT_EQ(RecordsOf(c, WM_CAPTURECHANGED).size(), 1u);
  EnableWindow(c, 0);
  EXPECT_FALSE(IsWindowEnabled(c));
  // The point lies inside the disabled child. The click is dropped and not passed on to the
  // parent.
  input::MouseButton(w, input::Button::kLeft, true, 60, 30);
  input::MouseButton(w, input::Button::kLeft, false, 60, 30);
  DispatchPendingMessages();
  EXPECT_TRUE(RecordsOf(c, WM_LBUTTONDOWN).empty()) << "a disabled window takes no clicks";
  EXPECT_TRUE(RecordsOf(w, WM_LBUTTONDOWN).empty());
  EXPECT_EQ(RecordsOf(c, WM_ENABLE).size(), 1u);
}

TEST_F(HeadlessTest, ASecondPressSoonAfterIsADoubleClickOnClassesThatAskForIt) {
  // Time moves only through AdvanceVirtualClock, so the gaps between presses do not depend on how
  // fast the test runs.
  SetClockMode(ClockMode::kVirtual);
  HWND w = topLevel("Mouse", WS_POPUP, 200, 100);
  HWND c = child(w, 3, 0, 0, 100, 100);  // the child class has CS_DBLCLKS
  ShowWindow(w, SW_SHOW);
  // The child fills the top left 100 by 100 pixels, so these clicks land on it until it is
  // destroyed.
  const auto click = [&](int x) {
    input::MouseButton(w, input::Button::kLeft, true, x, 10);
    input::MouseButton(w, input::Button::kLeft, false, x, 10);
  };
  // The presses fall at 0, 200, 400 and 1000 ms from the start. The second pairs with the first
  // even though it is one pixel away; the third cannot pair again with a press already used, and
  // the fourth comes 600 ms later.
  click(10);
  AdvanceVirtualClock(200);
  click(11);
  AdvanceVirtualClock(200);
  click(10);  // a third press starts over
  AdvanceVirtualClock(600);
  click(10);  // too late for a double click
  DispatchPendingMessages();
  EXPECT_EQ(MessagesTo(c, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  // The top-level class has no CS_DBLCLKS: two quick presses stay two presses.
  MessageLog::instance().clear();
  // With the child gone the same point belongs to the top-level window. No time passes between the
  // two clicks, so only the class style can keep them from pairing.
  DestroyWindow(c);
  click(10);
  click(10);
  DispatchPendingMessages();
  EXPECT_EQ(MessagesTo(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(HeadlessTest, APressOnAnInactiveWindowActivatesItFirst) {
  HWND first = topLevel("First");
  HWND second = topLevel("Second");
  ShowWindow(first, SW_SHOW);
  ShowWindow(second, SW_SHOW);
  // The window shown last is the active one, which makes first the inactive window to press on.
  ASSERT_EQ(GetActiveWindow(), second);
  MessageLog::instance().clear();
  input::MouseButton(first, input::Button::kLeft, true, 5, 5);
  input::MouseButton(first, input::Button::kLeft, false, 5, 5);
  DispatchPendingMessages();
  EXPECT_EQ(GetActiveWindow(), first);
  // The order is the point here: the window must be active before it handles the press.
  EXPECT_EQ(MessagesTo(first, {WM_ACTIVATE, WM_LBUTTONDOWN}),
            (std::vector<UINT>{WM_ACTIVATE, WM_LBUTTONDOWN}));
  const auto activate = RecordsOf(first, WM_ACTIVATE);
  ASSERT_EQ(activate.size(), 1u);
  // The low word says how activation came about, here by a click. The high word has another
  // meaning, so the whole wParam should not be compared.
  EXPECT_EQ(LOWORD(activate[0].wParam), WA_CLICKACTIVE);
  const auto deactivate = RecordsOf(second, WM_ACTIVATE);
  ASSERT_EQ(deactivate.size(), 1u);
  EXPECT_EQ(LOWORD(deactivate[0].wParam), WA_INACTIVE);
  // Hiding the active window hands activation back.
  ShowWindow(first, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), second);
}

TEST_F(HeadlessTest, ACharacterKeyComesAsKeyDownCharacterKeyUp) {
  HWND w = topLevel("Keys");
  ShowWindow(w, SW_SHOW);
  DispatchPendingMessages();
  MessageLog::instance().clear();
  input::Character(w, 's');
  input::Character(w, '3');
  DispatchPendingMessages();
  // Only the listed kinds are compared, so other messages the window received do not matter. The
  // two characters come one after the other, without their messages mixing.
  EXPECT_EQ(MessagesTo(w, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  const auto chars = RecordsOf(w, WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('s'));
  EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('3'));
  // The key message names the key, which for letters is the capital, while the character message
  // keeps the small letter typed.
  EXPECT_EQ(RecordsOf(w, WM_KEYDOWN)[0].wParam, static_cast<WPARAM>('S'));
  // A key that types nothing gives no character.
  MessageLog::instance().clear();
  input::KeyDown(w, VK_LEFT);
  input::KeyUp(w, VK_LEFT);
  DispatchPendingMessages();
  EXPECT_EQ(MessagesTo(w, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
}

TEST_F(HeadlessTest, KeysGoToTheFocusWindow) {
  HWND w = topLevel("Keys");
  HWND c = child(w, 1, 0, 0, 10, 10);
  ShowWindow(w, SW_SHOW);
  SetFocus(c);
  EXPECT_EQ(GetFocus(), c);
  // Moving the focus to the child tells the parent once that it lost it.
  EXPECT_EQ(RecordsOf(w, WM_KILLFOCUS).size(), 1u);
  // The character is sent with the parent's handle, but the window with the focus decides where it
  // goes.
  input::Character(w, 'x');
  DispatchPendingMessages();
  EXPECT_EQ(RecordsOf(c, WM_CHAR).size(), 1u);
  EXPECT_TRUE(RecordsOf(w, WM_CHAR).empty());
}

TEST_F(HeadlessTest, TheProgramMovingTheCursorIsSeenAndKeptOnTheScreen) {
  SetCursorPos(100, 200);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 200);
  // Each axis is clamped on its own: -50 becomes 0, and 5000 becomes 1079, the last row of a
  // screen 1080 pixels high.
  SetCursorPos(-50, 5000);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 1079);
}

TEST_F(HeadlessTest, MovingAWindowIsToldToTheBackend) {
  HWND w = topLevel("Moved");
  ASSERT_TRUE(input::Move(w, 300, 250));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 250);
  EXPECT_EQ(backend().window(w).windowRect.left, 300);
  // The backend keeps the window and client rectangles apart: the client top lies below the 4
  // pixel border and the 19 pixel caption, at 273.
  EXPECT_EQ(backend().window(w).clientRect.top, 250 + 4 + 19);
  const auto moves = RecordsOf(w, WM_MOVE);
  ASSERT_FALSE(moves.empty());
  // WM_MOVE carries the corner of the client area, not of the frame: 300 + 4 = 304.
  EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), 304);
}

// As with FileDialog, the caller's buffer is only pointed at and must outlive the description.
// nMaxText counts the NUL as well.
TEXTENTRY TextEntry(char* buffer, DWORD size) {
  TEXTENTRY description;
  description.lpstrTitle = "Enter Moves";
  description.lpstrPrompt = "Moves:";
  description.lpstrText = buffer;
  description.nMaxText = size;
  return description;
}

TEST_F(HeadlessTest, TheTextEntryTakesTheQueuedTextAndAnythingElseCancels) {
  char buffer[16] = "R U";
  TEXTENTRY entry = TextEntry(buffer, sizeof(buffer));
  backend().queueAnswer(headless::DialogAnswer::Text("F2 (M E)3"));
  ASSERT_NE(GetTextEntry(&entry), 0);
  EXPECT_STREQ(buffer, "F2 (M E)3");

  // An empty answer leaves an empty buffer, so the return value is what tells it from a cancel.
  backend().queueAnswer(headless::DialogAnswer::Text(""));
  ASSERT_NE(GetTextEntry(&entry), 0) << "an empty line is an answer";
  EXPECT_STREQ(buffer, "");

  std::strcpy(buffer, "kept");
  EXPECT_EQ(GetTextEntry(&entry), 0) << "nothing queued";
  backend().queueAnswer(headless::DialogAnswer::Path("/tmp/a.qbf"));
  // The path is used up by this call even though it does not fit the dialog, so the text queued
  // next is at the front.
  EXPECT_EQ(GetTextEntry(&entry), 0) << "an answer of another kind";
  backend().queueAnswer(headless::DialogAnswer::Text("D"));
  EXPECT_EQ(GetOpenFileName(nullptr), 0);
  char path[64] = "";
  OPENFILENAME open = FileDialog(path, sizeof(path));
  EXPECT_EQ(GetOpenFileName(&open), 0) << "a text answers no file dialog";
  EXPECT_STREQ(buffer, "kept");

  const auto dialogs = backend().dialogs();
  // Five records stand for four text entries and one file dialog. The call with a null description
  // is not among them.
  ASSERT_EQ(dialogs.size(), 5u);
  EXPECT_EQ(dialogs[0].kind, DialogKind::kTextEntry);
  EXPECT_EQ(dialogs[0].title, "Enter Moves");
  EXPECT_EQ(dialogs[0].prompt, "Moves:");
  EXPECT_TRUE(dialogs[0].accepted);
  EXPECT_EQ(dialogs[0].text, "F2 (M E)3");
  EXPECT_FALSE(dialogs[2].accepted);
  EXPECT_FALSE(dialogs[3].accepted);
}

TEST_F(HeadlessTest, TheTextEntryChecksItsDescription) {
  char tiny[4] = "";
  TEXTENTRY small = TextEntry(tiny, sizeof(tiny));
  // Six characters and the NUL need 7 bytes and the buffer has 4. The refused text is still taken
  // off the queue, since the next call gets "R U".
  backend().queueAnswer(headless::DialogAnswer::Text("R U R'"));
  EXPECT_EQ(GetTextEntry(&small), 0);
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_STREQ(tiny, "") << "a text that does not fit is not cut";
  backend().queueAnswer(headless::DialogAnswer::Text("R U"));
  ASSERT_NE(GetTextEntry(&small), 0) << "three bytes and the NUL fit";
  EXPECT_STREQ(tiny, "R U");
  TEXTENTRY wrong = TextEntry(tiny, sizeof(tiny));
  wrong.lStructSize = 4;
  EXPECT_EQ(GetTextEntry(&wrong), 0);
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  TEXTENTRY noBuffer = TextEntry(nullptr, 0);
  EXPECT_EQ(GetTextEntry(&noBuffer), 0);
  // As for the file dialogs, a missing buffer has its own code, apart from a wrong size and a text
  // too long.
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
  EXPECT_EQ(GetTextEntry(nullptr), 0);
}

TEST_F(HeadlessTest, TheClipboardKeepsItsTextForTheRun) {
  ASSERT_NE(SetClipboardText("R U R' U'"), 0);
  // Lengths leave out the NUL: the five letters and marks of "R U R'" and the rest, spaces
  // included, come to 9.
  EXPECT_EQ(GetClipboardTextLength(), 9);
  char buffer[32] = "";
  EXPECT_EQ(GetClipboardText(buffer, sizeof(buffer)), 9);
  EXPECT_STREQ(buffer, "R U R' U'");
  char small[4] = "xyz";
  // Four bytes hold three characters and the NUL, and the return value is the number copied, not
  // the full length.
  EXPECT_EQ(GetClipboardText(small, sizeof(small)), 3) << "cut as GetWindowText cuts";
  EXPECT_STREQ(small, "R U");
  // A size of 0 leaves no room even for the NUL, so nothing is copied.
  EXPECT_EQ(GetClipboardText(small, 0), 0);
  EXPECT_EQ(SetClipboardText(nullptr), 0);
  EXPECT_EQ(GetClipboardTextLength(), 9) << "a null text leaves the clipboard alone";
  // An empty text is a valid one and replaces the old, unlike the null above.
  ASSERT_NE(SetClipboardText(""), 0);
  EXPECT_EQ(GetClipboardText(buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace quorb::platform::testing
