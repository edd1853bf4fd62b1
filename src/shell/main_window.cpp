#include "shell/main_window.h"

#include <array>
#include <cstdlib>
#include <random>
#include <variant>

#include "interaction/command_ids.h"
#include "interaction/cube_file_commands.h"
#include "interaction/cube_history.h"
#include "interaction/keyboard.h"
#include "interaction/mouse_input.h"
#include "interaction/scramble.h"
#include "interaction/solve_bridge.h"
#include "interaction/stopwatch.h"
#include "interaction/typed_moves.h"
#include "model/cube_model.h"
#include "model/slice_turn.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "state/gesture_state.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/scene.h"
#include "windows/keys_and_mouse.h"
#include "windows/secondary_windows.h"

namespace quorb {

namespace {

using platform::UINT;

void CheckItem(UINT id, bool checked) {
  platform::CheckMenuItem(
      g_mainMenu, id,
      platform::MF_BYCOMMAND | (checked ? platform::MF_CHECKED : platform::MF_UNCHECKED));
}

// A radio-like group of the menu: choosing an item checks it alone and sets one value.
struct RadioChoice {
  UINT id;
  std::int32_t value;
};

template <std::size_t N>
void CheckOnly(const std::array<RadioChoice, N>& group, UINT chosen) {
  for (const RadioChoice& choice : group) CheckItem(choice.id, false);
  CheckItem(chosen, true);
}

template <std::size_t N>
std::int32_t ValueOf(const std::array<RadioChoice, N>& group, UINT id) {
  for (const RadioChoice& choice : group) {
    if (choice.id == id) return choice.value;
  }
  return group[0].value;
}

constexpr std::array<RadioChoice, 3> kTimeLimits = {{
    {kCommandUnder2Seconds, 2000},
    {kCommandUnder10Seconds, 10000},
    {kCommandUnder10Minutes, 600000},
}};

// 0 asks for the best solution within the time limit.
constexpr std::array<RadioChoice, 4> kMoveTargets = {{
    {kCommandUnder20Moves, 20},
    {kCommandUnder15Moves, 15},
    {kCommandUnder10Moves, 10},
    {kCommandBestSolution, 0},
}};

constexpr std::array<RadioChoice, 2> kSideStyles = {{
    {kCommandSideStyleDrag, kDragSideStyle},
    {kCommandSideStyleArrow, kArrowSideStyle},
}};

constexpr std::array<RadioChoice, 2> kTurnStyles = {{
    {kCommandTurnStyleTwoAxis, 1},
    {kCommandTurnStyleDrag, 0},
}};

constexpr std::array<RadioChoice, 4> kTurnSpeeds = {{
    {kCommandTurnSpeedSlow, kSlowTurnFrames},
    {kCommandTurnSpeedNormal, kNormalTurnFrames},
    {kCommandTurnSpeedFast, kFastTurnFrames},
    {kCommandTurnSpeedInstant, kInstantTurnFrames},
}};

void ExitCommand(platform::HWND window) {
  // Destroying the window (rather than only sending it WM_DESTROY) makes its handler post the
  // quit message and leaves no window of the class behind, so shut-down can unregister it.
  platform::DestroyWindow(window);
}

// Reset and Mix change the cube under a playback, whose remaining moves would no longer fit.
void ResetCommand() {
  AbandonPlayback();
  const CubeSnapshot before = CurrentCube();
  ResetCube();
  RecordCubeChange(CubeChange::kReset, before);
  RenderFrame();
}

void MixCommand() {
  // Seeded from the tick count, so every Mix is a fresh sequence.
  std::mt19937 generator(platform::GetTickCount());
  AbandonPlayback();
  const CubeSnapshot before = CurrentCube();
  for (int turn = 0; turn < kMixTurns; ++turn) {
    ApplySliceTurn(static_cast<int>(generator() % kSliceCount));
    RenderFrame();
  }
  RecordCubeChange(CubeChange::kMix, before);
}

void TimeLimitCommand(UINT id) {
  g_solver.timeLimitMs = ValueOf(kTimeLimits, id);
  CheckOnly(kTimeLimits, id);
}

void MoveTargetCommand(UINT id) {
  g_solver.targetLength = ValueOf(kMoveTargets, id);
  CheckOnly(kMoveTargets, id);
}

void ExactClassicSearchCommand() {
  const bool toClassic = g_solver.searchStrategy != solver::SearchStrategy::kClassic;
  g_solver.searchStrategy =
      toClassic ? solver::SearchStrategy::kClassic : solver::SearchStrategy::kFast;
  CheckItem(kCommandExactClassicSearch, toClassic);
}

void StepExamplesCommand() {
  g_stepExamples = !g_stepExamples;
  CheckItem(kCommandStepExamples, g_stepExamples);
}

void DisplayAxisCommand() {
  g_showAxis = !g_showAxis;
  CheckItem(kCommandDisplayAxis, g_showAxis);
  RenderFrame();
}

void SideStyleCommand(UINT id) {
  // The other style's pick and anchor mean nothing in this one: a hovered sticker would show as
  // dragged, and a drag would measure from an old gesture.
  ResetSliceGesture();
  g_arrowStyle = ValueOf(kSideStyles, id);
  CheckOnly(kSideStyles, id);
  RenderFrame();
}

void TurnStyleCommand(UINT id) {
  ViewState.twoAxis = ValueOf(kTurnStyles, id) != 0;
  ResetView();
  CheckOnly(kTurnStyles, id);
  RenderFrame();
}

void TurnSpeedCommand(UINT id) {
  g_turnFrames = ValueOf(kTurnSpeeds, id);
  CheckOnly(kTurnSpeeds, id);
}

// What a command's handler takes: nothing, the item chosen of its group, or the main window.
using CommandHandler = std::variant<void (*)(), void (*)(UINT id), void (*)(platform::HWND window)>;

struct CommandEntry {
  UINT id;
  CommandHandler handler;
};

// Every command of the main menu. Ids not listed (the "----------OR----------" label among
// them) do nothing.
constexpr auto kCommands = std::to_array<CommandEntry>({
    {kCommandOpenCube, OpenCubeCommand},
    {kCommandSaveCubeAs, SaveCubeAsCommand},
    {kCommandExit, ExitCommand},
    {kCommandUndo, UndoCommand},
    {kCommandRedo, RedoCommand},
    {kCommandEnterMoves, EnterMovesCommand},
    {kCommandCopyMoves, CopyMovesCommand},
    {kCommandPasteMoves, PasteMovesCommand},
    {kCommandReset, ResetCommand},
    {kCommandMix, MixCommand},
    {kCommandSolve, SolveCommand},
    {kCommandStepSolve, StepSolveCommand},
    {kCommandUnder2Seconds, TimeLimitCommand},
    {kCommandUnder10Seconds, TimeLimitCommand},
    {kCommandUnder10Minutes, TimeLimitCommand},
    {kCommandUnder20Moves, MoveTargetCommand},
    {kCommandUnder15Moves, MoveTargetCommand},
    {kCommandUnder10Moves, MoveTargetCommand},
    {kCommandBestSolution, MoveTargetCommand},
    {kCommandLearnToSolve, LearnToSolveCommand},
    {kCommandExactClassicSearch, ExactClassicSearchCommand},
    {kCommandStepExamples, StepExamplesCommand},
    {kCommandColors, ColorsCommand},
    {kCommandMultiAngles, MultiAnglesCommand},
    {kCommandResizeBuffer, RecreateDevice},
    {kCommandDisplayAxis, DisplayAxisCommand},
    {kCommandSideStyleDrag, SideStyleCommand},
    {kCommandSideStyleArrow, SideStyleCommand},
    {kCommandTurnStyleTwoAxis, TurnStyleCommand},
    {kCommandTurnStyleDrag, TurnStyleCommand},
    {kCommandStartTimer, StartTimerCommand},
    {kCommandPauseTimer, PauseTimerCommand},
    {kCommandClearTimer, ClearTimerCommand},
    {kCommandTurnSpeedSlow, TurnSpeedCommand},
    {kCommandTurnSpeedNormal, TurnSpeedCommand},
    {kCommandTurnSpeedFast, TurnSpeedCommand},
    {kCommandTurnSpeedInstant, TurnSpeedCommand},
    {kCommandScramble, ScrambleCommand},
    {kCommandAbout, ShowAbout},
    {kCommandKeysAndMouse, ShowKeysAndMouse},
});

// Hands a handler what it takes.
struct CallHandler {
  platform::HWND window;
  UINT id;
  void operator()(void (*handler)()) const { handler(); }
  void operator()(void (*handler)(UINT)) const { handler(id); }
  void operator()(void (*handler)(platform::HWND)) const { handler(window); }
};

void RunCommand(platform::HWND window, UINT id) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.id == id) {
      std::visit(CallHandler{window, id}, entry.handler);
      return;
    }
  }
}

