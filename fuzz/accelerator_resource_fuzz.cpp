// Fuzz target: accelerator resource text of any bytes must parse or be refused, never crash, and
// a parsed table must keep to the parser's limits: virtual-key rows only, with keys that exist.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/detail/accelerator_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace platform = quorb::platform;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto rows = platform::detail::ParseAcceleratorResource(text);
  if (!rows) return 0;
  if (rows->size() > static_cast<std::size_t>(platform::detail::kMaxAcceleratorRows)) std::abort();
  for (const platform::ACCEL& row : *rows) {
    if ((row.fVirt & platform::FVIRTKEY) == 0 || row.key == 0 || row.key > 0xFE) std::abort();
  }
  return 0;
}
