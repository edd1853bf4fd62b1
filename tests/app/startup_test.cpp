// Start-up against 3D installations that offer less and less: each failure shows exactly its
// boxes and ends the program before the message loop; the reference device alone still works.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_host.h"
#include "interaction/command_ids.h"
#include "platform/input.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "program_session.h"
#include "shell/shell.h"
#include "state/program_objects.h"
#include "view/d3d9/device.h"

namespace {

namespace d3d9 = quorb::d3d9;
namespace platform = quorb::platform;
using quorb::script::RecordedMessageBoxes;
using quorb::testing::ProgramSession;

// Puts the machine's 3D installation back whatever the test did to it.
class ProfileGuard {
 public:
  // The profile is copied whole, so a test may overwrite any field and the destructor still has
  // the original values to put back, even when an ASSERT leaves the test early.
  ProfileGuard() : saved_(d3d9::GetInstallationProfile()) {}
  ~ProfileGuard() { d3d9::SetInstallationProfile(saved_); }

 private:
  d3d9::InstallationProfile saved_;
};

std::vector<std::string> BoxTexts() {
  std::vector<std::string> texts;
  for (const auto& box : RecordedMessageBoxes()) {
    // A wrong caption is reported here and the text is still collected, so the caller's comparison
    // of the texts also runs.
    EXPECT_EQ(box.caption, "Error, Ending Program") << box.text;
    texts.push_back(box.text);
  }
  return texts;
}

// One row of the table: five switches for the installation, then what the start must give. The
// texts in boxes are compared as a whole vector, so both their order and their number count. A row
// with starts false needs at least one text, because the test reads boxes.back().
struct InstallationCase {
  const char* name;
  bool direct3D;
  bool displayMode;
  bool halHardware;
  bool halSoftware;
  bool reference;
  bool starts;
  std::vector<std::string> boxes;
};

TEST(Startup, EachMissingPieceOfThe3DInstallationGivesItsBoxes) {
  const InstallationCase cases[] = {
      {"everything", true, true, true, true, true, true, {}},
      {"software vertex processing only", true, true, false, true, false, true, {}},
      {"reference device only", true, true, false, false, true, true, {}},
      {"no device",
       true,
       true,
       false,
       false,
       false,
       false,
       {"Cannot Create Device", "Cannot Init Direct X Device, Incompatible Graphics Card"}},
      {"no display mode", true, false, true, true, true, false, {"Cannot Find Display Adapter"}},
      {"no 3D at all", false, true, true, true, true, false, {"Cannot Init Direct X"}},
  };
  for (const InstallationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the session, so it is destroyed after it: the program is gone before the
    // profile changes back, and the next row starts from the original profile.
    ProfileGuard guard;
    d3d9::InstallationProfile profile = d3d9::GetInstallationProfile();
    profile.direct3DAvailable = c.direct3D;
    profile.displayModeAvailable = c.displayMode;
    profile.halHardwareVertexProcessing = c.halHardware;
    profile.halSoftwareVertexProcessing = c.halSoftware;
    profile.referenceDevice = c.reference;
    d3d9::SetInstallationProfile(profile);

    ProgramSession program;
    EXPECT_EQ(program.Start(), c.starts);
    EXPECT_EQ(BoxTexts(), c.boxes);
    if (c.starts) {
      EXPECT_NE(quorb::g_device, nullptr);
      program.Run("wait-ready");
      EXPECT_EQ(program.Print("title"), "Quorb Cube");
    } else {
      // Only the last box is looked for in the session's errors. For "no device" that is the
      // "Incompatible Graphics Card" text, not "Cannot Create Device".
      EXPECT_NE(program.Errors().find(c.boxes.back()), std::string::npos) << program.Errors();
    }
  }
}

// The entry point: 0 after a start-up failure, 1 after the message loop ends with Exit.
TEST(Startup, EntryPointReturnsZeroAfterAFailureAndOneAfterExit) {
  quorb::script::UseHeadlessBackend();
  {
    // The block ends before the second run, which needs the restored profile to get as far as its
    // message loop.
    ProfileGuard guard;
    d3d9::InstallationProfile profile = d3d9::GetInstallationProfile();
    profile.direct3DAvailable = false;
    d3d9::SetInstallationProfile(profile);
    EXPECT_EQ(quorb::QuorbCubeMain(platform::GetModuleHandle(nullptr)), 0);
    quorb::DiscardProgram();
  }

  // A thread timer clicks Exit once the loop runs; on the virtual clock it is due at once.
  platform::SetClockMode(platform::ClockMode::kVirtual);
  // Set before the entry point is called, since that call returns only once the loop has ended.
  // The lambda captures nothing, as a plain callback requires, so it reads g_mainWindow when it
  // fires, by which time the window exists. Killing the timer by the id it is given makes it click
  // once.
  const platform::UINT_PTR timer = platform::SetTimer(
      nullptr, 0, 50, [](platform::HWND, platform::UINT, platform::UINT_PTR id, platform::DWORD) {
        platform::KillTimer(nullptr, id);
        platform::input::MenuCommand(quorb::g_mainWindow, quorb::kCommandExit);
      });
  // Without the timer nothing would click Exit and the next call would not return.
  ASSERT_NE(timer, 0u);
  EXPECT_EQ(quorb::QuorbCubeMain(platform::GetModuleHandle(nullptr)), 1);
  EXPECT_EQ(quorb::g_device, nullptr);
  EXPECT_FALSE(platform::IsWindow(quorb::g_mainWindow));
  platform::SetClockMode(platform::ClockMode::kReal);
}

TEST(Startup, TheProgramStartsAgainAfterAFailedStart) {
  {
    // Leaving the block destroys the failed session first and then restores the profile, so the
    // second session meets a full installation.
    ProfileGuard guard;
    d3d9::InstallationProfile profile = d3d9::GetInstallationProfile();
    profile.displayModeAvailable = false;
    d3d9::SetInstallationProfile(profile);
    ProgramSession failing;
    EXPECT_FALSE(failing.Start());
  }
  ProgramSession program;
  ASSERT_TRUE(program.Start()) << program.Errors();
  EXPECT_EQ(program.Print("messages"), "");
  EXPECT_EQ(program.Print("menu-state 40029"), "40029 checked enabled \"Under 2 Seconds\"");
}

}  // namespace

