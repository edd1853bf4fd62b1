// Resources embedded by quorb_add_resources: found by type and id or name, their bytes exactly
// the files' bytes, menus loaded from them, and a missing or mangled one reported, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform_test_support.h"

namespace quorb::platform::testing {
namespace {

// Binary mode keeps line ends as they are, so the bytes can be compared exactly. A file that can't
// be opened gives an empty vector and no error, so callers should check for that.
std::vector<unsigned char> FileBytes(const std::string& name) {
  std::ifstream in(std::string(QUORB_TEST_RESOURCES) + "/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The resource name and the type may be small numbers packed into a pointer by MAKEINTRESOURCE, so
// they must not be read as text without checking.
struct FoundCase {
  const char* name;
  LPCSTR resourceName;
  LPCSTR type;
  const char* file;
};

class FindResourceTest : public ::testing::TestWithParam<FoundCase> {};

TEST_P(FindResourceTest, FindsTheFileWithItsExactBytes) {
  const FoundCase& c = GetParam();
  HMODULE module = GetModuleHandle(nullptr);
  ASSERT_NE(module, nullptr);
  HRSRC resource = FindResource(module, c.resourceName, c.type);
  ASSERT_NE(resource, nullptr);
  const std::vector<unsigned char> expected = FileBytes(c.file);
  // Without this check, a missing test file would compare as zero bytes, and memcmp would report a
  // match.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(SizeofResource(module, resource), expected.size());
  HGLOBAL loaded = LoadResource(module, resource);
  ASSERT_NE(loaded, nullptr);
  const auto* data = static_cast<const unsigned char*>(LockResource(loaded));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::memcmp(data, expected.data(), expected.size()), 0);
  // The zero byte is not counted in SizeofResource, so the index one past the reported size is
  // still readable.
  EXPECT_EQ(data[expected.size()], 0) << "a zero byte follows the data";
}

// The first three rows reach the same data.bin: by number, with the type in other letter case, and
// with the number written as "#106". Names ignore case as well, as Readme and README show.
INSTANTIATE_TEST_SUITE_P(
    Names, FindResourceTest,
    ::testing::Values(FoundCase{"CustomTypeById", MAKEINTRESOURCE(106), "DatFile", "data.bin"},
                      FoundCase{"TypeWithoutCase", MAKEINTRESOURCE(106), "DATFILE", "data.bin"},
                      FoundCase{"IdAsText", "#106", "datfile", "data.bin"},
                      FoundCase{"SecondCustomType", MAKEINTRESOURCE(107), "Sig", "note.txt"},
                      FoundCase{"NumberedType", MAKEINTRESOURCE(101), RT_MENU, "menu.txt"},
                      FoundCase{"NamedResource", "Readme", RT_RCDATA, "note.txt"},
                      FoundCase{"NamedWithoutCase", "README", RT_RCDATA, "note.txt"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct MissingCase {
  const char* name;
  LPCSTR resourceName;
  LPCSTR type;
};

class MissingResourceTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingResourceTest, IsReportedAsNotFound) {
  const MissingCase& c = GetParam();
  EXPECT_EQ(FindResource(GetModuleHandle(nullptr), c.resourceName, c.type), nullptr);
}

// The type is part of the key: 106 exists as a DatFile but is not found under Sig or RT_RCDATA.
// After a "#" the rest must be a number, so "#10a" is refused and not cut to 10. Null names and
// types also count as not found.
INSTANTIATE_TEST_SUITE_P(
    Names, MissingResourceTest,
    ::testing::Values(MissingCase{"UnknownId", MAKEINTRESOURCE(999), "DatFile"},
                      MissingCase{"WrongType", MAKEINTRESOURCE(106), "Sig"},
                      MissingCase{"NumberForAName", MAKEINTRESOURCE(106), RT_RCDATA},
                      MissingCase{"NameForANumber", "DatFile", "DatFile"},
                      MissingCase{"IconGroupNotEmbedded", MAKEINTRESOURCE(104), RT_GROUP_ICON},
                      MissingCase{"NullName", nullptr, "DatFile"},
                      MissingCase{"NullType", MAKEINTRESOURCE(106), nullptr},
                      MissingCase{"HashWithoutDigits", "#", "DatFile"},
                      MissingCase{"HashWithLetters", "#10a", "DatFile"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A handle must match a real entry exactly. The bad ones are null, a small number that is no
// usable address, and a pointer one byte into a real entry, so a range check alone would not be
// enough to refuse them.
TEST(Resources, HandlesThatAreNotResourcesGiveNothing) {
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC real = FindResource(module, MAKEINTRESOURCE(106), "DatFile");
  ASSERT_NE(real, nullptr);
  // One byte into the entry is no entry.
  HRSRC shifted = reinterpret_cast<HRSRC>(reinterpret_cast<std::uintptr_t>(real) + 1);
  for (HRSRC bad :
       {static_cast<HRSRC>(nullptr), reinterpret_cast<HRSRC>(std::uintptr_t{5}), shifted}) {
    EXPECT_EQ(LoadResource(module, bad), nullptr);
    EXPECT_EQ(SizeofResource(module, bad), 0u);
    EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(bad)), nullptr);
  }
  EXPECT_EQ(GetModuleHandle("other.dll"), nullptr);
}

using ResourceMenuTest = PlatformTest;

TEST_F(ResourceMenuTest, MenusLoadFromTheirResourceAndBadOnesGiveNone) {
  HMENU menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(101));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemText(menu, 40011, MF_BYCOMMAND), "Exit");
  EXPECT_EQ(GetMenuState(menu, 40007, MF_BYCOMMAND), MF_GRAYED);
  // No window owns this menu, so the test has to destroy it itself.
  DestroyMenu(menu);
  // Text that can't be parsed and a resource that doesn't exist both give null, so the result
  // doesn't tell a caller which it was.
  EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(102)), nullptr) << "its text is not a menu";
  EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(555)), nullptr) << "no such resource";
}

