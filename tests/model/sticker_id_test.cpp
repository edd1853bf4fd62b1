#include "model/sticker_id.h"

#include <gtest/gtest.h>

#include "model/cube_model.h"

namespace quorb {
namespace {

TEST(StickerId, PacksRowColumnFaceAndHalfIntoTheirBytes) {
  // F12, and the same with the half flag: row + 256 * column + 65536 * face + 16777216 * half.
  EXPECT_EQ(MakeStickerId(kFaceF, 1, 2), 1 + 256 * 2 + 65536 * 2);
  EXPECT_EQ(MakeStickerId(kFaceF, 1, 2, true), 1 + 256 * 2 + 65536 * 2 + 16777216);
  EXPECT_EQ(MakeStickerId(kFaceR, 2, 2, true), 2 + 256 * 2 + 65536 * 5 + 16777216);
}

TEST(StickerId, SplitsBackIntoWhatItWasMadeOf) {
  for (int face = 0; face < kFaceCount; ++face) {
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        for (const bool half : {false, true}) {
          const StickerId id = MakeStickerId(face, row, col, half);
          EXPECT_GE(id, 0);
          EXPECT_EQ(StickerIdFace(id), face);
          EXPECT_EQ(StickerIdRow(id), row);
          EXPECT_EQ(StickerIdColumn(id), col);
          EXPECT_EQ(StickerIdHalf(id), half);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorb
