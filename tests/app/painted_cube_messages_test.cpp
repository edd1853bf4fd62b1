// The boxes of painted cubes that cannot be solved, end to end: each cube is a solved one with
// some stickers painted over, opened from a cube file as a person would, then Solve; the box
// keeps the solver's caption and first line and then says what is wrong, in the cube's colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/cube_file.h"
#include "model/cube_model.h"
#include "platform/headless/headless_backend.h"
#include "platform/kernel.h"
#include "program_session.h"
#include "state/interaction_state.h"

namespace {

namespace fs = std::filesystem;
using quorb::testing::ProgramSession;

// The colour indices of the default colours.
constexpr int kBlue = 0;
constexpr int kWhite = 1;
constexpr int kRed = 2;
constexpr int kOrange = 3;
constexpr int kGreen = 4;
constexpr int kYellow = 5;
constexpr int kEmpty = 6;

constexpr int kU = quorb::kFaceU;
constexpr int kD = quorb::kFaceD;
constexpr int kF = quorb::kFaceF;
constexpr int kB = quorb::kFaceB;
constexpr int kL = quorb::kFaceL;
constexpr int kR = quorb::kFaceR;

struct Paint {
  int face;
  int row;
  int col;
  int color;
};

const std::string kInvalid = "Error\tInvalid Cube configuration\n\n";
const std::string kImpossible =
    "Error\tA side needs to be rotated... will fix this if someone finds a case, please save the "
    "cube and send it to me\n\n";

// Where the stickers named below lie (row 0, column 0 first): on the top face row 2 is at the
// front and column 0 at the right; on the front face row 0 is at the top and column 0 at the
// right; on the bottom face row 2 is at the front; on the back face row 2 is at the top and
// column 0 at the right; on the left face column 0 is at the top and row 2 at the front; on the
// right face column 2 is at the top and row 2 at the front.
struct Case {
  const char* name;
  std::vector<Paint> paints;
  quorb::FaceColorTable colors;
  std::string box;
};

const quorb::FaceColorTable kDefault = quorb::kDefaultFaceColors;
// The top and front colours of the defaults traded: the top is red and the front blue.
const quorb::FaceColorTable kTraded = {0xFFFF0000u, 0xFFFFFFFFu, 0xFF0000FFu, 0xFFFF8000u,
                                       0xFF00FF00u, 0xFFFFFF00u, 0xFFC000C0u};
// The front colour grey, which no default colour is.
const quorb::FaceColorTable kGreyFront = {0xFF0000FFu, 0xFFFFFFFFu, 0xFF808080u, 0xFFFF8000u,
                                          0xFF00FF00u, 0xFFFFFF00u, 0xFFC000C0u};
// The top colour set to the front's red: two colours look the same.
const quorb::FaceColorTable kTwoReds = {0xFFFF0000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFFFF8000u,
                                        0xFF00FF00u, 0xFFFFFF00u, 0xFFC000C0u};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a blue corner sticker painted red",
       {{kU, 0, 0, kRed}},
       kDefault,
       kInvalid + "There are 10 red stickers and 8 blue ones; a cube has nine of each colour."},
      {"two blue stickers painted green and one white painted red",
       {{kU, 0, 1, kGreen}, {kU, 1, 0, kGreen}, {kD, 0, 1, kRed}},
       kDefault,
       kInvalid +
           "There are 10 red stickers, 11 green ones, 7 blue ones and 8 white ones; a cube has "
           "nine of each colour."},
      {"an edge sticker painted empty",
       {{kU, 2, 1, kEmpty}},
       kDefault,
       kInvalid + "There are 8 blue stickers; a cube has nine of each colour. There is 1 purple "
                  "sticker, a colour that no centre has."},
      {"the top centre painted red",
       {{kU, 1, 1, kRed}},
       kDefault,
       kInvalid + "The top and front centres are both red."},
      {"three centres painted green",
       {{kU, 1, 1, kGreen}, {kF, 1, 1, kGreen}},
       kDefault,
       kInvalid + "The top, front and left centres are all green."},
      {"an edge of opposite colours",
       {{kF, 0, 1, kWhite}, {kD, 1, 0, kRed}},
       kDefault,
       kInvalid +
           "The edge between the top and front faces shows blue and white, which are opposite "
           "colours."},
      {"an edge of one colour",
       {{kF, 0, 1, kBlue}, {kU, 1, 0, kRed}},
       kDefault,
       kInvalid + "The edge between the top and front faces shows blue on both its stickers."},
      {"a corner of opposite colours",
       {{kL, 2, 0, kOrange}, {kB, 2, 1, kGreen}},
       kDefault,
       kInvalid + "The corner of the top, front and left faces shows blue, red and orange; red and "
                  "orange are opposite colours."},
      {"a corner with a colour twice",
       {{kL, 2, 0, kRed}, {kF, 2, 1, kGreen}},
       kDefault,
       kInvalid +
           "The corner of the top, front and left faces shows blue, red and red; a corner has "
           "three different colours."},
      // Two of its stickers traded; the flipped edge makes the solver refuse the cube.
      {"a corner in mirror order",
       {{kF, 0, 2, kGreen}, {kL, 2, 0, kRed}, {kU, 1, 0, kYellow}, {kR, 1, 2, kBlue}},
       kDefault,
       kImpossible +
           "The corner of the top, front and left faces shows blue, green and red in mirror "
           "order: on a real corner these colours go round the other way."},
      // Alone, the mirrored corner is read as an unturned one; the cube must still be refused.
      {"a corner in mirror order, nothing else wrong",
       {{kF, 0, 2, kGreen}, {kL, 2, 0, kRed}},
       kDefault,
       kInvalid +
           "The corner of the top, front and left faces shows blue, green and red in mirror "
           "order: on a real corner these colours go round the other way."},
      {"the same edge twice",
       {{kB, 2, 1, kRed}, {kF, 2, 1, kOrange}},
       kDefault,
       kInvalid +
           "The edges between the top and back faces and between the top and front faces both "
           "show blue and red. The edges between the bottom and back faces and between the "
           "bottom and front faces both show white and orange. No edge shows blue and orange. "
           "No edge shows white and red."},
      {"one edge flipped",
       {{kU, 2, 1, kRed}, {kF, 0, 1, kBlue}},
       kDefault,
       kImpossible +
           "One edge is flipped: somewhere an edge's two colours are the wrong way round."},
      // Seen from outside the corner the top, front and left stickers go round clockwise.
      {"one corner twisted clockwise",
       {{kU, 2, 2, kGreen}, {kF, 0, 2, kBlue}, {kL, 2, 0, kRed}},
       kDefault,
       kImpossible +
           "One corner is twisted clockwise: somewhere a corner's colours are turned a third "
           "of a turn clockwise."},
      {"one corner twisted counter-clockwise",
       {{kU, 2, 2, kRed}, {kF, 0, 2, kGreen}, {kL, 2, 0, kBlue}},
       kDefault,
       kImpossible +
           "One corner is twisted counter-clockwise: somewhere a corner's colours are turned a "
           "third of a turn counter-clockwise."},
      {"two edges swapped",
       {{kF, 0, 1, kYellow}, {kR, 1, 2, kRed}},
       kDefault,
       kImpossible +
           "Two pieces are swapped: somewhere two edges, or two corners, are in each other's "
           "places."},
      {"a flipped edge and a twisted corner",
       {{kU, 2, 1, kRed},
        {kF, 0, 1, kBlue},
        {kU, 2, 2, kGreen},
        {kF, 0, 2, kBlue},
        {kL, 2, 0, kRed}},
       kDefault,
       kImpossible +
           "One edge is flipped: somewhere an edge's two colours are the wrong way round. One "
           "corner is twisted clockwise: somewhere a corner's colours are turned a third of a "
           "turn clockwise."},
      // The colours as the user set them, not as the faces started.
      {"top and front colours traded",
       {{kU, 0, 0, kRed}},
       kTraded,
       kInvalid + "There are 10 blue stickers and 8 red ones; a cube has nine of each colour."},
      {"a colour that is no default colour",
       {{kU, 0, 0, kRed}},
       kGreyFront,
       kInvalid +
           "There are 10 stickers of the front centre's colour and 8 blue ones; a cube has nine "
           "of each colour."},
      {"two colours that look the same",
       {{kU, 0, 0, kRed}},
       kTwoReds,
       kInvalid + "There are 10 stickers of the front centre's colour and 8 of the top centre's "
                  "colour; a cube has nine of each colour."},
      {"a grey colour on two centres",
       {{kU, 1, 1, kRed}},
       kGreyFront,
       kInvalid + "The top and front centres are both the \"Front\" colour of Color Options."},
  };
  return cases;
}

class PaintedCubeMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.Start()) << program.Errors();
    program.Run("wait-ready; clock virtual");
    dir = fs::temp_directory_path() / "quorb-painted-cube-messages";
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    quorb::platform::SetClockMode(quorb::platform::ClockMode::kReal);
    fs::remove_all(dir);
  }

  fs::path dir;
  ProgramSession program;
};

TEST_F(PaintedCubeMessagesTest, EachPaintingMistakeHasItsOwnMessage) {
  int index = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    quorb::CubeStickers stickers = quorb::SolvedCube();
    for (const Paint& paint : c.paints) {
      stickers[static_cast<std::size_t>(quorb::StickerIndex(paint.face, paint.row, paint.col))] =
          static_cast<std::uint8_t>(paint.color);
    }
    const fs::path path = dir / ("cube" + std::to_string(index++) + ".qbf");
    ASSERT_EQ(quorb::WriteCubeFile(path.string(), stickers, c.colors), quorb::CubeFileResult::kOk);
    quorb::platform::headless::Install().clearRecords();
    program.Run("dialog open " + path.string() + "; command 40018; command 40007");
    EXPECT_EQ(program.Print("messages"), c.box);
    // Nothing turned: the box is all that Solve did.
    EXPECT_EQ(quorb::CubeModel, stickers);
    EXPECT_EQ(program.Print("title"), "Quorb Cube");
  }
}

}  // namespace
