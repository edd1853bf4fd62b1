/*
 * Splits one block of bytes into bitmap header, palette, pixels and mesh, working front to back so
 * that each offset follows from the sizes already checked. LocateDatFile does all the checking;
 * ReadTemplatePictureInfo trusts its offsets and must be given a layout whose error is kNone.
 * Numbers are put together byte by byte, so neither the data's alignment nor the machine's byte
 * order matters.
 */
#include "shell/dat_file_layout.h"

#include <cstring>
#include <iterator>

#include "template_bitmap/template_layout.h"

namespace quorb {

namespace {

namespace layout = assets;

// Low byte first: the bytes 0x94 0x00 give 148.
std::uint32_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  return ReadU16(p) | (ReadU16(p + 2) << 16);
}

// Keeps the sign of fields that may be negative: 0xFFFFFFFF reads as -1.
std::int32_t ReadS32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(ReadU32(p));
}

// Offsets inside the 40-byte info header.
constexpr std::size_t kInfoSize = 0;
constexpr std::size_t kInfoWidth = 4;
constexpr std::size_t kInfoHeight = 8;
constexpr std::size_t kInfoPlanes = 12;
constexpr std::size_t kInfoBitCount = 14;
constexpr std::size_t kInfoCompression = 16;
constexpr std::size_t kInfoImageSize = 20;
constexpr std::size_t kInfoXPelsPerMeter = 24;
constexpr std::size_t kInfoYPelsPerMeter = 28;
constexpr std::size_t kInfoColorsUsed = 32;
constexpr std::size_t kInfoColorsImportant = 36;

constexpr std::size_t kPaletteEntryBytes = 4;
constexpr std::size_t kXFileHeaderBytes = 16;  // "xof 0303bzip0032"

// Starts from a fresh layout, so offsets found before the failure do not reach the caller.
DatFileLayout Failed(DatFileError error) {
  DatFileLayout result;
  result.error = error;
  return result;
}

}  // namespace

const char* DatFileErrorText(DatFileError error) {
  switch (error) {
    case DatFileError::kNone:
      return "no error";
    case DatFileError::kMissing:
      return "the resource is missing";
    case DatFileError::kTruncatedFileHeader:
      return "the bitmap file header is truncated";
    case DatFileError::kNotBitmap:
      return "the data does not start with a bitmap";
    case DatFileError::kTruncatedInfoHeader:
      return "the bitmap info header is truncated";
    case DatFileError::kUnsupportedInfoHeader:
      return "the bitmap info header is not 40 bytes long";
    case DatFileError::kNotTemplatePicture:
      return "the bitmap is not a 148 x 118 picture of 8 bits per pixel";
    case DatFileError::kBadPaletteSize:
      return "the bitmap palette has more than 256 colours";
    case DatFileError::kTruncatedPalette:
      return "the bitmap palette is truncated";
    case DatFileError::kBadImageSize:
      return "the bitmap image size is too small for its rows";
    case DatFileError::kTruncatedPixels:
      return "the bitmap pixels are truncated";
    case DatFileError::kMissingMesh:
      return "the arrow mesh is missing after the bitmap";
  }
  // Reached only by a value outside the enumeration. With no default case above, a compiler can
  // warn when a new error has no text.
  return "unknown error";
}

