// What the Teacher window paints: the step text scrolled by whole lines, the separator line, and
// under it the colour legend (steps 0..10) or the diagrams of the step's formula (11..18).
#pragma once

#include "platform/types.h"

namespace quorb {

// Paints the step's picture onto the window's device context; `scroll` is the first text line
// shown.
void PaintTeacherStep(platform::HDC dc, int step, int scroll);

// Where the diagram of the step's n-th formula move goes (top-left corner of its grid): seven
// to a row, the rest in a second row.
platform::POINT FormulaDiagramPosition(int n);

}  // namespace quorb
