/*
 * Turns the embedded resource into the global pointers that the drawing code and InitDevice read.
 * LocateDatFile vets the bytes and supplies the offsets; the picture is copied, while the mesh
 * pointer refers straight into the resource. It has to run before InitDevice, which builds the
 * arrow mesh from that data.
 */
#include "shell/dat_file.h"

#include <vector>

#include "platform/resources.h"
#include "shell/shell.h"
#include "state/program_objects.h"

namespace quorb {

namespace {

// The writable copy of the picture that the Multi Views drawing recolours.
TemplatePictureInfo g_templateCopy;
// g_templatePixels points into this vector, so resizing it elsewhere would leave that pointer
// dangling.
std::vector<std::uint8_t> g_templatePixelCopy;

}  // namespace

DatFileError LoadDatFile() {
  // Cleared first, so that an early return leaves no pointers from a previous load.
  g_templateHeader = nullptr;
  g_templatePixels = nullptr;
  g_arrowMeshData = nullptr;
  g_arrowMeshSize = 0;

  const platform::HRSRC resource = platform::FindResource(
      g_instance, platform::MAKEINTRESOURCE(kDatFileResource), kDatFileResourceType);
  if (resource == nullptr) return DatFileError::kMissing;
  const platform::HGLOBAL loaded = platform::LoadResource(g_instance, resource);
  const auto* data = static_cast<const std::uint8_t*>(platform::LockResource(loaded));
  const std::size_t size = platform::SizeofResource(g_instance, resource);
  const DatFileLayout found = LocateDatFile(data, size);
  if (found.error != DatFileError::kNone) return found.error;

  g_templateCopy = ReadTemplatePictureInfo(data, found);
  const std::uint8_t* pixels = data + found.pixelOffset;
  g_templatePixelCopy.assign(pixels, pixels + found.pixelBytes);

  g_templateHeader = &g_templateCopy;
  g_templatePixels = g_templatePixelCopy.data();
  g_arrowMeshData = data + found.meshOffset;
  g_arrowMeshSize = found.meshBytes;
  return DatFileError::kNone;
}

}  // namespace quorb
