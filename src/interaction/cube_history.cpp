/*
 * Undo and Redo take a step from g_moveHistory, refresh the menu and then play the step, either as
 * an animated turn or by replacing the whole cube. Turns are played with TurnRecording::kReplay,
 * since recording them would add new steps to the history being walked. Recording a step and
 * taking one both end in UpdateEditItems, so the menu items keep matching the history.
 */
#include "interaction/cube_history.h"

#include <optional>
#include <string>

#include "interaction/animated_turn.h"
#include "interaction/color_repaint.h"
#include "interaction/command_ids.h"
#include "interaction/keyboard.h"
#include "model/cube_model.h"
#include "platform/menu.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/scene.h"

namespace quorb {

namespace {

void SetEditItem(platform::UINT id, const char* verb, const std::optional<HistoryStep>& step) {
  const std::string text = step ? std::string(verb) + " " + StepName(*step) : std::string(verb);
  platform::ModifyMenu(g_mainMenu, id, platform::MF_BYCOMMAND | platform::MF_STRING, id,
                       text.c_str());
  platform::EnableMenuItem(
      g_mainMenu, id, platform::MF_BYCOMMAND | (step ? platform::MF_ENABLED : platform::MF_GRAYED));
}

// Shows the turn, the other way when backwards; the history has already moved over it.
void PlayTurn(HistoryTurn turn, bool backwards) {
  // Undo flips the recorded direction and Redo keeps it: a turn stored with reverse true plays
  // with reverse false when backwards.
  const bool reverse = turn.reverse != backwards;
  if (turn.half) {
    AnimateHalfTurn(turn.slice, reverse, TurnRecording::kReplay);
  } else {
    AnimateSliceTurn(turn.slice, reverse, TurnRecording::kReplay);
  }
}

void ShowCube(const CubeSnapshot& cube) {
  // Compared before the assignments below; afterwards the two tables would be equal and the colour
  // windows would not be repainted.
  const bool colorsChange = g_faceColors != cube.colors;
  CubeModel = cube.stickers;
  g_faceColors = cube.colors;
  RenderFrame();
  if (colorsChange) RepaintColorWindows();
}

void PlayStep(const HistoryStep& step, bool backwards) {
  if (step.kind == HistoryStep::Kind::kTurn) {
    PlayTurn(step.turn, backwards);
  } else {
    ShowCube(backwards ? step.before : step.after);
  }
}

// A turn in the middle of a drag would take the drag's sign and slice, as a key turn would.
bool MayPlayStep() {
  return !ViewState.leftDown;
}

}  // namespace

void RecordTurn(HistoryTurn turn) {
  g_moveHistory.RecordTurn(turn);
  UpdateEditItems();
}

CubeSnapshot CurrentCube() {
  return {CubeModel, g_faceColors};
}

void RecordCubeChange(CubeChange change, const CubeSnapshot& before) {
  g_moveHistory.RecordChange(change, before, CurrentCube());
  UpdateEditItems();
}

void UndoCommand() {
  // These checks come before AbandonPlaybackForTurn, so a command refused during a drag or for
  // lack of a step leaves a playback running.
  if (!MayPlayStep() || !g_moveHistory.UndoStep()) return;
  AbandonPlaybackForTurn();
  const std::optional<HistoryStep> step = g_moveHistory.Undo();
  // Updated before PlayStep, which blocks while a turn is animated, so the menu already names the
  // next step.
  UpdateEditItems();
  PlayStep(*step, true);
}

void RedoCommand() {
  if (!MayPlayStep() || !g_moveHistory.RedoStep()) return;
  AbandonPlaybackForTurn();
  const std::optional<HistoryStep> step = g_moveHistory.Redo();
  UpdateEditItems();
  PlayStep(*step, false);
}

void UpdateEditItems() {
  SetEditItem(kCommandUndo, kUndoItemText, g_moveHistory.UndoStep());
  SetEditItem(kCommandRedo, kRedoItemText, g_moveHistory.RedoStep());
}

}  // namespace quorb
