// The Sig decoder: hand-made streams, the picture the build makes, and headers that lie.
#include "windows/signature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quorb {
namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::COLORREF;
using platform::RGB;

constexpr COLORREF kFace = RGB(212, 208, 200);

std::uint32_t Pixel(COLORREF color) {
  return (static_cast<std::uint32_t>(platform::GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(platform::GetGValue(color)) << 8) | platform::GetBValue(color);
}

// Writes a Sig file field by field, least significant bit first.
class SigWriter {
 public:
  SigWriter(int width, int height, int runWidth = 6, int countWidth = 3, int entries = 16)
      : runWidth_(runWidth), countWidth_(countWidth) {
    header_ = {0,
               0,
               static_cast<std::uint8_t>(width),
               static_cast<std::uint8_t>(height),
               static_cast<std::uint8_t>(runWidth),
               static_cast<std::uint8_t>(countWidth),
               static_cast<std::uint8_t>(entries)};
    // Entry i lets i * 17 / 255 of the background through; one unused byte after them.
    for (int i = 0; i < entries; ++i) header_.push_back(static_cast<std::uint8_t>(i * 17));
    header_.push_back(0xEE);
  }
  SigWriter& Bits(unsigned value, int width) {
    for (int i = 0; i < width; ++i, ++bits_) {
      if (bits_ % 8 == 0) stream_.push_back(0);
      if ((value >> i) & 1u)
        stream_.back() = static_cast<std::uint8_t>(stream_.back() | 1u << (bits_ % 8));
    }
    return *this;
  }
  // One group: a background run, then the literal indices.
  SigWriter& Group(unsigned run, const std::vector<unsigned>& indices) {
    Bits(run, runWidth_);
    Bits(static_cast<unsigned>(indices.size()), countWidth_);
    for (unsigned index : indices) Bits(index, 4);
    return *this;
  }
  // The file; the bit count is the bits written unless given.
  Bytes File(int bitCount = -1) const {
    Bytes file = header_;
    const unsigned count =
        bitCount < 0 ? static_cast<unsigned>(bits_) : static_cast<unsigned>(bitCount);
    file[0] = static_cast<std::uint8_t>(count & 0xFF);
    file[1] = static_cast<std::uint8_t>(count >> 8);
    file.insert(file.end(), stream_.begin(), stream_.end());
    return file;
  }

 private:
  int runWidth_;
  int countWidth_;
  Bytes header_;
  Bytes stream_;
  std::size_t bits_ = 0;
};

SignaturePicture Decode(const Bytes& file, COLORREF background = kFace) {
  // An exact-size heap copy, so that the address sanitizer sees any read past the end.
  const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[file.size()]);
  std::copy(file.begin(), file.end(), copy.get());
  return DecodeSignature(file.empty() ? nullptr : copy.get(), file.size(), background);
}

// The palette colour of entry i of SigWriter's files.
std::uint32_t Entry(int i, COLORREF background = kFace) {
  return SignaturePaletteColor(static_cast<std::uint8_t>(i * 17), background);
}

