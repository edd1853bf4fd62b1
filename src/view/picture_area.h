// Where the cube's picture lies in a client area of any shape. The main window's outer frame
// used to be kept square, which leaves its client 38 pixels wider than tall (the caption and
// the menu bar take 38 more pixels down than the frame takes across); the picture has always
// filled such a client, a little stretched. A client whose sides differ by more than that (a
// maximized window, one sized freely by the desktop) shows the picture in a centred area cut
// from its longer side, so the cube stays whole, centred and all but unstretched. Drawing
// (the viewport), picking, the trackball and the Arrow style's arrow all map through it.
#pragma once

namespace quorb {

// How much longer than the other one side of the picture may be.
inline constexpr int kPictureSlack = 38;  // kFrameHeightExtra - kFrameWidthExtra

struct PictureArea {
  int left = 0;  // client pixels
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureArea&) const = default;
};

// The whole client while its sides differ by at most kPictureSlack; otherwise the longer side
// is cut to the shorter one plus kPictureSlack, centred (an odd remainder leaves the extra
// pixel right of or below the picture).
PictureArea PictureAreaOf(int clientWidth, int clientHeight);

}  // namespace quorb
