// The X-file reader's tokens: what the text and the binary tokenizers (xfile_text_tokens.cpp,
// xfile_binary_tokens.cpp) hand the parser, so that it reads both forms alike. Parts of
// ParseXFileMesh (xfile_reader.h); nothing outside the reader uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "view/d3d9/xfile_reader.h"

namespace quorb::d3d9::xfile {

inline constexpr std::size_t kHeaderSize = 16;  // "xof " + version + format + float size

// The first failure of a read, which later ones never overwrite.
struct Failure {
  XFileStatus status = XFileStatus::kOk;
  std::string detail;

  bool Set(XFileStatus s, std::string d) {
    if (status == XFileStatus::kOk) {
      status = s;
      detail = std::move(d);
    }
    return false;
  }
};

enum class Tok {
  kEnd,
  kName,
  kString,
  kNumber,
  kGuid,
  kOpenBrace,
  kCloseBrace,
  kSeparator,
  kTemplate,
  kOther
};

struct Token {
  Tok kind = Tok::kEnd;
  std::string text;
  double number = 0.0;
};

class Tokenizer {
 public:
  virtual ~Tokenizer() = default;
  // False with *failure set when the data cannot be read as tokens.
  virtual bool Next(Token* token, Failure* failure) = 0;
  virtual std::string Where() const = 0;
};

// The body after the header, in the text form.
std::unique_ptr<Tokenizer> MakeTextTokenizer(std::span<const std::uint8_t> text);
// The body after the header, in the binary form; `doubles` for 64-bit floats.
std::unique_ptr<Tokenizer> MakeBinaryTokenizer(std::span<const std::uint8_t> data, bool doubles);

}  // namespace quorb::d3d9::xfile