DatFileLayout LocateDatFile(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr) return Failed(DatFileError::kMissing);
  if (size < layout::kBitmapFileHeaderSize) return Failed(DatFileError::kTruncatedFileHeader);
  if (data[0] != 'B' || data[1] != 'M') return Failed(DatFileError::kNotBitmap);

  DatFileLayout result;
  result.infoHeaderOffset = layout::kBitmapFileHeaderSize;
  // The checks subtract the offset from the size instead of adding to the offset. Each offset is
  // already known to lie within the size, so the difference cannot wrap below zero.
  if (size - result.infoHeaderOffset < layout::kBitmapInfoHeaderSize) {
    return Failed(DatFileError::kTruncatedInfoHeader);
  }
  const std::uint8_t* info = data + result.infoHeaderOffset;
  if (ReadU32(info + kInfoSize) != layout::kBitmapInfoHeaderSize) {
    return Failed(DatFileError::kUnsupportedInfoHeader);
  }
  // Width and height are compared as signed numbers, so a top-down bitmap, whose height would be
  // -118, is refused along with other sizes.
  if (ReadS32(info + kInfoWidth) != layout::kTemplateWidth ||
      ReadS32(info + kInfoHeight) != layout::kTemplateHeight || ReadU16(info + kInfoPlanes) != 1 ||
      ReadU16(info + kInfoBitCount) != layout::kTemplateBitsPerPixel ||
      ReadU32(info + kInfoCompression) != 0) {
    return Failed(DatFileError::kNotTemplatePicture);
  }

  // The palette follows the info header with as many entries as the colours-used count.
  std::size_t entries = ReadU32(info + kInfoColorsUsed);
  // A count of 0 stands for the full palette. With 256 entries the palette starts at 14 + 40 = 54
  // and the pixels at 54 + 256 * 4 = 1078.
  if (entries == 0) entries = layout::kTemplatePaletteEntries;
  if (entries > static_cast<std::size_t>(layout::kTemplatePaletteEntries)) {
    return Failed(DatFileError::kBadPaletteSize);
  }
  result.paletteOffset = result.infoHeaderOffset + layout::kBitmapInfoHeaderSize;
  result.paletteEntries = entries;
  // The count was limited just above, so this product is at most 1024 and cannot overflow.
  if (size - result.paletteOffset < entries * kPaletteEntryBytes) {
    return Failed(DatFileError::kTruncatedPalette);
  }

  // The pixels follow the palette; the mesh follows as many pixel bytes as the image size.
  result.pixelOffset = result.paletteOffset + entries * kPaletteEntryBytes;
  result.pixelBytes = ReadU32(info + kInfoImageSize);
  // Only a lower limit: a larger image size is accepted, and the extra bytes count as pixels,
  // which moves the start of the mesh. The least is 148 * 118 = 17464 bytes.
  if (result.pixelBytes < static_cast<std::size_t>(layout::kTemplateImageSize)) {
    return Failed(DatFileError::kBadImageSize);
  }
  // Comparing with the bytes that remain refuses even a huge declared size, where adding it to the
  // offset first could wrap on a 32-bit size.
  if (size - result.pixelOffset < result.pixelBytes) return Failed(DatFileError::kTruncatedPixels);

  result.meshOffset = result.pixelOffset + result.pixelBytes;
  result.meshBytes = size - result.meshOffset;
  // The length is tested first, so the comparison does not read past the end when few or no bytes
  // follow the pixels.
  if (result.meshBytes < kXFileHeaderBytes ||
      std::memcmp(data + result.meshOffset, "xof ", 4) != 0) {
    return Failed(DatFileError::kMissingMesh);
  }
  return result;
}

TemplatePictureInfo ReadTemplatePictureInfo(const std::uint8_t* data, const DatFileLayout& found) {
  TemplatePictureInfo picture;
  const std::uint8_t* info = data + found.infoHeaderOffset;
  platform::BITMAPINFOHEADER& header = picture.bmiHeader;
  header.biSize = ReadU32(info + kInfoSize);
  header.biWidth = ReadS32(info + kInfoWidth);
  header.biHeight = ReadS32(info + kInfoHeight);
  header.biPlanes = static_cast<platform::WORD>(ReadU16(info + kInfoPlanes));
  header.biBitCount = static_cast<platform::WORD>(ReadU16(info + kInfoBitCount));
  header.biCompression = ReadU32(info + kInfoCompression);
  header.biSizeImage = ReadU32(info + kInfoImageSize);
  header.biXPelsPerMeter = ReadS32(info + kInfoXPelsPerMeter);
  header.biYPelsPerMeter = ReadS32(info + kInfoYPelsPerMeter);
  header.biClrUsed = layout::kTemplatePaletteEntries;
  header.biClrImportant = ReadU32(info + kInfoColorsImportant);
  // The second limit keeps the writes inside bmiColors whatever count the layout carries. Entries
  // beyond the file's own count keep the value they got when picture was created.
  for (std::size_t i = 0; i < found.paletteEntries && i < std::size(picture.bmiColors); ++i) {
    const std::uint8_t* entry = data + found.paletteOffset + i * kPaletteEntryBytes;
    platform::RGBQUAD& color = picture.bmiColors[i];
    color.rgbBlue = entry[0];
    color.rgbGreen = entry[1];
    color.rgbRed = entry[2];
    color.rgbReserved = entry[3];
  }
  return picture;
}

}  // namespace quorb
