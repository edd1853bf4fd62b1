// A cube model's stickers as the 20 tokens the turn applier (cube_turns.h) reads and writes, so
// that a test can check what the model did against the applier.
#pragma once

#include <string>

#include "model/cube_model.h"
#include "model/facelet_text.h"

namespace quorb::test {

// Twelve edge tokens then eight corner tokens, separated by single blanks.
inline std::string FaceletTokens(const CubeStickers& cube) {
  char edges[kFaceletEdgeTextSize];
  char corners[kFaceletCornerTextSize];
  WriteFaceletText(cube, edges, corners);
  std::string text;
  for (int i = 0; i < 12; ++i) text += std::string(edges + 3 * i) + " ";
  for (int i = 0; i < 8; ++i) text += std::string(corners + 4 * i) + (i < 7 ? " " : "");
  return text;
}

}  // namespace quorb::test
