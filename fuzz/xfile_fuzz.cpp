// Feeds arbitrary bytes to the X-file mesh reader. Whatever the data, the reader must return
// without a crash, a sanitizer report or a read outside the input; when it accepts the data,
// the mesh must hold together (indices within the vertices, one attribute per triangle, every
// attribute naming a material when there are materials, one colour per vertex or none).
#include <cstddef>
#include <cstdint>
#include <span>

#include "view/d3d9/xfile_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quorb::d3d9::ParseXFileMesh;
  const quorb::d3d9::XFileResult result = ParseXFileMesh(std::span<const std::uint8_t>(data, size));
  if (!result.ok()) {
    if (result.detail.empty()) __builtin_trap();  // every refusal says why
    return 0;
  }
  const quorb::d3d9::XMeshData& mesh = result.mesh;
  if (mesh.indices.size() != 3 * mesh.attributes.size()) __builtin_trap();
  for (std::uint32_t index : mesh.indices) {
    if (index >= mesh.positions.size()) __builtin_trap();
  }
  for (std::uint32_t attribute : mesh.attributes) {
    if (!mesh.materials.empty() && attribute >= mesh.materials.size()) __builtin_trap();
    if (mesh.materials.empty() && attribute != 0) __builtin_trap();
  }
  if (!mesh.colors.empty() && mesh.colors.size() != mesh.positions.size()) __builtin_trap();
  return 0;
}
