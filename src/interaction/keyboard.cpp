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

namespace {

struct FaceKey {
  char letter;
  int slice;
  bool reverse;  // the lowercase letter's direction
};

// The digits' slices, turned the way the face's clockwise turn goes: '3' is B', '6' R', '9' D'.
constexpr FaceKey kFaceKeys[] = {
    {'f', 2, false}, {'b', 0, true}, {'l', 5, false},
    {'r', 3, true},  {'u', 6, false}, {'d', 8, true},
};

constexpr char kCapitalOffset = 'a' - 'A';

// The key turns a slice: abandons a playback, animates the turn and draws.
void TurnFromKey(int slice, bool reverse) {
  AbandonPlaybackForTurn();
  AnimateSliceTurn(slice, reverse);
}

}  // namespace

bool FaceKeyTurn(platform::WPARAM character, int* slice, bool* reverse) {
  for (const FaceKey& key : kFaceKeys) {
    const auto lower = static_cast<platform::WPARAM>(key.letter);
    const auto upper = static_cast<platform::WPARAM>(key.letter - kCapitalOffset);
    if (character != lower && character != upper) continue;
    *slice = key.slice;
    *reverse = key.reverse != (character == upper);
    return true;
  }
  return false;
}

void AbandonPlaybackForTurn() {
  if (g_solutionPos == 0) return;
  AbandonPlayback();
  platform::SetWindowText(g_mainWindow, kMainWindowTitle);
}

void HandleCharacter(platform::WPARAM character) {
  int slice = DigitKeySlice(character);
  bool reverse = false;
  const bool faceKey = slice < 0 && FaceKeyTurn(character, &slice, &reverse);
  // A key turn or a solution move in the middle of a drag would take the drag's sign and end
  // its direction, turning a slice other than the one under the cursor; the key is dropped.
  const bool turnsSlice = slice >= 0 || character == 's';
  if (turnsSlice && ViewState.leftDown) return;
  if (slice >= 0) {
    TurnFromKey(slice, faceKey && reverse);
  } else if (character == 's' && SolverReady()) {
    platform::SendMessage(g_mainWindow, platform::WM_COMMAND, kCommandStepSolve, 0);
  }
  RenderFrame();
}

void HandleKeyDown(platform::HWND window, platform::WPARAM virtualKey) {
  if (virtualKey == platform::VK_SHIFT) {
    ViewState.shiftDown = true;
    return;
  }
  const int slice = DigitKeySlice(virtualKey);  // the digit keys' virtual keys are the digits
  if (slice < 0 || !ViewState.shiftDown) return;
  // The shifted character ('!' on one layout, the digit itself on another) is no key of its
  // own; TranslateMessage has put it first in the queue. A later key's character stays.
  platform::MSG next;
  if (platform::PeekMessage(&next, window, 0, 0, platform::PM_NOREMOVE) != 0 &&
      next.message == platform::WM_CHAR) {
    platform::PeekMessage(&next, window, platform::WM_CHAR, platform::WM_CHAR,
                          platform::PM_REMOVE);
  }
  if (ViewState.leftDown) return;
  TurnFromKey(slice, true);
  RenderFrame();
}

void HandleKeyUp(platform::WPARAM virtualKey) {
  if (virtualKey == platform::VK_SHIFT) ViewState.shiftDown = false;
}

}  // namespace quorb