namespace {

// The desktop shows icon group 104 for the window and the launcher: a 48 x 48 PNG.
TEST(Startup, TheProgramCarriesItsIconAsA48PixelPicture) {
  const platform::HICON icon =
      platform::LoadIcon(platform::GetModuleHandle(nullptr), platform::MAKEINTRESOURCE(104));
  ASSERT_NE(icon, nullptr);
  const void* data = nullptr;
  std::size_t size = 0;
  ASSERT_TRUE(platform::GetIconData(icon, &data, &size));
  // The reads below go up to byte 23, the last byte of the height, so the size is checked before
  // any of them.
  ASSERT_GT(size, 24u);
  const auto* bytes = static_cast<const unsigned char*>(data);
  // A PNG file starts with the byte 0x89 and then the letters "PNG", hence the offset of 1.
  const std::string signature(reinterpret_cast<const char*>(bytes) + 1, 3);
  EXPECT_EQ(signature, "PNG");
  // PNG stores its numbers with the highest byte first: 0, 0, 0, 48 gives 48. Each byte is widened
  // to unsigned before the shift, so a high first byte cannot reach a sign bit.
  const auto bigEndian = [bytes](std::size_t at) {
    return (unsigned{bytes[at]} << 24) | (unsigned{bytes[at + 1]} << 16) |
           (unsigned{bytes[at + 2]} << 8) | unsigned{bytes[at + 3]};
  };
  // The 8-byte signature, the 4-byte chunk length and the 4-byte chunk type come first, which puts
  // the width at 16 and the height at 20.
  EXPECT_EQ(bigEndian(16), 48u);  // IHDR width
  EXPECT_EQ(bigEndian(20), 48u);  // IHDR height
}

}  // namespace
