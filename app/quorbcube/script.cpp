#include "script.h"

#include <charconv>
#include <limits>
#include <optional>

namespace quorb::script {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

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

// A whole word as a decimal integer within [low, high].
std::optional<long long> Number(std::string_view word, long long low, long long high) {
  long long value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  if (error != std::errc{} || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

// A whole word of exactly six hex digits, red, green, blue: 0xRRGGBB.
std::optional<std::uint32_t> HexColor(std::string_view word) {
  constexpr std::size_t kDigits = 6;
  std::uint32_t value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value, 16);
  if (word.size() != kDigits || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// Mouse coordinates travel as signed 16-bit values; a resize is at least one pixel.
constexpr long long kMinCoordinate = std::numeric_limits<std::int16_t>::min();
constexpr long long kMaxCoordinate = std::numeric_limits<std::int16_t>::max();
constexpr long long kMaxCommandId = 0xFFFF;  // the low word of WM_COMMAND's wParam
constexpr long long kMaxWaitMs = std::numeric_limits<std::int32_t>::max();

struct LineParser {
  int number;
  std::string_view text;     // without the blanks around it
  std::string_view keyText;  // without the blanks before it: a key line may type a blank
  std::vector<std::string_view> words;
  std::string error;

  bool Fail(std::string_view message) {
    error = "line " + std::to_string(number) + ": " + std::string(message);
    return false;
  }

  bool Usage(std::string_view form) {
    return Fail("expected \"" + std::string(form) + "\", got \"" + std::string(text) + "\"");
  }

  bool NoArguments(Line& line, LineKind kind) {
    if (words.size() != 1) return Usage(words[0]);
    line.kind = kind;
    return true;
  }

  bool Parse(Line& line) {
    line.number = number;
    const std::string_view verb = words[0];
    if (verb == "command" || verb == "menu-state") {
      const std::string form = std::string(verb) + " ID";
      if (words.size() != 2) return Usage(form);
      const auto id = Number(words[1], 0, kMaxCommandId);
      if (!id) return Usage(form);
      line.kind = verb == "command" ? LineKind::kCommand : LineKind::kMenuState;
      line.id = static_cast<unsigned>(*id);
      return true;
    }
    if (verb == "key") {
      // The character may be any one byte, a blank included, so it is taken from the text.
      if (keyText.size() != 5 || keyText[3] != ' ') return Usage("key C");
      line.kind = LineKind::kKey;
      line.character = keyText[4];
      return true;
    }
    if (verb == "mouse") return ParseMouse(line);
    if (verb == "size") {
      if (words.size() != 3) return Usage("size W H");
      const auto width = Number(words[1], 1, kMaxCoordinate);
      const auto height = Number(words[2], 1, kMaxCoordinate);
      if (!width || !height) return Usage("size W H");
      line.kind = LineKind::kSize;
      line.x = static_cast<int>(*width);
      line.y = static_cast<int>(*height);
      return true;
    }
    if (verb == "wait") {
      if (words.size() != 2) return Usage("wait MS");
      const auto ms = Number(words[1], 0, kMaxWaitMs);
      if (!ms) return Usage("wait MS");
      line.kind = LineKind::kWait;
      line.milliseconds = static_cast<std::uint32_t>(*ms);
      return true;
    }
    if (verb == "clock") {
      if (words.size() != 2 || (words[1] != "virtual" && words[1] != "real")) {
        return Usage("clock virtual|real");
      }
      line.kind = LineKind::kClock;
      line.virtualClock = words[1] == "virtual";
      return true;
    }
    if (verb == "screenshot") {
      constexpr std::string_view kForm = "screenshot FILE.png [WINDOW-TITLE]";
      if (words.size() < 2) return Usage(kForm);
      const std::string_view path = words[1];
      if (path.size() <= 4 || path.substr(path.size() - 4) != ".png") return Usage(kForm);
      line.kind = LineKind::kScreenshot;
      line.path = std::string(path);
      const std::size_t afterPath =
          static_cast<std::size_t>(path.data() + path.size() - text.data());
      line.windowTitle = std::string(Trim(text.substr(afterPath)));
      return true;
    }
    if (verb == "dialog") {
      constexpr std::string_view kForm =
          "dialog open|save PATH | dialog color RRGGBB | dialog cancel";
      if (words.size() == 2 && words[1] == "cancel") {
        line.kind = LineKind::kDialog;
        line.path.clear();
        return true;
      }
      if (words.size() >= 2 && words[1] == "color") {
        const auto color = words.size() == 3 ? HexColor(words[2]) : std::nullopt;
        if (!color) return Usage(kForm);
        line.kind = LineKind::kDialog;
        line.colorAnswer = true;
        line.color = *color;
        return true;
      }
      if (words.size() < 3 || (words[1] != "open" && words[1] != "save")) return Usage(kForm);
      // The path may hold blanks: it is the rest of the line.
      const std::size_t pathStart = static_cast<std::size_t>(words[2].data() - text.data());
      line.kind = LineKind::kDialog;
      line.path = std::string(Trim(text.substr(pathStart)));
      return true;
    }
    if (verb == "target") {
      if (words.size() < 2) return Usage("target TITLE|main");
      const std::size_t titleStart = static_cast<std::size_t>(words[1].data() - text.data());
      const std::string_view title = Trim(text.substr(titleStart));
      line.kind = LineKind::kTarget;
      line.windowTitle = title == "main" ? std::string() : std::string(title);
      return true;
    }
    if (verb == "close") return NoArguments(line, LineKind::kClose);
    if (verb == "windows") return NoArguments(line, LineKind::kWindows);
    if (verb == "wait-ready") return NoArguments(line, LineKind::kWaitReady);
    if (verb == "title") return NoArguments(line, LineKind::kTitle);
    if (verb == "cube") return NoArguments(line, LineKind::kCube);
    if (verb == "messages") return NoArguments(line, LineKind::kMessages);
    if (verb == "quit") return NoArguments(line, LineKind::kQuit);
    return Fail("unknown line \"" + std::string(text) + "\"");
  }

  bool ParseMouse(Line& line) {
    constexpr std::string_view kForm = "mouse left|right down|up|move X Y";
    std::size_t at = 1;
    line.kind = LineKind::kMouse;
    line.button = MouseButtonName::kNone;
    if (at < words.size() && (words[at] == "left" || words[at] == "right")) {
      line.button = words[at] == "left" ? MouseButtonName::kLeft : MouseButtonName::kRight;
      ++at;
    }
    if (at >= words.size()) return Usage(kForm);
    if (words[at] == "down") {
      line.action = MouseAction::kDown;
    } else if (words[at] == "up") {
      line.action = MouseAction::kUp;
    } else if (words[at] == "move") {
      line.action = MouseAction::kMove;
    } else {
      return Usage(kForm);
    }
    ++at;
    if (line.action != MouseAction::kMove && line.button == MouseButtonName::kNone) {
      return Usage(kForm);
    }
    if (words.size() != at + 2) return Usage(kForm);
    const auto x = Number(words[at], kMinCoordinate, kMaxCoordinate);
    const auto y = Number(words[at + 1], kMinCoordinate, kMaxCoordinate);
    if (!x || !y) return Usage(kForm);
    line.x = static_cast<int>(*x);
    line.y = static_cast<int>(*y);
    return true;
  }
};

// Parses one line into `result`; false (with result.error set) for a line not understood.
bool AddLine(std::string_view raw, int number, ParseResult& result) {
  const std::string_view text = Trim(raw);
  if (text.empty() || text.front() == '#') return true;
  LineParser parser{number, text, raw.substr(raw.find_first_not_of(kBlanks)), Words(text), {}};
  Line line;
  if (!parser.Parse(line)) {
    result.error = parser.error;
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
  return ParseSeparated(text, "; ");
}

}  // namespace quorb::script
