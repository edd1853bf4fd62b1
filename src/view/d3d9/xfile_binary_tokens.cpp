// The binary form's tokens: 16-bit token numbers, some followed by their data, all
// little-endian; the values of an integer or float list come out one number token each.
#include <cstring>

#include "view/d3d9/detail/xfile_tokens.h"

namespace quorb::d3d9::xfile {

namespace {

// Binary token numbers of the X format.
enum : std::uint16_t {
  // Only names, strings, integers, GUIDs and the two list kinds carry data after their number; the
  // others are complete in two bytes.
  kTokName = 1,
  kTokString = 2,
  kTokInteger = 3,
  kTokGuid = 5,
  kTokIntegerList = 6,
  kTokFloatList = 7,
  kTokOpenBrace = 10,
  kTokCloseBrace = 11,
  // Next tests kTokOpenParen to kTokDot, and the primitives further down, as closed ranges, so a
  // number added inside either range becomes Tok::kOther without a case of its own.
  kTokOpenParen = 12,
  kTokCloseParen = 13,
  kTokOpenBracket = 14,
  kTokCloseBracket = 15,
  kTokOpenAngle = 16,
  kTokCloseAngle = 17,
  kTokDot = 18,
  kTokComma = 19,
  kTokSemicolon = 20,
  kTokTemplate = 31,
  kTokFirstPrimitive = 40,  // WORD, DWORD, FLOAT, ... ARRAY
  kTokLastPrimitive = 52,
};

// Holds a position in bytes it does not own, plus the state of a list that is partly handed out.
// The bytes must outlive the tokenizer.
class BinaryTokenizer : public Tokenizer {
 public:
  BinaryTokenizer(std::span<const std::uint8_t> data, bool doubles)
      : data_(data), floatSize_(doubles ? 8 : 4) {}

  // Returns true with Tok::kEnd when the data stops on a token boundary, and false only after
  // failure has been set. Text is cleared on each call, but number keeps its old value unless the
  // token is a kNumber.
  bool Next(Token* token, Failure* failure) override {
    token->text.clear();
    while (true) {
      // This comes before anything else is read: while a list is open, pos_ stands on raw values,
      // which would otherwise be taken for token numbers.
      if (listLeft_ > 0) return NextListValue(token);
      if (pos_ == data_.size()) {
        token->kind = Tok::kEnd;
        return true;
      }
      std::uint16_t kind;
      if (!Read16(&kind)) return Truncated(failure);
      switch (kind) {
        case kTokName:
        case kTokString: {
          std::uint32_t length;
          // Comparing with the bytes left avoids adding length to pos_, which could wrap for a
          // huge length. pos_ never passes the end, so the subtraction cannot wrap either.
          if (!Read32(&length) || data_.size() - pos_ < length) return Truncated(failure);
          token->text.assign(reinterpret_cast<const char*>(data_.data()) + pos_, length);
          pos_ += length;
          token->kind = kind == kTokName ? Tok::kName : Tok::kString;
          if (kind == kTokString && !SkipStringTerminator(failure)) return false;
          return true;
        }
        case kTokInteger: {
          std::uint32_t value = 0;
          if (!Read32(&value)) return Truncated(failure);
          token->kind = Tok::kNumber;
          // The value is unsigned: bytes FF FF FF FF give 4294967295, not -1. A double holds each
          // 32-bit integer exactly.
          token->number = value;
          return true;
        }
        case kTokGuid:
          if (data_.size() - pos_ < 16) return Truncated(failure);
          pos_ += 16;
          token->kind = Tok::kGuid;
          return true;
        case kTokIntegerList:
        case kTokFloatList: {
          std::uint32_t count;
          if (!Read32(&count)) return Truncated(failure);
          listIsFloat_ = kind == kTokFloatList;
          const std::size_t width = listIsFloat_ ? floatSize_ : 4;
          // Dividing keeps count * width from overflowing. With 10 bytes left and width 4, 10 / 4
          // = 2, so a count of 3 is refused.
          if ((data_.size() - pos_) / width < count) return Truncated(failure);
          listLeft_ = count;
          continue;  // an empty list gives no value; read on
        }
        case kTokOpenBrace:
          token->kind = Tok::kOpenBrace;
          return true;
        case kTokCloseBrace:
          token->kind = Tok::kCloseBrace;
          return true;
        case kTokComma:
        case kTokSemicolon:
          token->kind = Tok::kSeparator;
          return true;
        case kTokTemplate:
          token->kind = Tok::kTemplate;
          return true;
        default:
          // These tokens occur in templates, which the parser reads past, so it is enough to
          // report them without telling them apart.
          if ((kind >= kTokOpenParen && kind <= kTokDot) ||
              (kind >= kTokFirstPrimitive && kind <= kTokLastPrimitive)) {
            token->kind = Tok::kOther;
            return true;
          }
          return failure->Set(XFileStatus::kSyntaxError,
                              "unknown binary token " + std::to_string(kind) + " " + Where());
      }
    }
  }

