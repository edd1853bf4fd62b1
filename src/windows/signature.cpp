#include "windows/signature.h"

#include <algorithm>
#include <limits>

#include "platform/gdi.h"
#include "platform/resources.h"

namespace quorb {
namespace {

// Header fields (all single bytes but the 16-bit bit count).
constexpr std::size_t kHeaderSize = 7;  // bit count, width, height, run width, count width, N
constexpr std::size_t kAlphaOffset = 7;

// Reads LSB-first fields from [start, end) bits of `data`; a field that would pass `end` is not
// read. Fields wider than 32 bits saturate, so a hostile width only gives a huge value.
class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t end) : data_(data), end_(end) {}

  bool Read(int width, std::uint32_t* value) {
    const std::size_t bits = static_cast<std::size_t>(width);
    if (bits > end_ - position_) return false;
    std::uint64_t result = 0;
    for (std::size_t i = 0; i < bits; ++i, ++position_) {
      const unsigned bit = (static_cast<unsigned>(data_[position_ / 8]) >> (position_ % 8)) & 1u;
      if (bit == 0) continue;
      if (i >= 32) {
        result = std::numeric_limits<std::uint32_t>::max();
      } else {
        result |= std::uint64_t{1} << i;
      }
    }
    *value = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(result, std::numeric_limits<std::uint32_t>::max()));
    return true;
  }
  bool AtEnd() const { return position_ >= end_; }

 private:
  const std::uint8_t* data_;
  std::size_t end_;
  std::size_t position_ = 0;
};

// ceil(log2(entries)): the bits of a palette index; one entry (or none) needs none.
int IndexWidth(unsigned entries) {
  int width = 0;
  while (entries > 1 && (1u << width) < entries) ++width;
  return width;
}

std::uint32_t PixelOf(platform::COLORREF color) {
  return (static_cast<std::uint32_t>(platform::GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(platform::GetGValue(color)) << 8) | platform::GetBValue(color);
}

}  // namespace

std::optional<SignaturePicture> g_signaturePixels;

std::uint32_t SignaturePaletteColor(std::uint8_t alpha, platform::COLORREF background) {
  // In whole numbers, so that truncation gives exactly the real-number result.
  const auto mix = [&](unsigned ink, unsigned back) {
    return (ink * (255u - alpha) + back * alpha) / 255u;
  };
  return (mix(platform::GetRValue(kSignatureInk), platform::GetRValue(background)) << 16) |
         (mix(platform::GetGValue(kSignatureInk), platform::GetGValue(background)) << 8) |
         mix(platform::GetBValue(kSignatureInk), platform::GetBValue(background));
}

SignaturePicture DecodeSignature(const std::uint8_t* data, std::size_t size,
                                 platform::COLORREF background) {
  SignaturePicture picture;
  if (data == nullptr || size < kHeaderSize) return picture;
  const std::size_t bitCount = data[0] | (static_cast<std::size_t>(data[1]) << 8);
  picture.width = data[2];
  picture.height = data[3];
  const int runWidth = data[4];
  const int countWidth = data[5];
  const unsigned entries = data[6];
  const int indexWidth = IndexWidth(entries);

  const std::uint32_t backgroundPixel = PixelOf(background);
  const std::size_t total =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  picture.pixels.assign(total, backgroundPixel);

  std::uint32_t palette[kSignaturePaletteSize];
  for (std::size_t i = 0; i < kSignaturePaletteSize; ++i) {
    const std::size_t at = kAlphaOffset + i;
    palette[i] = at < size ? SignaturePaletteColor(data[at], background) : backgroundPixel;
  }

  // The byte after the last alpha byte is not read; the stream starts one further on.
  const std::size_t streamOffset = kAlphaOffset + entries + 1;
  if (streamOffset >= size) return picture;
  const std::size_t available = (size - streamOffset) * 8;
  BitReader stream(data + streamOffset, std::min(bitCount, available));
  // With both widths zero a group would read nothing and never end.
  if (runWidth == 0 && countWidth == 0) return picture;

  std::size_t q = 0;
  while (!stream.AtEnd() && q < total) {
    std::uint32_t run = 0;
    if (!stream.Read(runWidth, &run)) break;
    q += std::min<std::size_t>(run, total - q);  // the pixels are background already
    if (q == total) break;
    std::uint32_t count = 0;
    if (!stream.Read(countWidth, &count)) break;
    for (std::uint32_t k = 0; k < count && q < total; ++k) {
      std::uint32_t index = 0;
      if (!stream.Read(indexWidth, &index)) return picture;
      picture.pixels[q++] = index < kSignaturePaletteSize ? palette[index] : backgroundPixel;
    }
  }
  return picture;
}

void DrawSignature(platform::HDC dc, int x, int y) {
  if (dc == nullptr) {
    g_signaturePixels.reset();
    return;
  }
  if (!g_signaturePixels) {
    const platform::HMODULE module = platform::GetModuleHandle(nullptr);
    const platform::HRSRC found = platform::FindResource(
        module, platform::MAKEINTRESOURCE(kSignatureResourceId), kSignatureResourceType);
    const void* bytes =
        found == nullptr ? nullptr : platform::LockResource(platform::LoadResource(module, found));
    const std::size_t size = bytes == nullptr ? 0 : platform::SizeofResource(module, found);
    g_signaturePixels = DecodeSignature(static_cast<const std::uint8_t*>(bytes), size,
                                        platform::GetSysColor(platform::COLOR_BTNFACE));
  }
  const SignaturePicture& picture = *g_signaturePixels;
  if (picture.width == 0 || picture.height == 0) return;

  platform::BITMAPINFO info{};
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = picture.height;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = platform::BI_RGB;
  platform::SetDIBitsToDevice(dc, x, y, static_cast<platform::DWORD>(picture.width),
                              static_cast<platform::DWORD>(picture.height), 0, 0, 0,
                              static_cast<platform::UINT>(picture.height), picture.pixels.data(),
                              &info, platform::DIB_RGB_COLORS);
}

}  // namespace quorb