// WM_SIZING: keeps the outer frame square. g_frameWidth and g_frameHeight hold the outer size
// here (client + 8 and + 46 are exactly the frame and menu), so the side that moved more is
// the one compared with them; the cursor is shifted by what the other side had to follow.
void KeepWindowSquare(platform::WPARAM edge, platform::RECT* rect) {
  const int width = rect->right - rect->left;
  const int height = rect->bottom - rect->top;
  if (width == height) return;
  const int widthChange = std::abs(g_frameWidth - width);
  const int heightChange = std::abs(g_frameHeight - height);
  int side = 0;
  int dx = 0;
  int dy = 0;
  if (widthChange > heightChange) {
    side = width;
    dy = (width - g_frameWidth) - (height - g_frameHeight);
    if (edge == platform::WMSZ_TOPLEFT || edge == platform::WMSZ_TOPRIGHT) dy = -dy;
  } else {
    side = height;
    dx = (height - g_frameHeight) - (width - g_frameWidth);
  }
  g_frameWidth = side;
  g_frameHeight = side;
  rect->right = rect->left + side;
  rect->bottom = rect->top + side;
  platform::POINT cursor;
  platform::GetCursorPos(&cursor);
  platform::SetCursorPos(cursor.x + dx, cursor.y + dy);
}

}  // namespace

