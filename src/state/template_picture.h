// The Multi Views template picture's info header followed by its whole palette, as the
// device-independent bitmap calls take it. Read from the DatFile resource by
// shell/dat_file_layout.h; the Multi Views drawing rewrites its palette.
#pragma once

#include "platform/gdi.h"

namespace quorb {

struct TemplatePictureInfo {
  platform::BITMAPINFOHEADER bmiHeader;
  platform::RGBQUAD bmiColors[256];
};

}  // namespace quorb
