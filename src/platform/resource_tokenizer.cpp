/*
 * Splits resource script text into tokens, one for each call of next(). Each call skips blanks and
 * comments, then picks a scanner by the first character; all scanners share and advance pos_, so
 * tokens come out in text order. Malformed input is reported as a kBad token rather than an
 * exception, and at the end of the text next() returns a default token.
 */
#include "platform/detail/resource_tokenizer.h"

#include <cctype>

namespace quorb::platform::detail {

using Type = ResourceToken::Type;

ResourceToken ResourceTokenizer::next() {
  skipSpaceAndComments();
  ResourceToken token;
  if (pos_ >= text_.size()) return token;
  const char c = text_[pos_];
  if (c == ',') return single(Type::kComma);
  if (c == '{') return single(Type::kOpen);
  if (c == '}') return single(Type::kClose);
  if (c == '"') return quoting_ == QuotedText::kEscaped ? escapedString() : rawString();
  if (std::isdigit(static_cast<unsigned char>(c))) return number();
  if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return word();
  // pos_ stays on the unknown character, so calling again gives kBad again; a caller has to stop
  // here.
  token.type = Type::kBad;
  return token;
}

ResourceToken ResourceTokenizer::single(Type type) {
  ++pos_;
  ResourceToken token;
  token.type = type;
  return token;
}

void ResourceTokenizer::skipSpaceAndComments() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (std::isspace(static_cast<unsigned char>(c))) {
      // The newline that ends a comment is also consumed here. A lone slash is no comment and
      // reaches next() as kBad.
      ++pos_;
    } else if (c == '#' || (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/')) {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else {
      return;
    }
  }
}

ResourceToken ResourceTokenizer::word() {
  ResourceToken token;
  token.type = Type::kWord;
  while (pos_ < text_.size() &&
         (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
    // Upper-casing makes words case-insensitive, so callers must compare against upper-case names.
    token.text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_]))));
    ++pos_;
  }
  // BEGIN and END become the same types as the braces, but keep their text.
  if (token.text == "BEGIN") token.type = Type::kOpen;
  if (token.text == "END") token.type = Type::kClose;
  return token;
}

ResourceToken ResourceTokenizer::escapedString() {
  ResourceToken token;
  token.type = Type::kString;
  ++pos_;
  while (pos_ < text_.size()) {
    const char c = text_[pos_++];
    if (c == '"') {
      // A doubled quote stands for one quote: "a""b" yields a"b.
      if (pos_ < text_.size() && text_[pos_] == '"') {
        token.text.push_back('"');
        ++pos_;
        continue;
      }
      return token;
    }
    if (c == '\\' && pos_ < text_.size()) {
      const char escaped = text_[pos_++];
      // Only \t is translated; after any other backslash the next character is kept as it is.
      token.text.push_back(escaped == 't' ? '\t' : escaped);
      continue;
    }
    if (c == '\n') break;  // a text ends on its own line
    token.text.push_back(c);
  }
  token.type = Type::kBad;
  return token;
}

// Backslashes stay literal and a quote always closes the text, so "a""b" gives two tokens, a and
// b.
ResourceToken ResourceTokenizer::rawString() {
  ResourceToken token;
  token.type = Type::kString;
  ++pos_;
  while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n') {
    token.text.push_back(text_[pos_++]);
  }
  if (pos_ >= text_.size() || text_[pos_] != '"') {
    token.type = Type::kBad;
    return token;
  }
  ++pos_;
  return token;
}

ResourceToken ResourceTokenizer::number() {
  ResourceToken token;
  token.type = Type::kNumber;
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
    // For 0x1F the value goes 1, then 1 * 16 + 15 = 31. A leading zero alone stays decimal.
    token.number =
        token.number * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
    // Later digits never reset kBad, so the mark lasts once set.
    if (token.number > maxNumber_) token.type = Type::kBad;
    any = true;
    ++pos_;
  }
  // Rejects 0x without digits, and a number running into a letter, such as 12ab.
  if (!any || (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_])))) {
    token.type = Type::kBad;
  }
  return token;
}

}  // namespace quorb::platform::detail
