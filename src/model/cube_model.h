// The cube the user sees: one colour index per sticker, the faces' names and their place in
// the 3D world, and the solved test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorb {

inline constexpr int kFaceCount = 6;
inline constexpr int kFaceSize = 3;                                       // rows = columns
inline constexpr int kStickerCount = kFaceCount * kFaceSize * kFaceSize;  // 54

// Face numbers. A solved face f carries colour index f.
inline constexpr int kFaceU = 0;
inline constexpr int kFaceD = 1;
inline constexpr int kFaceF = 2;
inline constexpr int kFaceB = 3;
inline constexpr int kFaceL = 4;
inline constexpr int kFaceR = 5;

// Colour indices name colours, not faces: 0..5 are the cube colours, 6 is "Empty", which only
// painting and the tutorial's don't-care stickers put on the cube.
inline constexpr int kEmptyColor = 6;
inline constexpr int kColorCount = 7;

inline constexpr std::string_view kFaceLetters = "UDFBLR";
inline constexpr std::array<std::string_view, kFaceCount> kFaceNames = {"Top",  "Bottom", "Front",
                                                                        "Back", "Left",   "Right"};

// Laid out as [row 3][column 3][face 6]: the cube file stores these bytes verbatim and the
// moving-sticker flags share the indexing, so the order is fixed.
using CubeStickers = std::array<std::uint8_t, kStickerCount>;

constexpr int StickerIndex(int face, int row, int col) {
  return face + kFaceCount * col + kFaceCount * kFaceSize * row;
}

struct StickerCoord {
  int face;
  int row;
  int col;
};

constexpr StickerCoord StickerAt(int index) {
  return {index % kFaceCount, index / (kFaceCount * kFaceSize), index / kFaceCount % kFaceSize};
}

// World axes as indices into Vec3i; the world is left-handed with y up and the cube spans -1..+1.
inline constexpr int kAxisX = 0;
inline constexpr int kAxisY = 1;
inline constexpr int kAxisZ = 2;
using Vec3i = std::array<int, 3>;

// Where a face lies: its outward direction, and the directions in which its row and column
// numbers grow (row 0 at the negative end of rowDir).
struct FaceFrame {
  Vec3i outward;
  Vec3i rowDir;
  Vec3i colDir;
};

inline constexpr std::array<FaceFrame, kFaceCount> kFaceFrames = {{
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   // U
    {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},  // D
    {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  // F
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  // B
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // L
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  // R
}};

// Coordinates (each -1, 0 or +1) of the cubie that carries the sticker.
constexpr Vec3i StickerCubie(int face, int row, int col) {
  const FaceFrame& frame = kFaceFrames[static_cast<std::size_t>(face)];
  Vec3i cubie{};
  for (std::size_t a = 0; a < 3; ++a) {
    cubie[a] = frame.outward[a] + (row - 1) * frame.rowDir[a] + (col - 1) * frame.colDir[a];
  }
  return cubie;
}

constexpr CubeStickers SolvedCube() {
  CubeStickers cube{};
  for (int i = 0; i < kStickerCount; ++i) {
    cube[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(StickerAt(i).face);
  }
  return cube;
}

// The puzzle state of the whole program; starts solved.
extern CubeStickers CubeModel;

// Writes the solved state into CubeModel; the colour table is not touched.
void ResetCube();

// True when every face is uniform. Faces are not compared with each other, so any whole-cube
// rotation of a solved cube, or a face painted all "Empty", still counts as solved.
bool IsSolved(const CubeStickers& cube);
bool IsSolved();

}  // namespace quorb
