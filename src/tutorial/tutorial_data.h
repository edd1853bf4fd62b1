// The Teacher's fixed data: the text of each of the 19 steps and its scroll range, the example
// cube and example solution of each step, and the move diagrams of the formula steps.
//
// Steps run 0..18. Per-step tables are stored one step after another; the accessors below hand
// out one step's part and an empty part for a step outside the range.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorb::tutorial {

inline constexpr int kStepCount = 19;  // steps 0..18

// One sticker of an example cube: sticker index face + 6 * (3 * row + column), colour index
// 0..6 (6 = "Empty").
struct StickerPair {
  std::uint8_t sticker;
  std::uint8_t color;
};

// Entry s is step s's text, except that step 17 is too long for one entry and goes on in
// entry 19. Word-wrapped by the Teacher; "\n" starts a new paragraph.
extern const std::array<std::string_view, 20> StepTexts;
// The text drawn for the step: entries 17 and 19 joined for step 17; empty outside 0..18.
std::string StepText(int step);

// Text lines of each step beyond the 14 that the text area shows: the scroll range.
extern const std::array<std::uint8_t, kStepCount> StepLineCounts;

// The base example cube of each step (kinds 0..6, built by the Teacher).
extern const std::array<std::uint8_t, kStepCount> StepExampleKind;

// Stickers each step sets on top of its base cube, in order (a later pair wins).
extern const std::array<std::uint8_t, kStepCount> ExampleStickerCounts;
extern const std::array<StickerPair, 93> ExampleStickers;
std::span<const StickerPair> StepStickerPairs(int step);

// Example solutions. Step s plays moves ExampleSolutionStarts[s] .. [s + 1] - 1. A move is
// the slice (low 7 bits, 0..8) and the turn direction (bit 7 set = reverse).
extern const std::array<std::uint8_t, 20> ExampleSolutionStarts;
extern const std::array<std::uint8_t, 165> ExampleSolutionMoves;
std::span<const std::uint8_t> StepSolutionMoves(int step);

// How moves are written: the slice's name, then "'" when the direction bit differs from the
// slice's naming sense (inverted for B, R, Us and D).
extern const std::array<std::string_view, 9> SliceNames;
extern const std::array<bool, 9> SliceSenseInverted;
std::string MoveText(std::uint8_t move);                          // "Us'"; empty for a bad slice
std::string SolutionTextOf(std::span<const std::uint8_t> moves);  // "Us',Us',B"

// Move diagrams of steps 11..17, one code per diagram of a face seen straight on:
//   0..2   column 0..2 (left to right) moving up    3..5   the same columns moving down
//   6..8   row 0..2 (top to bottom) moving left     9..11  the same rows moving right
//   12, 13 the whole face turned clockwise (tick above the grid's right corner) or
//          counter-clockwise (tick below it); under a "B" mark, the face opposite, its
//          direction as seen through the cube.
// Step s uses codes FormulaStarts[s - 11] .. FormulaStarts[s - 10] - 1.
extern const std::array<std::uint8_t, 9> FormulaStarts;  // steps 11..19: index with step - 11
extern const std::array<std::uint8_t, 55> FormulaMoves;
std::span<const std::uint8_t> StepFormulaMoves(int step);  // empty outside 11..17
// The face turns of step 17 that turn the back face carry a "B" under their diagram.
bool FormulaMoveShowsB(int formulaMove);  // moves 47, 50, 52, 54

// Labels of the colour legend of steps 0..10, one per pair of opposite colours.
extern const std::array<std::string_view, 3> LegendLabels;  // "Top/Bottom", "Front/Back", ...

}  // namespace quorb::tutorial
