/*
 * Turns arbitrary bytes into printable ASCII for messages. Both public functions run the same
 * byte-by-byte escaper; only the quoted form cuts its input and escapes double quotes.
 */
#include "solver/quoted_input.h"

#include <array>

namespace quorb::cubetext {

namespace {

struct NamedEscape {
  char byte;
  std::string_view text;
};

constexpr std::array<NamedEscape, 4> kNamedEscapes = {
    {{'\\', "\\\\"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"}}};

void appendEscaped(std::string& out, std::string_view bytes, bool inQuotes) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  for (const char c : bytes) {
    // Where char is signed, a byte above 0x7F would be negative and spoil the shift and index
    // below; as unsigned, 0xE9 splits into 14 and 9 and gives \xe9.
    const auto byte = static_cast<unsigned char>(c);
    bool named = false;
    for (const NamedEscape& escape : kNamedEscapes) {
      if (c != escape.byte) continue;
      out += escape.text;
      named = true;
      break;
    }
    if (named) continue;
    if (inQuotes && c == '"') {
      out += "\\\"";
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    }
  }
}

}  // namespace

std::string escapedBytes(std::string_view bytes) {
  std::string out;
  appendEscaped(out, bytes, false);
  return out;
}

std::string quotedToken(std::string_view token) {
  std::string out = "\"";
  // The cut counts input bytes before escaping, so 40 control bytes can still become 160
  // characters.
  appendEscaped(out, token.substr(0, kQuotedTokenBytes), true);
  out += '"';
  if (token.size() > kQuotedTokenBytes) out += "...";
  return out;
}

}  // namespace quorb::cubetext
