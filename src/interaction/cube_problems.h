// What is wrong with a painted cube that the solver refused, in words for the person who
// painted it: read from the stickers alone, so that the words name faces and colours as the
// window shows them, never the solver's cubie names.
#pragma once

#include <string>

#include "model/cube_model.h"
#include "state/interaction_state.h"

namespace quorb {

// The sentences that say what is wrong, for the first kind of fault found in this order:
// centres that share a colour, a colour with more or fewer than nine stickers (or any sticker
// of a colour no centre has), edges and corners whose colours cannot sit together, a piece
// that is there twice, then a flipped edge, a twisted corner and two swapped pieces. Empty
// when the stickers show none of these.
//
// A colour whose value is one of the program's default colours, shared by no other colour on
// the cube, is named by that colour's word ("red"); any other by the one centre that carries
// it ("the top centre's colour"), or else by its row in Color Options.
std::string DescribeCubeProblems(const CubeStickers& stickers, const FaceColorTable& colors);

// Whether some corner shows three colours that fit together only in the other order round it,
// which no real corner does. The solver reads such a corner as an unturned one, so the cube
// must be refused before it is solved.
bool HasMirroredCorner(const CubeStickers& stickers, const FaceColorTable& colors);

}  // namespace quorb
