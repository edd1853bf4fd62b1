// The D3DX-like mesh: triangles in system memory with one material (attribute) per face, drawn
// subset by subset through the device, and loaded from X-file data in memory (xfile_reader.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/d3d9/d3d9_types.h"
#include "view/d3d9/d3dx_math.h"
#include "view/d3d9/device.h"
#include "view/d3d9/xfile_reader.h"

namespace quorb::d3d9 {

// Mesh creation options. Meshes always live in system memory here; only D3DXMESH_32BIT changes
// anything (32-bit indices instead of 16-bit ones).
inline constexpr std::uint32_t D3DXMESH_32BIT = 0x001;
inline constexpr std::uint32_t D3DXMESH_SYSTEMMEM = 0x110;
inline constexpr std::uint32_t D3DXMESH_MANAGED = 0x220;

struct D3DCOLORVALUE {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct D3DMATERIAL9 {
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Ambient;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Emissive;
  float Power = 0.0f;
};

struct D3DXMATERIAL {
  D3DMATERIAL9 MatD3D;
  const char* pTextureFilename = nullptr;  // null when the material has no texture
};

struct D3DXATTRIBUTERANGE {
  std::uint32_t AttribId = 0;
  std::uint32_t FaceStart = 0;
  std::uint32_t FaceCount = 0;
  std::uint32_t VertexStart = 0;
  std::uint32_t VertexCount = 0;
};

// A block of memory handed out by a loader (here: the materials of a mesh).
class ID3DXBuffer : public RefCounted {
 public:
  void* GetBufferPointer() { return bytes_.empty() ? nullptr : bytes_.data(); }
  std::uint32_t GetBufferSize() const { return static_cast<std::uint32_t>(bytes_.size()); }

 private:
  friend class MeshBuilder;
  ID3DXBuffer() = default;
  std::vector<unsigned char> bytes_;
  std::vector<std::string> strings_;  // texture names the materials point at
};

class ID3DXMesh : public RefCounted {
 public:
  // Vertices as the mesh keeps them: position, then an ARGB colour (white where the file gave
  // none), i.e. D3DFVF_XYZ | D3DFVF_DIFFUSE, 16 bytes.
  struct Vertex {
    float x, y, z;
    D3DCOLOR color;
  };

  // Draws the triangles whose attribute is attributeId, with the device's current transforms
  // and states. The device's vertex format becomes the mesh's, as a subset draw always sets it.
  HRESULT DrawSubset(std::uint32_t attributeId);

  std::uint32_t GetNumFaces() const { return static_cast<std::uint32_t>(attributes_.size()); }
  std::uint32_t GetNumVertices() const { return static_cast<std::uint32_t>(vertices_.size()); }
  std::uint32_t GetFVF() const { return D3DFVF_XYZ | D3DFVF_DIFFUSE; }
  std::uint32_t GetNumBytesPerVertex() const { return sizeof(Vertex); }
  std::uint32_t GetOptions() const { return options_; }
  HRESULT GetDevice(IDirect3DDevice9** device);
  // Triangles are kept sorted by attribute; one range per attribute present.
  HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, std::uint32_t* size) const;

  // The buffers in place (the flags are accepted and ignored); Unlock is a formality.
  HRESULT LockVertexBuffer(std::uint32_t flags, void** data);
  HRESULT UnlockVertexBuffer() { return D3D_OK; }
  // 16-bit indices, or 32-bit ones with D3DXMESH_32BIT; three per face.
  HRESULT LockIndexBuffer(std::uint32_t flags, void** data);
  HRESULT UnlockIndexBuffer() { return D3D_OK; }
  HRESULT LockAttributeBuffer(std::uint32_t flags, std::uint32_t** data);
  HRESULT UnlockAttributeBuffer() { return D3D_OK; }

 private:
  friend class MeshBuilder;
  ID3DXMesh(IDirect3DDevice9* device, std::uint32_t options);
  ~ID3DXMesh() override;

  IDirect3DDevice9* device_;
  std::uint32_t options_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint16_t> indices16_;
  std::vector<std::uint32_t> indices32_;
  std::vector<std::uint32_t> attributes_;
  std::vector<D3DXATTRIBUTERANGE> ranges_;
};

// What a load failure of each kind returns.
HRESULT XFileStatusToResult(XFileStatus status);

// Loads every mesh of the X data, merged into one. Adjacency and effect instances are not
// produced: their pointers, when given, receive null. The materials, when asked for, come as a
// buffer of D3DXMATERIAL (numMaterials of them, none when the file has no MeshMaterialList).
// Fails with D3DXERR_INVALIDDATA for data that cannot be read (ParseXFileMesh tells why),
// D3DXERR_LOADEDMESHASNODATA for a file without faces and D3DXERR_INVALIDMESH for one with
// more vertices than 16-bit indices reach (without D3DXMESH_32BIT).
HRESULT D3DXLoadMeshFromXInMemory(const void* memory, std::uint32_t sizeOfMemory,
                                  std::uint32_t options, IDirect3DDevice9* device,
                                  ID3DXBuffer** adjacency, ID3DXBuffer** materials,
                                  ID3DXBuffer** effectInstances, std::uint32_t* numMaterials,
                                  ID3DXMesh** mesh);

}  // namespace quorb::d3d9
