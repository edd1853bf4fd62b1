// The accelerator resource parser: one loop over the rows of the block.
#include "platform/detail/accelerator_resource.h"

#include <array>
#include <string>

#include "platform/detail/resource_tokenizer.h"
#include "platform/messages.h"

namespace quorb::platform::detail {
namespace {

// Turns the text of an accelerator resource into ACCEL rows, or into nullopt at the first mistake,
// so a partial table never comes out. Parser holds one token of lookahead in current_: each step
// tests it, then calls advance() to move on. parse() handles the heading and the block and calls
// parseRow() for each row, which gets the key through parseKey() and gathers the options into
// fVirt. Key names go through VirtualKeyNamed(), where 0 means no such key.
constexpr unsigned long kMaxCommandId = 0xFFFF;  // the low word of WM_COMMAND's wParam
constexpr unsigned long kMaxVirtualKey = 0xFE;   // 0 and 0xFF are no keys
constexpr unsigned long kMaxNumber = 0xFFFFFF;   // beyond any field, so no value overflows

struct NamedKey {
  std::string_view name;
  UINT key;
};

// Virtual keys that messages.h does not name, with their usual values.
constexpr UINT kVkInsert = 0x2D;
constexpr UINT kVkF12 = 0x7B;

// VK_F1 to VK_F12 are a range of their own, below.
constexpr std::array<NamedKey, 15> kNamedKeys{{
    {"VK_ESCAPE", VK_ESCAPE},
    {"VK_RETURN", VK_RETURN},
    {"VK_TAB", VK_TAB},
    {"VK_SPACE", VK_SPACE},
    {"VK_BACK", VK_BACK},
    {"VK_DELETE", VK_DELETE},
    {"VK_INSERT", kVkInsert},
    {"VK_HOME", VK_HOME},
    {"VK_END", VK_END},
    {"VK_PRIOR", VK_PRIOR},
    {"VK_NEXT", VK_NEXT},
    {"VK_LEFT", VK_LEFT},
    {"VK_UP", VK_UP},
    {"VK_RIGHT", VK_RIGHT},
    {"VK_DOWN", VK_DOWN},
}};

struct Option {
  std::string_view name;
  BYTE flag;
};

constexpr std::array<Option, 5> kOptions{{
    {"VIRTKEY", FVIRTKEY},
    {"NOINVERT", FNOINVERT},
    {"SHIFT", FSHIFT},
    {"CONTROL", FCONTROL},
    {"ALT", FALT},
}};

using Token = ResourceToken;

class Parser {
 public:
  // Reads the first token at once, since parse() tests current_ before it advances.
  explicit Parser(std::string_view text) : tokens_(text, QuotedText::kRaw, kMaxNumber) {
    advance();
  }

  // Uses up the tokens, so a Parser serves one call. An empty block gives an empty vector, not
  // nullopt.
  std::optional<std::vector<ACCEL>> parse() {
    // An optional "101 ACCELERATORS" or "ACCELERATORS" heading, as resource scripts have.
    if (current_.type == Token::Type::kNumber) {
      advance();
      if (!isWord("ACCELERATORS")) return std::nullopt;
    }
    if (isWord("ACCELERATORS")) advance();
    if (current_.type != Token::Type::kOpen) return std::nullopt;
    advance();
    std::vector<ACCEL> rows;
    // Text that ends before the block closes can't loop forever: the end token is no key, so
    // parseRow() fails on it.
    while (current_.type != Token::Type::kClose) {
      if (rows.size() >= static_cast<std::size_t>(kMaxAcceleratorRows)) return std::nullopt;
      ACCEL row;
      if (!parseRow(&row)) return std::nullopt;
      rows.push_back(row);
    }
    advance();
    if (current_.type != Token::Type::kEnd) return std::nullopt;
    return rows;
  }

 private:
  void advance() { current_ = tokens_.next(); }
  bool isWord(std::string_view word) const {
    return current_.type == Token::Type::kWord && current_.text == word;
  }

  // Expects current_ on the key and, on success, leaves it on the first token after the row. No
  // line end is looked for: the row stops at the first token that is neither a comma nor an
  // option.
  bool parseRow(ACCEL* row) {
    if (!parseKey(row)) return false;
    advance();
    if (current_.type != Token::Type::kComma) return false;
    advance();
    if (current_.type != Token::Type::kNumber || current_.number > kMaxCommandId) return false;
    row->cmd = static_cast<WORD>(current_.number);
    advance();
    // ACCEL starts with FVIRTKEY set; without this reset the check at the end would pass rows that
    // lack VIRTKEY.
    row->fVirt = 0;
    for (;;) {
      const bool comma = current_.type == Token::Type::kComma;
      if (comma) advance();
      const BYTE flag = optionFlag();
      if (flag == 0) {
        if (comma) return false;  // a comma leads to an option
        break;
      }
      // VIRTKEY, CONTROL gives 0x01 | 0x08 = 0x09; a repeated option changes nothing.
      row->fVirt = static_cast<BYTE>(row->fVirt | flag);
      advance();
    }
    return (row->fVirt & FVIRTKEY) != 0;
  }

  BYTE optionFlag() const {
    if (current_.type != Token::Type::kWord) return 0;
    for (const Option& option : kOptions) {
      if (option.name == current_.text) return option.flag;
    }
    return 0;
  }

  // Leaves current_ on the key for parseRow() to step over. A quoted capital or digit is its own
  // virtual-key code; a lowercase letter leaves key at 0 and fails.
  bool parseKey(ACCEL* row) {
    UINT key = 0;
    if (current_.type == Token::Type::kString && current_.text.size() == 1) {
      const char c = current_.text[0];
      if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key = static_cast<UINT>(c);
    } else if (current_.type == Token::Type::kWord) {
      key = VirtualKeyNamed(current_.text);
    } else if (current_.type == Token::Type::kNumber && current_.number <= kMaxVirtualKey) {
      key = static_cast<UINT>(current_.number);
    }
    row->key = static_cast<WORD>(key);
    return key != 0;
  }

  ResourceTokenizer tokens_;
  Token current_;
};

}  // namespace

UINT VirtualKeyNamed(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  // VK_F1 to VK_F12 follow one another.
  constexpr std::string_view kFunctionPrefix = "VK_F";
  if (name.size() > kFunctionPrefix.size() && name.starts_with(kFunctionPrefix)) {
    const std::string_view digits = name.substr(kFunctionPrefix.size());
    // Refuses VK_F01 and VK_F0, and keeps n below 100.
    if (digits.size() > 2 || digits[0] == '0') return 0;
    UINT n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + static_cast<UINT>(c - '0');
    }
    // VK_F12 gives 0x70 + 11 = 0x7B, the last one accepted; VK_F13 falls through to 0.
    if (n >= 1 && VK_F1 + n - 1 <= kVkF12) return VK_F1 + n - 1;
  }
  return 0;
}

std::optional<std::vector<ACCEL>> ParseAcceleratorResource(std::string_view text) {
  return Parser(text).parse();
}

}  // namespace quorb::platform::detail
