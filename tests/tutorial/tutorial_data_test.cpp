// The Teacher's tables: spot values, the text form of every example solution, the diagram
// codes of each step, how moves are named, and that each example solution really reaches its
// step's goal when played on the step's example cube with the cube model.
#include "tutorial/tutorial_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/cube_model.h"
#include "model/slice_turn.h"
#include "support/cube_turns.h"
#include "support/facelet_tokens.h"

namespace quorb::tutorial {
namespace {

constexpr std::uint8_t kReverse = 0x80;

TEST(TutorialDataTest, StepFourNamesStickerThirtyTwoTwiceAndTheLaterColourStands) {
  const std::span<const StickerPair> pairs = StepStickerPairs(4);
  ASSERT_EQ(pairs.size(), 6u);
  std::vector<int> colours;
  CubeStickers cube{};
  for (const StickerPair& p : pairs) {
    if (p.sticker == 32) colours.push_back(p.color);
    cube[p.sticker] = p.color;
  }
  EXPECT_EQ(colours, (std::vector<int>{2, 3}));
  EXPECT_EQ(cube[32], 3);
}

TEST(TutorialDataTest, EachStepGetsItsOwnPairs) {
  struct Case {
    int step;
    std::size_t count;
    StickerPair first;
    StickerPair last;
  };
  const Case kCases[] = {
      {0, 5, {24, 0}, {35, 5}},  {1, 4, {8, 2}, {35, 5}},   {3, 3, {24, 0}, {46, 0}},
      {5, 7, {24, 0}, {43, 5}},  {9, 9, {36, 0}, {40, 4}},  {13, 2, {32, 4}, {46, 2}},
      {14, 12, {1, 1}, {41, 2}}, {15, 12, {1, 1}, {41, 2}}, {17, 5, {19, 3}, {23, 1}},
  };
  for (const Case& c : kCases) {
    const std::span<const StickerPair> pairs = StepStickerPairs(c.step);
    ASSERT_EQ(pairs.size(), c.count) << "step " << c.step;
    EXPECT_EQ(pairs.front().sticker, c.first.sticker) << "step " << c.step;
    EXPECT_EQ(pairs.front().color, c.first.color) << "step " << c.step;
    EXPECT_EQ(pairs.back().sticker, c.last.sticker) << "step " << c.step;
    EXPECT_EQ(pairs.back().color, c.last.color) << "step " << c.step;
  }
  EXPECT_TRUE(StepStickerPairs(2).empty());
  EXPECT_TRUE(StepStickerPairs(18).empty());
}

TEST(TutorialDataTest, ExampleSolutionsReadAsTheTeacherWritesThem) {
  const char* const kTexts[kStepCount] = {
      "",
      "",
      "",
      "F",
      "Us',Us',B",
      "D',L,Us,L'",
      "Us',Rs,Rs,D',D',Rs,Rs",
      "D,D',F',D,F",
      "D,D,F,D',F',D,D,D',R',D,R",
      "B,D,B',D',B,D',B',D,D',B',D,B",
      "Us'",
      "D,L,D',L',D',L,D',D',L',D,L,D,L'",
      "D',F',D,F,D,F',D,D,F,D',F',D',F",
      "L,D',L',D',L,D',D',L',D,L,D,L',D',F',D,F,D,F',D,D,F,D',F',D',F",
      "D',L',D,L,D,B,D',B',D',D',L',D,L,D,L',D,D,L,D',L',D',L",
      "B',D',B,D',B',D',D',B,D',D',B',D',B,D',B',D',D',B,D',D',F',D',F,D',F',D',D',F,D',D'",
      "Rs,D',Rs',D',D',Rs,D',Rs'",
      "L,B,R',B',R,L',D,R,D',R'",
      "",
  };
  for (int step = 0; step < kStepCount; ++step) {
    EXPECT_EQ(SolutionTextOf(StepSolutionMoves(step)), kTexts[step]) << "step " << step;
  }
}

TEST(TutorialDataTest, MovesAreNamedByTheirSliceAndTheNameSense) {
  struct Case {
    std::uint8_t move;
    const char* text;
  };
  const Case kCases[] = {
      {0, "B'"}, {0 | kReverse, "B"},   {1, "Bs"},  {1 | kReverse, "Bs'"},
      {2, "F"},  {2 | kReverse, "F'"},  {3, "R'"},  {3 | kReverse, "R"},
      {4, "Rs"}, {4 | kReverse, "Rs'"}, {5, "L"},   {5 | kReverse, "L'"},
      {6, "U"},  {6 | kReverse, "U'"},  {7, "Us'"}, {7 | kReverse, "Us"},
      {8, "D'"}, {8 | kReverse, "D"},   {9, ""},    {0x7F | kReverse, ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(MoveText(c.move), c.text) << int{c.move};
  EXPECT_EQ(SolutionTextOf({}), "");
}

TEST(TutorialDataTest, DiagramsBelongToTheFormulaStepsOnly) {
  const std::vector<std::vector<int>> kCodes = {
      {3, 8, 0, 8, 3, 8, 8, 0, 11, 0},        // 11
      {5, 11, 2, 11, 5, 11, 11, 2, 8, 2},     // 12
      {},                                     // 13
      {5, 11, 2, 11, 12, 8, 13},              // 14
      {5, 8, 2, 8, 5, 8, 8, 2, 8, 8},         // 15
      {4, 8, 1, 8, 8, 4, 8, 1},               // 16
      {13, 5, 13, 2, 12, 12, 8, 12, 11, 13},  // 17
  };
  for (int step = 11; step <= 17; ++step) {
    const std::span<const std::uint8_t> codes = StepFormulaMoves(step);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()),
              kCodes[static_cast<std::size_t>(step - 11)])
        << "step " << step;
  }
  for (int step : {-1, 0, 10, 18, 19, 1000}) {
    EXPECT_TRUE(StepFormulaMoves(step).empty()) << "step " << step;
  }
  EXPECT_EQ(StepFormulaMoves(17).data() - FormulaMoves.data(), 45);
}

TEST(TutorialDataTest, OnlyStepSeventeensBackFaceTurnsCarryTheLetterB) {
  std::set<int> marked;
  for (int m = -5; m < 70; ++m) {
    if (FormulaMoveShowsB(m)) marked.insert(m);
  }
  EXPECT_EQ(marked, (std::set<int>{47, 50, 52, 54}));
}

TEST(TutorialDataTest, StepsOutsideTheRangeHaveNothing) {
  for (int step : {-1, kStepCount, 20, -100000}) {
    EXPECT_EQ(StepText(step), "") << step;
    EXPECT_TRUE(StepStickerPairs(step).empty()) << step;
    EXPECT_TRUE(StepSolutionMoves(step).empty()) << step;
  }
}

TEST(TutorialDataTest, StepSeventeensTextGoesOnInTheLastEntry) {
  const std::string text = StepText(17);
  ASSERT_FALSE(StepTexts[19].empty());
  EXPECT_EQ(text, std::string(StepTexts[17]) + std::string(StepTexts[19]));
  for (int step = 0; step < kStepCount; ++step) {
    if (step == 17) continue;
    EXPECT_EQ(StepText(step), StepTexts[static_cast<std::size_t>(step)]) << "step " << step;
  }
}

// --- Moves played with the cube model ---

CubeStickers Played(CubeStickers cube, std::span<const std::uint8_t> moves) {
  for (std::uint8_t move : moves) {
    const SliceTurn turn{move & 0x7F, (move & kReverse) != 0};
    for (int k = 0; k < ElementaryTurnCount(turn); ++k) ApplySliceTurn(cube, turn.slice);
  }
  return cube;
}

std::uint8_t MoveNamed(const std::string& text) {
  for (int slice = 0; slice < kSliceCount; ++slice) {
    for (std::uint8_t bit : {std::uint8_t{0}, kReverse}) {
      const auto move = static_cast<std::uint8_t>(slice | bit);
      if (MoveText(move) == text) return move;
    }
  }
  ADD_FAILURE() << "no move is written " << text;
  return 0;
}

// The texts teach the usual face-turn names: a face letter alone is clockwise as seen from
// that face. Checked against an applier written from the cube's geometry alone.
TEST(TutorialMoveNamesTest, FaceMovesTurnTheFaceTheirNameSays) {
  const std::vector<std::uint8_t> mix = {2, 131, 6, 8, 5, 128, 2, 6};
  const CubeStickers before = Played(SolvedCube(), mix);
  for (int slice : {0, 2, 3, 5, 6, 8}) {
    for (std::uint8_t bit : {std::uint8_t{0}, kReverse}) {
      const auto move = static_cast<std::uint8_t>(slice | bit);
      const std::uint8_t one[] = {move};
      EXPECT_EQ(test::FaceletTokens(Played(before, one)),
                test::applyTurns(test::FaceletTokens(before), MoveText(move)))
          << MoveText(move);
    }
  }
}

// "Bs, Rs and Us turn a middle slice the way F, L and D turn": with the two faces of the same
// axis turned the same way, the whole cube turns and stays solved.
TEST(TutorialMoveNamesTest, MiddleSlicesTurnTheWayTheTextsSay) {
  const char* const kAxes[][3] = {{"F", "Bs", "B'"}, {"L", "Rs", "R'"}, {"D", "Us", "U'"}};
  for (const auto& axis : kAxes) {
    CubeStickers together = SolvedCube();
    CubeStickers against = SolvedCube();
    for (const char* name : axis) {
      const std::uint8_t move[] = {MoveNamed(name)};
      together = Played(together, move);
      const std::string other = std::string(name) == axis[1] ? std::string(name) + "'" : name;
      const std::uint8_t otherMove[] = {MoveNamed(other)};
      against = Played(against, otherMove);
    }
    EXPECT_TRUE(IsSolved(together)) << axis[1];
    EXPECT_FALSE(IsSolved(against)) << axis[1] << "'";
  }
}

// Each diagram is one turn of the formula on the face the text names, seen straight on: a
// column arrow is the turn of the face beside that column, a row arrow the bottom's, a tick the
// face in view. Read that way, the diagrams must spell the turns the step's example plays.
// (Steps 11 and 12 draw ten of the twelve turns their texts and examples give: their first nine
// and their last.)
TEST(TutorialDataTest, DiagramsSpellTheFormulaTheExamplePlays) {
  struct Case {
    int step;
    std::vector<std::pair<int, const char*>> turns;  // code -> the turn it shows
    std::size_t firstMove;                           // of the example, where the formula starts
  };
  const Case kCases[] = {
      // The back face: its right column turns with L, the back face itself with B.
      {14, {{5, "L'"}, {2, "L"}, {11, "D"}, {8, "D'"}, {12, "B"}, {13, "B'"}}, 1},
      // The right face: its right column turns with B.
      {15, {{5, "B'"}, {2, "B"}, {11, "D"}, {8, "D'"}}, 0},
      // The front face: its middle column turns with Rs.
      {16, {{4, "Rs"}, {1, "Rs'"}, {11, "D"}, {8, "D'"}}, 0},
  };
  for (const Case& c : kCases) {
    std::vector<std::uint8_t> shown;
    for (const std::uint8_t code : StepFormulaMoves(c.step)) {
      const auto turn = std::find_if(c.turns.begin(), c.turns.end(),
                                     [&](const auto& t) { return t.first == code; });
      ASSERT_NE(turn, c.turns.end()) << "step " << c.step << " code " << int{code};
      shown.push_back(MoveNamed(turn->second));
    }
    const std::span<const std::uint8_t> moves = StepSolutionMoves(c.step);
    ASSERT_LE(c.firstMove + shown.size(), moves.size()) << "step " << c.step;
    EXPECT_EQ(SolutionTextOf(shown), SolutionTextOf(moves.subspan(c.firstMove, shown.size())))
        << "step " << c.step;
  }
}

// Step 17 draws its formula mirrored left to right, on the right face: the ticks turn that face
// (R) or, marked "B", the face opposite it (L) as seen through the cube. Played, the diagrams
// must do what the mirror image of the example's turns does.
TEST(TutorialDataTest, StepSeventeensDiagramsShowTheMirroredFormula) {
  const int first = FormulaStarts[17 - 11];
  std::vector<std::uint8_t> shown;
  const std::span<const std::uint8_t> codes = StepFormulaMoves(17);
  for (std::size_t n = 0; n < codes.size(); ++n) {
    const bool opposite = FormulaMoveShowsB(first + static_cast<int>(n));
    const char* turn = nullptr;
    switch (codes[n]) {
      case 12:
        turn = opposite ? "L'" : "R";
        break;
      case 13:
        turn = opposite ? "L" : "R'";
        break;
      case 2:
        turn = "B";
        break;
      case 5:
        turn = "B'";
        break;
      case 8:
        turn = "D'";
        break;
      case 11:
        turn = "D";
        break;
      default:
        break;
    }
    ASSERT_NE(turn, nullptr) << "code " << int{codes[n]};
    shown.push_back(MoveNamed(turn));
  }
  std::vector<std::uint8_t> mirrored;
  for (const std::uint8_t move : StepSolutionMoves(17)) {
    std::string text = MoveText(move);
    if (text[0] == 'L' || text[0] == 'R') text[0] = text[0] == 'L' ? 'R' : 'L';
    text = text.back() == '\'' ? text.substr(0, text.size() - 1) : text + "'";
    mirrored.push_back(MoveNamed(text));
  }
  EXPECT_EQ(Played(SolvedCube(), shown), Played(SolvedCube(), mirrored))
      << SolutionTextOf(shown) << " against " << SolutionTextOf(mirrored);
  EXPECT_NE(Played(SolvedCube(), shown), SolvedCube());
}

// --- Each example reaches its step's goal ---

// The Teacher's base cubes, as its window sets them up.
CubeStickers ExampleCube(int step) {
  CubeStickers cube{};
  const int kind = StepExampleKind[static_cast<std::size_t>(step)];
  for (int i = 0; i < kStickerCount; ++i) {
    const auto [f, r, c] = StickerAt(i);
    const bool centre = r == 1 && c == 1;
    const bool cross = f == kFaceU && (r == 1 || c == 1);
    const int topRow = f == kFaceF ? r : f == kFaceB ? 2 - r : f == kFaceL ? c : 2 - c;
    const bool side = f != kFaceU && f != kFaceD;
    bool keep = false;
    switch (kind) {
      case 0:
        keep = centre;
        break;
      case 1:
        keep = centre || cross;
        break;
      case 2:
        keep = cross;
        break;
      case 3:
        keep = false;
        break;
      case 4:
        keep = centre || f == kFaceU || (side && topRow == 0);
        break;
      case 5:
        keep = centre || f == kFaceU || (side && topRow <= 1);
        break;
      default:
        keep = true;
        break;
    }
    cube[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(keep ? f : kEmptyColor);
  }
  if (kind == 2) {
    for (const StickerPair& p : StepStickerPairs(0)) cube[p.sticker] = p.color;
  }
  if (step != 0) {
    for (const StickerPair& p : StepStickerPairs(step)) cube[p.sticker] = p.color;
  }
  return cube;
}

int CentreOf(const CubeStickers& cube, int face) {
  return cube[static_cast<std::size_t>(StickerIndex(face, 1, 1))];
}

bool OnBottomCorner(int sticker) {
  const auto [f, r, c] = StickerAt(sticker);
  const Vec3i at = StickerCubie(f, r, c);
  return at[kAxisY] == -1 && at[kAxisX] != 0 && at[kAxisZ] != 0;
}

bool BottomCornersInPlace(const CubeStickers& cube);

// Every shown sticker has the colour of its face's centre (where the centre is shown). With
// `cornersMayTwist`, the bottom corners need only be in their places.
bool MatchesCentres(const CubeStickers& cube, bool cornersMayTwist) {
  for (int i = 0; i < kStickerCount; ++i) {
    const int colour = cube[static_cast<std::size_t>(i)];
    const int centre = CentreOf(cube, StickerAt(i).face);
    if (colour == kEmptyColor || centre == kEmptyColor) continue;
    if (cornersMayTwist && OnBottomCorner(i)) continue;
    if (colour != centre) return false;
  }
  return !cornersMayTwist || BottomCornersInPlace(cube);
}

// A corner is in its place when its colours are those of the three centres around it.
bool BottomCornersInPlace(const CubeStickers& cube) {
  for (int x : {-1, 1}) {
    for (int z : {-1, 1}) {
      std::multiset<int> colours;
      std::multiset<int> centres;
      for (int i = 0; i < kStickerCount; ++i) {
        const auto [f, r, c] = StickerAt(i);
        if (StickerCubie(f, r, c) != Vec3i{x, -1, z}) continue;
        colours.insert(cube[static_cast<std::size_t>(i)]);
        centres.insert(CentreOf(cube, f));
      }
      if (colours != centres) return false;
    }
  }
  return true;
}

// The first layer's goal while the side centres are hidden: every shown piece is in the top
// layer with blue on top, and each side face's shown top-layer stickers agree.
bool TopLayerBuilt(const CubeStickers& cube) {
  std::array<int, kFaceCount> sideColour;
  sideColour.fill(kEmptyColor);
  for (int i = 0; i < kStickerCount; ++i) {
    const int colour = cube[static_cast<std::size_t>(i)];
    const auto [f, r, c] = StickerAt(i);
    if (colour == kEmptyColor || (r == 1 && c == 1)) continue;
    if (StickerCubie(f, r, c)[kAxisY] != 1) return false;
    if (f == kFaceU) {
      if (colour != 0) return false;
      continue;
    }
    int& seen = sideColour[static_cast<std::size_t>(f)];
    if (seen != kEmptyColor && seen != colour) return false;
    seen = colour;
  }
  return true;
}

enum class Goal { kTopLayer, kMatchesCentres, kCornersPlaced, kSolved };

struct GoalCase {
  int step;
  Goal goal;
};

class ExampleSolutionTest : public ::testing::TestWithParam<GoalCase> {};

bool Reached(const CubeStickers& cube, Goal goal) {
  switch (goal) {
    case Goal::kTopLayer:
      return TopLayerBuilt(cube);
    case Goal::kMatchesCentres:
      return MatchesCentres(cube, false);
    case Goal::kCornersPlaced:
      return MatchesCentres(cube, true);
    case Goal::kSolved:
      return IsSolved(cube) && MatchesCentres(cube, false);
  }
  return false;
}

TEST_P(ExampleSolutionTest, ReachesTheStepsGoalAndOnlyAtTheEnd) {
  const GoalCase& c = GetParam();
  const CubeStickers start = ExampleCube(c.step);
  const std::span<const std::uint8_t> moves = StepSolutionMoves(c.step);
  EXPECT_EQ(Reached(start, c.goal), moves.empty()) << "before the moves";
  EXPECT_TRUE(Reached(Played(start, moves), c.goal)) << SolutionTextOf(moves);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ExampleSolutionTest,
    ::testing::Values(GoalCase{1, Goal::kMatchesCentres}, GoalCase{2, Goal::kTopLayer},
                      GoalCase{3, Goal::kTopLayer}, GoalCase{4, Goal::kTopLayer},
                      GoalCase{5, Goal::kTopLayer}, GoalCase{6, Goal::kMatchesCentres},
                      GoalCase{7, Goal::kTopLayer}, GoalCase{8, Goal::kTopLayer},
                      GoalCase{9, Goal::kTopLayer}, GoalCase{10, Goal::kMatchesCentres},
                      GoalCase{11, Goal::kMatchesCentres}, GoalCase{12, Goal::kMatchesCentres},
                      GoalCase{13, Goal::kMatchesCentres}, GoalCase{14, Goal::kCornersPlaced},
                      GoalCase{15, Goal::kMatchesCentres}, GoalCase{16, Goal::kSolved},
                      GoalCase{17, Goal::kSolved}, GoalCase{18, Goal::kSolved}),
    [](const auto& testCase) { return "Step" + std::to_string(testCase.param.step); });

// Step 15's formula, on its own, twists three corners and leaves the fourth: what the text
// counts with.
TEST(TutorialFormulaTest, StepFifteensFormulaTwistsThreeCornersAndLeavesTheFrontRightOne) {
  const std::span<const std::uint8_t> moves = StepSolutionMoves(15).first(10);
  const CubeStickers after = Played(SolvedCube(), moves);
  EXPECT_TRUE(BottomCornersInPlace(after)) << "corners stay in their places";
  std::set<std::string> twisted;
  const std::string names[2][2] = {{"DBR", "DFR"}, {"DBL", "DFL"}};  // [x > 0][z > 0]
  for (int i = 0; i < kStickerCount; ++i) {
    if (!OnBottomCorner(i) || after[static_cast<std::size_t>(i)] == StickerAt(i).face) continue;
    const auto [f, r, c] = StickerAt(i);
    const Vec3i at = StickerCubie(f, r, c);
    twisted.insert(names[at[kAxisX] > 0][at[kAxisZ] > 0]);
  }
  EXPECT_EQ(twisted, (std::set<std::string>{"DBL", "DBR", "DFL"}));
}

}  // namespace
}  // namespace quorb::tutorial
