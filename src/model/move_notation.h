// Move sequences in the usual cube notation, read into the program's nine slice turns and
// whole-cube rotations, and slice turns written back in it.
//
// Faces U D F B L R turn clockwise as seen from the face, with ' anticlockwise, 2 a half turn
// (2' and '2 the same turned back), 3 as '. M, E and S turn the middle slices the way L, D and
// F turn; Uw or u turns a face with the middle slice next to it. x, y and z rotate the whole
// cube the way R, U and F turn it, and the face names after a rotation mean the faces in the new
// orientation: "x U" turns the face that was in front. Blanks between moves are optional;
// brackets repeat a group: "(R U R' U')3".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/slice_turn.h"

namespace quorb {

// A quarter turn of the whole cube, as a slice turn of every slice on the axis would turn it:
// axis kAxisX, kAxisY or kAxisZ, by +pi/2 or, when reverse, -pi/2 (SliceTurn's sense).
struct CubeRotation {
  int axis;
  bool reverse;
};

// One quarter step of a parsed sequence, in the cube's own slices and axes: the face names are
// already resolved through the rotations before them.
struct NotationStep {
  enum class Kind { kSliceTurn, kCubeRotation };
  Kind kind;
  SliceTurn turn;         // kSliceTurn
  CubeRotation rotation;  // kCubeRotation
};

// The most quarter steps one sequence may make, brackets expanded, and the most a bracket may
// repeat its group and nest: no text, however written, costs more than this to read or play.
inline constexpr std::size_t kMaxNotationSteps = 10000;
inline constexpr int kMaxRepeatCount = 99;
inline constexpr int kMaxBracketDepth = 8;

// The steps, or, when error is not empty, no steps and the message that names the first
// mistake by its 1-based character position and its text: "Unknown move 'Q' at character 5".
struct NotationParse {
  std::vector<NotationStep> steps;
  std::string error;
};

NotationParse ParseMoveNotation(std::string_view text);

// The turns in notation, separated by single blanks: two equal quarter turns in a row are one
// half turn ("R2"), so that reading the text back gives the same cube by the same turns.
std::string FormatMoveNotation(std::span<const SliceTurn> turns);

// The name of one quarter turn ("R", "R'", "M", "E'") or, when half, of two ("R2").
std::string SliceTurnNotation(SliceTurn turn, bool half);

}  // namespace quorb