Bytes BuiltPicture() {
  std::ifstream in(QUORB_SIGNATURE, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SignaturePalette, MixesInkAndBackgroundAndTruncates) {
  const COLORREF background = RGB(200, 100, 50);
  // (6*127 + 200*128)/255 = 103.4, (121*127 + 100*128)/255 = 110.5, (6*127 + 50*128)/255 = 28.1
  EXPECT_EQ(SignaturePaletteColor(128, background), Pixel(RGB(103, 110, 28)));
  EXPECT_EQ(SignaturePaletteColor(0, background), Pixel(RGB(6, 121, 6)));
  EXPECT_EQ(SignaturePaletteColor(255, background), Pixel(background));
  // 254/255 of white: 6 + 249*254/255 = 254.02 in red and blue, 121 + 134*254/255 = 254.47.
  EXPECT_EQ(SignaturePaletteColor(254, RGB(255, 255, 255)), Pixel(RGB(254, 254, 254)));
}

TEST(SignatureDecoder, RunsAndLiteralsFillPixelsFromTheBottomRowUp) {
  // 5 x 2: bottom row first, so pixel 0 is the bottom-left one.
  const Bytes file = SigWriter(5, 2).Group(1, {0, 3}).Group(4, {7}).File();
  const SignaturePicture picture = Decode(file);
  ASSERT_EQ(picture.width, 5);
  ASSERT_EQ(picture.height, 2);
  const std::uint32_t b = Pixel(kFace);
  const std::vector<std::uint32_t> expected = {b, Entry(0), Entry(3), b, b, b, b, Entry(7), b, b};
  EXPECT_EQ(picture.pixels, expected);
}

TEST(SignatureDecoder, ARunOf63WithNoLiteralsGoesOnIntoTheNextGroup) {
  const Bytes file = SigWriter(70, 1).Group(63, {}).Group(2, {5}).File();
  const SignaturePicture picture = Decode(file);
  ASSERT_EQ(picture.pixels.size(), 70u);
  for (int q = 0; q < 70; ++q) {
    EXPECT_EQ(picture.pixels[static_cast<std::size_t>(q)], q == 65 ? Entry(5) : Pixel(kFace)) << q;
  }
}

TEST(SignatureDecoder, AStreamThatWouldPassTheLastPixelIsCutThere) {
  // Three pixels, but the group brings one of background and seven literals, then more.
  const Bytes file = SigWriter(3, 1).Group(1, {1, 2, 4, 4, 4, 4, 4}).Group(0, {6}).File();
  const SignaturePicture picture = Decode(file);
  const std::vector<std::uint32_t> expected = {Pixel(kFace), Entry(1), Entry(2)};
  EXPECT_EQ(picture.pixels, expected);
}

TEST(SignatureDecoder, TheBitCountEndsTheStreamBeforeTheDataDoes) {
  // 9 bits are the first group (run 2, no literals); what follows is left out.
  const Bytes file = SigWriter(4, 1).Group(2, {}).Group(0, {9, 9}).File(9);
  EXPECT_EQ(Decode(file).pixels, std::vector<std::uint32_t>(4, Pixel(kFace)));
  // A field that the bit count cuts in half is not read either.
  const Bytes half = SigWriter(4, 1).Group(0, {9, 9}).File(6 + 3 + 4 + 2);
  const std::vector<std::uint32_t> expected = {Entry(9), Pixel(kFace), Pixel(kFace), Pixel(kFace)};
  EXPECT_EQ(Decode(half).pixels, expected);
}

// Headers that claim what the data does not hold: the decoder reads nothing outside the data
// (the address sanitizer checks that in CI), keeps to width x height pixels, and ends.
struct HostileCase {
  const char* name;
  Bytes file;
  int width;
  int height;
  // The pixels expected, or empty to check the size only.
  std::vector<std::uint32_t> pixels;
};

std::vector<HostileCase> HostileCases() {
  const std::uint32_t b = Pixel(kFace);
  std::vector<HostileCase> cases;
  cases.push_back({"no data at all", {}, 0, 0, {}});
  cases.push_back({"a header of six bytes", {0xFF, 0xFF, 10, 10, 6, 3}, 0, 0, {}});
  cases.push_back(
      {"a header without its alpha bytes", {0xFF, 0xFF, 3, 1, 6, 3, 16}, 3, 1, {b, b, b}});
  cases.push_back({"a bit count far beyond the data",
                   SigWriter(4, 1).Group(1, {2}).File(0xFFFF),
                   4,
                   1,
                   {b, Entry(2), b, b}});
  cases.push_back({"width zero", SigWriter(0, 9).Group(0, {1, 1, 1}).File(), 0, 9, {}});
  cases.push_back({"height zero", SigWriter(9, 0).Group(0, {1, 1, 1}).File(), 9, 0, {}});
  // N = 0: palette indices have no bits, so every literal is entry 0.
  {
    Bytes file = SigWriter(3, 1, 6, 3, 0).Bits(0, 6).Bits(2, 3).File();
    cases.push_back({"no palette entries",
                     file,
                     3,
                     1,
                     {SignaturePaletteColor(0xEE, kFace), SignaturePaletteColor(0xEE, kFace), b}});
  }
  // N = 200: 8-bit indices, the stream starting past the end of this data.
  cases.push_back({"more palette entries than the data holds",
                   Bytes{0xFF, 0xFF, 4, 4, 6, 3, 200, 0, 17, 34}, 4, 4,
                   std::vector<std::uint32_t>(16, b)});
  // N = 32: 5-bit indices; 20 and 31 name no entry of the 16 and are background.
  {
    SigWriter writer(4, 1, 6, 3, 32);
    writer.Bits(0, 6).Bits(4, 3).Bits(1, 5).Bits(20, 5).Bits(31, 5).Bits(15, 5);
    cases.push_back(
        {"indices past the sixteen entries", writer.File(), 4, 1, {Entry(1), b, b, Entry(15)}});
  }
  cases.push_back({"run and count widths zero", SigWriter(5, 5, 0, 0).Bits(0xFF, 8).File(), 5, 5,
                   std::vector<std::uint32_t>(25, b)});
  {
    // Count width zero: only runs, never a literal.
    SigWriter writer(5, 1, 6, 0);
    writer.Bits(2, 6).Bits(7, 6);
    cases.push_back({"count width zero", writer.File(), 5, 1, std::vector<std::uint32_t>(5, b)});
  }
  {
    // Run width zero: groups of literals only.
    SigWriter writer(3, 1, 0, 3);
    writer.Bits(2, 3).Bits(4, 4).Bits(5, 4).Bits(1, 3).Bits(6, 4);
    cases.push_back({"run width zero", writer.File(), 3, 1, {Entry(4), Entry(5), Entry(6)}});
  }
  {
    // A 40-bit run with every bit set is read as a huge number and ends the picture.
    SigWriter writer(6, 2, 40, 200);
    writer.Bits(0xFFFFFFFF, 32).Bits(0xFF, 8).Bits(0, 32);
    cases.push_back({"a run past 32 bits", writer.File(), 6, 2, std::vector<std::uint32_t>(12, b)});
  }
  {
    // A 200-bit run in a stream of 96 bits cannot be read at all.
    SigWriter writer(6, 2, 200, 40);
    writer.Bits(0xFFFFFFFF, 32).Bits(0xFFFFFFFF, 32).Bits(0, 32);
    cases.push_back(
        {"a run wider than the stream", writer.File(), 6, 2, std::vector<std::uint32_t>(12, b)});
  }
  {
    // A 40-bit count whose bits above 32 are set, with 0-bit indices (N = 1): a count of more
    // than four thousand million literals, cut at the picture's end.
    SigWriter writer(255, 255, 6, 40, 1);
    writer.Bits(0, 6).Bits(0xFFFFFFFF, 32).Bits(0xFF, 8);
    cases.push_back({"a count past 32 bits with 0-bit indices", writer.File(), 255, 255,
                     std::vector<std::uint32_t>(255 * 255, Entry(0))});
  }
  return cases;
}

TEST(SignatureDecoder, HostileHeadersNeverReadOutsideTheData) {
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    const SignaturePicture picture = Decode(c.file);
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.pixels.size(), static_cast<std::size_t>(c.width * c.height));
    if (!c.pixels.empty()) {
      EXPECT_EQ(picture.pixels, c.pixels);
    }
  }
}

