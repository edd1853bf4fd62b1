/*
 * Holds the shared cube state and tests a cube for solved by comparing each face with its own
 * first sticker, stopping at the first mismatch.
 */
#include "model/cube_model.h"

namespace quorb {

// SolvedCube() is constexpr, so this is filled before any dynamic initialisation runs and other
// files' static initialisers can already read it.
CubeStickers CubeModel = SolvedCube();

void ResetCube() {
  CubeModel = SolvedCube();
}

bool IsSolved(const CubeStickers& cube) {
  for (int face = 0; face < kFaceCount; ++face) {
    const std::uint8_t reference = cube[static_cast<std::size_t>(StickerIndex(face, 0, 0))];
    for (int row = 0; row < kFaceSize; ++row) {
      for (int col = 0; col < kFaceSize; ++col) {
        if (cube[static_cast<std::size_t>(StickerIndex(face, row, col))] != reference) {
          return false;
        }
      }
    }
  }
  return true;
}

bool IsSolved() {
  return IsSolved(CubeModel);
}

}  // namespace quorb
