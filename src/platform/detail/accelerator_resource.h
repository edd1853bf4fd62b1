// Internal to the platform library: the parsed form of an accelerator resource (accelerators.h
// gives the text form). Kept apart from the table store so that the parser can be tested and
// fuzzed alone.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/accelerators.h"

namespace quorb::platform::detail {

inline constexpr int kMaxAcceleratorRows = 1024;

// Nullopt for any text that is not a well-formed accelerator table.
std::optional<std::vector<ACCEL>> ParseAcceleratorResource(std::string_view text);

// The virtual key of a VK_ name of the resource form, 0 for none.
UINT VirtualKeyNamed(std::string_view name);

}  // namespace quorb::platform::detail
