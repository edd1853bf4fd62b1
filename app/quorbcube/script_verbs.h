// The verbs a script line starts with, one table: each verb's name, the kind of line it makes,
// the forms it takes and the parse of its arguments. A line that fits none of its verb's forms
// is refused with the forms as the usage; the README's table of script lines gives the same
// forms (a test compares them).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script.h"

namespace quorb::script {

// What separates the words of a line.
inline constexpr std::string_view kBlanks = " \t";

// The text without the blanks around it.
std::string_view Trim(std::string_view text);

// One line as the verbs read it.
struct LineText {
  std::string_view text;                // without the blanks around it
  std::string_view keyText;             // without the blanks before it: a key line may type a blank
  std::vector<std::string_view> words;  // the first is the verb
};

struct Verb {
  std::string_view name;
  LineKind kind;
  // Each form's arguments as they follow the name ("" for none): "open|save PATH".
  std::span<const std::string_view> forms;
  // Fills the line's arguments; false when the line fits none of the forms.
  bool (*parse)(const LineText& text, Line& line);
};

std::span<const Verb> Verbs();

// The verb of this name, or null.
const Verb* FindVerb(std::string_view name);

// The forms written out with the name, separated by " | ": "dialog open|save PATH | dialog
// cancel".
std::string Usage(const Verb& verb);

}  // namespace quorb::script
