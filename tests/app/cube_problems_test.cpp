// The analysis of a painted cube on its own: no cube that turns can reach is faulted, and the
// flip, twist and swap it reads from the stickers are the ones the solver's checks find, on
// cubes turned at random before the fault is painted in.
#include "interaction/cube_problems.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <utility>

#include "model/cube_model.h"
#include "model/facelet_text.h"
#include "model/slice_turn.h"
#include "solver/cubie_input.h"
#include "state/interaction_state.h"

namespace {

using quorb::CubeStickers;

std::size_t At(int face, int row, int col) {
  return static_cast<std::size_t>(quorb::StickerIndex(face, row, col));
}

CubeStickers Turned(std::mt19937& random, int turns) {
  CubeStickers cube = quorb::SolvedCube();
  std::uniform_int_distribution<int> slice(0, quorb::kSliceCount - 1);
  for (int i = 0; i < turns; ++i) quorb::ApplySliceTurn(cube, slice(random));
  return cube;
}

std::string Describe(const CubeStickers& cube) {
  return quorb::DescribeCubeProblems(cube, quorb::kDefaultFaceColors);
}

TEST(CubeProblems, NoCubeThatTurnsReachIsFaulted) {
  std::mt19937 random(12);
  EXPECT_EQ(Describe(quorb::SolvedCube()), "");
  for (int i = 0; i < 500; ++i) {
    const CubeStickers cube = Turned(random, 1 + i % 40);
    ASSERT_EQ(Describe(cube), "") << "cube " << i;
  }
}

// The stickers of the top-front edge, and of the top-front-left corner in clockwise order as
// seen from outside it (top, front, left).
constexpr std::array<std::pair<int, int>, 2> kEdge = {{{quorb::kFaceU, 7}, {quorb::kFaceF, 1}}};
constexpr std::array<std::pair<int, int>, 3> kCorner = {
    {{quorb::kFaceU, 8}, {quorb::kFaceF, 2}, {quorb::kFaceL, 6}}};

std::size_t StickerOf(std::pair<int, int> sticker) {
  return At(sticker.first, sticker.second / 3, sticker.second % 3);
}

// The rejection lines of the solver's checks for the cube's text.
std::string SolverVerdict(const CubeStickers& cube) {
  char edgeText[quorb::kFaceletEdgeTextSize];
  char cornerText[quorb::kFaceletCornerTextSize];
  quorb::WriteFaceletText(cube, edgeText, cornerText);
  quorb::solver::ParsedCube parsed{};
  quorb::solver::MessageSink lines;
  if (quorb::solver::parseCubies(edgeText, cornerText, parsed, lines) != 0) return "refused";
  quorb::solver::checkCubies(parsed, lines);
  std::string verdict;
  for (const std::string& line : lines) verdict += line;
  return verdict;
}

// Each fault painted on a turned cube: the two stickers of the top-front edge traded, the
// corner's three moved one step round either way, the stickers of two edges exchanged. The
// explanation names exactly the faults the solver's checks name (its "twist counter-clockwise"
// undoes a corner twisted clockwise).
TEST(CubeProblems, FlipTwistAndSwapAgreeWithTheSolversChecks) {
  struct Fault {
    const char* sentence;
    const char* solverLine;
  };
  const Fault kFlip = {"One edge is flipped", "Flip any edge cubie!\n"};
  const Fault kClockwise = {"One corner is twisted clockwise",
                            "Twist any corner cubie counter-clockwise!\n"};
  const Fault kCounter = {"One corner is twisted counter-clockwise",
                          "Twist any corner cubie clockwise!\n"};
  const Fault kSwap = {"Two pieces are swapped",
                       "Swap any two edge cubies or any two corner cubies!\n"};
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE("cube " + std::to_string(i));
    const int faults = 1 + i % 15;  // bit 0 flip, bit 1 twist, bit 2 twist back, bit 3 swap
    CubeStickers cube = quorb::SolvedCube();
    if (faults & 1) std::swap(cube[StickerOf(kEdge[0])], cube[StickerOf(kEdge[1])]);
    const int twist = ((faults >> 1) & 1) - ((faults >> 2) & 1);
    if (twist == 1) {
      // Each colour one sticker on, clockwise.
      const auto last = cube[StickerOf(kCorner[2])];
      cube[StickerOf(kCorner[2])] = cube[StickerOf(kCorner[1])];
      cube[StickerOf(kCorner[1])] = cube[StickerOf(kCorner[0])];
      cube[StickerOf(kCorner[0])] = last;
    } else if (twist == -1) {
      const auto first = cube[StickerOf(kCorner[0])];
      cube[StickerOf(kCorner[0])] = cube[StickerOf(kCorner[1])];
      cube[StickerOf(kCorner[1])] = cube[StickerOf(kCorner[2])];
      cube[StickerOf(kCorner[2])] = first;
    }
    if (faults & 8) {
      // The top-right edge's stickers into the top-back edge's places and back.
      std::swap(cube[At(quorb::kFaceU, 1, 0)], cube[At(quorb::kFaceU, 0, 1)]);
      std::swap(cube[At(quorb::kFaceR, 1, 2)], cube[At(quorb::kFaceB, 2, 1)]);
    }
    // Turning the whole painted cube changes none of its faults.
    std::uniform_int_distribution<int> slice(0, quorb::kSliceCount - 1);
    for (int t = 0; t < 30; ++t) quorb::ApplySliceTurn(cube, slice(random));

    const std::string text = Describe(cube);
    const std::string verdict = SolverVerdict(cube);
    for (const auto& [present, fault] :
         {std::pair{(faults & 1) != 0, kFlip}, std::pair{twist == 1, kClockwise},
          std::pair{twist == -1, kCounter}, std::pair{(faults & 8) != 0, kSwap}}) {
      const bool named = text.find(std::string(fault.sentence) + ":") != std::string::npos;
      EXPECT_EQ(named, present) << fault.sentence << " in: " << text;
      EXPECT_EQ(verdict.find(fault.solverLine) != std::string::npos, present)
          << fault.solverLine << " in: " << verdict;
    }
  }
}

