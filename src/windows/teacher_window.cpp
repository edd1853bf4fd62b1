#include "windows/teacher_window.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "interaction/animated_turn.h"
#include "interaction/command_ids.h"
#include "interaction/keyboard.h"
#include "interaction/cube_history.h"
#include "interaction/solve_bridge.h"
#include "model/cube_model.h"
#include "model/slice_turn.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "state/window_names.h"
#include "tutorial/tutorial_data.h"
#include "view/scene.h"
#include "windows/secondary_windows.h"
#include "windows/sub_window_router.h"
#include "windows/teacher_drawing.h"

namespace quorb {
namespace {

using platform::DWORD;
using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

struct ControlSpec {
  int id;
  const char* className;
  const char* text;
  DWORD style;
  int x, y, width, height;
};

constexpr DWORD kButtonStyle = platform::WS_CHILD | platform::WS_VISIBLE | platform::BS_MULTILINE;

constexpr std::array<ControlSpec, 5> kControls = {{
    {kPreviousStepId, "Button", "Previous Step", kButtonStyle, 2, 330, 68, 34},
    {kRedoStepId, "Button", "Redo Step", kButtonStyle, 73, 330, 55, 34},
    {kNextStepId, "Button", "Next Step", kButtonStyle, 131, 330, 55, 34},
    {kShowExampleId, "Button", "Show Example Solution", kButtonStyle, 189, 330, 110, 34},
    {kTextScrollBarId, "ScrollBar", "",
     platform::WS_CHILD | platform::WS_VISIBLE | platform::SBS_VERT, kTextAreaWidth, 0, 17,
     kTextAreaHeight},
}};

// Scroll amounts of the bar's arrows and trough, in text lines.
constexpr int kLineStep = 1;
constexpr int kPageStep = 5;

// The base example cubes, StepExampleKind 0..6. Every sticker either keeps its solved colour
// (its face's index) or becomes Empty.
struct ExampleKind {
  bool centres;        // the six face centres
  bool topCross;       // the top face's centre and its four edges
  int lowestLayer;     // every sticker on a cubie with y >= this (y is -1..+1; 2 = none)
  bool stepZeroPairs;  // then step 0's pairs, which add the cross edges' side stickers
};

constexpr int kNoLayer = 2;

constexpr std::array<ExampleKind, 7> kExampleKinds = {{
    {true, false, kNoLayer, false},   // 0: the centres
    {true, true, kNoLayer, false},    // 1: the centres and the top cross
    {false, true, kNoLayer, true},    // 2: the top cross with its side stickers
    {false, false, kNoLayer, false},  // 3: nothing
    {true, false, 1, false},          // 4: the centres and the top layer
    {true, false, 0, false},          // 5: the centres and the top two layers
    {false, false, -1, false},        // 6: solved
}};

// A stored example move: the slice in the low bits, bit 7 for the reverse direction.
constexpr std::uint8_t kMoveSliceBits = 0x7F;
constexpr std::uint8_t kMoveReverseBit = 0x80;

int CurrentStep() {
  return std::clamp(g_teacherStep, 0, kLastTeacherStep);
}

int LineCount(int step) {
  return tutorial::StepLineCounts[static_cast<std::size_t>(step)];
}

// The step and scroll are process-wide and outlive the window; never let them index past the
// tables.
void ClampTeacherState() {
  g_teacherStep = CurrentStep();
  g_teacherScroll = std::clamp(g_teacherScroll, 0, LineCount(g_teacherStep));
}

HWND Control(HWND window, int id) {
  return platform::GetDlgItem(window, id);
}

// The texts say which keys turn the cube ("key 8 twice"): the main window's keys work in the
// Teacher too. True for a key message, which then has been handled.
bool ForwardCubeKey(HWND window, UINT message, WPARAM wParam) {
  switch (message) {
    case platform::WM_CHAR:
      HandleCharacter(wParam);
      return true;
    case platform::WM_KEYDOWN:
      HandleKeyDown(window, wParam);
      return true;
    case platform::WM_KEYUP:
      HandleKeyUp(wParam);
      return true;
    case platform::WM_KILLFOCUS: {
      // As in the main window: a Shift released in another window must not stay down here.
      const HWND next = reinterpret_cast<HWND>(wParam);
      if (next == nullptr || platform::GetAncestor(next, platform::GA_ROOT) !=
                                 platform::GetAncestor(window, platform::GA_ROOT)) {
        ViewState.shiftDown = false;
      }
      return false;
    }
    default:
      return false;
  }
}

platform::WNDPROC g_buttonProcedure = nullptr;

// A button keeps the keyboard after a click on it; Space stays its own, to press it.
LRESULT TeacherButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool space = wParam == platform::VK_SPACE;  // as a key and as the character ' '
  if (!space && ForwardCubeKey(button, message, wParam)) return 0;
  return platform::CallWindowProc(g_buttonProcedure, button, message, wParam, lParam);
}

void CreateControls(HWND window) {
  for (const ControlSpec& control : kControls) {
    const HWND created = platform::CreateWindowEx(
        0, control.className, control.text, control.style, control.x, control.y, control.width,
        control.height, window,
        reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(control.id)), g_instance,
        nullptr);
    if (created == nullptr || std::strcmp(control.className, "Button") != 0) continue;
    const auto previous = reinterpret_cast<platform::WNDPROC>(platform::SetWindowLongPtr(
        created, platform::GWLP_WNDPROC, reinterpret_cast<platform::LONG_PTR>(&TeacherButtonProc)));
    // Every button has the class's procedure.
    if (previous != &TeacherButtonProc) g_buttonProcedure = previous;
  }
}

