// Reading meshes from X-file data in memory: the text form ("xof 0303txt 0032"), the binary
// token form ("bin ") and both compressed forms ("tzip", "bzip"; see mszip.h), with 32- or
// 64-bit floats. The reader understands Mesh objects with their MeshVertexColors and
// MeshMaterialList (with Material children or references to top-level Materials), at the top
// level or inside Frames, whose FrameTransformMatrix it applies. Other objects are skipped.
//
// Data from outside is never trusted: every count is checked against the values actually
// present and against the limits below, every index against its range, and every read against
// the end of the data. A failure comes back as a status with a sentence for people.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "view/d3d9/d3d9_types.h"
#include "view/d3d9/d3dx_math.h"

namespace quorb::d3d9 {

// Limits on what one file may hold: far above any mesh this program draws, low enough that a
// hostile size field cannot make the reader allocate without bound.
inline constexpr std::size_t kMaxXFileBytes = std::size_t{16} << 20;  // after inflating
inline constexpr std::uint32_t kMaxXMeshVertices = 1u << 20;
inline constexpr std::uint32_t kMaxXMeshTriangles = 1u << 21;
inline constexpr std::uint32_t kMaxXFaceCorners = 1024;  // corners of one polygon face
inline constexpr int kMaxXObjectDepth = 32;              // nesting of data objects

enum class XFileStatus {
  kOk,
  kBadHeader,          // not "xof ", or an unknown version or float size
  kUnsupportedFormat,  // a format other than txt, bin, tzip, bzip
  kTooLarge,           // beyond the limits above
  kTruncated,          // the data ends inside a header, block, token or object
  kBadCompression,     // a bad MSZIP block or deflate stream
  kSyntaxError,        // tokens in an order the format does not allow
  kBadMesh,            // counts, indices or values that do not fit the mesh
  kNoMesh,             // well formed, but holds no Mesh
};
const char* XFileStatusName(XFileStatus status);

struct XColor {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

struct XMaterial {
  XColor diffuse;
  float power = 0.0f;
  XColor specular;  // alpha unused
  XColor emissive;  // alpha unused
  std::string textureFilename;
};

struct XMeshData {
  std::vector<D3DXVECTOR3> positions;
  // One per vertex when the file gives vertex colours (vertices it leaves out are white);
  // empty when it gives none.
  std::vector<D3DCOLOR> colors;
  std::vector<std::uint32_t> indices;     // three per triangle; polygons are fanned from corner 0
  std::vector<std::uint32_t> attributes;  // the material of each triangle, 0 without materials
  std::vector<XMaterial> materials;
  std::size_t fileFaceCount = 0;  // faces as the file lists them, before fanning
};

struct XFileResult {
  XFileStatus status = XFileStatus::kOk;
  std::string detail;  // what went wrong and where, for people; empty on success
  XMeshData mesh;      // all meshes of the file, merged, when status is kOk

  bool ok() const { return status == XFileStatus::kOk; }
};

XFileResult ParseXFileMesh(std::span<const std::uint8_t> data);

}  // namespace quorb::d3d9
