// Edit, Undo and Redo over the program's history (state/move_history.h): what records a step,
// what plays one back, and the two menu items, which name the step they would take and are
// grayed when there is none.
#pragma once

#include "state/move_history.h"

namespace quorb {

// The items' texts; a step's name follows after a blank ("Undo R'").
inline constexpr const char* kUndoItemText = "Undo";
inline constexpr const char* kRedoItemText = "Redo";

// A turn just played, as a new step (AnimateSliceTurn and the drag's snap call it).
void RecordTurn(HistoryTurn turn);

// The cube's stickers and colours now. Whoever changes the whole cube takes this first and
// hands it to RecordCubeChange afterwards; a change that changed nothing is no step.
CubeSnapshot CurrentCube();
void RecordCubeChange(CubeChange change, const CubeSnapshot& before);

// Edit, Undo (40045) and Redo (40046). A turn is played back animated, as the inverse turn for
// Undo; a whole-cube change puts back the cube before it (Undo) or after it (Redo) at once.
// Either ends a playback under way, as a turn does; during a slice drag neither does anything.
void UndoCommand();
void RedoCommand();

// Sets the two items from the history.
void UpdateEditItems();

}  // namespace quorb
