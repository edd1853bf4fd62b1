/*
 * Builds X-file data in memory as binary token records, and turns a finished plain file into its
 * compressed form. A record is a 16-bit token number followed by its data, appended to bytes_
 * through Put16 and Put32, so the order of calls is the order in the file. Braces are not matched
 * here: the caller pairs each BeginObject with an EndObject.
 */
#include "view/d3d9/xfile_writer.h"

#include <cstring>
#include <string_view>

#include "view/d3d9/mszip.h"

namespace quorb::d3d9 {

namespace {
constexpr std::size_t kHeaderSize = 16;
constexpr std::uint16_t kTokName = 1, kTokString = 2, kTokInteger = 3, kTokGuid = 5,
                        kTokIntegerList = 6, kTokFloatList = 7;
}  // namespace

XBinaryWriter::XBinaryWriter() {
  // Exactly kHeaderSize characters; a string_view leaves out the closing zero.
  constexpr std::string_view kHeader = "xof 0303bin 0032";
  bytes_.assign(kHeader.begin(), kHeader.end());
}

void XBinaryWriter::Put16(std::uint32_t value) {
  bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low half first, low byte first: 0x12345678 is stored as 78 56 34 12.
void XBinaryWriter::Put32(std::uint32_t value) {
  Put16(value & 0xFFFF);
  Put16(value >> 16);
}

void XBinaryWriter::Token(std::uint16_t token) {
  Put16(token);
}

void XBinaryWriter::Name(std::string_view name) {
  Put16(kTokName);
  Put32(static_cast<std::uint32_t>(name.size()));
  bytes_.insert(bytes_.end(), name.begin(), name.end());
}

void XBinaryWriter::String(std::string_view text) {
  Put16(kTokString);
  Put32(static_cast<std::uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  Put16(kSemicolon);
}

void XBinaryWriter::Integer(std::uint32_t value) {
  Put16(kTokInteger);
  Put32(value);
}

void XBinaryWriter::Guid(const std::uint8_t (&bytes)[16]) {
  Put16(kTokGuid);
  bytes_.insert(bytes_.end(), bytes, bytes + 16);
}

// One token and one count serve the whole list; the values follow bare.
void XBinaryWriter::IntegerList(std::span<const std::uint32_t> values) {
  Put16(kTokIntegerList);
  Put32(static_cast<std::uint32_t>(values.size()));
  for (std::uint32_t v : values) Put32(v);
}

void XBinaryWriter::FloatList(std::span<const float> values) {
  Put16(kTokFloatList);
  Put32(static_cast<std::uint32_t>(values.size()));
  for (float v : values) {
    std::uint32_t bits;
    // Copies the bit pattern instead of converting the value: 1.0f is written as 0x3F800000.
    std::memcpy(&bits, &v, sizeof bits);
    Put32(bits);
  }
}

void XBinaryWriter::BeginObject(std::string_view type, std::string_view name) {
  Name(type);
  // An unnamed object gets no name record at all, not one of length zero.
  if (!name.empty()) Name(name);
  Token(kOpenBrace);
}

std::vector<std::uint8_t> CompressXFile(std::span<const std::uint8_t> plain) {
  // The size test comes first, so that the reads of bytes 0 to 11 stay inside the data.
  if (plain.size() < kHeaderSize || std::memcmp(plain.data(), "xof ", 4) != 0) return {};
  const std::string_view format(reinterpret_cast<const char*>(plain.data()) + 8, 4);
  if (format != "txt " && format != "bin ") return {};
  std::vector<std::uint8_t> out(plain.begin(), plain.begin() + kHeaderSize);
  std::memcpy(out.data() + 8, format == "txt " ? "tzip" : "bzip", 4);
  // Counts the header too: a plain file of 1000 bytes stores E8 03 00 00.
  const auto total = static_cast<std::uint32_t>(plain.size());
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>((total >> shift) & 0xFF));
  }
  const std::vector<std::uint8_t> blocks = DeflateMsZipBlocks(plain.subspan(kHeaderSize));
  out.insert(out.end(), blocks.begin(), blocks.end());
  return out;
}

}  // namespace quorb::d3d9
