/*
 * Converts cube text from blank-separated tokens into the solver's fixed-width fields, and tidies
 * the solver's solution text into one line. Both directions cut their input with the same
 * splitter, whose results point into the caller's text. The conversion to fields checks the token
 * count first, then the length and bytes of each token, and copies only once everything has
 * passed.
 */
#include "solver/cube_text.h"

#include <algorithm>
#include <cstring>

#include "solver/quoted_input.h"

namespace quorb::cubetext {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Position names run in the same order as the solver's fields, so field i is position i + 1.
std::string describePosition(int token) {
  if (token < kEdgeCount) return "edge " + std::string(kEdgeNames[static_cast<std::size_t>(token)]);
  return "corner " + std::string(kCornerNames[static_cast<std::size_t>(token - kEdgeCount)]);
}

}  // namespace

// The tokens are views into text, not copies, so they are valid only while the caller's buffer
// lives.
std::vector<std::string_view> splitTokens(std::string_view text, std::size_t maxTokens) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size() && tokens.size() < maxTokens) {
    while (i < text.size() && isBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !isBlank(text[i])) ++i;
    // Blanks at the end of the text leave start at text.size(); without this test "UF " would
    // yield a second, empty token.
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

FaceletConversion toFaceletText(std::string_view cube) {
  FaceletConversion result;
  // One token past the count is enough to know that there are too many.
  const std::vector<std::string_view> tokens = splitTokens(cube, kTokenCount + 1);
  if (tokens.size() != static_cast<std::size_t>(kTokenCount)) {
    const std::string got = tokens.size() > static_cast<std::size_t>(kTokenCount)
                                ? "more than " + std::to_string(kTokenCount)
                                : std::to_string(tokens.size());
    result.error = "expected " + std::to_string(kTokenCount) + " tokens (" +
                   std::to_string(kEdgeCount) + " edges, then " + std::to_string(kCornerCount) +
                   " corners), got " + got;
    return result;
  }
  for (int i = 0; i < kTokenCount; ++i) {
    const std::string_view token = tokens[static_cast<std::size_t>(i)];
    const bool isEdge = i < kEdgeCount;
    const std::size_t room = static_cast<std::size_t>(isEdge ? kEdgeTokenRoom : kCornerTokenRoom);
    if (token.size() > room) {
      result.error = "token " + quotedToken(token) + " at " + describePosition(i) +
                     " is too long (at most " + std::to_string(room) + " characters)";
      return result;
    }
    // The solver reads a field up to its first NUL, so an embedded NUL would shorten the token.
    if (token.find('\0') != std::string_view::npos) {
      result.error =
          "token " + quotedToken(token) + " at " + describePosition(i) + " holds a NUL byte";
      return result;
    }
  }
  // Copying waits for the checks above, so a failure returns the fields all NUL. Corner fields
  // count from zero again: i = 14 goes to corner field 2, at byte 2 * 4 = 8.
  for (int i = 0; i < kTokenCount; ++i) {
    const std::string_view token = tokens[static_cast<std::size_t>(i)];
    char* field = i < kEdgeCount
                      ? result.text.edges.data() + i * solver::kEdgeFieldSize
                      : result.text.corners.data() + (i - kEdgeCount) * solver::kCornerFieldSize;
    // No terminator is written: the buffers start zeroed, and the length check left at least one
    // byte after the token.
    std::memcpy(field, token.data(), token.size());
  }
  result.ok = true;
  return result;
}

std::string solutionLine(const char* solutionText, std::size_t capacity) {
  // Without a NUL within capacity, find returns the end and the whole buffer counts as text.
  const std::size_t length = static_cast<std::size_t>(
      std::find(solutionText, solutionText + capacity, '\0') - solutionText);
  std::string line;
  for (const std::string_view token : splitTokens(std::string_view(solutionText, length))) {
    if (!line.empty()) line += ' ';
    line += token;
  }
  return line;
}

}  // namespace quorb::cubetext
