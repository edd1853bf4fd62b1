// The bridge between the cube in the main window and the solver: the table builder started at
// start-up with its progress in the menu and title, the search, and the playback of the
// solution with animated turns.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "platform/types.h"

namespace quorb {

// The titles and menu texts that the bridge shows.
inline constexpr const char* kFindingSolutionTitle = "Quorb Cube - Finding Solution";
inline constexpr const char* kSolutionTitlePrefix = "Quorb Cube - ";
inline constexpr const char* kLoadingTitlePrefix = "Quorb Cube: Loading ";
inline constexpr const char* kSolveItemText = "Solve";
inline constexpr const char* kStepSolveItemText = "Step Solve";
// The box of a table build that failed, by its cause.
inline constexpr const char* kTablesOutOfMemoryText = "Not enough memory for the solver's tables.";
inline constexpr const char* kTablesUnsupportedText = "The solver does not support its options.";
inline constexpr const char* kTableBuildFailedCaption = "Error";

// Sent by the table builder to the main window when its build failed (not when shut-down
// stopped it); wParam is the solver::BuildResult.
inline constexpr platform::UINT kTableBuildFailedMessage = platform::WM_APP + 1;

// Start-up: starts the worker that builds the solver's tables and reports to the main window.
void StartTableBuilderThread(platform::HWND mainWindow);
// Whether that worker is still building.
bool TableBuilderRunning();
// Shut-down: asks the worker to stop, waits for it (serving what it sends to this thread's
// windows meanwhile) and frees the solver's tables.
void StopTableBuilderThread();
// Whether the tables are built, so that a search may run.
bool SolverReady();

// The progress reporter of the table build, called on the worker: the Solve item's text
// ("Solve - NN%") and the title while loading; 100 enables Solve and Step Solve.
void ReportLoadProgress(std::int32_t percent);
// kTableBuildFailedMessage, on the user-interface thread: the box naming the cause, the title
// back to the program's name, and Solve and Step Solve grayed as at start-up.
void ShowTableBuildFailure(platform::WPARAM buildResult);

// A fresh solution for the current cube into SolutionText, unless a playback is under way, the
// Teacher window is open or the tables are not built.
void SolveCube();
// Plays the move at g_solutionPos with animated turns and advances; ends the playback after
// the last move, and at a token that names no face.
void PlayNextSolutionMove();
// Plays what is left of the solution at once; Escape or the close box stops it after the turn
// under way, and Step Solve then goes on from the next move.
void PlayRestOfSolution();
// Stops a playback under way (the title, which showed its solution, becomes "Quorb Cube") and
// forgets its solution, so that a later search that finds nothing cannot replay it on a
// changed cube.
void AbandonPlayback();

// Solve (40007) and Step Solve (40020, also the s key). While the Teacher window is open
// neither searches: Solve plays the rest of the example the Teacher loaded, Step Solve its next
// move, and without one they do nothing.
void SolveCommand();
void StepSolveCommand();

}  // namespace quorb
