#include "interaction/keyboard.h"

#include "interaction/animated_turn.h"
#include "interaction/command_ids.h"
#include "interaction/solve_bridge.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "state/window_names.h"
#include "view/scene.h"

namespace quorb {

int DigitKeySlice(platform::WPARAM character) {
  if (character < '1' || character > '9') return -1;
  const int d = static_cast<int>(character - '0');
  if (d <= 3) return 2 - (d - 1);
  if (d <= 6) return 8 - (d - 1);
  return d - 1;
}

void AbandonPlaybackForTurn() {
  if (g_solutionPos == 0) return;
  AbandonPlayback();
  platform::SetWindowText(g_mainWindow, kMainWindowTitle);
}

void HandleCharacter(platform::WPARAM character) {
  const int slice = DigitKeySlice(character);
  // A key turn or a solution move in the middle of a drag would take the drag's sign and end
  // its direction, turning a slice other than the one under the cursor; the key is dropped.
  const bool turnsSlice = slice >= 0 || character == 's';
  if (turnsSlice && ViewState.leftDown) return;
  if (slice >= 0) {
    AbandonPlaybackForTurn();
    AnimateSliceTurn(slice, false);
  } else if (character == 's' && SolverReady()) {
    platform::SendMessage(g_mainWindow, platform::WM_COMMAND, kCommandStepSolve, 0);
  }
  RenderFrame();
}

}  // namespace quorb
