// What the main window shows, read from its pixels: the start view's faces in their default
// colours, the axis display that "Display Axis" turns on and off, and the frames of a turn.
#include <gtest/gtest.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "interaction/animated_turn.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/kernel.h"
#include "program_session.h"
#include "state/program_objects.h"

namespace {

namespace platform = quorb::platform;
using quorb::testing::CountColor;
using quorb::testing::ProgramSession;

constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kRed = 0xFF0000;

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.Start()) << program.Errors(); }
  ProgramSession program;
};

struct FaceCase {
  const char* name;
  int x;  // a 10 x 10 square inside the face's middle sticker, in the 392 x 378 start picture
  int y;
  std::uint32_t color;
};

// The camera looks at the corner of the top, left and front faces: Top (blue) on top, Left
// (green) on the left and Front (red) on the right.
TEST_F(PictureTest, StartViewShowsBlueOnTopGreenLeftAndRedRight) {
  const ProgramSession::Picture picture = program.MainPicture();
  ASSERT_EQ(picture.width, 392);
  ASSERT_EQ(picture.height, 378);
  const FaceCase faces[] = {
      {"top", 194, 98, kBlue},
      {"left", 110, 220, kGreen},
      {"right", 273, 220, kRed},
  };
  for (const FaceCase& face : faces) {
    EXPECT_EQ(CountColor(picture, face.x, face.y, face.x + 10, face.y + 10, face.color, 0), 100)
        << face.name;
  }
  // None of the other colours is visible, and the corners of the picture are black.
  EXPECT_EQ(CountColor(picture, 0, 0, 392, 378, 0xFFFFFF), 0);
  EXPECT_EQ(CountColor(picture, 0, 0, 392, 378, 0xFF8000), 0);
  EXPECT_EQ(CountColor(picture, 0, 0, 392, 378, 0xFFFF00), 0);
  EXPECT_EQ(CountColor(picture, 0, 0, 20, 20, 0x000000, 0), 400);
}

int AxisPixels(const ProgramSession::Picture& picture, std::uint32_t color) {
  // The lower left corner, where the axis display stands.
  return CountColor(picture, 0, picture.height - 80, 80, picture.height, color, 0);
}

TEST_F(PictureTest, DisplayAxisDrawsThreeColouredStrokesInTheLowerLeftCorner) {
  ProgramSession::Picture picture = program.MainPicture();
  EXPECT_EQ(AxisPixels(picture, kBlue), 0);
  EXPECT_EQ(AxisPixels(picture, kGreen), 0);
  EXPECT_EQ(AxisPixels(picture, kRed), 0);

  program.Run("command 40012");
  picture = program.MainPicture();
  EXPECT_GT(AxisPixels(picture, kBlue), 5);
  EXPECT_GT(AxisPixels(picture, kGreen), 5);
  EXPECT_GT(AxisPixels(picture, kRed), 5);

  program.Run("command 40012");
  picture = program.MainPicture();
  EXPECT_EQ(AxisPixels(picture, kBlue), 0);
  EXPECT_EQ(AxisPixels(picture, kGreen), 0);
  EXPECT_EQ(AxisPixels(picture, kRed), 0);
}

TEST_F(PictureTest, MixChangesThePictureAndResetBringsItBack) {
  const ProgramSession::Picture start = program.MainPicture();
  program.Run("command 40006");
  const ProgramSession::Picture mixed = program.MainPicture();
  EXPECT_NE(mixed.pixels, start.pixels);
  program.Run("command 40005");
  EXPECT_EQ(program.MainPicture().pixels, start.pixels);
}