  // pos_ counts from the end of the header, so the header's size is added back. For compressed
  // input the result is an offset into the inflated form.
  std::string Where() const override { return "at byte " + std::to_string(pos_ + kHeaderSize); }

 private:
  bool Truncated(Failure* failure) {
    return failure->Set(XFileStatus::kTruncated, "the data ends inside a token " + Where());
  }

  bool Read16(std::uint16_t* value) {
    if (data_.size() - pos_ < 2) return false;
    *value = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }

  bool Read32(std::uint32_t* value) {
    if (data_.size() - pos_ < 4) return false;
    *value = static_cast<std::uint32_t>(data_[pos_]) |
             (static_cast<std::uint32_t>(data_[pos_ + 1]) << 8) |
             (static_cast<std::uint32_t>(data_[pos_ + 2]) << 16) |
             (static_cast<std::uint32_t>(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return true;
  }

  // A string record ends in a comma or semicolon token. Writers differ on whether that token
  // takes a 16-bit or a 32-bit field; a zero high half after it is the 32-bit form.
  bool SkipStringTerminator(Failure* failure) {
    std::uint16_t terminator;
    if (!Read16(&terminator)) return Truncated(failure);
    if (terminator != kTokComma && terminator != kTokSemicolon) {
      return failure->Set(XFileStatus::kSyntaxError, "a string lacks its terminator " + Where());
    }
    // Zero is not a known token number, so two zero bytes here cannot start another token. Bytes
    // 14 00 00 00 read as semicolon 20 and then skip the zero half; 14 00 0B 00 leaves the closing
    // brace for the next call.
    if (data_.size() - pos_ >= 2 && data_[pos_] == 0 && data_[pos_ + 1] == 0) pos_ += 2;
    return true;
  }

  // Does no bounds checks of its own: Next opens a list only after proving that all its values are
  // present.
  bool NextListValue(Token* token) {
    --listLeft_;
    token->kind = Tok::kNumber;
    if (!listIsFloat_) {
      std::uint32_t value = 0;
      Read32(&value);  // the list's length was checked when it began
      token->number = value;
    } else if (floatSize_ == 4) {
      float value = 0.0f;
      // Copying bytes works at odd addresses too, since a name or string of odd length can leave
      // pos_ unaligned.
      std::memcpy(&value, data_.data() + pos_, 4);
      pos_ += 4;
      token->number = static_cast<double>(value);
    } else {
      double value = 0.0;
      std::memcpy(&value, data_.data() + pos_, 8);
      pos_ += 8;
      token->number = value;
    }
    return true;
  }

  std::span<const std::uint8_t> data_;
  std::size_t floatSize_;
  std::size_t pos_ = 0;
  std::uint32_t listLeft_ = 0;
  bool listIsFloat_ = false;
};

}  // namespace

std::unique_ptr<Tokenizer> MakeBinaryTokenizer(std::span<const std::uint8_t> data, bool doubles) {
  return std::make_unique<BinaryTokenizer>(data, doubles);
}

}  // namespace quorb::d3d9::xfile
