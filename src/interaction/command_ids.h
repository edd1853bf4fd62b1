// The command ids of the main window's menu (menu resource 101, shell/resources/main_menu.rc),
// as WM_COMMAND carries them in the low word of wParam.
#pragma once

#include "platform/types.h"

namespace quorb {

inline constexpr platform::UINT kMainMenuResource = 101;

// File
inline constexpr platform::UINT kCommandOpenCube = 40018;
inline constexpr platform::UINT kCommandSaveCubeAs = 40019;
inline constexpr platform::UINT kCommandExit = 40011;
// Edit
inline constexpr platform::UINT kCommandUndo = 40045;
inline constexpr platform::UINT kCommandRedo = 40046;
inline constexpr platform::UINT kCommandEnterMoves = 40047;
inline constexpr platform::UINT kCommandCopyMoves = 40048;
inline constexpr platform::UINT kCommandPasteMoves = 40049;
// Options
inline constexpr platform::UINT kCommandReset = 40005;
inline constexpr platform::UINT kCommandMix = 40006;
inline constexpr platform::UINT kCommandSolve = 40007;
inline constexpr platform::UINT kCommandStepSolve = 40020;
// Options, Solve Parameters: one radio group of time limits, one of move targets, and the
// grayed label between them, which is no command.
inline constexpr platform::UINT kCommandUnder2Seconds = 40029;
inline constexpr platform::UINT kCommandUnder10Seconds = 40030;
inline constexpr platform::UINT kCommandUnder10Minutes = 40031;
inline constexpr platform::UINT kCommandOrLabel = 40038;
inline constexpr platform::UINT kCommandUnder20Moves = 40032;
inline constexpr platform::UINT kCommandUnder15Moves = 40033;
inline constexpr platform::UINT kCommandUnder10Moves = 40034;
inline constexpr platform::UINT kCommandBestSolution = 40035;
// Checked: Solve and Step Solve use the classic search instead of the fast one.
inline constexpr platform::UINT kCommandExactClassicSearch = 40044;
inline constexpr platform::UINT kCommandLearnToSolve = 40009;
inline constexpr platform::UINT kCommandStepExamples = 40039;
inline constexpr platform::UINT kCommandColors = 40008;
inline constexpr platform::UINT kCommandMultiAngles = 40010;
inline constexpr platform::UINT kCommandResizeBuffer = 40022;
inline constexpr platform::UINT kCommandDisplayAxis = 40012;
// Options, Rotate Side Style and Turn Style.
inline constexpr platform::UINT kCommandSideStyleDrag = 40036;
inline constexpr platform::UINT kCommandSideStyleArrow = 40037;
inline constexpr platform::UINT kCommandTurnStyleTwoAxis = 40026;
inline constexpr platform::UINT kCommandTurnStyleDrag = 40027;
inline constexpr platform::UINT kCommandStartTimer = 40023;
inline constexpr platform::UINT kCommandPauseTimer = 40024;
inline constexpr platform::UINT kCommandClearTimer = 40025;
// Options, Turn Speed: one radio group.
inline constexpr platform::UINT kCommandTurnSpeedSlow = 40040;
inline constexpr platform::UINT kCommandTurnSpeedNormal = 40041;
inline constexpr platform::UINT kCommandTurnSpeedFast = 40042;
inline constexpr platform::UINT kCommandTurnSpeedInstant = 40043;
// Options, after Turn Speed.
inline constexpr platform::UINT kCommandScramble = 40050;
// Help
inline constexpr platform::UINT kCommandAbout = 40021;
inline constexpr platform::UINT kCommandKeysAndMouse = 40051;

}  // namespace quorb
