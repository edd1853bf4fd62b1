// Locating the pieces of the DatFile resource, and refusing damaged data with its reason.
#include "shell/dat_file_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using quorb::DatFileError;
using quorb::DatFileLayout;
using quorb::LocateDatFile;

using Bytes = std::vector<std::uint8_t>;

// The build's template bitmap followed by the start of an X file, as the build assembles it.
Bytes GoodDatFile() {
  // Binary mode keeps the bytes as they are on disk; a text-mode read may translate line ends on
  // some platforms and shift the offsets the tests name.
  std::ifstream file(QUORB_TEMPLATE_BITMAP, std::ios::binary);
  Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The tests rely on the start of this text: the mesh is looked for by its first four bytes, "xof
  // ", and a mesh of 15 bytes or fewer is refused, so the text must stay longer than that.
  const std::string mesh = "xof 0303bzip0032 and the compressed mesh after it";
  bytes.insert(bytes.end(), mesh.begin(), mesh.end());
  return bytes;
}

// Overwrites four bytes in place, lowest byte first, as bitmap headers store them. The vector is
// not grown, so it must already reach at + 4.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Keeps the low 16 bits of value, lowest byte first; the planes and bit-count fields are two bytes
// wide.
void PutU16(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

DatFileLayout Locate(const Bytes& bytes) {
  return LocateDatFile(bytes.data(), bytes.size());
}

// The offsets add up from the bitmap's own sizes: 14 bytes of file header, 14 + 40 = 54 for the
// palette, 54 + 256 * 4 = 1078 for the pixels, 148 * 118 = 17464 pixel bytes, and 1078 + 17464 =
// 18542 for the mesh. A width of 148 is a multiple of 4, so the rows carry no padding.
TEST(DatFileLayout, FindsThePiecesOfTheBuiltResource) {
  const Bytes bytes = GoodDatFile();
  const DatFileLayout found = Locate(bytes);
  ASSERT_EQ(found.error, DatFileError::kNone) << quorb::DatFileErrorText(found.error);
  EXPECT_EQ(found.infoHeaderOffset, 14u);
  EXPECT_EQ(found.paletteOffset, 54u);
  EXPECT_EQ(found.paletteEntries, 256u);
  EXPECT_EQ(found.pixelOffset, 1078u);
  EXPECT_EQ(found.pixelBytes, 17464u);
  EXPECT_EQ(found.meshOffset, 18542u);
  EXPECT_EQ(found.meshBytes, bytes.size() - 18542u);
}

// The pieces come from the headers: a shorter palette moves the pixels and the mesh, and a
// larger image size moves the mesh, whatever the file header's pixel offset says.
TEST(DatFileLayout, FollowsTheHeadersRatherThanFixedOffsets) {
  Bytes bytes = GoodDatFile();
  // Keep 16 palette entries: drop the other 240 from the data.
  PutU32(bytes, 46, 16);
  // Removes 960 bytes, which is 240 entries of 4. The file header still says 1078 for the pixel
  // offset, while the pixels now start at 54 + 64 = 118.
  bytes.erase(bytes.begin() + 54 + 16 * 4, bytes.begin() + 1078);
  DatFileLayout found = Locate(bytes);
  ASSERT_EQ(found.error, DatFileError::kNone) << quorb::DatFileErrorText(found.error);
  EXPECT_EQ(found.paletteEntries, 16u);
  EXPECT_EQ(found.pixelOffset, 54u + 64u);
  EXPECT_EQ(found.meshOffset, 54u + 64u + 17464u);
  // Looks at the bytes themselves, so the expected offset is also shown to be where the mesh
  // really starts.
  EXPECT_EQ(std::memcmp(bytes.data() + found.meshOffset, "xof ", 4), 0);

  // Four more pixel bytes than the rows need: the mesh starts after them.
  bytes = GoodDatFile();
  // The size field and the inserted bytes must change together. With the field alone, the mesh
  // would be sought four bytes into its own text, at "0303", and not be recognised.
  PutU32(bytes, 34, 17468);
  bytes.insert(bytes.begin() + 18542, {0, 0, 0, 0});
  found = Locate(bytes);
  ASSERT_EQ(found.error, DatFileError::kNone) << quorb::DatFileErrorText(found.error);
  EXPECT_EQ(found.meshOffset, 18546u);
}

struct Damage {
  const char* name;
  // Edits a good resource in place; it may change fields or the length.
  std::function<void(Bytes&)> apply;
  DatFileError expected;
};

TEST(DatFileLayout, RefusesDamagedDataWithItsReason) {
  // Offsets are those of the bitmap headers: 14 info size, 18 width, 22 height, 26 planes, 28 bits
  // per pixel, 30 compression, 34 image size, 46 colours used. The cuts land inside the part they
  // name: 30 bytes hold 16 of the 40 info header bytes, 9000 ends among the pixels. The size
  // 0xFFFFFFF0 guards the bounds check against wrapping: 1078 plus it is 1062 in 32 bits, which
  // would look as if it fitted.
  const std::vector<Damage> cases = {
      {"empty", [](Bytes& b) { b.clear(); }, DatFileError::kTruncatedFileHeader},
      {"truncated file header", [](Bytes& b) { b.resize(10); }, DatFileError::kTruncatedFileHeader},
      {"no BM", [](Bytes& b) { b[0] = 'X'; }, DatFileError::kNotBitmap},
      {"truncated info header", [](Bytes& b) { b.resize(30); }, DatFileError::kTruncatedInfoHeader},
      {"12-byte info header", [](Bytes& b) { PutU32(b, 14, 12); },
       DatFileError::kUnsupportedInfoHeader},
      {"124-byte info header", [](Bytes& b) { PutU32(b, 14, 124); },
       DatFileError::kUnsupportedInfoHeader},
      {"other width", [](Bytes& b) { PutU32(b, 18, 100); }, DatFileError::kNotTemplatePicture},
      {"top-down rows", [](Bytes& b) { PutU32(b, 22, static_cast<std::uint32_t>(-118)); },
       DatFileError::kNotTemplatePicture},
      {"two planes", [](Bytes& b) { PutU16(b, 26, 2); }, DatFileError::kNotTemplatePicture},
      {"24 bits", [](Bytes& b) { PutU16(b, 28, 24); }, DatFileError::kNotTemplatePicture},
      {"run-length compressed", [](Bytes& b) { PutU32(b, 30, 1); },
       DatFileError::kNotTemplatePicture},
      {"300 colours", [](Bytes& b) { PutU32(b, 46, 300); }, DatFileError::kBadPaletteSize},
      {"huge colour count", [](Bytes& b) { PutU32(b, 46, 0xFFFFFFFFu); },
       DatFileError::kBadPaletteSize},
      {"truncated palette", [](Bytes& b) { b.resize(54 + 500); }, DatFileError::kTruncatedPalette},
      {"image size too small", [](Bytes& b) { PutU32(b, 34, 100); }, DatFileError::kBadImageSize},
      {"image size zero", [](Bytes& b) { PutU32(b, 34, 0); }, DatFileError::kBadImageSize},
      {"image size past the end", [](Bytes& b) { PutU32(b, 34, 0xFFFFFFF0u); },
       DatFileError::kTruncatedPixels},
      {"truncated pixels", [](Bytes& b) { b.resize(9000); }, DatFileError::kTruncatedPixels},
      {"no mesh", [](Bytes& b) { b.resize(18542); }, DatFileError::kMissingMesh},
      {"short mesh", [](Bytes& b) { b.resize(18542 + 8); }, DatFileError::kMissingMesh},
      {"mesh not an X file", [](Bytes& b) { b[18542] = 'y'; }, DatFileError::kMissingMesh},
  };
  for (const Damage& damage : cases) {
    // A fresh copy for every case, so one damage cannot hide behind another.
    Bytes bytes = GoodDatFile();
    damage.apply(bytes);
    EXPECT_EQ(Locate(bytes).error, damage.expected)
        << damage.name << ": got \"" << quorb::DatFileErrorText(Locate(bytes).error) << "\"";
  }
  // A null pointer has its own reason, apart from the empty but present data of the first case.
  EXPECT_EQ(LocateDatFile(nullptr, 0).error, DatFileError::kMissing);
}

// Every cut of the resource is refused (the sanitizer builds also see that no cut is read past).
TEST(DatFileLayout, EveryTruncationIsRefused) {
  const Bytes full = GoodDatFile();
  // The last cut, 18542 + 15 bytes, has the whole picture and an intact "xof " but one byte less
  // than the 16 the mesh needs.
  for (std::size_t size = 0; size < 18542 + 16; ++size) {
    // A vector of exactly this size, not a smaller count over the full data, makes the allocation
    // end with the cut, so a read beyond it can be noticed.
    const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
    ASSERT_NE(Locate(cut).error, DatFileError::kNone) << "cut at " << size;
  }
}

TEST(DatFileLayout, ReadsTheHeaderAndTheWholePalette) {
  Bytes bytes = GoodDatFile();
  PutU32(bytes, 46, 16);
  bytes.erase(bytes.begin() + 54 + 16 * 4, bytes.begin() + 1078);
  // Palette entries are four bytes in the order blue, green, red, reserved, so the red of entry 3
  // is at 54 + 12 + 2 = 68.
  bytes[54 + 4 * 3 + 2] = 0x7F;  // red of entry 3
  const DatFileLayout found = Locate(bytes);
  ASSERT_EQ(found.error, DatFileError::kNone);
  // Takes the offsets from found, which is why the error is asserted first.
  const quorb::TemplatePictureInfo info = quorb::ReadTemplatePictureInfo(bytes.data(), found);
  EXPECT_EQ(info.bmiHeader.biWidth, 148);
  EXPECT_EQ(info.bmiHeader.biHeight, 118);
  EXPECT_EQ(info.bmiHeader.biBitCount, 8);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 17464u);
  EXPECT_EQ(info.bmiHeader.biClrUsed, 256u);  // all entries present in the copy
  EXPECT_EQ(info.bmiColors[3].rgbRed, 0x7F);
  EXPECT_EQ(info.bmiColors[200].rgbRed, 0);  // beyond the file's 16: black
  EXPECT_EQ(info.bmiColors[200].rgbBlue, 0);
}

}  // namespace
