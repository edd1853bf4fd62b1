// The About window's picture: the resource "Sig" 107, in a compact format of the program's own
// (assets/signature/make_signature.cpp writes it and describes the layout). Only the alpha of
// each palette entry is stored; the colours are mixed from the green ink and the button-face
// colour of the moment the picture is decoded, so its background matches the window's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace quorb {

inline constexpr unsigned kSignatureResourceId = 107;
inline constexpr const char* kSignatureResourceType = "Sig";
inline constexpr platform::COLORREF kSignatureInk = platform::RGB(6, 121, 6);
// The palette always has this many entries, whatever the header's N says.
inline constexpr int kSignaturePaletteSize = 16;

struct SignaturePicture {
  int width = 0;
  int height = 0;
  // width x height pixels of a bottom-up 32-bit DIB (blue, green, red, unused byte; the bottom
  // row first), as 0x00RRGGBB values.
  std::vector<std::uint32_t> pixels;
};

// The palette colour for an alpha byte: (1 - alpha/255) x ink + alpha/255 x background in each
// channel, truncated; as a pixel value 0x00RRGGBB.
std::uint32_t SignaturePaletteColor(std::uint8_t alpha, platform::COLORREF background);

// Decodes `size` bytes of Sig data. Never reads outside them, whatever the header claims: a
// header shorter than 7 bytes gives an empty picture; the stream ends at the header's bit count
// or at the end of the data, whichever comes first, and a field cut by that end is dropped;
// pixels the stream does not reach stay background; a stream that would write past
// width x height pixels is cut there; an index of 16 or more (possible when N > 16) is drawn
// as background. Palette entries whose alpha byte lies outside the data are background too.
SignaturePicture DecodeSignature(const std::uint8_t* data, std::size_t size,
                                 platform::COLORREF background);

// The decoded picture: from the first DrawSignature with a device context to the one without.
extern std::optional<SignaturePicture> g_signaturePixels;

// Draws the picture with its top-left corner at (x, y) of `dc`, decoding the resource first if
// it is not decoded yet (with the button-face colour of now). A null `dc` frees the decoded
// picture instead. A missing resource draws nothing.
void DrawSignature(platform::HDC dc, int x, int y);

}  // namespace quorb
