// The DatFile resource: the Multi Views template bitmap (file header, info header, palette,
// pixels) followed by the arrow mesh as X-file data. The pieces are found from the bitmap's own
// headers, never from fixed offsets, and every size is checked against the resource's size
// before anything is read, so damaged data is refused with a reason instead of read past.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/template_picture.h"

namespace quorb {

enum class DatFileError {
  kNone,
  kMissing,                // no DatFile resource 106 in the program
  kTruncatedFileHeader,    // fewer than 14 bytes
  kNotBitmap,              // the file header does not start with "BM"
  kTruncatedInfoHeader,    // the 40-byte info header does not fit
  kUnsupportedInfoHeader,  // not a 40-byte info header
  kNotTemplatePicture,     // not 148 x 118, bottom-up, 1 plane, 8 bits, uncompressed
  kBadPaletteSize,         // more than 256 colours used
  kTruncatedPalette,
  kBadImageSize,  // the image size is smaller than 118 rows of 148 bytes
  kTruncatedPixels,
  kMissingMesh,  // nothing (or no X-file header) after the pixels
};

// What the error box says after kCannotLoadDatFile.
const char* DatFileErrorText(DatFileError error);

// Where the pieces lie, as byte offsets into the resource.
struct DatFileLayout {
  DatFileError error = DatFileError::kNone;
  std::size_t infoHeaderOffset = 0;
  std::size_t paletteOffset = 0;
  std::size_t paletteEntries = 0;  // the header's colours-used count (0 there means 256)
  std::size_t pixelOffset = 0;
  std::size_t pixelBytes = 0;  // the header's image size
  std::size_t meshOffset = 0;
  std::size_t meshBytes = 0;  // everything after the pixels
};

DatFileLayout LocateDatFile(const std::uint8_t* data, std::size_t size);

// The header and palette of a located DatFile. The palette always gets all 256 entries (those
// the file leaves out are black) and says so in biClrUsed, so the Multi Views drawing can
// rewrite entries 1 to 27 whatever count the file declares.
TemplatePictureInfo ReadTemplatePictureInfo(const std::uint8_t* data, const DatFileLayout& layout);

}  // namespace quorb
