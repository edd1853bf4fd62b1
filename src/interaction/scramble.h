// Options, Scramble: a cube drawn uniformly from all reachable cubes, reached from the solved
// cube by a short sequence of face turns that plays like a solution.
#pragma once

#include <string>
#include <string_view>

namespace quorb {

// How long the search for a scramble's sequence may take, and the turns it stays under: the
// fast search finds such a sequence within this time for nearly every cube, and otherwise the
// first sequence it finds serves.
inline constexpr int kScrambleTimeLimitMs = 2000;
inline constexpr int kScrambleTurnBound = 21;

// The face turns that undo `turns` ("R U2 F'" gives "F U2 R'"), separated by single blanks.
std::string InverseFaceTurns(std::string_view turns);

// Scramble (40050): draws the cube, finds the turns that make it from the solved cube (its
// solution, turned back), sets the cube solved in its colours, as Reset does, and plays the turns
// animated, each one a step of the history, with the sequence in the title while it plays. It
// plays as a solution played at once: Escape stops it after the turn under way, and Step Solve
// goes on with the rest.
// Does nothing before the solver's tables are built or while a slice is dragged.
void ScrambleCommand();

}  // namespace quorb
