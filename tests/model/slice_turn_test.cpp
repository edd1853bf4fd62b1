#include "model/slice_turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <string>

#include "model/cube_model.h"
#include "model_test_support.h"

namespace quorb {
namespace {

using test::At;
using test::DocumentedCubie;
using test::DocumentedOutward;
using test::LabelledCube;
using test::SliceDoc;
using test::StickerName;

// Lists every sticker where the two cubes differ, by name and both values.
testing::AssertionResult SameCube(const CubeStickers& expected, const CubeStickers& actual) {
  std::string diff;
  for (int i = 0; i < kStickerCount; ++i) {
    if (At(expected, i) != At(actual, i)) {
      // Appended piece by piece: GCC 12 warns falsely on a chain of string sums here.
      diff.append(" ").append(StickerName(i)).append(": expected ");
      diff.append(std::to_string(At(expected, i))).append(" got ");
      diff.append(std::to_string(At(actual, i))).append(";");
    }
  }
  if (diff.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "stickers differ:" << diff;
}

CubeStickers Turned(CubeStickers cube, int slice, int times = 1) {
  for (int i = 0; i < times; ++i) ApplySliceTurn(cube, slice);
  return cube;
}

// --- Independent model 1: the per-axis ring rules plus the end-face grid rotation. ---

int Idx(int face, int row, int col) {
  return StickerIndex(face, row, col);
}

// new[r][c] = old[2-c][r] on the face's own grid.
void RotateGridOnce(CubeStickers& cube, int face) {
  const CubeStickers old = cube;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) At(cube, Idx(face, r, c)) = At(old, Idx(face, 2 - c, r));
  }
}

CubeStickers RingRuleTurn(const CubeStickers& old, int slice) {
  CubeStickers cube = old;
  auto o = [&](int face, int row, int col) { return At(old, Idx(face, row, col)); };
  auto n = [&](int face, int row, int col) -> std::uint8_t& {
    return At(cube, Idx(face, row, col));
  };
  for (int t = 0; t < 3; ++t) {
    if (slice <= 2) {
      const int k = slice;
      n(kFaceU, k, t) = o(kFaceL, k, t);
      n(kFaceL, k, t) = o(kFaceD, k, 2 - t);
      n(kFaceD, k, t) = o(kFaceR, k, 2 - t);
      n(kFaceR, k, t) = o(kFaceU, k, t);
    } else if (slice <= 5) {
      const int k = slice - 3;
      n(kFaceU, t, k) = o(kFaceF, t, k);
      n(kFaceF, t, k) = o(kFaceD, 2 - t, k);
      n(kFaceD, t, k) = o(kFaceB, 2 - t, k);
      n(kFaceB, t, k) = o(kFaceU, t, k);
    } else {
      const int j = slice - 6;
      n(kFaceF, j, t) = o(kFaceL, 2 - t, j);
      n(kFaceL, t, j) = o(kFaceB, 2 - j, t);
      n(kFaceB, 2 - j, t) = o(kFaceR, 2 - t, 2 - j);
      n(kFaceR, t, 2 - j) = o(kFaceF, j, t);
    }
  }
  // Slices 2 and 3 turn their end face the other way: three grid rotations.
  constexpr std::array<int, kSliceCount> kGridTurns = {1, 0, 3, 3, 0, 1, 1, 0, 1};
  for (int i = 0; i < kGridTurns[static_cast<std::size_t>(slice)]; ++i) {
    RotateGridOnce(cube, SliceDoc(slice).endFace);
  }
  return cube;
}

// --- Independent model 2: the rigid rotation of the slice's stickers in 3D. ---

using Mat3 = std::array<Vec3i, 3>;

// RotationX/Y/Z by sign * pi/2 in the row-vector, left-handed convention (cos 0, sin = sign).
Mat3 QuarterRotation(int axis, int sign) {
  const int s = sign;
  switch (axis) {
    case kAxisX:
      return {{{1, 0, 0}, {0, 0, s}, {0, -s, 0}}};
    case kAxisY:
      return {{{0, 0, -s}, {0, 1, 0}, {s, 0, 0}}};
    default:
      return {{{0, s, 0}, {-s, 0, 0}, {0, 0, 1}}};
  }
}

Vec3i RowTimes(const Vec3i& v, const Mat3& m) {
  Vec3i out{};
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t i = 0; i < 3; ++i) out[j] += v[i] * m[i][j];
  }
  return out;
}

// A sticker is identified in space by its cubie and the direction it faces.
int StickerAtPlace(const Vec3i& cubie, const Vec3i& outward) {
  int found = -1;
  for (int i = 0; i < kStickerCount; ++i) {
    const StickerCoord s = StickerAt(i);
    if (DocumentedCubie(s.face, s.row, s.col) == cubie && DocumentedOutward(s.face) == outward) {
      EXPECT_EQ(found, -1) << "two stickers at one place";
      found = i;
    }
  }
  EXPECT_NE(found, -1) << "no sticker at the rotated place";
  return found;
}

CubeStickers RotateLayer(const CubeStickers& old, int axis, int layer, int sign) {
  const Mat3 rotation = QuarterRotation(axis, sign);
  CubeStickers cube = old;
  for (int i = 0; i < kStickerCount; ++i) {
    if (!test::InLayer(i, axis, layer)) continue;
    const StickerCoord s = StickerAt(i);
    const int to = StickerAtPlace(RowTimes(DocumentedCubie(s.face, s.row, s.col), rotation),
                                  RowTimes(DocumentedOutward(s.face), rotation));
    if (to >= 0) At(cube, to) = At(old, i);
  }
  return cube;
}

