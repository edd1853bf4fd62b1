// Feeds arbitrary bytes to the DatFile locator. Whatever the data, it must return without a
// crash, a sanitizer report or a read outside the input; when it accepts the data, the pieces
// it found must lie inside the data, one after the other, and the picture's header and palette
// must read from them.
#include <cstddef>
#include <cstdint>

#include "shell/dat_file_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quorb::DatFileLayout found = quorb::LocateDatFile(data, size);
  if (quorb::DatFileErrorText(found.error) == nullptr) __builtin_trap();
  if (found.error != quorb::DatFileError::kNone) return 0;
  if (found.paletteOffset != found.infoHeaderOffset + 40) __builtin_trap();
  if (found.paletteEntries == 0 || found.paletteEntries > 256) __builtin_trap();
  if (found.pixelOffset != found.paletteOffset + 4 * found.paletteEntries) __builtin_trap();
  if (found.pixelBytes < 17464) __builtin_trap();
  if (found.meshOffset != found.pixelOffset + found.pixelBytes) __builtin_trap();
  if (found.meshOffset + found.meshBytes != size || found.meshBytes < 16) __builtin_trap();
  const quorb::TemplatePictureInfo info = quorb::ReadTemplatePictureInfo(data, found);
  if (info.bmiHeader.biWidth != 148 || info.bmiHeader.biHeight != 118) __builtin_trap();
  return 0;
}
