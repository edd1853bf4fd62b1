// Sticker notation and the cube's documented geometry, written out independently of the
// model's own tables so that tests can hold those tables against them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "model/cube_model.h"

namespace quorb::test {

// "F12" -> index of face F, row 1, column 2.
inline int Sticker(std::string_view name) {
  const std::size_t face = std::string_view("UDFBLR").find(name.at(0));
  EXPECT_NE(face, std::string_view::npos) << name;
  return StickerIndex(static_cast<int>(face), name.at(1) - '0', name.at(2) - '0');
}

inline std::string StickerName(int index) {
  const StickerCoord s = StickerAt(index);
  return std::string{"UDFBLR"[s.face], static_cast<char>('0' + s.row),
                     static_cast<char>('0' + s.col)};
}

// Every sticker carries its own index, so any permutation shows up in full.
inline CubeStickers LabelledCube() {
  CubeStickers cube{};
  for (std::size_t i = 0; i < cube.size(); ++i) cube[i] = static_cast<std::uint8_t>(i);
  return cube;
}

inline std::uint8_t& At(CubeStickers& cube, int index) {
  return cube[static_cast<std::size_t>(index)];
}
inline std::uint8_t At(const CubeStickers& cube, int index) {
  return cube[static_cast<std::size_t>(index)];
}

// Cubie of sticker (face, row, col), face by face as documented for the model.
inline Vec3i DocumentedCubie(int face, int row, int col) {
  switch (face) {
    case kFaceU:
      return {col - 1, +1, row - 1};
    case kFaceD:
      return {col - 1, -1, row - 1};
    case kFaceF:
      return {col - 1, 1 - row, +1};
    case kFaceB:
      return {col - 1, row - 1, -1};
    case kFaceL:
      return {+1, 1 - col, row - 1};
    case kFaceR:
      return {-1, col - 1, row - 1};
  }
  ADD_FAILURE() << "no face " << face;
  return {};
}

inline Vec3i DocumentedOutward(int face) {
  switch (face) {
    case kFaceU:
      return {0, +1, 0};
    case kFaceD:
      return {0, -1, 0};
    case kFaceF:
      return {0, 0, +1};
    case kFaceB:
      return {0, 0, -1};
    case kFaceL:
      return {+1, 0, 0};
    case kFaceR:
      return {-1, 0, 0};
  }
  ADD_FAILURE() << "no face " << face;
  return {};
}

// The documented slice table: axis, layer, and the sign of the elementary turn's angle in the
// row-vector RotationX/Y/Z sense (RotationZ(+pi/2), RotationX(-pi/2), RotationY(-pi/2)).
struct DocumentedSlice {
  const char* name;
  int axis;
  int layer;
  int endFace;  // -1 for a middle slice
  int elementarySign;
};

inline constexpr DocumentedSlice kDocumentedSlices[] = {
    {"B", kAxisZ, -1, kFaceB, +1}, {"Bs", kAxisZ, 0, -1, +1}, {"F", kAxisZ, +1, kFaceF, +1},
    {"R", kAxisX, -1, kFaceR, -1}, {"Rs", kAxisX, 0, -1, -1}, {"L", kAxisX, +1, kFaceL, -1},
    {"U", kAxisY, +1, kFaceU, -1}, {"Us", kAxisY, 0, -1, -1}, {"D", kAxisY, -1, kFaceD, -1},
};

inline const DocumentedSlice& SliceDoc(int slice) {
  return kDocumentedSlices[static_cast<std::size_t>(slice)];
}

inline bool InLayer(int index, int axis, int layer) {
  const StickerCoord s = StickerAt(index);
  return DocumentedCubie(s.face, s.row, s.col)[static_cast<std::size_t>(axis)] == layer;
}

}  // namespace quorb::test
