// What the main window shows, read from its pixels: the start view's faces in their default
// colours, and the axis display that "Display Axis" turns on and off.
#include <gtest/gtest.h>

#include "program_session.h"

namespace {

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

}  // namespace
