// Fuzz target: menu resource text of any bytes must parse or be refused, never crash, and a
// parsed menu must keep to the parser's limits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/detail/menu_resource.h"

namespace {

int Depth(const std::vector<quorb::platform::detail::MenuTemplateItem>& items) {
  int deepest = 0;
  for (const auto& item : items) deepest = std::max(deepest, 1 + Depth(item.items));
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto menu = quorb::platform::detail::ParseMenuResource(text);
  if (menu && Depth(*menu) > 17) std::abort();  // the top items and 16 levels of popups
  return 0;
}
