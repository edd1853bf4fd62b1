// The Teacher's constant tables and the accessors that cut one step's part out of them. The
// step texts and their line counts are in step_texts.cpp.
#include "tutorial/tutorial_data.h"

#include <algorithm>
#include <cstddef>

#include "model/cube_model.h"
#include "model/slice_turn.h"

namespace quorb::tutorial {
namespace {

constexpr bool InStepRange(int step) {
  return step >= 0 && step < kStepCount;
}

constexpr std::uint8_t kReverseBit = 0x80;
constexpr std::uint8_t kSliceMask = 0x7F;

template <std::size_t N>
constexpr int Sum(const std::array<std::uint8_t, N>& values) {
  int total = 0;
  for (std::uint8_t v : values) total += v;
  return total;
}

template <std::size_t N>
constexpr bool Rising(const std::array<std::uint8_t, N>& values) {
  return std::is_sorted(values.begin(), values.end());
}

}  // namespace

// The tables keep one step to a line.
// clang-format off

// Base example cube per step: 0 centres only, 1 centres and the top cross, 2 the top cross
// with the side stickers of step 0's pairs, 3 all empty, 4 top layer solved, 5 top two
// layers solved, 6 solved.
constexpr std::array<std::uint8_t, kStepCount> StepExampleKind = {
    0, 1, 2, 3, 3, 3, 2, 2, 2, 2, 4, 4, 4, 4, 5, 5, 6, 6, 6};

constexpr std::array<std::uint8_t, kStepCount> ExampleStickerCounts = {
    5, 4, 0, 3, 6, 7, 6, 3, 6, 9, 4, 2, 2, 2, 12, 12, 5, 5, 0};

// 93 pairs in step order. Step 0's pairs are the side stickers of the top cross, which the
// steps of kind 2 reuse; step 0 itself shows only the centres.
constexpr std::array<StickerPair, 93> ExampleStickers = {{
    // step 0
    {24, 0}, {8, 2}, {45, 3}, {22, 4}, {35, 5},
    // step 1
    {8, 2}, {45, 3}, {22, 4}, {35, 5},
    // step 3
    {24, 0}, {32, 2}, {46, 0},
    // step 4: sticker 32 is named twice; the later colour (3) stands
    {24, 0}, {32, 2}, {46, 0}, {32, 3}, {42, 0}, {8, 2},
    // step 5
    {24, 0}, {6, 0}, {45, 3}, {42, 0}, {8, 2}, {44, 0}, {43, 5},
    // step 6
    {22, 5}, {35, 4}, {26, 5}, {27, 4}, {28, 2}, {29, 3},
    // step 7
    {13, 4}, {15, 0}, {16, 2},
    // step 8
    {13, 0}, {15, 5}, {16, 2}, {48, 0}, {14, 2}, {40, 4},
    // step 9
    {36, 0}, {2, 2}, {53, 5}, {12, 5}, {51, 3}, {4, 0}, {48, 0}, {14, 2}, {40, 4},
    // step 10
    {26, 4}, {27, 5}, {28, 3}, {29, 2},
    // step 11
    {34, 4}, {31, 2},
    // step 12
    {44, 2}, {43, 4},
    // step 13
    {32, 4}, {46, 2},
    // step 14
    {1, 1}, {13, 3}, {37, 1}, {49, 3}, {38, 4}, {3, 5},
    {16, 1}, {5, 2}, {50, 5}, {15, 4}, {52, 1}, {41, 2},
    // step 15
    {1, 1}, {13, 3}, {37, 5}, {49, 1}, {38, 1}, {3, 3},
    {16, 1}, {5, 5}, {50, 2}, {15, 4}, {52, 4}, {41, 2},
    // step 16
    {7, 5}, {31, 3}, {9, 1}, {34, 1}, {23, 4},
    // step 17
    {19, 3}, {7, 2}, {44, 5}, {9, 1}, {23, 1},
}};
static_assert(Sum(ExampleStickerCounts) == static_cast<int>(ExampleStickers.size()));
static_assert(std::all_of(ExampleStickers.begin(), ExampleStickers.end(), [](StickerPair p) {
  return p.sticker < kStickerCount && p.color < kColorCount;
}));

// Step s plays moves [s] .. [s + 1] - 1; entry 19 closes step 18.
constexpr std::array<std::uint8_t, 20> ExampleSolutionStarts = {
    0, 0, 0, 0, 1, 4, 8, 15, 20, 31, 43, 44, 57, 70, 95, 117, 147, 155, 165, 165};

constexpr std::array<std::uint8_t, 165> ExampleSolutionMoves = {
    // step 3: F
    2,
    // step 4: Us',Us',B
    7, 7, 128,
    // step 5: D',L,Us,L'
    8, 5, 135, 133,
    // step 6: Us',Rs,Rs,D',D',Rs,Rs
    7, 4, 4, 8, 8, 4, 4,
    // step 7: D,D',F',D,F
    136, 8, 130, 136, 2,
    // step 8: D,D,F,D',F',D,D,D',R',D,R
    136, 136, 2, 8, 130, 136, 136, 8, 3, 136, 131,
    // step 9: B,D,B',D',B,D',B',D,D',B',D,B
    128, 136, 0, 8, 128, 8, 0, 136, 8, 0, 136, 128,
    // step 10: Us'
    7,
    // step 11: D,L,D',L',D',L,D',D',L',D,L,D,L'
    136, 5, 8, 133, 8, 5, 8, 8, 133, 136, 5, 136, 133,
    // step 12: D',F',D,F,D,F',D,D,F,D',F',D',F
    8, 130, 136, 2, 136, 130, 136, 136, 2, 8, 130, 8, 2,
    // step 13: step 11's formula, then step 12's
    5, 8, 133, 8, 5, 8, 8, 133, 136, 5, 136, 133,
    8, 130, 136, 2, 136, 130, 136, 136, 2, 8, 130, 8, 2,
    // step 14
    8, 133, 136, 5, 136, 128, 8, 0, 8, 8, 133,
    136, 5, 136, 133, 136, 136, 5, 8, 133, 8, 5,
    // step 15
    0, 8, 128, 8, 0, 8, 8, 128, 8, 8, 0, 8, 128, 8, 0,
    8, 8, 128, 8, 8, 130, 8, 2, 8, 130, 8, 8, 2, 8, 8,
    // step 16: Rs,D',Rs',D',D',Rs,D',Rs'
    4, 8, 132, 8, 8, 4, 8, 132,
    // step 17: L,B,R',B',R,L',D,R,D',R'
    5, 128, 3, 0, 131, 133, 136, 131, 8, 3,
};
static_assert(ExampleSolutionStarts.front() == 0 && Rising(ExampleSolutionStarts));
static_assert(ExampleSolutionStarts.back() == ExampleSolutionMoves.size());
static_assert(std::all_of(ExampleSolutionMoves.begin(), ExampleSolutionMoves.end(),
                          [](std::uint8_t m) { return (m & kSliceMask) < kSliceCount; }));

constexpr std::array<std::string_view, 9> SliceNames = {"B", "Bs", "F", "R", "Rs",
                                                        "L", "U", "Us", "D"};
static_assert(SliceNames == kSliceNames, "the tutorial writes moves in the model's slice names");

constexpr std::array<bool, 9> SliceSenseInverted = {true,  false, false, true, false,
                                                    false, false, true,  true};

// 55 diagram codes for steps 11..17; entries 7 and 8 (steps 18 and 19) close the table.
constexpr std::array<std::uint8_t, 9> FormulaStarts = {0, 10, 20, 20, 27, 37, 45, 55, 55};
static_assert(FormulaStarts.size() == kStepCount - 11 + 1,
              "one entry per step 11..18, one closing");

constexpr std::array<std::uint8_t, 55> FormulaMoves = {
    // step 11
    3, 8, 0, 8, 3, 8, 8, 0, 11, 0,
    // step 12
    5, 11, 2, 11, 5, 11, 11, 2, 8, 2,
    // step 14 (step 13 has no diagrams)
    5, 11, 2, 11, 12, 8, 13,
    // step 15
    5, 8, 2, 8, 5, 8, 8, 2, 8, 8,
    // step 16
    4, 8, 1, 8, 8, 4, 8, 1,
    // step 17
    13, 5, 13, 2, 12, 12, 8, 12, 11, 13,
};
static_assert(FormulaStarts.front() == 0 && Rising(FormulaStarts));
static_assert(FormulaStarts.back() == FormulaMoves.size());

// clang-format on

namespace {

constexpr int kLastFormulaCode = 13;
constexpr std::uint8_t kFaceTurnUp = 12;
constexpr std::uint8_t kFaceTurnDown = 13;
static_assert(std::all_of(FormulaMoves.begin(), FormulaMoves.end(),
                          [](std::uint8_t c) { return c <= kLastFormulaCode; }));

// Step 17's back-face turns, by formula move number.
constexpr std::array<int, 4> kBackFaceFormulaMoves = {47, 50, 52, 54};
constexpr bool BackFaceMovesAreStep17FaceTurns() {
  for (int m : kBackFaceFormulaMoves) {
    if (m < FormulaStarts[17 - 11] || m >= FormulaStarts[18 - 11]) return false;
    const std::uint8_t code = FormulaMoves[static_cast<std::size_t>(m)];
    if (code != kFaceTurnUp && code != kFaceTurnDown) return false;
  }
  return true;
}
static_assert(BackFaceMovesAreStep17FaceTurns());

}  // namespace

constexpr std::array<std::string_view, 3> LegendLabels = {"Top/Bottom", "Front/Back", "Left/Right"};

std::string StepText(int step) {
  if (!InStepRange(step)) return {};
  std::string text(StepTexts[static_cast<std::size_t>(step)]);
  if (step == 17) text += StepTexts[19];
  return text;
}

std::span<const StickerPair> StepStickerPairs(int step) {
  if (!InStepRange(step)) return {};
  std::size_t first = 0;
  for (int s = 0; s < step; ++s) first += ExampleStickerCounts[static_cast<std::size_t>(s)];
  return std::span<const StickerPair>(ExampleStickers)
      .subspan(first, ExampleStickerCounts[static_cast<std::size_t>(step)]);
}

std::span<const std::uint8_t> StepSolutionMoves(int step) {
  if (!InStepRange(step)) return {};
  const std::size_t first = ExampleSolutionStarts[static_cast<std::size_t>(step)];
  const std::size_t end = ExampleSolutionStarts[static_cast<std::size_t>(step) + 1];
  return std::span<const std::uint8_t>(ExampleSolutionMoves).subspan(first, end - first);
}

std::string MoveText(std::uint8_t move) {
  const std::size_t slice = move & kSliceMask;
  if (slice >= SliceNames.size()) return {};
  const bool reverse = (move & kReverseBit) != 0;
  std::string text(SliceNames[slice]);
  if (reverse != SliceSenseInverted[slice]) text += '\'';
  return text;
}

std::string SolutionTextOf(std::span<const std::uint8_t> moves) {
  std::string text;
  for (std::uint8_t move : moves) {
    if (!text.empty()) text += ',';
    text += MoveText(move);
  }
  return text;
}

std::span<const std::uint8_t> StepFormulaMoves(int step) {
  if (step < 11 || step > 17) return {};
  const std::size_t first = FormulaStarts[static_cast<std::size_t>(step - 11)];
  const std::size_t end = FormulaStarts[static_cast<std::size_t>(step - 10)];
  return std::span<const std::uint8_t>(FormulaMoves).subspan(first, end - first);
}

bool FormulaMoveShowsB(int formulaMove) {
  return std::find(kBackFaceFormulaMoves.begin(), kBackFaceFormulaMoves.end(), formulaMove) !=
         kBackFaceFormulaMoves.end();
}

}  // namespace quorb::tutorial
