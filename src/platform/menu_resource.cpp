// The menu resource parser: a small tokenizer and a recursive descent over items and popups.
#include "platform/detail/menu_resource.h"

#include <cctype>

#include "platform/menu.h"

namespace quorb::platform::detail {
namespace {

constexpr int kMaxDepth = 16;           // popups within popups
constexpr int kMaxItems = 4096;         // in the whole menu
constexpr UINT kMaxCommandId = 0xFFFF;  // the low word of WM_COMMAND's wParam

struct Token {
  enum class Type { kEnd, kWord, kString, kNumber, kComma, kOpen, kClose, kBad };
  Type type = Type::kEnd;
  std::string text;  // words in upper case, strings unescaped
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
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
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

  Token quoted() {
    Token token;
    token.type = Token::Type::kString;
    ++pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') {
        if (pos_ < text_.size() && text_[pos_] == '"') {
          token.text.push_back('"');
          ++pos_;
          continue;
        }
        return token;
      }
      if (c == '\\' && pos_ < text_.size()) {
        const char escaped = text_[pos_++];
        token.text.push_back(escaped == 't' ? '\t' : escaped);
        continue;
      }
      if (c == '\n') break;  // a text ends on its own line
      token.text.push_back(c);
    }
    token.type = Token::Type::kBad;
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
      const char c = text_[pos_];
      int digit = -1;
      if (std::isdigit(static_cast<unsigned char>(c))) digit = c - '0';
      if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)) && digit < 0) {
        digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
      }
      if (digit < 0) break;
      token.number =
          token.number * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
      if (token.number > kMaxCommandId) token.type = Token::Type::kBad;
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

  std::optional<std::vector<MenuTemplateItem>> parse() {
    // An optional "101 MENU" or "MENU" heading, as resource scripts have.
    if (current_.type == Token::Type::kNumber) {
      advance();
      if (!isWord("MENU")) return std::nullopt;
    }
    if (isWord("MENU")) advance();
    std::vector<MenuTemplateItem> items;
    if (current_.type == Token::Type::kOpen) {
      if (!block(&items, 0)) return std::nullopt;
    } else if (!itemsUntil(Token::Type::kEnd, &items, 0)) {
      return std::nullopt;
    }
    if (current_.type != Token::Type::kEnd) return std::nullopt;
    return items;
  }

 private:
  void advance() { current_ = tokens_.next(); }
  bool isWord(std::string_view word) const {
    return current_.type == Token::Type::kWord && current_.text == word;
  }

  bool block(std::vector<MenuTemplateItem>* items, int depth) {
    if (current_.type != Token::Type::kOpen) return false;
    advance();
    if (!itemsUntil(Token::Type::kClose, items, depth)) return false;
    advance();
    return true;
  }

  bool itemsUntil(Token::Type end, std::vector<MenuTemplateItem>* items, int depth) {
    while (current_.type != end) {
      if (current_.type == Token::Type::kEnd || current_.type == Token::Type::kBad) return false;
      if (++count_ > kMaxItems) return false;
      MenuTemplateItem item;
      if (isWord("MENUITEM")) {
        advance();
        if (!menuItem(&item)) return false;
      } else if (isWord("POPUP")) {
        advance();
        if (depth + 1 > kMaxDepth || !popup(&item, depth + 1)) return false;
      } else {
        return false;
      }
      items->push_back(std::move(item));
    }
    return true;
  }

  bool menuItem(MenuTemplateItem* item) {
    if (isWord("SEPARATOR")) {
      item->kind = MenuTemplateItem::Kind::kSeparator;
      advance();
      return true;
    }
    if (current_.type != Token::Type::kString) return false;
    item->kind = MenuTemplateItem::Kind::kCommand;
    item->text = current_.text;
    advance();
    if (current_.type == Token::Type::kComma) advance();
    if (current_.type != Token::Type::kNumber) return false;
    item->id = static_cast<UINT>(current_.number);
    advance();
    return options(item);
  }

  bool popup(MenuTemplateItem* item, int depth) {
    if (current_.type != Token::Type::kString) return false;
    item->kind = MenuTemplateItem::Kind::kPopup;
    item->text = current_.text;
    advance();
    if (!options(item)) return false;
    return block(&item->items, depth);
  }

  bool options(MenuTemplateItem* item) {
    for (;;) {
      if (current_.type == Token::Type::kComma) {
        advance();
        if (current_.type != Token::Type::kWord) return false;
      }
      if (current_.type != Token::Type::kWord) return true;
      const std::string& word = current_.text;
      if (word == "CHECKED") {
        item->flags |= MF_CHECKED;
      } else if (word == "GRAYED") {
        item->flags |= MF_GRAYED;
      } else if (word == "INACTIVE") {
        item->flags |= MF_DISABLED;
      } else if (word == "MENUBREAK") {
        item->flags |= MF_MENUBREAK;
      } else if (word == "MENUBARBREAK") {
        item->flags |= MF_MENUBARBREAK;
      } else if (word == "HELP") {
        item->flags |= MF_HELP;
      } else {
        return true;  // the next statement
      }
      advance();
    }
  }

  Tokenizer tokens_;
  Token current_;
  int count_ = 0;
};

}  // namespace

std::optional<std::vector<MenuTemplateItem>> ParseMenuResource(std::string_view text) {
  return Parser(text).parse();
}

}  // namespace quorb::platform::detail
