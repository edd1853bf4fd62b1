// The cube's stickers written as the solver's text input: twelve edge tokens and eight corner
// tokens, each letter naming the face whose centre carries that sticker's colour.
#pragma once

#include "model/cube_model.h"

namespace quorb {

inline constexpr int kFaceletEdgeTextSize = 36;    // 12 fields: 2 letters and a NUL
inline constexpr int kFaceletCornerTextSize = 32;  // 8 fields: 3 letters and a NUL

// Written for a colour that no centre carries (the "Empty" colour painted on a cubie, say):
// no cubie name holds it, so the solver refuses the cube instead of guessing a face.
inline constexpr char kNoFaceLetter = '*';

void WriteFaceletText(const CubeStickers& stickers, char (&edgeText)[kFaceletEdgeTextSize],
                      char (&cornerText)[kFaceletCornerTextSize]);

}  // namespace quorb
