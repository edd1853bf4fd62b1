/*
 * Gathers the user's present choices from the solver, the view state and the option variables into
 * one record, changing none of them.
 */
#include "state/remembered_settings.h"

#include "solver/two_phase_solver.h"
#include "state/program_objects.h"

namespace quorb {

RememberedSettings CurrentSettings(const WindowPlacement& window) {
  RememberedSettings settings;
  settings.faceColors = g_faceColors;
  settings.timeLimitMs = g_solver.timeLimitMs;
  settings.targetLength = g_solver.targetLength;
  // The strategy is kept as a flag: kClassic gives true, kFast false.
  settings.classicSearch = g_solver.searchStrategy == solver::SearchStrategy::kClassic;
  settings.sideStyle = g_arrowStyle;
  settings.turnStyle = ViewState.twoAxis ? kTwoAxisTurnStyle : kDragTurnStyle;
  settings.showAxis = g_showAxis;
  settings.turnFrames = g_turnFrames;
  settings.stepExamples = g_stepExamples;
  settings.teacherStep = g_teacherStep;
  // The placement comes from the caller, unlike the other values.
  settings.window = window;
  return settings;
}

}  // namespace quorb
