// Internal to the platform library: small rectangle arithmetic on RECT and Rect.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/types.h"

namespace quorb::platform::detail {

// Rectangle arithmetic for RECT and the framebuffer's Rect, with right and bottom as exclusive
// edges. A rectangle without positive width and height counts as empty, and both intersections
// reduce such results to the zero rectangle, so callers never get inverted edges. Subtract builds
// on the Rect intersection to cut an area into pieces.
inline bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) return RECT{};
  return r;
}

inline RECT Union(const RECT& a, const RECT& b) {
  // An empty operand is skipped, since its coordinates would otherwise stretch the bounding box: a
  // zero rectangle joined with {50, 50, 60, 60} would reach back to 0, 0.
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

inline RECT Offset(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

inline bool Contains(const RECT& r, const RECT& inner) {
  return inner.left >= r.left && inner.top >= r.top && inner.right <= r.right &&
         inner.bottom <= r.bottom;
}

inline bool ContainsPoint(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

inline Rect ToRect(const RECT& r) {
  return Rect{r.left, r.top, r.right, r.bottom};
}

inline Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.empty()) return Rect{};
  return r;
}

// The parts of `from` outside `hole`: up to four rectangles.
inline void Subtract(const Rect& from, const Rect& hole, std::vector<Rect>* out) {
  const Rect cut = Intersect(from, hole);
  if (cut.empty()) {
    out->push_back(from);
    return;
  }
  // The top and bottom pieces take the full width, the side pieces only the rows of the cut, so
  // none overlap. {0, 0, 10, 10} minus {2, 3, 5, 6} gives {0, 0, 10, 3}, {0, 6, 10, 10}, {0, 3, 2,
  // 6} and {5, 3, 10, 6}.
  if (from.top < cut.top) out->push_back({from.left, from.top, from.right, cut.top});
  if (cut.bottom < from.bottom) out->push_back({from.left, cut.bottom, from.right, from.bottom});
  if (from.left < cut.left) out->push_back({from.left, cut.top, cut.left, cut.bottom});
  if (cut.right < from.right) out->push_back({cut.right, cut.top, from.right, cut.bottom});
}

}  // namespace quorb::platform::detail