int CountMoved(const CubeStickers& before, const CubeStickers& after) {
  int moved = 0;
  for (int i = 0; i < kStickerCount; ++i) moved += At(before, i) != At(after, i) ? 1 : 0;
  return moved;
}

bool IsMiddle(int slice) {
  return slice % 3 == 1;
}

class EverySlice : public testing::TestWithParam<int> {};

std::string SliceTestName(const testing::TestParamInfo<int>& info) {
  return std::to_string(info.param) + "_" + SliceDoc(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Slices, EverySlice, testing::Range(0, kSliceCount), SliceTestName);

TEST_P(EverySlice, ElementaryTurnFollowsTheRingRulesOfItsAxis) {
  const int slice = GetParam();
  const CubeStickers start = LabelledCube();
  EXPECT_TRUE(SameCube(RingRuleTurn(start, slice), Turned(start, slice)));
}

TEST_P(EverySlice, ElementaryTurnIsTheRigidQuarterRotationOfTheLayer) {
  const int slice = GetParam();
  const test::DocumentedSlice& doc = SliceDoc(slice);
  const CubeStickers start = LabelledCube();
  const CubeStickers turned = Turned(start, slice);
  EXPECT_TRUE(SameCube(RotateLayer(start, doc.axis, doc.layer, doc.elementarySign), turned));
  // 8 of the end face plus the 12 of the ring; a middle slice moves 8 edges and 4 centres.
  EXPECT_EQ(CountMoved(start, turned), IsMiddle(slice) ? 12 : 20);
}

TEST_P(EverySlice, SliceTurnRotatesByPlusOrMinusAQuarterAboutTheAxis) {
  const int slice = GetParam();
  const test::DocumentedSlice& doc = SliceDoc(slice);
  const CubeStickers start = LabelledCube();
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse" : "forward");
    const int turns = ElementaryTurnCount(SliceTurn{slice, reverse});
    EXPECT_TRUE(SameCube(RotateLayer(start, doc.axis, doc.layer, reverse ? -1 : +1),
                         Turned(start, slice, turns)));
  }
}

TEST_P(EverySlice, FourTurnsRestoreTheCubeAndFewerDoNot) {
  const int slice = GetParam();
  const CubeStickers start = LabelledCube();
  for (int times = 1; times <= 3; ++times) {
    EXPECT_NE(Turned(start, slice, times), start) << times << " turns";
  }
  EXPECT_TRUE(SameCube(start, Turned(start, slice, 4)));
}

TEST_P(EverySlice, GlobalTurnPermutesCubeModelLikeTheArrayTurn) {
  const int slice = GetParam();
  CubeModel = Turned(LabelledCube(), (slice + 4) % kSliceCount);  // anything but solved
  const CubeStickers expected = Turned(CubeModel, slice);
  ApplySliceTurn(slice);
  EXPECT_TRUE(SameCube(expected, CubeModel));
  ResetCube();
}

TEST(ApplySliceTurn, SliceOutsideZeroToEightChangesNothing) {
  const CubeStickers start = Turned(LabelledCube(), 4);
  for (const int slice : {-1, 9, 10, -9, 18, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(slice);
    EXPECT_TRUE(SameCube(start, Turned(start, slice)));
    CubeModel = start;
    ApplySliceTurn(slice);
    EXPECT_TRUE(SameCube(start, CubeModel));
  }
  ResetCube();
}

TEST(ApplySliceTurn, ThreeParallelSlicesInAnyOrderTurnTheWholeCube) {
  for (int axisGroup = 0; axisGroup < 3; ++axisGroup) {
    std::array<int, 3> order = {3 * axisGroup, 3 * axisGroup + 1, 3 * axisGroup + 2};
    const test::DocumentedSlice& doc = SliceDoc(order[0]);
    CubeStickers whole = SolvedCube();
    for (int layer = -1; layer <= 1; ++layer) {
      whole = RotateLayer(whole, doc.axis, layer, doc.elementarySign);
    }
    do {
      SCOPED_TRACE("slices " + std::to_string(order[0]) + std::to_string(order[1]) +
                   std::to_string(order[2]));
      CubeStickers cube = SolvedCube();
      for (const int slice : order) ApplySliceTurn(cube, slice);
      EXPECT_TRUE(SameCube(whole, cube));
      EXPECT_TRUE(IsSolved(cube));
      // Four faces now carry another face's colour, yet the test above counts it solved.
      EXPECT_EQ(CountMoved(SolvedCube(), cube), 36);
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST(ApplySliceTurn, MiddleSliceMovesFourCentresAndUnsolves) {
  struct Case {
    int slice;
    std::array<const char*, 4> centres;
  };
  const Case cases[] = {
      {1, {"U11", "L11", "D11", "R11"}},
      {4, {"U11", "F11", "D11", "B11"}},
      {7, {"F11", "L11", "B11", "R11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slice);
    const CubeStickers cube = Turned(SolvedCube(), c.slice);
    EXPECT_FALSE(IsSolved(cube));
    for (int face = 0; face < kFaceCount; ++face) {
      const int centre = StickerIndex(face, 1, 1);
      const bool listed =
          std::find(c.centres.begin(), c.centres.end(), StickerName(centre)) != c.centres.end();
      EXPECT_EQ(At(cube, centre) != face, listed) << StickerName(centre);
    }
  }
}

}  // namespace
}  // namespace quorb
