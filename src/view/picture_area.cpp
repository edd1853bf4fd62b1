/*
 * Fits the picture's rectangle into a client area.
 */
#include "view/picture_area.h"

#include <algorithm>

namespace quorb {

PictureArea PictureAreaOf(int clientWidth, int clientHeight) {
  PictureArea area{0, 0, clientWidth, clientHeight};
  // A 1000 by 600 client gives width 638 and left 181, at full height.
  area.width = std::min(clientWidth, clientHeight + kPictureSlack);
  area.height = std::min(clientHeight, clientWidth + kPictureSlack);
  area.left = (clientWidth - area.width) / 2;
  area.top = (clientHeight - area.height) / 2;
  return area;
}

}  // namespace quorb
