// How quorb-solve's error lines show the input they are about: whatever its bytes and length,
// an error line stays one short line of printable text, and the reason after the echoed part
// is never lost (a terminal would act on escape sequences, a NUL would end a C string).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorb::cubetext {

// Input bytes shown of a quoted token; longer tokens are cut there and followed by "...".
inline constexpr std::size_t kQuotedTokenBytes = 40;

// Printable ASCII as it is, a backslash as \\, line feed, carriage return and tab as \n, \r
// and \t, and every other byte (controls, DEL, bytes above 0x7F) as \xNN.
std::string escapedBytes(std::string_view bytes);

// A token for an error line: its first kQuotedTokenBytes bytes escaped as above, a double
// quote as \", between double quotes, then "..." when the token was longer.
std::string quotedToken(std::string_view token);

}  // namespace quorb::cubetext
