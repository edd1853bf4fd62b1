// The accelerator resource parser: a small tokenizer and one loop over the rows of the block.
#include "platform/detail/accelerator_resource.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/messages.h"

namespace quorb::platform::detail {
namespace {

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

struct Token {
  enum class Type { kEnd, kWord, kString, kNumber, kComma, kOpen, kClose, kBad };
  Type type = Type::kEnd;
  std::string text;  // words in upper case
  unsigned long number = 0;
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  Token next() {
    skipSpaceAndComments();
    Token token;
    if (pos_ >= text_.size()) return token;
    const char c = text_[pos_];
    if (c == ',') return single(Token::Type::kComma);
    if (c == '{') return single(Token::Type::kOpen);
    if (c == '}') return single(Token::Type::kClose);
    if (c == '"') return quoted();
    if (std::isdigit(static_cast<unsigned char>(c))) return number();
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return word();
    token.type = Token::Type::kBad;
    return token;
  }

 private:
  Token single(Token::Type type) {
    ++pos_;
    Token token;
    token.type = type;
    return token;
  }

  void skipSpaceAndComments() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == '#' || (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/')) {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  Token word() {
    Token token;
    token.type = Token::Type::kWord;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
      token.text.push_back(
          static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_]))));
      ++pos_;
    }
    if (token.text == "BEGIN") token.type = Token::Type::kOpen;
    if (token.text == "END") token.type = Token::Type::kClose;
    return token;
  }

  // A key's text: what stands between the quotes, on one line.
  Token quoted() {
    Token token;
    token.type = Token::Type::kString;
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n') {
      token.text.push_back(text_[pos_++]);
    }
    if (pos_ >= text_.size() || text_[pos_] != '"') {
      token.type = Token::Type::kBad;
      return token;
    }
    ++pos_;
    return token;
  }

  Token number() {
    Token token;
    token.type = Token::Type::kNumber;
    int base = 10;
    if (text_[pos_] == '0' && pos_ + 1 < text_.size() &&
        (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X')) {
      base = 16;
      pos_ += 2;
    }
    bool any = false;
    while (pos_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[pos_]);
      int digit = -1;
      if (std::isdigit(c)) digit = c - '0';
      if (base == 16 && digit < 0 && std::isxdigit(c)) digit = std::tolower(c) - 'a' + 10;
      if (digit < 0) break;
      token.number =
          token.number * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
      if (token.number > kMaxNumber) token.type = Token::Type::kBad;
      any = true;
      ++pos_;
    }
    if (!any || (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_])))) {
      token.type = Token::Type::kBad;
    }
    return token;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

class Parser {
 public:
  explicit Parser(std::string_view text) : tokens_(text) { advance(); }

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

  bool parseRow(ACCEL* row) {
    if (!parseKey(row)) return false;
    advance();
    if (current_.type != Token::Type::kComma) return false;
    advance();
    if (current_.type != Token::Type::kNumber || current_.number > kMaxCommandId) return false;
    row->cmd = static_cast<WORD>(current_.number);
    advance();
    row->fVirt = 0;
    for (;;) {
      const bool comma = current_.type == Token::Type::kComma;
      if (comma) advance();
      const BYTE flag = optionFlag();
      if (flag == 0) {
        if (comma) return false;  // a comma leads to an option
        break;
      }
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

  Tokenizer tokens_;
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
    if (digits.size() > 2 || digits[0] == '0') return 0;
    UINT n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + static_cast<UINT>(c - '0');
    }
    if (n >= 1 && VK_F1 + n - 1 <= kVkF12) return VK_F1 + n - 1;
  }
  return 0;
}

std::optional<std::vector<ACCEL>> ParseAcceleratorResource(std::string_view text) {
  return Parser(text).parse();
}

}  // namespace quorb::platform::detail
