#include "interaction/solve_bridge.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "interaction/animated_turn.h"
#include "interaction/command_ids.h"
#include "interaction/cube_problems.h"
#include "interaction/task_interrupt.h"
#include "model/cube_model.h"
#include "model/facelet_text.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "solver/cubie_input.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "state/window_names.h"
#include "view/scene.h"

namespace quorb {

namespace {

std::atomic<bool> g_builderRunning{false};
platform::HANDLE g_builderThread = nullptr;

// The parameter is the main window, which the progress reports find in g_mainWindow anyway.
platform::DWORD TableBuilderThread(void*) {
  if (g_solver.initialize(solver::SolverOptions{}, ReportLoadProgress) != 0 &&
      g_solver.lastBuildResult() != solver::BuildResult::kStopped) {
    // Sent, like the progress: the box and the title are there once the worker has ended. At
    // shut-down the main window is gone and the send does nothing.
    platform::SendMessage(g_mainWindow, kTableBuildFailedMessage,
                          static_cast<platform::WPARAM>(g_solver.lastBuildResult()), 0);
  }
  g_builderRunning.store(false, std::memory_order_release);
  return 0;
}

struct BuildFailureText {
  solver::BuildResult result;
  const char* text;
};
constexpr BuildFailureText kBuildFailureTexts[] = {
    {solver::BuildResult::kOutOfMemory, kTablesOutOfMemoryText},
    {solver::BuildResult::kUnsupported, kTablesUnsupportedText},
};

void SetTitle(const char* text) {
  platform::SetWindowText(g_mainWindow, text);
}

void SetItem(platform::UINT id, const char* text, bool enabled) {
  platform::ModifyMenu(g_mainMenu, id, platform::MF_BYCOMMAND | platform::MF_STRING, id, text);
  platform::EnableMenuItem(g_mainMenu, id,
                           platform::MF_BYCOMMAND |
                               (enabled ? platform::MF_ENABLED : platform::MF_GRAYED));
}

struct FaceMove {
  char letter;
  int slice;
  bool reverse;
  int middleSlice;  // the slice between this face and the opposite one
};

// The clockwise quarter turns of the six faces.
constexpr FaceMove kFaceMoves[] = {
    {'U', 6, false, 7}, {'D', 8, true, 7}, {'F', 2, false, 1},
    {'B', 0, true, 1},  {'L', 5, false, 4}, {'R', 3, true, 4},
};

const FaceMove* FindFaceMove(char letter) {
  for (const FaceMove& move : kFaceMoves) {
    if (move.letter == letter) return &move;
  }
  return nullptr;
}

void ShowSolverMessage(std::string_view text, std::string_view caption) {
  std::string textCopy(text);
  // A refused cube is the one in the window, being solved now: say what is wrong with it.
  if (text == solver::kInvalidCubeText || text == solver::kImpossibleCubeText) {
    const std::string problems = DescribeCubeProblems(CubeModel, g_faceColors);
    if (!problems.empty()) textCopy += "\n\n" + problems;
  }
  const std::string captionCopy(caption);
  platform::MessageBox(g_mainWindow, textCopy.c_str(), captionCopy.c_str(), platform::MB_OK);
}

// The solver's names read a mirrored corner as an unturned one, so it would "solve" a cube
// that cannot exist. Its own checks keep their say (and their box) where they refuse the cube
// anyway; otherwise it is refused here, as every other impossible corner is.
bool SolverAcceptsMirroredCorner(const char* edgeText, const char* cornerText) {
  if (!HasMirroredCorner(CubeModel, g_faceColors)) return false;
  solver::ParsedCube parsed{};
  solver::MessageSink unused;
  return solver::parseCubies(edgeText, cornerText, parsed, unused) == 0 &&
         solver::checkCubies(parsed, unused) == 0;
}

void EndPlayback() {
  g_solutionPos = 0;
  g_solver.SolutionText[0] = '\0';
  SetTitle(kMainWindowTitle);
}

// While the Teacher window is open nothing is searched: Solve and Step Solve only play the
// example that Show Example Solution loaded, which needs no tables, and do nothing without one.
// The Teacher empties the text whenever it sets an example up, and turns, Mix, Reset and
// opening a file empty it too, so what is left there is the example.
bool TeacherExampleLoaded() {
  return g_solver.SolutionText[0] != '\0';
}

}  // namespace

void StartTableBuilderThread(platform::HWND mainWindow) {
  // The window shows what the user needs; the engine's log and solution lines have no reader.
  g_solver.setStreams(solver::SolverStreams{nullptr, nullptr});
  // Only the command-line tool stops a search on an interrupt; here Escape and the close box
  // stop it, and it keeps the window responsive meanwhile.
  g_solver.setInterruptHandling(false);
  g_solver.setSearchPoll(SearchInterrupted);
  g_solver.setErrorReporter([](std::string_view text, std::string_view caption) {
    ShowSolverMessage(text, caption);
  });
  // Shut-down waits for the worker while its progress may be waiting on this thread's windows
  // (a title change is a sent message): serve those sends meanwhile.
  g_solver.setWaitPump([] {
    if (g_builderThread != nullptr) {
      platform::WaitServingSentMessages(g_builderThread, 5);
    } else {
      platform::Sleep(1);
    }
  });
  // Any builder of an earlier run in this process was joined when that run ended.
  g_solver.rearm();
  g_builderRunning.store(true, std::memory_order_release);
  g_builderThread =
      platform::CreateThread(nullptr, 0, TableBuilderThread, mainWindow, 0, nullptr);
  if (g_builderThread == nullptr) g_builderRunning.store(false, std::memory_order_release);
}

void StopTableBuilderThread() {
  g_solver.release();
  if (g_builderThread == nullptr) return;
  // The worker may not have reached the build yet when release ran; it then stops at once,
  // but it must have ended before the solver and the windows' state are torn down.
  platform::WaitServingSentMessages(g_builderThread, platform::INFINITE);
  platform::CloseHandle(g_builderThread);
  g_builderThread = nullptr;
  g_builderRunning.store(false, std::memory_order_release);
}

bool TableBuilderRunning() {
  return g_builderRunning.load(std::memory_order_acquire);
}

bool SolverReady() {
  return g_solver.isReady();
}

void ReportLoadProgress(std::int32_t percent) {
  if (percent >= 100) {
    // Even while the stopwatch runs: otherwise Solve would stay grayed for the whole run.
    SetItem(kCommandSolve, kSolveItemText, true);
    SetItem(kCommandStepSolve, kStepSolveItemText, true);
    platform::EnableMenuItem(g_mainMenu, kCommandScramble,
                             platform::MF_BYCOMMAND | platform::MF_ENABLED);
    SetTitle(kMainWindowTitle);
    return;
  }
  // The stopwatch owns the title while it runs.
  if (g_timerRunning.load(std::memory_order_relaxed)) return;
  if (percent < 0) percent = 0;
  char itemText[16];
  std::snprintf(itemText, sizeof itemText, "Solve - %2d%%", static_cast<int>(percent));
  // Solve stays grayed until the tables are built.
  platform::ModifyMenu(g_mainMenu, kCommandSolve,
                       platform::MF_BYCOMMAND | platform::MF_STRING | platform::MF_GRAYED,
                       kCommandSolve, itemText);
  const std::string title = std::string(kLoadingTitlePrefix) + itemText;
  SetTitle(title.c_str());
}

void ShowTableBuildFailure(platform::WPARAM buildResult) {
  for (const BuildFailureText& failure : kBuildFailureTexts) {
    if (static_cast<platform::WPARAM>(failure.result) != buildResult) continue;
    // Solve loses its percentage; Step Solve was left as start-up made it, grayed.
    SetItem(kCommandSolve, kSolveItemText, false);
    // The stopwatch owns the title while it runs, as it does against the loading reports.
    if (!g_timerRunning.load(std::memory_order_relaxed)) SetTitle(kMainWindowTitle);
    platform::MessageBox(g_mainWindow, failure.text, kTableBuildFailedCaption, platform::MB_OK);
  }
}

void SolveCube() {
  if (g_solutionPos > 0 || g_teacherOpen) return;
  // The s key reaches here without the grayed menu item in between.
  if (!SolverReady()) return;
  SetTitle(kFindingSolutionTitle);
  char edgeText[kFaceletEdgeTextSize];
  char cornerText[kFaceletCornerTextSize];
  WriteFaceletText(CubeModel, edgeText, cornerText);
  if (SolverAcceptsMirroredCorner(edgeText, cornerText)) {
    g_solver.SolutionText[0] = '\0';
    ShowSolverMessage(solver::kInvalidCubeText, solver::kErrorCaption);
    return;
  }
  BeginInterruptibleTask();
  g_solver.solve(edgeText, cornerText);
  const std::string title = std::string(kSolutionTitlePrefix) + g_solver.SolutionText;
  SetTitle(title.c_str());
}

void PlayNextSolutionMove() {
  const char* text = g_solver.SolutionText;
  int p = g_solutionPos;
  if (p < 0 || p >= solver::kSolutionTextSize || text[p] == '\0') {
    EndPlayback();
    return;
  }
  const FaceMove* move = FindFaceMove(text[p]);
  if (move == nullptr) {
    // No face has this letter: turning something else would be a guess.
    EndPlayback();
    return;
  }
  int slice = move->slice;
  bool reverse = move->reverse;
  ++p;
  if (text[p] == 's') {
    slice = move->middleSlice;
    reverse = !reverse;
    ++p;
  }
  bool half = false;
  if (text[p] == '\'') {
    reverse = !reverse;
    ++p;
  } else if (text[p] == '2') {
    half = true;
    ++p;
  }
  if (half) {
    AnimateHalfTurn(slice, reverse);
  } else {
    AnimateSliceTurn(slice, reverse);
  }
  if (text[p] != '\0') ++p;
  g_solutionPos = p;
  if (text[p] == '\0') EndPlayback();
}

void AbandonPlayback() {
  if (g_solutionPos != 0) SetTitle(kMainWindowTitle);
  g_solutionPos = 0;
  g_solver.SolutionText[0] = '\0';
}

void PlayRestOfSolution() {
  BeginInterruptibleTask();
  while (g_solver.SolutionText[0] != '\0') {
    PlayNextSolutionMove();
    if (TaskInterrupted()) return;
  }
}

void SolveCommand() {
  if (g_teacherOpen) {
    PlayRestOfSolution();
    return;
  }
  // While the tables build, the title shows their progress; nothing may overwrite it.
  if (!SolverReady()) return;
  SolveCube();
  if (g_solver.SolutionText[0] == '\0') {
    SetTitle(kMainWindowTitle);
    return;
  }
  if (CloseRequested()) return;
  PlayRestOfSolution();
}

void StepSolveCommand() {
  if (g_teacherOpen) {
    if (!TeacherExampleLoaded()) return;
    PlayNextSolutionMove();
    RenderFrame();
    return;
  }
  // The s key comes here while the item is still grayed.
  if (!SolverReady()) return;
  SolveCube();
  if (g_solver.SolutionText[0] == '\0') {
    SetTitle(kMainWindowTitle);
    return;
  }
  if (CloseRequested()) return;
  PlayNextSolutionMove();
  RenderFrame();
}

}  // namespace quorb
