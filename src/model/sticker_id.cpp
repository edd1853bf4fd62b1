#include "model/sticker_id.h"

namespace quorb {

StickerId g_pickedSticker = kNoSticker;

}  // namespace quorb
