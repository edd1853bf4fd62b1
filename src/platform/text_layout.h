// How DrawText breaks a text into lines: the layout on its own, for the drawing call and for
// controls that need to know a text's lines before drawing them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "platform/types.h"

namespace quorb::platform {

struct TextLine {
  std::string text;  // as drawn: mnemonic marks removed, tabs expanded
  int width = 0;     // pixels
};

// The lines of `text` in `font` for a rectangle `width` pixels wide, under the DT_ format
// flags DT_SINGLELINE, DT_WORDBREAK, DT_EXPANDTABS and DT_NOPREFIX (gdi.h says what they do).
// A line broken between words loses the blanks at the break.
std::vector<TextLine> LayoutText(const TextFont& font, std::string_view text, int width,
                                 UINT format);

}  // namespace quorb::platform
