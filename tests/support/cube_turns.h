// An applier of face turns to a cube in the 20-token text form, for checking solutions. It is
// written from the cube's geometry alone and shares nothing with the solver's move tables:
// each sticker is a point on the cube's surface with an outward normal, and a face turn
// rotates the points and normals of that face's layer by a quarter turn about the face's axis.
#pragma once

#include <string>
#include <string_view>

namespace quorb::test {

inline constexpr std::string_view kSolvedCube =
    "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR";

// Applies turns such as "R U2 F' B D'" (face F L U B R D; nothing after the letter is a
// clockwise quarter turn as seen looking at that face from outside, "2" a half turn, "'" a
// counter-clockwise quarter turn) to a cube given as 20 tokens of sticker letters, and
// returns the resulting 20 tokens separated by single blanks, each listing the stickers in
// the order of its position's faces. Throws std::invalid_argument for a malformed cube or
// turn.
std::string applyTurns(std::string_view cube, std::string_view turns);

// The inverse sequence: the turns reversed, each one undone.
std::string invertTurns(std::string_view turns);

// True when the tokens are those of the solved cube (blanks may differ).
bool isSolvedText(std::string_view cube);

}  // namespace quorb::test
