#include "solver/move_succession.h"

#include "solver/move_tables.h"

namespace quorb::solver {
namespace {

constexpr int kFirstFaceTurnState = 2;
constexpr int kFirstAxisState = 20;

// Faces in move order F L U B R D; axes F-B = 0, R-L = 1, U-D = 2. F, R and U are the first
// faces of their axes.
constexpr int kFaceAxis[kFaceCount] = {0, 1, 2, 0, 1, 2};
constexpr bool kFirstFace[kFaceCount] = {true, false, true, false, true, false};

int faceOf(int move) {
  return move / 3;
}
int kindOf(int move) {
  return move % 3;
}  // 0 clockwise, 1 half, 2 counter-clockwise
int pairAxis(int move) {
  return (move - kFaceTurnCount) / 3;
}

std::uint8_t state(int value) {
  return static_cast<std::uint8_t>(value);
}

std::uint8_t afterFaceTurn(int move, int previousState) {
  const int face = faceOf(move);
  const int axis = kFaceAxis[face];
  const std::uint8_t faceTurnState = state(kFirstFaceTurnState + move);
  if (previousState == kStartState) return faceTurnState;
  if (previousState >= kFirstAxisState) {
    return previousState - kFirstAxisState == axis ? 0 : faceTurnState;
  }
  const int previousMove = previousState - kFirstFaceTurnState;
  const int previousFace = faceOf(previousMove);
  if (previousFace == face) return 0;
  if (kFaceAxis[previousFace] != axis) return faceTurnState;
  // The partner face on the same axis: first faces never follow their partner; a second face
  // may follow, except where the two turns together make a slice pair (tried as one move).
  if (kFirstFace[face]) return 0;
  if (kindOf(previousMove) + kindOf(move) == 2) return 0;
  return state(kFirstAxisState + axis);
}

std::uint8_t afterSlicePair(int move, int previousState) {
  const int axis = pairAxis(move);
  const std::uint8_t axisState = state(kFirstAxisState + axis);
  if (previousState == kStartState) return axisState;
  if (previousState >= kFirstAxisState)
    return previousState - kFirstAxisState == axis ? 0 : axisState;
  const int previousFace = faceOf(previousState - kFirstFaceTurnState);
  return kFaceAxis[previousFace] == axis ? 0 : axisState;
}

}  // namespace

MoveSuccessionTable buildMoveSuccessionTable() {
  MoveSuccessionTable table;
  for (int move = 0; move < kMoveCount; ++move) {
    auto& row = table.next[static_cast<std::size_t>(move)];
    for (int s = kStartState; s < kSuccessionStates; ++s) {
      row[static_cast<std::size_t>(s)] =
          move < kFaceTurnCount ? afterFaceTurn(move, s) : afterSlicePair(move, s);
    }
  }
  for (int i = 0; i < kPhase2MoveCount; ++i) {
    table.next[static_cast<std::size_t>(kMoveCount + i)] =
        table.next[kPhase2Moves[static_cast<std::size_t>(i)]];
  }
  return table;
}

}  // namespace quorb::solver
