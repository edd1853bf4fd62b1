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

// One move of a parsed sequence, in the cube's own slices and axes: the face names are already
// resolved through the rotations before them. A half turn is one step of two quarter turns
// (reverse then says which way it was written); a wide turn is two steps, the face's and the
// middle slice's.
struct NotationStep {
  enum class Kind { kSliceTurn, kCubeRotation };
  Kind kind;
  SliceTurn turn;         // kSliceTurn
  CubeRotation rotation;  // kCubeRotation
  int quarters = 1;       // 1 or 2
};

// The most quarter turns one sequence may make, brackets expanded, and the most a bracket may
// repeat its group and nest: no text, however written, costs more than this to read or play.
inline constexpr std::size_t kMaxNotationQuarters = 10000;
inline constexpr int kMaxRepeatCount = 99;
inline constexpr int kMaxBracketDepth = 8;

// The steps, or, when error is not empty, no steps and the message that names the first
// mistake by its 1-based character position and its text: "Unknown move 'Q' at character 5".
struct NotationParse {
  std::vector<NotationStep> steps;
  std::string error;
};

NotationParse ParseMoveNotation(std::string_view text);

// The steps in notation, separated by single blanks, the face names after a rotation in the
// orientation it leaves: reading the text back gives the same steps, except that a half turn
// is written "R2" whichever way it went.
std::string FormatMoveNotation(std::span<const NotationStep> steps);

}  // namespace quorb
