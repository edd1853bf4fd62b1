/*
 * Checks how marking a slice sets the sticker flags, the slice number and the turn sign, all of
 * which are globals shared with the gesture code. Each test puts the drag state it needs into
 * those globals, calls MarkTurningSlice and reads them back. The expected flags come from
 * written-out lists for two slices, and for every slice from turning a labelled cube and seeing
 * which stickers moved.
 */
#include "state/gesture_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/cube_model.h"
#include "model/slice_turn.h"
#include "model/sticker_id.h"
#include "model_test_support.h"

namespace quorb {
namespace {

using test::At;
using test::StickerName;

// Names instead of indices, so a failed comparison prints readable stickers; being a set, it
// ignores the order in which they were flagged.
std::set<std::string> FlaggedStickers() {
  std::set<std::string> flagged;
  for (int i = 0; i < kStickerCount; ++i) {
    if (g_movingStickers[static_cast<std::size_t>(i)] != 0) flagged.insert(StickerName(i));
  }
  return flagged;
}

// Starts every test from a drag-free record whose flags are all stale, so that a mark which
// forgets to clear or to write shows up.
class MarkTurningSliceTest : public testing::Test {
 protected:
  void SetUp() override {
    g_turnState = kTurnIdle;
    g_pickedSticker = kNoSticker;
    g_turnSign = 0;
    // 99 is no slice, so a test that expects a real slice number here fails unless the mark wrote
    // it.
    g_turnSlice = 99;
    g_movingStickers.fill(1);
  }
  // The globals outlive the fixture, so they are put back for whichever test runs next, the cube
  // included because one test turns it.
  void TearDown() override {
    g_turnState = kTurnIdle;
    g_pickedSticker = kNoSticker;
    g_turnSlice = kNoSlice;
    g_movingStickers.fill(0);
    ResetCube();
  }
};

TEST_F(MarkTurningSliceTest, FrontSliceFlagsTheFrontFaceAndItsRing) {
  MarkTurningSlice(2);
  const std::set<std::string> expected = {"F00", "F01", "F02", "F10", "F11", "F12", "F20",
                                          "F21", "F22", "U20", "U21", "U22", "L20", "L21",
                                          "L22", "D20", "D21", "D22", "R20", "R21", "R22"};
  EXPECT_EQ(FlaggedStickers(), expected);
  EXPECT_EQ(g_turnSlice, 2);
}

TEST_F(MarkTurningSliceTest, HorizontalMiddleSliceFlagsTheYZeroLayerWithItsCentres) {
  MarkTurningSlice(7);
  const std::set<std::string> expected = {"F10", "F11", "F12", "L01", "L11", "L21",
                                          "B10", "B11", "B12", "R01", "R11", "R21"};
  EXPECT_EQ(FlaggedStickers(), expected);
  EXPECT_EQ(g_turnSlice, 7);
}

// The flags must cover exactly what a turn of the slice carries along: every sticker the turn
// moves, plus the end face's centre, which turns in place.
TEST_F(MarkTurningSliceTest, FlagsAreTheStickersTheTurnMovesPlusTheEndFaceCentre) {
  for (int slice = 0; slice < kSliceCount; ++slice) {
    SCOPED_TRACE(slice);
    // Filled again on each pass, or flags left by the previous slice could hide a missing clear.
    g_movingStickers.fill(1);
    MarkTurningSlice(slice);
    std::set<std::string> expected;
    CubeStickers turned = test::LabelledCube();
    ApplySliceTurn(turned, slice);
    for (int i = 0; i < kStickerCount; ++i) {
      // Each label equals its home index, so a different label at i means the turn moved that
      // sticker.
      if (At(turned, i) != i) expected.insert(StickerName(i));
    }
    const int endFace = test::SliceDoc(slice).endFace;
    // The centre keeps its own label when its face turns, so the comparison above misses it.
    // Middle slices have a negative endFace and add nothing.
    if (endFace >= 0) expected.insert(StickerName(StickerIndex(endFace, 1, 1)));
    EXPECT_EQ(FlaggedStickers(), expected);
    // An outer slice has 9 face stickers plus a ring of 4 x 3, giving 21; slices 1, 4 and 7 have
    // the ring alone, 12.
    EXPECT_EQ(expected.size(), slice % 3 == 1 ? 12u : 21u);
    EXPECT_EQ(g_turnSlice, slice);
  }
}

TEST_F(MarkTurningSliceTest, SliceOutsideZeroToEightOnlyClearsTheFlags) {
  for (const int slice : {-1, 9}) {
    g_movingStickers.fill(1);
    MarkTurningSlice(slice);
    EXPECT_TRUE(FlaggedStickers().empty()) << slice;
  }
}

TEST_F(MarkTurningSliceTest, SignIsNegativeOnlyForTheFacesWhereTheDragRunsBackwards) {
  // Faces with sign -1: D, F, R along the first plane axis; U, B, L along the second.
  const std::string flipped[3] = {"", "DFR", "UBL"};
  for (const int state : {kTurnIdle, kTurnFirstAxis, kTurnSecondAxis}) {
    // The state doubles as the index into flipped, so this relies on the two axis states being 1
    // and 2.
    const std::string& faces = flipped[state == kTurnIdle ? 0 : state];
    for (int face = 0; face < kFaceCount; ++face) {
      const char letter = kFaceLetters[static_cast<std::size_t>(face)];
      const int expected = faces.find(letter) != std::string::npos ? -1 : +1;
      for (const bool half : {false, true}) {
        SCOPED_TRACE(std::string("state ") + std::to_string(state) + ", face " + letter +
                     (half ? ", half" : ""));
        g_turnState = state;
        g_pickedSticker = MakeStickerId(face, 2, 0, half);
        // Starts at the wrong sign, so a mark that leaves it untouched fails.
        g_turnSign = -expected;
        MarkTurningSlice(4);
        EXPECT_EQ(g_turnSign, expected);
        EXPECT_EQ(g_turnState, state);
      }
    }
  }
}

TEST_F(MarkTurningSliceTest, SignIsPositiveWithoutAPickedSticker) {
  for (const int state : {kTurnIdle, kTurnFirstAxis, kTurnSecondAxis}) {
    g_turnState = state;
    g_pickedSticker = kNoSticker;
    g_turnSign = -1;
    MarkTurningSlice(0);
    EXPECT_EQ(g_turnSign, +1) << state;
  }
}

TEST_F(MarkTurningSliceTest, LeavesCubeModelAlone) {
  ResetCube();
  // Two turns take the cube out of its reset state, so a mark that reset it would be noticed too.
  ApplySliceTurn(3);
  ApplySliceTurn(7);
  const CubeStickers before = CubeModel;
  for (int slice = 0; slice < kSliceCount; ++slice) MarkTurningSlice(slice);
  EXPECT_EQ(CubeModel, before);
}

}  // namespace
}  // namespace quorb
