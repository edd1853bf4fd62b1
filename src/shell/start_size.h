// The main window's outer size at creation, for a work area of the given height. Up to a Full
// HD screen (the headless backend's among them) the window opens as it always has, 400 x 424
// (a client of 392 x 378). On a taller work area that would look lost, so the client is made
// square, about half the work area's height. Where the user last left the window is the
// settings' to say; they place it after creation.
#pragma once

#include "platform/types.h"
#include "state/program_objects.h"
#include "state/window_names.h"

namespace quorb {

inline constexpr int kLargeWorkAreaHeight = 1080;  // taller than a Full HD screen

constexpr platform::SIZE MainWindowStartSize(int workAreaHeight) {
  if (workAreaHeight <= kLargeWorkAreaHeight) return {kMainWindowWidth, kMainWindowHeight};
  const int side = workAreaHeight / 2;
  return {side + kFrameWidthExtra, side + kFrameHeightExtra};
}

}  // namespace quorb
