// The run's history of the cube for Edit, Undo and Redo. Every change of the cube is one step:
// a turn of a slice (undone by the inverse turn) or a change of the whole cube (Mix, Reset, a
// painted sticker...), which keeps the stickers and colours before and after it. A new step
// after an undo drops the undone ones. Data only: playing a step back is the interaction's job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/cube_model.h"
#include "state/interaction_state.h"

namespace quorb {

// A turn as the history keeps it: a quarter turn of slice 0..8 by +pi/2 or, when reverse,
// -pi/2 about the slice's axis (as model/slice_turn.h's SliceTurn), or, when half, two such
// quarter turns (reverse says which way they were shown).
struct HistoryTurn {
  int slice = 0;
  bool reverse = false;
  bool half = false;
  friend bool operator==(const HistoryTurn&, const HistoryTurn&) = default;
};

// The turn that count (1, 2 or 3) elementary quarter turns of the slice make, as a drag's
// snap applies them.
HistoryTurn TurnOfElementaryTurns(int slice, int count);

// The changes of the whole cube, each one step that replaces stickers, colours or both.
enum class CubeChange : std::uint8_t {
  kMix,
  kReset,
  kOpenCube,
  kPaint,
  kExample,  // the Teacher's example set-up
  kColors,   // a colour chosen in Color Options
};

// What a whole-cube change replaces.
struct CubeSnapshot {
  CubeStickers stickers{};
  FaceColorTable colors{};
  friend bool operator==(const CubeSnapshot&, const CubeSnapshot&) = default;
};

struct HistoryStep {
  enum class Kind : std::uint8_t { kTurn, kChange };
  Kind kind = Kind::kTurn;
  HistoryTurn turn;     // kTurn
  CubeChange change{};  // kChange, with the cube before and after it
  CubeSnapshot before;
  CubeSnapshot after;
};

// The step's name as the Edit items show it after "Undo " or "Redo ": a turn in face notation
// ("R", "R'", "R2"; the middle slices M, E and S turn as L, D and F), a whole-cube change by
// its command ("Mix", "Open Cube").
std::string StepName(const HistoryStep& step);
std::string TurnName(HistoryTurn turn);

class MoveHistory {
 public:
  // A turn just played. Drops the steps that were undone.
  void RecordTurn(HistoryTurn turn);
  // A whole-cube change from before to after. One that changed nothing is no step, and keeps
  // the undone steps.
  void RecordChange(CubeChange change, const CubeSnapshot& before, const CubeSnapshot& after);

  // The step that Undo takes back and the one Redo plays again, if any.
  std::optional<HistoryStep> UndoStep() const;
  std::optional<HistoryStep> RedoStep() const;
  // The same steps, moving the history's position over them; the caller plays them.
  std::optional<HistoryStep> Undo();
  std::optional<HistoryStep> Redo();

  // The turns done since the last whole-cube change of the stickers (Mix, Reset, Open Cube,
  // paint, example; a colour change is no such break), oldest first; undone turns are not
  // among them. What Copy Moves writes in notation (TurnName).
  std::vector<HistoryTurn> TurnsSinceReset() const;

  // How many steps there are, done and undone.
  std::size_t Size() const { return steps_.size(); }
  void Clear();

 private:
  HistoryStep StepAt(std::size_t index, std::size_t changeIndex) const;
  void DropUndone();

  struct ChangeRecord {
    CubeSnapshot before;
    CubeSnapshot after;
  };
  // One byte a step: a turn is slice * 4 + (reverse ? 1 : 0) + (half ? 2 : 0), 0..35; a
  // whole-cube change is kChangeBit | CubeChange, its snapshots the next entry of changes_.
  std::vector<std::uint8_t> steps_;
  std::vector<ChangeRecord> changes_;
  std::size_t position_ = 0;        // steps_[0, position_) are done, the rest undone
  std::size_t changePosition_ = 0;  // how many of changes_ belong to the done steps
};

// The program's one history; start-up empties it (ResetInteractionState).
extern MoveHistory g_moveHistory;

}  // namespace quorb
