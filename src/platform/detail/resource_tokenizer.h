// Internal to the platform library: the tokens of the resource script forms (menus and
// accelerator tables), shared by their parsers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorb::platform::detail {

struct ResourceToken {
  enum class Type { kEnd, kWord, kString, kNumber, kComma, kOpen, kClose, kBad };
  Type type = Type::kEnd;
  std::string text;  // words in upper case; strings as the quoting rule reads them
  unsigned long number = 0;
};

// How a quoted string is read: a menu text takes "" and backslash escapes (\t a tab); a key's
// text is what stands between the quotes, as it is.
enum class QuotedText { kEscaped, kRaw };

// Words (BEGIN and END read as braces), quoted strings on one line, decimal and 0x numbers up
// to maxNumber (a larger one is a bad token), commas and braces; blanks, '#' lines and '//'
// comments are skipped.
class ResourceTokenizer {
 public:
  ResourceTokenizer(std::string_view text, QuotedText quoting, unsigned long maxNumber)
      : text_(text), quoting_(quoting), maxNumber_(maxNumber) {}

  ResourceToken next();

 private:
  ResourceToken single(ResourceToken::Type type);
  void skipSpaceAndComments();
  ResourceToken word();
  ResourceToken escapedString();
  ResourceToken rawString();
  ResourceToken number();

  std::string_view text_;
  QuotedText quoting_;
  unsigned long maxNumber_;
  std::size_t pos_ = 0;
};

}  // namespace quorb::platform::detail
