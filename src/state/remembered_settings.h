// The values the program remembers from one run to the next: the face colours, the menu's
// remembered choices, the Teacher's step and the main window's placement. A plain record, read
// from the state's variables by CurrentSettings; the shell keeps it in the user's settings file.
#pragma once

#include <cstdint>

#include "state/interaction_state.h"

namespace quorb {

// Values of RememberedSettings::turnStyle ("Turn Style").
inline constexpr int kDragTurnStyle = 0;
inline constexpr int kTwoAxisTurnStyle = 1;

// The main window's outer rectangle in screen coordinates, frame included.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlacement&) const = default;
};

struct RememberedSettings {
  FaceColorTable faceColors = kDefaultFaceColors;
  // Options, Solve Parameters.
  std::int32_t timeLimitMs = 0;
  std::int32_t targetLength = 0;  // 0 = Best Solution
  bool classicSearch = false;     // "Exact Classic Search"
  int sideStyle = kDragSideStyle;
  int turnStyle = kDragTurnStyle;
  bool showAxis = false;
  int turnFrames = kNormalTurnFrames;
  bool stepExamples = false;
  int teacherStep = 0;
  WindowPlacement window;
  bool operator==(const RememberedSettings&) const = default;
};

// The values as the program holds them now; `window` is left as given, since only the end of a
// move or a sizing says where the window stands.
RememberedSettings CurrentSettings(const WindowPlacement& window);

}  // namespace quorb