// A colour is named as the user sees it: its word while its value is a default colour that no
// other colour on the cube shares, else the centre that carries it, else its Color Options row.
TEST(CubeProblems, ColoursAreNamedAsTheUserSetThem) {
  struct Case {
    const char* name;
    quorb::FaceColorTable colors;
    std::string text;
  };
  quorb::FaceColorTable traded = quorb::kDefaultFaceColors;
  std::swap(traded[0], traded[3]);  // top orange, back blue
  quorb::FaceColorTable customTop = quorb::kDefaultFaceColors;
  customTop[0] = 0xFF123456u;
  quorb::FaceColorTable emptyLikeTop = quorb::kDefaultFaceColors;
  emptyLikeTop[6] = emptyLikeTop[0];
  const Case cases[] = {
      {"defaults", quorb::kDefaultFaceColors,
       "There are 8 blue stickers; a cube has nine of each colour. There is 1 purple sticker, "
       "a colour that no centre has."},
      {"traded", traded,
       "There are 8 orange stickers; a cube has nine of each colour. There is 1 purple "
       "sticker, a colour that no centre has."},
      {"custom top", customTop,
       "There are 8 stickers of the top centre's colour; a cube has nine of each colour. There "
       "is 1 purple sticker, a colour that no centre has."},
      {"empty looks like the top", emptyLikeTop,
       "There are 8 stickers of the top centre's colour; a cube has nine of each colour. There "
       "is 1 sticker of the \"Empty\" colour of Color Options, a colour that no centre has."},
  };
  CubeStickers cube = quorb::SolvedCube();
  cube[At(quorb::kFaceU, 0, 0)] = quorb::kEmptyColor;
  for (const Case& c : cases) {
    EXPECT_EQ(quorb::DescribeCubeProblems(cube, c.colors), c.text) << c.name;
  }
}

}  // namespace
