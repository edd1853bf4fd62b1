// Where the cube's picture lies in client areas of every shape: the whole client of any window
// kept square by its frame (as every window was, so every existing picture stays as it was),
// and otherwise a centred area whose sides differ by at most the slack of such a client.
#include "view/picture_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "state/program_objects.h"

namespace quorb {
namespace {

TEST(PictureArea, TheClientOfASquareFrameIsTheWholePicture) {
  // From the smallest frame with a client to the largest a screen shows.
  for (int side = kFrameHeightExtra + 1; side <= 8192; ++side) {
    const int width = side - kFrameWidthExtra;
    const int height = side - kFrameHeightExtra;
    ASSERT_EQ(PictureAreaOf(width, height), (PictureArea{0, 0, width, height})) << side;
  }
  // The start window and a square client.
  EXPECT_EQ(PictureAreaOf(392, 378), (PictureArea{0, 0, 392, 378}));
  EXPECT_EQ(PictureAreaOf(500, 500), (PictureArea{0, 0, 500, 500}));
}

TEST(PictureArea, AnyOtherClientShowsACentredPictureThatFillsItsShorterSide) {
  for (int width = 1; width <= 1200; width += 7) {
    for (int height = 1; height <= 1200; height += 11) {
      const PictureArea area = PictureAreaOf(width, height);
      SCOPED_TRACE(::testing::Message() << width << " x " << height);
      ASSERT_LE(std::abs(area.width - area.height), kPictureSlack);
      // The shorter side whole, the longer one cut only as far as the slack needs.
      ASSERT_EQ(std::min(area.width, area.height), std::min(width, height));
      ASSERT_EQ(std::max(area.width, area.height),
                std::min(std::max(width, height), std::min(width, height) + kPictureSlack));
      // Centred, an odd pixel left over right of or below it.
      ASSERT_EQ(area.left, (width - area.width) / 2);
      ASSERT_EQ(area.top, (height - area.height) / 2);
    }
  }
}

TEST(PictureArea, WideAndTallClients) {
  struct Case {
    const char* name;
    int width;
    int height;
    PictureArea area;
  };
  const Case cases[] = {
      {"maximized on a Full HD screen", 1912, 1034, {420, 0, 1072, 1034}},
      {"tall", 300, 901, {0, 281, 300, 338}},
      {"a desktop client a little taller than wide", 392, 403, {0, 0, 392, 403}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureAreaOf(c.width, c.height), c.area) << c.name;
  }
}

}  // namespace
}  // namespace quorb