// Every picture shown of the main window, for the frames that a turn animation shows only in
// passing. It stands between the program and the headless backend, passing everything on.
class FrameLog final : public platform::Backend {
 public:
  FrameLog() : next_(platform::headless::Install()) { platform::SetBackend(this); }
  ~FrameLog() override { platform::SetBackend(&next_); }
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  std::vector<ProgramSession::Picture> Frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
  }

  void present(platform::HWND window, const platform::Framebuffer& client) override {
    if (window == quorb::g_mainWindow) {
      ProgramSession::Picture picture;
      picture.width = client.width;
      picture.height = client.height;
      for (int y = 0; y < client.height; ++y) {
        picture.pixels.insert(picture.pixels.end(), client.row(y), client.row(y) + client.width);
      }
      std::lock_guard<std::mutex> lock(mutex_);
      frames_.push_back(std::move(picture));
    }
    next_.present(window, client);
  }

  void createWindow(const platform::TopLevelWindowInfo& info) override {
    next_.createWindow(info);
  }
  void destroyWindow(platform::HWND window) override { next_.destroyWindow(window); }
  void showWindow(platform::HWND window, bool visible) override {
    next_.showWindow(window, visible);
  }
  void setTitle(platform::HWND window, std::string_view title) override {
    next_.setTitle(window, title);
  }
  void placeWindow(platform::HWND window, const platform::RECT& windowRect,
                   const platform::RECT& clientRect) override {
    next_.placeWindow(window, windowRect, clientRect);
  }
  void menuChanged(platform::HWND window, platform::HMENU menu) override {
    next_.menuChanged(window, menu);
  }
  void pumpInput(int timeoutMs) override { next_.pumpInput(timeoutMs); }
  void wake() override { next_.wake(); }
  void keepAlive() override { next_.keepAlive(); }
  platform::DialogResult runDialog(const platform::DialogRequest& request) override {
    return next_.runDialog(request);
  }
  bool openAddress(std::string_view address) override { return next_.openAddress(address); }
  platform::SIZE screenSize() override { return next_.screenSize(); }
  void cursorMoved(platform::POINT screenPoint) override { next_.cursorMoved(screenPoint); }

 private:
  platform::Backend& next_;
  mutable std::mutex mutex_;
  std::vector<ProgramSession::Picture> frames_;
};

class TurnFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.Start()) << program.Errors();
    program.Run("clock virtual");
  }
  void TearDown() override { platform::SetClockMode(platform::ClockMode::kReal); }

  // The frames that key `key` shows from the start cube in the Rotate Side Style `command`,
  // with the cursor beside the cube, so that the Arrow style shows no arrow.
  std::vector<ProgramSession::Picture> TurnFrames(const std::string& styleCommand, char key) {
    program.Run("command 40005; command " + styleCommand + "; mouse move 3 3; mouse move 3 3");
    frames.Clear();
    program.Run(std::string("key ") + key);
    return frames.Frames();
  }

  FrameLog frames;  // outlives the program's windows
  ProgramSession program;
};

// The Arrow style's black inner box lies just under the stickers; a turning slice's stickers
// would sink into it, so while a slice turns both styles draw the same.
TEST_F(TurnFramesTest, ATurnShowsTheSameFramesInBothRotateSideStyles) {
  for (const char key : {'1', '5', '7'}) {
    SCOPED_TRACE(key);
    const std::vector<ProgramSession::Picture> drag = TurnFrames("40036", key);
    const std::vector<ProgramSession::Picture> arrow = TurnFrames("40037", key);
    ASSERT_GT(drag.size(), static_cast<std::size_t>(quorb::kAnimatedTurnFrames));
    ASSERT_EQ(arrow.size(), drag.size());
    // The middle frame is half way through the turn: neither the start nor the end picture.
    const std::size_t middle = quorb::kAnimatedTurnFrames / 2;
    EXPECT_NE(drag[middle].pixels, drag.front().pixels);
    EXPECT_NE(drag[middle].pixels, drag.back().pixels);
    for (std::size_t i = 0; i < drag.size(); ++i) {
      int differing = 0;
      for (std::size_t p = 0; p < drag[i].pixels.size(); ++p) {
        if (arrow[i].pixels[p] != drag[i].pixels[p]) ++differing;
      }
      EXPECT_EQ(differing, 0) << "frame " << i;
    }
  }
}

}  // namespace
