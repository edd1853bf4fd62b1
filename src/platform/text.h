// Text drawing for the whole program: fonts are found with fontconfig (a family such as
// "Arial" resolves to a metric-compatible one when installed, else to a sans fallback) and
// drawn with FreeType, anti-aliased, into a Framebuffer. Both the window system's device
// contexts and the 3D device's font drawer draw text through this one interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"

namespace quorb::platform {

struct FontDescription {
  std::string family = "Arial";
  // As a logical font gives it: negative = character height in pixels (the em size),
  // positive = cell height (ascent + descent), 0 = a default size.
  int height = 0;
  int weight = 400;  // 400 normal, 700 bold
  bool italic = false;
};

class TextFont {
 public:
  // Null only when no font at all can be found.
  static std::shared_ptr<const TextFont> open(const FontDescription& description);
  virtual ~TextFont() = default;

  virtual int ascent() const = 0;      // pixels above the baseline
  virtual int descent() const = 0;     // pixels below the baseline
  virtual int lineHeight() const = 0;  // distance between the baselines of two lines
  // Advance width of a UTF-8 text in pixels.
  virtual int measure(std::string_view text) const = 0;
  // Draws a UTF-8 text with the top of its line at `top` (baseline at top + ascent()),
  // starting at x, blended in `color` (0xAARRGGBB, alpha scales coverage), clipped to `clip`.
  virtual void draw(const Framebuffer& target, int x, int top, std::string_view text,
                    std::uint32_t color, const Rect& clip) const = 0;
};

}  // namespace quorb::platform
