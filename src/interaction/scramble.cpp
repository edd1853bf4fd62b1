#include "interaction/scramble.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "interaction/cube_history.h"
#include "interaction/solve_bridge.h"
#include "interaction/task_interrupt.h"
#include "model/cube_model.h"
#include "platform/window.h"
#include "solver/cube_text.h"
#include "solver/random_cube.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/scene.h"

namespace quorb {
namespace {

// One generator for the run, seeded once: every Scramble is a fresh cube.
cubetext::RandomCubeGenerator& Generator() {
  static cubetext::RandomCubeGenerator generator(std::random_device{}());
  return generator;
}

// The solver's search with the scramble's own limits; the Solve Parameters stay as chosen.
void SolveWithScrambleLimits(const cubetext::FaceletText& cube) {
  const std::int32_t timeLimit = g_solver.timeLimitMs;
  const std::int32_t target = g_solver.targetLength;
  const solver::SearchStrategy strategy = g_solver.searchStrategy;
  g_solver.timeLimitMs = kScrambleTimeLimitMs;
  g_solver.targetLength = kScrambleTurnBound;
  g_solver.searchStrategy = solver::SearchStrategy::kFast;
  g_solver.solve(cube.edges.data(), cube.corners.data());
  g_solver.timeLimitMs = timeLimit;
  g_solver.targetLength = target;
  g_solver.searchStrategy = strategy;
}

}  // namespace

std::string InverseFaceTurns(std::string_view turns) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < turns.size()) {
    const std::size_t end = std::min(turns.find(' ', at), turns.size());
    if (end > at) words.push_back(turns.substr(at, end - at));
    at = end + 1;
  }
  std::string text;
  for (auto word = words.rbegin(); word != words.rend(); ++word) {
    if (!text.empty()) text += ' ';
    // A quarter turn goes back the other way; a half turn is its own inverse.
    if (word->ends_with('\'')) {
      text.append(word->substr(0, word->size() - 1));
    } else {
      text.append(*word);
      if (!word->ends_with('2')) text += '\'';
    }
  }
  return text;
}

void ScrambleCommand() {
  if (!SolverReady() || ViewState.leftDown) return;
  AbandonPlayback();
  const cubetext::FaceletConversion cube =
      cubetext::toFaceletText(cubetext::toCubeText(Generator().next()));
  if (!cube.ok) return;  // unreachable: the generator writes only whole tokens
  // Escape stops this search as it stops Solve's, and one pressed before it does not.
  BeginInterruptibleTask();
  SolveWithScrambleLimits(cube.text);
  const std::string scramble =
      InverseFaceTurns(cubetext::solutionLine(g_solver.SolutionText, solver::kSolutionTextSize));
  if (g_solver.lastOutcome() != solver::SolveOutcome::kSolved ||
      scramble.size() >= solver::kSolutionTextSize) {
    g_solver.SolutionText[0] = '\0';
    return;
  }

  const CubeSnapshot before = CurrentCube();
  ResetCube();
  RecordCubeChange(CubeChange::kReset, before);
  RenderFrame();
  if (scramble.empty()) return;  // the solved cube itself was drawn
  // Played as a solution is: its text in the title while the turns play, one step each.
  std::memcpy(g_solver.SolutionText, scramble.c_str(), scramble.size() + 1);
  const std::string title = std::string(kSolutionTitlePrefix) + scramble;
  platform::SetWindowText(g_mainWindow, title.c_str());
  g_solutionPos = 0;
  PlayRestOfSolution();
}

}  // namespace quorb
