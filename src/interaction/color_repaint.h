// Keeps the secondary windows that show the colour table in step with it.
#pragma once

namespace quorb {

// Whoever changes g_faceColors calls this: the open windows that show the colours (Color
// Options and the Teacher, whose legend shows them) repaint. The 3D view and the Multi Views
// pictures follow with the caller's next frame.
void RepaintColorWindows();

}  // namespace quorb
