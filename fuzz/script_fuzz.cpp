// Feeds arbitrary text to the headless script parser, as a file and as an -e argument. Whatever
// the text, it must return without a crash or a sanitizer report; a refusal names its line and
// keeps no lines, and accepted lines keep their numbers in order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script.h"

namespace {

void Check(const quorb::script::ParseResult& result) {
  if (!result.error.empty()) {
    if (result.error.rfind("line ", 0) != 0 || !result.lines.empty()) __builtin_trap();
    return;
  }
  int previous = 0;
  for (const quorb::script::Line& line : result.lines) {
    if (line.number <= previous) __builtin_trap();
    previous = line.number;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(quorb::script::ParseScriptText(text));
  Check(quorb::script::ParseInlineScript(text));
  return 0;
}
