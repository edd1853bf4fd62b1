/*
 * Holds the sticker numbering, the face geometry and the solved check against the separately
 * written tables in model_test_support.h. The tests walk all 54 stickers, so a wrong entry is
 * reported by its sticker name. CubeModel is shared global state, so the tests that use it set it
 * first.
 */
#include "model/cube_model.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "model_test_support.h"

namespace quorb {
namespace {

using test::At;
using test::StickerName;

TEST(CubeLayout, StickerIndexIsFacePlusSixColumnsPlusEighteenRows) {
  // With the formula checked for each sticker, this shows that the indices also fill 0 to 53
  // without a gap. Face 3, row 2, column 1, for example, is 3 + 6 + 36 = 45.
  std::array<bool, kStickerCount> seen{};
  for (int f = 0; f < kFaceCount; ++f) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        const int index = StickerIndex(f, r, c);
        ASSERT_EQ(index, f + 6 * c + 18 * r);
        const StickerCoord back = StickerAt(index);
        EXPECT_EQ(back.face, f);
        EXPECT_EQ(back.row, r);
        EXPECT_EQ(back.col, c);
        seen[static_cast<std::size_t>(index)] = true;
      }
    }
  }
  for (const bool s : seen) EXPECT_TRUE(s);
}

TEST(CubeLayout, FaceFramesPutEveryStickerOnItsDocumentedCubie) {
  for (int i = 0; i < kStickerCount; ++i) {
    const StickerCoord s = StickerAt(i);
    EXPECT_EQ(StickerCubie(s.face, s.row, s.col), test::DocumentedCubie(s.face, s.row, s.col))
        << StickerName(i);
  }
  for (int f = 0; f < kFaceCount; ++f) {
    EXPECT_EQ(kFaceFrames[static_cast<std::size_t>(f)].outward, test::DocumentedOutward(f))
        << kFaceLetters[static_cast<std::size_t>(f)];
  }
}

TEST(ResetCube, WritesFaceNumberIntoEveryStickerOfThatFace) {
  // Starts from Empty everywhere, so a sticker that ResetCube skipped cannot hold the right value
  // by chance.
  CubeModel.fill(kEmptyColor);
  ResetCube();
  for (int i = 0; i < kStickerCount; ++i) {
    EXPECT_EQ(At(CubeModel, i), StickerAt(i).face) << StickerName(i);
  }
  EXPECT_TRUE(IsSolved());
}

TEST(IsSolved, AnySingleStickerOffItsFaceColourUnsolves) {
  for (int i = 0; i < kStickerCount; ++i) {
    // Neither value is the face's own colour: the first is the next face's, wrapping from 5 to 0,
    // and the second is Empty.
    for (const int colour : {(StickerAt(i).face + 1) % kFaceCount, kEmptyColor}) {
      CubeStickers cube = SolvedCube();
      At(cube, i) = static_cast<std::uint8_t>(colour);
      EXPECT_FALSE(IsSolved(cube)) << StickerName(i) << " set to " << colour;
    }
  }
}

// Solved means that each face is of one colour, not that face f shows colour f.
TEST(IsSolved, UniformFacesCountWhateverTheirColours) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, kFaceCount> faceColour;
  };
  const Case cases[] = {
      {"solved", {0, 1, 2, 3, 4, 5}},
      {"colours swapped between faces", {1, 0, 3, 2, 5, 4}},
      {"one face Empty", {0, 1, kEmptyColor, 3, 4, 5}},
      {"every face Empty", {6, 6, 6, 6, 6, 6}},
      {"two faces share a colour", {0, 0, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    CubeStickers cube{};
    for (int i = 0; i < kStickerCount; ++i) {
      At(cube, i) = c.faceColour[static_cast<std::size_t>(StickerAt(i).face)];
    }
    EXPECT_TRUE(IsSolved(cube)) << c.name;
  }
}

TEST(IsSolved, WithoutArgumentsJudgesCubeModel) {
  ResetCube();
  // One B sticker takes F's colour, which must show through the call without arguments.
  At(CubeModel, test::Sticker("B21")) = kFaceF;
  EXPECT_FALSE(IsSolved());
  ResetCube();
  EXPECT_TRUE(IsSolved());
}

}  // namespace
}  // namespace quorb
