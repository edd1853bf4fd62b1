/*
 * Keeps the cube's history as one row of byte codes, with the bulky before and after snapshots in
 * a second list that only whole-cube changes use. Two positions split both lists into done and
 * undone parts and must move together: recording cuts off the undone part and appends, while Undo
 * and Redo only shift the positions. The private helpers turn codes into steps and back, and the
 * name functions write steps as text.
 */
#include "state/move_history.h"

#include <array>
#include <string_view>

#include "model/slice_turn.h"

namespace quorb {

MoveHistory g_moveHistory;

namespace {

struct SliceName {
  std::string_view letter;
  bool clockwiseReverse;  // the SliceTurn reverse flag of the letter's clockwise turn
};

// By slice. A face turns clockwise as seen from outside it; M turns as L, E as D, S as F.
constexpr std::array<SliceName, kSliceCount> kSliceNotation = {{
    {"B", true},
    {"S", false},
    {"F", false},
    {"R", true},
    {"M", false},
    {"L", false},
    {"U", false},
    {"E", true},
    {"D", true},
}};

// By CubeChange, as its menu item names it.
constexpr std::array<std::string_view, 6> kChangeNames = {
    "Mix", "Reset", "Open Cube", "Paint", "Example", "Colors",
};
// Names are looked up by the enum's value, so a change added after kColors without a name stops
// the build here.
static_assert(kChangeNames.size() == static_cast<std::size_t>(CubeChange::kColors) + 1);

constexpr std::uint8_t kChangeBit = 0x80;
constexpr std::uint8_t kReverseBit = 1;
constexpr std::uint8_t kHalfBit = 2;
constexpr int kTurnCodesPerSlice = 4;

// Slice 3 with reverse and half gives 3 * 4 + 1 + 2 = 15. The largest code, 35, stays below
// kChangeBit, so a turn cannot be mistaken for a change.
std::uint8_t TurnCode(HistoryTurn turn) {
  return static_cast<std::uint8_t>(turn.slice * kTurnCodesPerSlice +
                                   (turn.reverse ? kReverseBit : 0) + (turn.half ? kHalfBit : 0));
}

HistoryTurn TurnOfCode(std::uint8_t code) {
  return {code / kTurnCodesPerSlice, (code & kReverseBit) != 0, (code & kHalfBit) != 0};
}

bool IsChange(std::uint8_t code) {
  return (code & kChangeBit) != 0;
}

CubeChange ChangeOfCode(std::uint8_t code) {
  return static_cast<CubeChange>(code & static_cast<std::uint8_t>(~kChangeBit));
}

}  // namespace

// With an elementary turn of -pi/2, count 1 gives reverse, count 3 gives a plain +pi/2 turn, and
// count 2 gives a half turn that keeps reverse as the direction shown.
HistoryTurn TurnOfElementaryTurns(int slice, int count) {
  const bool elementaryReverse = kSlices[static_cast<std::size_t>(slice)].elementarySign < 0;
  if (count == 2) return {slice, elementaryReverse, true};
  // Three elementary turns are one quarter turn the other way.
  return {slice, count == 3 ? !elementaryReverse : elementaryReverse, false};
}

std::string TurnName(HistoryTurn turn) {
  if (turn.slice < 0 || turn.slice >= kSliceCount) return "?";
  const SliceName& name = kSliceNotation[static_cast<std::size_t>(turn.slice)];
  std::string text(name.letter);
  if (turn.half) return text + "2";
  // R turns clockwise with reverse set: reverse true gives "R", false gives "R'". For F it is the
  // other way round.
  return turn.reverse == name.clockwiseReverse ? text : text + "'";
}

std::string StepName(const HistoryStep& step) {
  if (step.kind == HistoryStep::Kind::kTurn) return TurnName(step.turn);
  return std::string(kChangeNames[static_cast<std::size_t>(step.change)]);
}

// Both lists are cut, or the next snapshots appended would not be the ones their step's
// changePosition_ points to.
void MoveHistory::DropUndone() {
  steps_.resize(position_);
  changes_.resize(changePosition_);
}

void MoveHistory::RecordTurn(HistoryTurn turn) {
  // Codes have room for valid slices only: slice 32 would give 128, which reads back as a
  // whole-cube change.
  if (turn.slice < 0 || turn.slice >= kSliceCount) return;
  DropUndone();
  steps_.push_back(TurnCode(turn));
  ++position_;
}

void MoveHistory::RecordChange(CubeChange change, const CubeSnapshot& before,
                               const CubeSnapshot& after) {
  // Compared before DropUndone, so that choosing the same colour again, for example, does not cost
  // the user the steps to redo.
  if (before == after) return;
  DropUndone();
  steps_.push_back(static_cast<std::uint8_t>(kChangeBit | static_cast<std::uint8_t>(change)));
  changes_.push_back({before, after});
  ++position_;
  ++changePosition_;
}

// changeIndex is used only when the code is a change; for a turn the snapshots stay at their
// defaults.
HistoryStep MoveHistory::StepAt(std::size_t index, std::size_t changeIndex) const {
  const std::uint8_t code = steps_[index];
  HistoryStep step;
  if (!IsChange(code)) {
    step.turn = TurnOfCode(code);
    return step;
  }
  step.kind = HistoryStep::Kind::kChange;
  step.change = ChangeOfCode(code);
  step.before = changes_[changeIndex].before;
  step.after = changes_[changeIndex].after;
  return step;
}

std::optional<HistoryStep> MoveHistory::UndoStep() const {
  if (position_ == 0) return std::nullopt;
  const bool change = IsChange(steps_[position_ - 1]);
  // changePosition_ - 1 is the last done change. A turn passes 0, as there may be no done change
  // to subtract from.
  return StepAt(position_ - 1, change ? changePosition_ - 1 : 0);
}

std::optional<HistoryStep> MoveHistory::RedoStep() const {
  if (position_ == steps_.size()) return std::nullopt;
  // changePosition_ counts the done changes, so it is also the index of the first undone one.
  return StepAt(position_, changePosition_);
}

std::optional<HistoryStep> MoveHistory::Undo() {
  std::optional<HistoryStep> step = UndoStep();
  if (!step) return step;
  --position_;
  if (step->kind == HistoryStep::Kind::kChange) --changePosition_;
  return step;
}

std::optional<HistoryStep> MoveHistory::Redo() {
  std::optional<HistoryStep> step = RedoStep();
  if (!step) return step;
  ++position_;
  if (step->kind == HistoryStep::Kind::kChange) ++changePosition_;
  return step;
}

// Walks back from the position to the last done change other than kColors, then collects the turns
// forward. For Mix, U, Colors, F, all done, the walk stops at index 1 and the result is U, F.
std::vector<HistoryTurn> MoveHistory::TurnsSinceReset() const {
  std::size_t first = position_;
  while (first > 0) {
    const std::uint8_t code = steps_[first - 1];
    if (IsChange(code) && ChangeOfCode(code) != CubeChange::kColors) break;
    --first;
  }
  std::vector<HistoryTurn> turns;
  for (std::size_t i = first; i < position_; ++i) {
    if (!IsChange(steps_[i])) turns.push_back(TurnOfCode(steps_[i]));
  }
  return turns;
}

void MoveHistory::Clear() {
  steps_.clear();
  changes_.clear();
  position_ = 0;
  changePosition_ = 0;
}

}  // namespace quorb