platform::LRESULT MainWindowProc(platform::HWND window, UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) {
  switch (message) {
    case platform::WM_COMMAND:
      RunCommand(window, platform::LOWORD(wParam));
      break;
    case platform::WM_CHAR:
      HandleCharacter(wParam);
      break;
    case platform::WM_KEYDOWN:
      HandleKeyDown(window, wParam);
      break;
    case platform::WM_KEYUP:
      HandleKeyUp(wParam);
      break;
    case platform::WM_KILLFOCUS:
      // The release of a key held now goes to another window.
      ViewState.shiftDown = false;
      break;
    case platform::WM_TIMER:
      TimerTick();
      break;
    case kTableBuildFailedMessage:
      ShowTableBuildFailure(wParam);
      return 0;
    case platform::WM_MOUSEMOVE:
    case platform::WM_LBUTTONDOWN:
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_RBUTTONUP:
      if (HandleMouseMessage(window, message, wParam, lParam)) return 0;
      break;
    case platform::WM_SIZE:
      g_frameWidth = platform::LOWORD(lParam) + kFrameWidthExtra;
      g_frameHeight = platform::HIWORD(lParam) + kFrameHeightExtra;
      NoteClientSize();
      break;
    case platform::WM_ENTERSIZEMOVE:
    case platform::WM_EXITSIZEMOVE:
      NoteFrameSizing(message == platform::WM_ENTERSIZEMOVE);
      break;
    case platform::WM_SIZING:
      KeepWindowSquare(wParam, reinterpret_cast<platform::RECT*>(lParam));
      break;
    case platform::WM_ERASEBKGND:
      // The picture covers the whole client area: erasing it to the class background would
      // leave the window grey after a resize, since WM_PAINT only presents the last frame.
      // Without a device there is no picture, and the background shows.
      if (g_device != nullptr) return 1;
      break;
    case platform::WM_PAINT:
      // Only the last frame is shown again; the scene is drawn when something changes.
      if (g_device != nullptr) PresentAndDrawMultiViews();
      break;
    case platform::WM_DESTROY:
      platform::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return platform::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace quorb