TEST(SignatureDecoder, TheBuiltPictureIsOurFormatAt207By42) {
  const Bytes file = BuiltPicture();
  ASSERT_GT(file.size(), 24u) << QUORB_SIGNATURE;
  EXPECT_EQ(file[2], 207);
  EXPECT_EQ(file[3], 42);
  EXPECT_EQ(file[4], 6);
  EXPECT_EQ(file[5], 3);
  EXPECT_EQ(file[6], 16);
  // The stream starts at 24 and its last byte holds its last bit.
  const std::size_t bits = file[0] + 256u * file[1];
  EXPECT_EQ((bits + 7) / 8, file.size() - 24);

  const SignaturePicture picture = Decode(file, kFace);
  ASSERT_EQ(picture.width, 207);
  ASSERT_EQ(picture.height, 42);
  int ink = 0;
  int background = 0;
  for (std::uint32_t pixel : picture.pixels) {
    if (pixel == SignaturePaletteColor(0, kFace)) ++ink;
    if (pixel == Pixel(kFace)) ++background;
  }
  EXPECT_GT(ink, 150);
  EXPECT_GT(background, 207 * 42 / 2);
  // The corners are clear of ink.
  for (std::size_t q : {0u, 206u, 207u * 41u, 207u * 42u - 1u}) {
    EXPECT_EQ(picture.pixels[q], Pixel(kFace)) << q;
  }
}

TEST(SignatureDecoder, TheBuiltPictureTakesTheBackgroundItIsGiven) {
  const Bytes file = BuiltPicture();
  for (COLORREF face : {RGB(212, 208, 200), RGB(0, 0, 0), RGB(255, 255, 255), RGB(30, 60, 200)}) {
    const SignaturePicture picture = Decode(file, face);
    ASSERT_EQ(picture.pixels.size(), 207u * 42u);
    EXPECT_EQ(picture.pixels.front(), Pixel(face));
    // Every pixel is one of the 16 mixes of the ink with this background.
    for (std::uint32_t pixel : picture.pixels) {
      bool mixed = false;
      for (int i = 0; i < 16; ++i)
        mixed =
            mixed || pixel == SignaturePaletteColor(file[7 + static_cast<std::size_t>(i)], face);
      if (!mixed) {
        ADD_FAILURE() << "pixel " << std::hex << pixel << " is no palette colour";
        break;
      }
    }
  }
}

TEST(SignatureDecoder, ACutPictureKeepsWhatItHoldsAndLeavesTheRestBackground) {
  const Bytes file = BuiltPicture();
  const SignaturePicture whole = Decode(file);
  ASSERT_EQ(whole.pixels.size(), 207u * 42u);
  for (std::size_t size = 7; size < file.size(); size += 13) {
    SCOPED_TRACE("first " + std::to_string(size) + " bytes");
    const SignaturePicture cut =
        Decode(Bytes(file.begin(), file.begin() + static_cast<long>(size)));
    ASSERT_EQ(cut.pixels.size(), whole.pixels.size());
    // Up to some pixel the two agree; after it, the cut picture is background.
    std::size_t q = 0;
    while (q < cut.pixels.size() && cut.pixels[q] == whole.pixels[q]) ++q;
    for (; q < cut.pixels.size(); ++q) {
      if (cut.pixels[q] != Pixel(kFace)) {
        ADD_FAILURE() << "pixel " << q << " is neither the whole picture's nor background";
        break;
      }
    }
  }
}

}  // namespace
}  // namespace quorb
