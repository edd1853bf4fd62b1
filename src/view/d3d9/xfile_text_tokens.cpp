// The text form's tokens: names, strings, numbers, class ids and punctuation, with blanks,
// "#" and "//" comments between them.
#include <charconv>
#include <string_view>

#include "view/d3d9/detail/xfile_tokens.h"

namespace quorb::d3d9::xfile {

namespace {

// Cuts the text into tokens, one for each call of Next. Next skips blanks and comments, chooses
// the token's kind from the first character left and moves pos_ past the token, so the following
// call carries on there. Once the text is used up, each further call gives kEnd again. line_
// follows pos_ over the newlines that Find and SkipBlanksAndComments pass, and Where puts it into
// the failure messages.
bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// A digit or a hyphen may continue a name but not start one: "a-1" is one name, while "-1" goes to
// the number branch.
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-';
}
// Only gathers the characters a number may hold, in whatever order; from_chars in Next decides
// whether they form one.
bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

class TextTokenizer : public Tokenizer {
 public:
  explicit TextTokenizer(std::span<const std::uint8_t> text) : text_(text) {}

  bool Next(Token* token, Failure* failure) override {
    SkipBlanksAndComments();
    // Kinds that carry no text must not show the previous token's.
    token->text.clear();
    if (pos_ >= text_.size()) {
      token->kind = Tok::kEnd;
      return true;
    }
    const char c = At(pos_);
    if (c == '{' || c == '}') {
      token->kind = c == '{' ? Tok::kOpenBrace : Tok::kCloseBrace;
      ++pos_;
      return true;
    }
    if (c == ',' || c == ';') {
      token->kind = Tok::kSeparator;
      ++pos_;
      return true;
    }
    if (c == '[' || c == ']' || c == '(' || c == ')' || c == '.') {
      // A dot with a digit after it falls through to the number branch, so ".5" is read as a
      // number and a lone dot as kOther.
      if (c != '.' || pos_ + 1 >= text_.size() || At(pos_ + 1) < '0' || At(pos_ + 1) > '9') {
        token->kind = Tok::kOther;
        ++pos_;
        return true;
      }
    }
    if (c == '<') {
      const std::size_t end = Find('>', pos_ + 1);
      if (end == std::string::npos) {
        return failure->Set(XFileStatus::kTruncated, "a class id is not closed " + Where());
      }
      // The id's characters are passed over, not stored; text stays empty.
      token->kind = Tok::kGuid;
      pos_ = end + 1;
      return true;
    }
    if (c == '"') {
      // There are no escapes: the next quote ends the string, even after a backslash.
      const std::size_t end = Find('"', pos_ + 1);
      if (end == std::string::npos) {
        return failure->Set(XFileStatus::kTruncated, "a string is not closed " + Where());
      }
      token->kind = Tok::kString;
      token->text.assign(reinterpret_cast<const char*>(text_.data()) + pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
      return true;
    }
    if (IsNameStart(c)) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && IsNameChar(At(pos_))) ++pos_;
      token->text.assign(reinterpret_cast<const char*>(text_.data()) + start, pos_ - start);
      // The keyword is compared as a whole word, so "templates" is still a plain name.
      token->kind = EqualsIgnoringCase(token->text, "template") ? Tok::kTemplate : Tok::kName;
      return true;
    }
    if (IsNumberChar(c)) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && IsNumberChar(At(pos_))) ++pos_;
      const char* first = reinterpret_cast<const char*>(text_.data()) + start;
      const char* last = reinterpret_cast<const char*>(text_.data()) + pos_;
      // from_chars takes a leading minus but no leading plus.
      if (first != last && *first == '+') ++first;
      const auto [end, error] = std::from_chars(first, last, token->number);
      // The whole run must be used up: "1.2.3" stops at the second dot and fails, as does a value
      // out of number's range.
      if (error != std::errc() || end != last) {
        return failure->Set(XFileStatus::kSyntaxError, "a malformed number " + Where());
      }
      token->kind = Tok::kNumber;
      return true;
    }
    return failure->Set(XFileStatus::kSyntaxError, "an unexpected character " + Where());
  }

  std::string Where() const override { return "on line " + std::to_string(line_); }

 private:
  char At(std::size_t i) const { return static_cast<char>(text_[i]); }

  // Counts the newlines it passes but leaves pos_ to the caller, since a string may span lines.
  std::size_t Find(char wanted, std::size_t from) {
    for (std::size_t i = from; i < text_.size(); ++i) {
      if (At(i) == wanted) return i;
      if (At(i) == '\n') ++line_;
    }
    return std::string::npos;
  }

  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      const char c = At(pos_);
      // The newline that ends a comment is left for this branch, so it is counted once.
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\0') {
        ++pos_;
      } else if (c == '#' || (c == '/' && pos_ + 1 < text_.size() && At(pos_ + 1) == '/')) {
        while (pos_ < text_.size() && At(pos_) != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  // Not owned: the bytes must outlive the tokenizer.
  std::span<const std::uint8_t> text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

std::unique_ptr<Tokenizer> MakeTextTokenizer(std::span<const std::uint8_t> text) {
  return std::make_unique<TextTokenizer>(text);
}

}  // namespace quorb::d3d9::xfile
