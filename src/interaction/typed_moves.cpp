/*
 * Converts between move notation and turns of the cube, with NotationStep as the form in the
 * middle. Typed and pasted text meet in PlayTypedMoves, which parses the whole text before the
 * first turn, so a mistake leaves the cube as it was. Copying runs the other way, from
 * g_moveHistory to FormatMoveNotation.
 */
#include "interaction/typed_moves.h"

#include <string>
#include <vector>

#include "interaction/animated_turn.h"
#include "interaction/keyboard.h"
#include "interaction/task_interrupt.h"
#include "interaction/view_rotation.h"
#include "model/move_notation.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "state/interaction_state.h"
#include "state/move_history.h"
#include "state/program_objects.h"
#include "view/scene.h"

namespace quorb {
namespace {

// A line of moves as long as a person types or pastes; the parser's own limits bound the play.
constexpr platform::DWORD kMaxTypedBytes = 64 * 1024;

// What Enter Moves offers again, for a correction or another go.
std::string g_lastTyped;

void PlayStep(const NotationStep& step) {
  if (step.kind == NotationStep::Kind::kCubeRotation) {
    // A rotation of 2 quarters runs as two quarter animations within this one call, so an
    // interrupt is seen only after both.
    AnimateCubeRotation(step.rotation.axis, step.rotation.reverse, step.quarters);
  } else if (step.quarters == 2) {
    AnimateHalfTurn(step.turn.slice, step.turn.reverse);
  } else {
    AnimateSliceTurn(step.turn.slice, step.turn.reverse);
  }
}

}  // namespace

void PlayTypedMoves(std::string_view text, const char* caption) {
  const NotationParse parse = ParseMoveNotation(text);
  if (!parse.error.empty()) {
    platform::MessageBox(g_mainWindow, parse.error.c_str(), caption, platform::MB_OK);
    return;
  }
  // Blank text returns before the playback is abandoned, so a half-played solution stays.
  if (parse.steps.empty()) return;
  AbandonPlaybackForTurn();
  // Clears an interrupt left by an earlier task, which would otherwise end the loop after its
  // first step.
  BeginInterruptibleTask();
  for (const NotationStep& step : parse.steps) {
    PlayStep(step);
    if (TaskInterrupted()) break;
  }
  RenderFrame();
}

void EnterMovesCommand() {
  if (ViewState.leftDown) return;
  std::string buffer(kMaxTypedBytes, '\0');
  // copy adds no terminator: the last byte stays zero, leaving room for 65535 characters.
  g_lastTyped.copy(buffer.data(), buffer.size() - 1);
  platform::TEXTENTRY entry;
  entry.hwndOwner = g_mainWindow;
  entry.lpstrTitle = kEnterMovesTitle;
  entry.lpstrPrompt = kEnterMovesPrompt;
  entry.lpstrText = buffer.data();
  entry.nMaxText = kMaxTypedBytes;
  if (platform::GetTextEntry(&entry) == 0) return;
  // Kept before parsing, so a refused line is offered again; c_str() drops the zero padding.
  g_lastTyped = buffer.c_str();
  PlayTypedMoves(g_lastTyped, kEnterMovesTitle);
}

void CopyMovesCommand() {
  std::vector<NotationStep> steps;
  for (const HistoryTurn& turn : g_moveHistory.TurnsSinceReset()) {
    // A half turn becomes one step of 2 quarters, as PlayStep expects.
    steps.push_back(NotationStep{NotationStep::Kind::kSliceTurn,
                                 SliceTurn{turn.slice, turn.reverse}, CubeRotation{},
                                 turn.half ? 2 : 1});
  }
  const std::string text = FormatMoveNotation(steps);
  platform::SetClipboardText(text.c_str());
}

void PasteMovesCommand() {
  if (ViewState.leftDown) return;
  std::string text(static_cast<std::size_t>(platform::GetClipboardTextLength()) + 1, '\0');
  // Cut to the count copied, since the parser's view would include the spare zero byte.
  text.resize(static_cast<std::size_t>(
      platform::GetClipboardText(text.data(), static_cast<int>(text.size()))));
  PlayTypedMoves(text, kPasteMovesCaption);
}

}  // namespace quorb