TEST_F(ResourceMenuTest, AClassMenuIsLoadedForItsWindows) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = RecordingProcedure;
  wc.lpszClassName = "ClassWithMenu";
  // The class names the menu, while the window below is created with a null menu; that is what
  // makes it take the one from the class.
  wc.lpszMenuName = MAKEINTRESOURCE(101);
  ASSERT_NE(RegisterClassEx(&wc), 0);
  HWND w = CreateWindowEx(0, "ClassWithMenu", "Menu", WS_OVERLAPPEDWINDOW, 0, 0, 400, 424, nullptr,
                          nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  HMENU menu = GetMenu(w);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemText(menu, 40018, MF_BYCOMMAND), "Open Cube");
  RECT client;
  GetClientRect(w, &client);
  // The height of 424 loses 27 pixels to the frame and caption and 19 to the menu bar, which
  // leaves 378. No SetMenu call is needed for this.
  EXPECT_EQ(client.bottom, 378) << "the menu bar is part of the frame from the start";
  // The window wasn't made with topLevel, so the fixture doesn't know it and the test destroys it.
  // That must come before UnregisterClass, which fails while windows of the class exist.
  DestroyWindow(w);
  UnregisterClass("ClassWithMenu", nullptr);
}

TEST(Resources, StockIconsAndCursorsNeedNoResources) {
  EXPECT_NE(LoadIcon(nullptr, IDI_APPLICATION), nullptr);
  // Asking twice gives the same handle, so a stock icon is shared and not created for each call.
  EXPECT_EQ(LoadIcon(nullptr, IDI_APPLICATION), LoadIcon(nullptr, IDI_APPLICATION));
  EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), nullptr);
  // With no module only the stock ids are known, and 12 isn't one of them. The next line asks the
  // program's own module for 104, which has no icon embedded.
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(12)), nullptr);
  EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(104)), nullptr);
  HICON fromData = LoadIcon(GetModuleHandle(nullptr), "Picture");
  ASSERT_NE(fromData, nullptr);
  const void* data = nullptr;
  std::size_t size = 0;
  ASSERT_TRUE(GetIconData(fromData, &data, &size));
  // The icon "Picture" carries the bytes of note.txt, so loading doesn't depend on the data being
  // a real image. GetIconData hands back the size of the embedded data.
  EXPECT_EQ(size, FileBytes("note.txt").size());
}

}  // namespace
}  // namespace quorb::platform::testing
