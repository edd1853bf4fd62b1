// The menu resource parser: a recursive descent over items and popups.
#include "platform/detail/menu_resource.h"

#include "platform/detail/resource_tokenizer.h"
#include "platform/menu.h"

namespace quorb::platform::detail {
namespace {

// Top-level items are at depth 0 and each nested popup adds one, so a sixteenth level is accepted
// and a seventeenth makes the parse fail. This bounds the recursion too.
constexpr int kMaxDepth = 16;           // popups within popups
constexpr int kMaxItems = 4096;         // in the whole menu
constexpr UINT kMaxCommandId = 0xFFFF;  // the low word of WM_COMMAND's wParam

using Token = ResourceToken;

// Each rule starts with current_ on its first token and, on success, leaves it just past its last.
// A false return ends the whole parse; nothing tries to recover.
class Parser {
 public:
  explicit Parser(std::string_view text) : tokens_(text, QuotedText::kEscaped, kMaxCommandId) {
    advance();
  }

  std::optional<std::vector<MenuTemplateItem>> parse() {
    // An optional "101 MENU" or "MENU" heading, as resource scripts have.
    if (current_.type == Token::Type::kNumber) {
      advance();
      if (!isWord("MENU")) return std::nullopt;
    }
    if (isWord("MENU")) advance();
    std::vector<MenuTemplateItem> items;
    // The outer block may be left out; the items then run to the end of the text.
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

  // Stops with current_ still on the end token, which the caller consumes. Inside a block, text
  // that runs out before the closing token fails here instead of looping.
  bool itemsUntil(Token::Type end, std::vector<MenuTemplateItem>* items, int depth) {
    while (current_.type != end) {
      if (current_.type == Token::Type::kEnd || current_.type == Token::Type::kBad) return false;
      // The count is kept for the whole parser, so separators, popups and nested items all use up
      // the same 4096.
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

  // A separator returns before options are read, so a comma after SEPARATOR fails as an unknown
  // statement.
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

  // Options stand between the title and the block, as in POPUP "Help", HELP BEGIN.
  bool popup(MenuTemplateItem* item, int depth) {
    if (current_.type != Token::Type::kString) return false;
    item->kind = MenuTemplateItem::Kind::kPopup;
    item->text = current_.text;
    advance();
    if (!options(item)) return false;
    return block(&item->items, depth);
  }

  // Reads any run of option words; for ", GRAYED CHECKED" it sets both flags. A comma must be
  // followed by a word.
  bool options(MenuTemplateItem* item) {
    for (;;) {
      if (current_.type == Token::Type::kComma) {
        advance();
        if (current_.type != Token::Type::kWord) return false;
      }
      if (current_.type != Token::Type::kWord) return true;
      // The reference is good only until advance() replaces current_, so that call comes after the
      // last comparison.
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
        // An unknown word is no error here: itemsUntil takes it if it starts a statement, or block
        // fails on it after a popup's title.
        return true;  // the next statement
      }
      advance();
    }
  }

  ResourceTokenizer tokens_;
  Token current_;
  int count_ = 0;
};

}  // namespace

std::optional<std::vector<MenuTemplateItem>> ParseMenuResource(std::string_view text) {
  return Parser(text).parse();
}

}  // namespace quorb::platform::detail
