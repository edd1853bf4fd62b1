// Feeds arbitrary bytes to the move notation reader, as a pasted clipboard would. Whatever the
// text, it must return without a crash or a sanitizer report: either a message naming a
// character and no steps, or at most kMaxNotationQuarters quarter turns, which the writer
// writes back into a text that reads as the same steps (a half turn's direction aside).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/move_notation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorb;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const NotationParse parse = ParseMoveNotation(text);
  if (!parse.error.empty()) {
    if (!parse.steps.empty() || parse.error.find(" at character ") == std::string::npos) {
      __builtin_trap();
    }
    return 0;
  }
  std::size_t quarters = 0;
  for (const NotationStep& step : parse.steps) {
    if (step.quarters != 1 && step.quarters != 2) __builtin_trap();
    quarters += static_cast<std::size_t>(step.quarters);
  }
  if (quarters > kMaxNotationQuarters) __builtin_trap();
  const NotationParse again = ParseMoveNotation(FormatMoveNotation(parse.steps));
  if (!again.error.empty() || again.steps.size() != parse.steps.size()) __builtin_trap();
  for (std::size_t i = 0; i < parse.steps.size(); ++i) {
    const NotationStep& a = parse.steps[i];
    const NotationStep& b = again.steps[i];
    const bool rotation = a.kind == NotationStep::Kind::kCubeRotation;
    const bool same =
        a.kind == b.kind && a.quarters == b.quarters &&
        (rotation ? a.rotation.axis == b.rotation.axis : a.turn.slice == b.turn.slice) &&
        (a.quarters == 2 ||
         (rotation ? a.rotation.reverse == b.rotation.reverse : a.turn.reverse == b.turn.reverse));
    if (!same) __builtin_trap();
  }
  return 0;
}
