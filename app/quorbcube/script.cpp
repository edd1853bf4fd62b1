/*
 * Turns script text into Line records, stopping at the first line it cannot understand. Both entry
 * points differ only in the separator: ParseSeparated cuts the text into pieces and numbers them,
 * AddLine skips blanks and comments, and ParseLine leaves the arguments to the parse function of
 * the verb it found.
 */
#include "script.h"

#include <utility>

#include "script_verbs.h"

namespace quorb::script {

namespace {

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (true) {
    at = text.find_first_not_of(kBlanks, at);
    if (at == std::string_view::npos) break;
    std::size_t end = text.find_first_of(kBlanks, at);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The line's verb from the table, then its arguments by the verb's parse; false, with the
// error for the line, when it is not understood.
bool ParseLine(const LineText& text, int number, Line& line, std::string& error) {
  const auto fail = [number, &error](std::string_view message) {
    error = "line " + std::to_string(number) + ": " + std::string(message);
    return false;
  };
  line.number = number;
  // The first word exists because AddLine has already skipped empty lines.
  const Verb* verb = FindVerb(text.words[0]);
  if (verb == nullptr) return fail("unknown line \"" + std::string(text.text) + "\"");
  line.kind = verb->kind;
  if (!verb->parse(text, line)) {
    return fail("expected \"" + Usage(*verb) + "\", got \"" + std::string(text.text) + "\"");
  }
  return true;
}

// Parses one line into `result`; false (with result.error set) for a line not understood.
bool AddLine(std::string_view raw, int number, ParseResult& result) {
  const std::string_view text = Trim(raw);
  if (text.empty() || text.front() == '#') return true;
  // The second view loses only the leading blanks, so blanks at the line's end are still there for
  // a verb that takes the rest of the line.
  const LineText lineText{text, raw.substr(raw.find_first_not_of(kBlanks)), Words(text)};
  Line line;
  if (!ParseLine(lineText, number, line, result.error)) {
    // The lines understood so far are dropped, so a result with an error holds no lines to run.
    result.lines.clear();
    return false;
  }
  result.lines.push_back(std::move(line));
  return true;
}

ParseResult ParseSeparated(std::string_view text, std::string_view separator) {
  ParseResult result;
  int number = 1;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = text.find(separator, at);
    std::string_view piece = text.substr(at, end == std::string_view::npos ? text.npos : end - at);
    if (separator == "\n" && !piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (!AddLine(piece, number, result)) return result;
    if (end == std::string_view::npos) break;
    at = end + separator.size();
    ++number;
  }
  return result;
}

}  // namespace

ParseResult ParseScriptText(std::string_view text) {
  return ParseSeparated(text, "\n");
}

ParseResult ParseInlineScript(std::string_view text) {
  // A semicolon without a blank after it does not separate, so "a;b" stays one line.
  return ParseSeparated(text, "; ");
}

}  // namespace quorb::script
