/*
 * Turns the words of one script line into the fields of a Line, driven by a constant table that
 * pairs each verb's name with its line kind, its usage forms and a parse function. A caller finds
 * the verb with FindVerb, then calls its parse, which checks the word count and values and returns
 * false when they don't fit. A refused line may already have some fields written, so its contents
 * mean nothing. Several parsers recover text with blanks in it by subtracting pointers, so the
 * words must be views into the same buffer as the line's text.
 */
#include "script_verbs.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace quorb::script {

namespace {

// A whole word as a decimal integer within [low, high].
std::optional<long long> Number(std::string_view word, long long low, long long high) {
  long long value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  // Four refusals in one: no digits or a value too big for long long sets the error, trailing
  // characters leave stop short of the end ("12x"), and the range is checked last. An empty word
  // is refused too, and from_chars takes a leading minus but no plus or blank.
  if (error != std::errc{} || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

// A whole word of exactly six hex digits, red, green, blue: 0xRRGGBB.
std::optional<std::uint32_t> HexColor(std::string_view word) {
  constexpr std::size_t kDigits = 6;
  std::uint32_t value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value, 16);
  // from_chars would accept fewer digits, so the length is checked separately. It takes no sign
  // for an unsigned value and no 0x prefix: "FF8000" gives 0xFF8000, while "0x12AB" stops at the x
  // and is refused.
  if (word.size() != kDigits || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// Mouse coordinates travel as signed 16-bit values; a resize is at least one pixel.
constexpr long long kMinCoordinate = std::numeric_limits<std::int16_t>::min();
constexpr long long kMaxCoordinate = std::numeric_limits<std::int16_t>::max();
constexpr long long kMaxCommandId = 0xFFFF;  // the low word of WM_COMMAND's wParam
constexpr long long kMaxWaitMs = std::numeric_limits<std::int32_t>::max();

// The line after its word `index` and the blanks that follow it; a text may hold blanks.
std::string RestAfter(const LineText& text, std::size_t index) {
  const std::string_view word = text.words[index];
  // The word's end as an offset into the line. In "dialog text  Hello world" the word at index 1
  // ends at offset 11, and trimming what follows gives "Hello world". If nothing follows, the
  // offset equals the length, which substr accepts, and the result is empty.
  const std::size_t end = static_cast<std::size_t>(word.data() + word.size() - text.text.data());
  return std::string(Trim(text.text.substr(end)));
}

bool NoArguments(const LineText& text, Line&) {
  return text.words.size() == 1;
}

// command, menu-state
bool ParseId(const LineText& text, Line& line) {
  if (text.words.size() != 2) return false;
  const auto id = Number(text.words[1], 0, kMaxCommandId);
  if (!id) return false;
  line.id = static_cast<unsigned>(*id);
  return true;
}

bool ParseKey(const LineText& text, Line& line) {
  // The character may be any one byte, a blank included, so it is taken from the text.
  if (text.keyText.size() != 5 || text.keyText[3] != ' ') return false;
  // Offsets 3 and 4 rest on the verb being the three letters "key" and one space. "key" followed
  // by two spaces types a blank although it has only one word, which is why the word count isn't
  // checked; "key ab" is six bytes and is refused.
  line.character = text.keyText[4];
  return true;
}

// A letter or digit key, whose shifted character the headless keyboard knows.
bool ParseShiftKey(const LineText& text, Line& line) {
  if (text.words.size() != 2 || text.words[1].size() != 1) return false;
  const char key = text.words[1][0];
  const bool letter = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
  if (!letter && (key < '0' || key > '9')) return false;
  line.character = key;
  line.shift = true;
  return true;
}

// A letter or digit key typed with Ctrl held; a capital letter has Shift held as well.
bool ParseControlKey(const LineText& text, Line& line) {
  if (!ParseShiftKey(text, line)) return false;
  // Replaces the shift that ParseShiftKey has just set to true, so the order matters: "ctrl-key S"
  // holds Ctrl and Shift, "ctrl-key s" and "ctrl-key 5" hold Ctrl alone.
  line.shift = line.character >= 'A' && line.character <= 'Z';
  line.control = true;
  return true;
}

// One row of the table ParsePress searches; names match exactly, case included.
struct NamedKey {
  std::string_view name;
  unsigned virtualKey;
  char character;  // what the key types, 0 for none
};

// The keys that type no letter or digit, by the names on them (and F1 to F12), with their
// virtual-key codes.
constexpr NamedKey kNamedKeys[] = {
    {"Esc", 0x1B, '\x1b'},  {"Enter", 0x0D, '\r'},  {"Tab", 0x09, '\t'},
    {"Space", 0x20, ' '},   {"Backspace", 0x08, '\b'}, {"PageUp", 0x21, 0},
    {"PageDown", 0x22, 0},  {"End", 0x23, 0},        {"Home", 0x24, 0},
    {"Left", 0x25, 0},      {"Up", 0x26, 0},         {"Right", 0x27, 0},
    {"Down", 0x28, 0},
};
constexpr unsigned kVkF1 = 0x70;
constexpr long long kFunctionKeys = 12;

bool ParsePress(const LineText& text, Line& line) {
  if (text.words.size() != 2) return false;
  const std::string_view name = text.words[1];
  // Cleared up front because the function-key path below sets only the virtual key; those keys
  // type no character.
  line.character = 0;
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) {
      line.virtualKey = key.virtualKey;
      line.character = key.character;
      return true;
    }
  }
  // A leading zero is refused here because Number would read "F01" as 1 and accept it.
  if (name.size() < 2 || name[0] != 'F' || name[1] == '0') return false;
  const auto number = Number(name.substr(1), 1, kFunctionKeys);
  if (!number) return false;
  // The function keys' codes are consecutive, so F5 becomes 0x70 + 4 = 0x74.
  line.virtualKey = kVkF1 + static_cast<unsigned>(*number - 1);
  return true;
}

bool ParseMouse(const LineText& text, Line& line) {
  const std::vector<std::string_view>& words = text.words;
  // Index of the next unread word. The optional button moves it on by one, so "mouse move 10 20"
  // and "mouse left move 10 20" share the code below.
  std::size_t at = 1;
  line.button = MouseButtonName::kNone;
  if (at < words.size() && (words[at] == "left" || words[at] == "right")) {
    line.button = words[at] == "left" ? MouseButtonName::kLeft : MouseButtonName::kRight;
    ++at;
  }
  if (at >= words.size()) return false;
  if (words[at] == "down") {
    line.action = MouseAction::kDown;
  } else if (words[at] == "up") {
    line.action = MouseAction::kUp;
  } else if (words[at] == "move") {
    line.action = MouseAction::kMove;
  } else {
    return false;
  }
  ++at;
  // Only a move may come without a button; down and up must say which one.
  if (line.action != MouseAction::kMove && line.button == MouseButtonName::kNone) return false;
  // Exactly two words must remain, which also makes the two reads below stay within the list.
  if (words.size() != at + 2) return false;
  const auto x = Number(words[at], kMinCoordinate, kMaxCoordinate);
  const auto y = Number(words[at + 1], kMinCoordinate, kMaxCoordinate);
  if (!x || !y) return false;
  line.x = static_cast<int>(*x);
  line.y = static_cast<int>(*y);
  return true;
}

bool ParseSize(const LineText& text, Line& line) {
  if (text.words.size() != 3) return false;
  const auto width = Number(text.words[1], 1, kMaxCoordinate);
  const auto height = Number(text.words[2], 1, kMaxCoordinate);
  if (!width || !height) return false;
  // Width and height travel in the same x and y fields that a mouse line uses for its position.
  line.x = static_cast<int>(*width);
  line.y = static_cast<int>(*height);
  return true;
}

bool ParseWait(const LineText& text, Line& line) {
  if (text.words.size() != 2) return false;
  // The upper bound fits the unsigned 32-bit field, so the cast below loses nothing; 0 is
  // accepted.
  const auto ms = Number(text.words[1], 0, kMaxWaitMs);
  if (!ms) return false;
  line.milliseconds = static_cast<std::uint32_t>(*ms);
  return true;
}

bool ParseDialog(const LineText& text, Line& line) {
  const std::vector<std::string_view>& words = text.words;
  if (words.size() == 2 && words[1] == "cancel") {
    // Cancel is expressed as an empty path with no answer flag set here. With extra words after
    // it, the line falls through to the last check and is refused.
    line.path.clear();
    return true;
  }
  if (words.size() >= 2 && words[1] == "replace") {
    if (words.size() != 3 || (words[2] != "yes" && words[2] != "no")) return false;
    line.replaceAnswer = true;
    line.replace = words[2] == "yes";
    return true;
  }
  if (words.size() >= 2 && words[1] == "text") {
    // The flag tells an empty answer from none: "dialog text" with nothing after it is accepted
    // and gives empty text.
    line.textAnswer = true;
    line.text = RestAfter(text, 1);
    return true;
  }
  if (words.size() >= 2 && words[1] == "color") {
    const auto color = words.size() == 3 ? HexColor(words[2]) : std::nullopt;
    if (!color) return false;
    line.colorAnswer = true;
    line.color = *color;
    return true;
  }
  // Both words lead to the same result: only the path is stored, not whether it was open or save.
  if (words.size() < 3 || (words[1] != "open" && words[1] != "save")) return false;
  // The path may hold blanks: it is the rest of the line.
  const std::size_t pathStart = static_cast<std::size_t>(words[2].data() - text.text.data());
  line.path = std::string(Trim(text.text.substr(pathStart)));
  return true;
}

// clipboard, clipboard set TEXT
bool ParseClipboard(const LineText& text, Line& line) {
  if (text.words.size() == 1) return true;
  if (text.words[1] != "set") return false;
  // Tells "clipboard set" with empty text from a bare "clipboard", which returns above without
  // touching the line.
  line.setsText = true;
  line.text = RestAfter(text, 1);
  return true;
}

// while-busy MS LINE: LINE is a line of a key (key, shift-key, ctrl-key, press) or close,
// parsed by its own verb.
bool ParseWhileBusy(const LineText& text, Line& line) {
  if (text.words.size() < 3) return false;
  const auto ms = Number(text.words[1], 0, kMaxWaitMs);
  if (!ms) return false;
  // One offset serves both views because both begin at the verb and differ only in trailing
  // blanks. For "while-busy 500 key" followed by two spaces it is 15, and the inner keyText keeps
  // both spaces, so ParseKey still sees a typed blank.
  const std::size_t innerStart = static_cast<std::size_t>(text.words[2].data() - text.text.data());
  const LineText inner{text.text.substr(innerStart), text.keyText.substr(innerStart),
                       std::vector<std::string_view>(text.words.begin() + 2, text.words.end())};
  const Verb* verb = FindVerb(inner.words[0]);
  // The kind is checked before the inner parse runs. Since while-busy's own kind isn't accepted,
  // the call can't nest.
  if (verb == nullptr || (verb->kind != LineKind::kKey && verb->kind != LineKind::kClose) ||
      !verb->parse(inner, line)) {
    return false;
  }
  // The inner parse has filled the key's fields in this same line; what remains is to record which
  // kind it was and the time.
  line.busyKind = verb->kind;
  line.milliseconds = static_cast<std::uint32_t>(*ms);
  return true;
}

bool ParseClock(const LineText& text, Line& line) {
  if (text.words.size() != 2 || (text.words[1] != "virtual" && text.words[1] != "real")) {
    return false;
  }
  line.virtualClock = text.words[1] == "virtual";
  return true;
}

bool ParseScreenshot(const LineText& text, Line& line) {
  if (text.words.size() < 2) return false;
  const std::string_view path = text.words[1];
  // The length test refuses a bare ".png". The path is a single word, so it can't hold blanks;
  // everything after it becomes the window title, empty if there is none.
  if (path.size() <= 4 || path.substr(path.size() - 4) != ".png") return false;
  line.path = std::string(path);
  const std::size_t afterPath =
      static_cast<std::size_t>(path.data() + path.size() - text.text.data());
  line.windowTitle = std::string(Trim(text.text.substr(afterPath)));
  return true;
}

bool ParseTarget(const LineText& text, Line& line) {
  if (text.words.size() < 2) return false;
  const std::size_t titleStart = static_cast<std::size_t>(text.words[1].data() - text.text.data());
  const std::string_view title = Trim(text.text.substr(titleStart));
  // The main window is stored as an empty title. Only the whole text "main" counts: "target main
  // view" looks for the title "main view".
  line.windowTitle = title == "main" ? std::string() : std::string(title);
  return true;
}

// One empty form rather than no forms: Usage writes the name once per form, so an empty list would
// give an empty usage.
constexpr std::string_view kNoArguments[] = {""};
constexpr std::string_view kIdForm[] = {"ID"};
constexpr std::string_view kKeyForm[] = {"C"};
constexpr std::string_view kPressForm[] = {"KEY"};
constexpr std::string_view kMouseForm[] = {"left|right down|up|move X Y"};
constexpr std::string_view kSizeForm[] = {"W H"};
constexpr std::string_view kWaitForm[] = {"MS"};
constexpr std::string_view kDialogForms[] = {"open|save PATH", "replace yes|no", "color RRGGBB",
                                             "text TEXT", "cancel"};
constexpr std::string_view kClipboardForms[] = {"", "set TEXT"};
constexpr std::string_view kClockForm[] = {"virtual|real"};
constexpr std::string_view kScreenshotForm[] = {"FILE.png [WINDOW-TITLE]"};
constexpr std::string_view kTargetForm[] = {"TITLE|main"};
constexpr std::string_view kWhileBusyForm[] = {"MS LINE"};

// In the order of the README's table.
constexpr Verb kVerbs[] = {
    {"command", LineKind::kCommand, kIdForm, ParseId},
    {"key", LineKind::kKey, kKeyForm, ParseKey},
    {"shift-key", LineKind::kKey, kKeyForm, ParseShiftKey},
    {"ctrl-key", LineKind::kKey, kKeyForm, ParseControlKey},
    {"press", LineKind::kKey, kPressForm, ParsePress},
    {"mouse", LineKind::kMouse, kMouseForm, ParseMouse},
    {"size", LineKind::kSize, kSizeForm, ParseSize},
    {"maximize", LineKind::kMaximize, kNoArguments, NoArguments},
    {"restore", LineKind::kRestore, kNoArguments, NoArguments},
    {"wait", LineKind::kWait, kWaitForm, ParseWait},
    {"wait-ready", LineKind::kWaitReady, kNoArguments, NoArguments},
    {"while-busy", LineKind::kWhileBusy, kWhileBusyForm, ParseWhileBusy},
    {"dialog", LineKind::kDialog, kDialogForms, ParseDialog},
    {"clock", LineKind::kClock, kClockForm, ParseClock},
    {"title", LineKind::kTitle, kNoArguments, NoArguments},
    {"menu-state", LineKind::kMenuState, kIdForm, ParseId},
    {"cube", LineKind::kCube, kNoArguments, NoArguments},
    {"messages", LineKind::kMessages, kNoArguments, NoArguments},
    {"clipboard", LineKind::kClipboard, kClipboardForms, ParseClipboard},
    {"screenshot", LineKind::kScreenshot, kScreenshotForm, ParseScreenshot},
    {"target", LineKind::kTarget, kTargetForm, ParseTarget},
    {"close", LineKind::kClose, kNoArguments, NoArguments},
    {"windows", LineKind::kWindows, kNoArguments, NoArguments},
    {"quit", LineKind::kQuit, kNoArguments, NoArguments},
};

}  // namespace

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // Empty or all-blank text ends here, so the search from the back always finds a character.
  // Otherwise the result is a view into the caller's buffer, which must outlive it.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::span<const Verb> Verbs() {
  return kVerbs;
}

// The pointer leads into the constant table, so it stays valid and is not the caller's to free.
// ParseWhileBusy also looks up its inner verb here, as the table is defined after it.
const Verb* FindVerb(std::string_view name) {
  for (const Verb& verb : kVerbs) {
    if (verb.name == name) return &verb;
  }
  return nullptr;
}

std::string Usage(const Verb& verb) {
  std::string usage;
  for (const std::string_view form : verb.forms) {
    // The name is added for each form, so the text is empty only before the first. The clipboard
    // verb, whose first form is empty, gives "clipboard | clipboard set TEXT".
    if (!usage.empty()) usage.append(" | ");
    usage.append(verb.name);
    if (!form.empty()) usage.append(" ").append(form);
  }
  return usage;
}

}  // namespace quorb::script