// Range 0 .. the step's extra lines, one line per page, so the position runs over the whole
// range; with nothing to scroll the bar shows disabled.
void SetUpScrollBar(HWND window) {
  platform::SCROLLINFO info;
  info.fMask =
      platform::SIF_RANGE | platform::SIF_PAGE | platform::SIF_POS | platform::SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = LineCount(CurrentStep());
  info.nPage = 1;
  info.nPos = g_teacherScroll;
  platform::SetScrollInfo(Control(window, kTextScrollBarId), platform::SB_CTL, &info, 1);
}

void EnableStepButtons(HWND window) {
  const int step = CurrentStep();
  platform::EnableWindow(Control(window, kPreviousStepId), step != 0);
  platform::EnableWindow(Control(window, kNextStepId), step != kLastTeacherStep);
  platform::EnableWindow(Control(window, kShowExampleId),
                         !tutorial::StepSolutionMoves(step).empty());
}

void RepaintAll(HWND window) {
  platform::InvalidateRect(window, nullptr, 1);
}

void SendMainCommand(UINT command) {
  // At shut-down the main window may already be gone.
  if (!platform::IsWindow(g_mainWindow)) return;
  platform::SendMessage(g_mainWindow, platform::WM_COMMAND, platform::MAKEWPARAM(command, 0), 0);
}

void ChangeStep(HWND window, int delta) {
  g_teacherStep = std::clamp(CurrentStep() + delta, 0, kLastTeacherStep);
  SetUpStepExample();
  g_teacherScroll = 0;
  SetUpScrollBar(window);
  EnableStepButtons(window);
  RepaintAll(window);
  // The current turn style's command again: it puts the view back in its natural orientation.
  SendMainCommand(ViewState.twoAxis ? kCommandTurnStyleTwoAxis : kCommandTurnStyleDrag);
}

void Scroll(HWND window, WPARAM wParam) {
  int scroll = g_teacherScroll;
  switch (platform::LOWORD(wParam)) {
    case platform::SB_LINEUP:
      scroll -= kLineStep;
      break;
    case platform::SB_LINEDOWN:
      scroll += kLineStep;
      break;
    case platform::SB_PAGEUP:
      scroll -= kPageStep;
      break;
    case platform::SB_PAGEDOWN:
      scroll += kPageStep;
      break;
    case platform::SB_THUMBTRACK:
      scroll = platform::HIWORD(wParam);
      break;
    case platform::SB_THUMBPOSITION:
      // Tracking has followed the thumb already; the bar gets its final position below.
      break;
    default:
      return;
  }
  g_teacherScroll = std::clamp(scroll, 0, LineCount(CurrentStep()));
  platform::SetScrollPos(Control(window, kTextScrollBarId), platform::SB_CTL, g_teacherScroll, 1);
  RepaintAll(window);
}

void Command(HWND window, WPARAM wParam, LPARAM lParam) {
  const int id = platform::LOWORD(wParam);
  if (platform::HIWORD(wParam) != platform::BN_CLICKED) return;
  // Only the buttons themselves are obeyed.
  if (lParam == 0 || reinterpret_cast<HWND>(lParam) != Control(window, id)) return;
  switch (id) {
    case kPreviousStepId:
      ChangeStep(window, -1);
      break;
    case kRedoStepId:
      SetUpStepExample();
      break;
    case kNextStepId:
      ChangeStep(window, +1);
      break;
    case kShowExampleId:
      ShowExampleSolution();
      break;
    default:
      break;
  }
}

