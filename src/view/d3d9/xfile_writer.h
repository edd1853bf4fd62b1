// Writing X-file data in the binary token form, plain ("bin ") or compressed ("bzip"): what the
// asset generators (assets/arrow_mesh/) and the reader's tests use. 32-bit floats throughout.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quorb::d3d9 {

class XBinaryWriter {
 public:
  // Starts with the header "xof 0303bin 0032".
  XBinaryWriter();

  // Binary token numbers of the X format, for Token().
  enum : std::uint16_t {
    kOpenBrace = 10,
    kCloseBrace = 11,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
  };

  void Token(std::uint16_t token);
  void Name(std::string_view name);
  // A string record, closed by a semicolon token.
  void String(std::string_view text);
  void Integer(std::uint32_t value);
  void Guid(const std::uint8_t (&bytes)[16]);
  void IntegerList(std::span<const std::uint32_t> values);
  void FloatList(std::span<const float> values);
  // "Type [name] {" and "}" around a data object.
  void BeginObject(std::string_view type, std::string_view name = {});
  void EndObject() { Token(kCloseBrace); }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void Put16(std::uint32_t value);
  void Put32(std::uint32_t value);
  std::vector<std::uint8_t> bytes_;
};

// The compressed form of a plain X file ("txt " or "bin " becomes "tzip" or "bzip"): the header,
// the total size of the plain file, then MSZIP blocks of everything after its header.
// Empty when `plain` is not a plain X file.
std::vector<std::uint8_t> CompressXFile(std::span<const std::uint8_t> plain);

}  // namespace quorb::d3d9