void Create(HWND window) {
  platform::ShowWindow(window, platform::SW_SHOW);
  platform::UpdateWindow(window);
  CreateControls(window);
  ClampTeacherState();
  SetUpStepExample();
  SetUpScrollBar(window);
  EnableStepButtons(window);
}

// g_teacherWindow is cleared by the shared procedure at WM_NCDESTROY, which finds the window's
// route through it and forgets the route there.
void Destroy() {
  SendMainCommand(kCommandReset);
  g_teacherOpen = false;
  g_solutionPos = 0;
  if (platform::IsWindow(g_mainWindow)) platform::SetWindowText(g_mainWindow, kMainWindowTitle);
  g_solver.SolutionText[0] = '\0';
}

bool KeepsSolvedColor(const ExampleKind& kind, int index) {
  const StickerCoord sticker = StickerAt(index);
  const bool centre = sticker.row == 1 && sticker.col == 1;
  if (kind.centres && centre) return true;
  if (kind.topCross && sticker.face == kFaceU && (sticker.row == 1 || sticker.col == 1)) {
    return true;
  }
  return StickerCubie(sticker.face, sticker.row, sticker.col)[kAxisY] >= kind.lowestLayer;
}

void ApplyPairs(std::span<const tutorial::StickerPair> pairs) {
  for (const tutorial::StickerPair& pair : pairs) {
    if (pair.sticker >= kStickerCount || pair.color >= kColorCount) continue;
    CubeModel[pair.sticker] = pair.color;
  }
}

}  // namespace

void LearnToSolveCommand() {
  if (g_teacherOpen) return;
  g_teacherOpen = true;
  if (CreateSubWindow(&g_teacherWindow, TeacherWindowProc, kTeacherTitle, kTeacherWidth,
                      kTeacherHeight) == nullptr) {
    // No window: the next Learn to Solve must try again.
    g_teacherOpen = false;
    return;
  }
  platform::SetWindowText(g_mainWindow, kMainWindowTitle);
}

void SetUpStepExample() {
  // The cube changes under any playback, and a loaded example belongs to the old set-up.
  AbandonPlayback();
  const int step = CurrentStep();
  const std::size_t kindIndex = tutorial::StepExampleKind[static_cast<std::size_t>(step)];
  const ExampleKind& kind = kExampleKinds[std::min(kindIndex, kExampleKinds.size() - 1)];
  const CubeSnapshot before = CurrentCube();
  for (int index = 0; index < kStickerCount; ++index) {
    CubeModel[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(
        KeepsSolvedColor(kind, index) ? StickerAt(index).face : kEmptyColor);
  }
  if (kind.stepZeroPairs) ApplyPairs(tutorial::StepStickerPairs(0));
  // Step 0's own pairs only serve the steps of kind 2.
  if (step != 0) ApplyPairs(tutorial::StepStickerPairs(step));
  RecordCubeChange(CubeChange::kExample, before);
  RenderFrame();
}

void ShowExampleSolution() {
  SetUpStepExample();
  const std::span<const std::uint8_t> moves = tutorial::StepSolutionMoves(CurrentStep());
  if (moves.empty()) return;
  if (g_stepExamples) {
    const std::string text = tutorial::SolutionTextOf(moves);
    // A text the solution buffer could not hold is played at once instead.
    if (text.size() < sizeof g_solver.SolutionText) {
      std::memcpy(g_solver.SolutionText, text.c_str(), text.size() + 1);
      platform::SetWindowText(g_mainWindow, (std::string(kSolutionTitlePrefix) + text).c_str());
      // The first move as Step Solve plays it; the command itself is not used, since outside
      // the Teacher it would search instead of playing the loaded text.
      PlayNextSolutionMove();
      RenderFrame();
      return;
    }
  }
  for (const std::uint8_t move : moves) {
    const int slice = move & kMoveSliceBits;
    if (slice >= kSliceCount) continue;
    AnimateSliceTurn(slice, (move & kMoveReverseBit) != 0);
  }
}

LRESULT TeacherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case platform::WM_CREATE:
      Create(window);
      return 0;
    case platform::WM_PAINT: {
      platform::PAINTSTRUCT paint;
      const platform::HDC dc = platform::BeginPaint(window, &paint);
      PaintTeacherStep(dc, CurrentStep(), g_teacherScroll);
      platform::EndPaint(window, &paint);
      return 0;
    }
    case platform::WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == Control(window, kTextScrollBarId)) {
        Scroll(window, wParam);
      }
      return 0;
    case platform::WM_COMMAND:
      Command(window, wParam, lParam);
      return 0;
    case platform::WM_DESTROY:
      Destroy();
      return 0;
    default:
      if (ForwardCubeKey(window, message, wParam)) return 0;
      return platform::DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace quorb
