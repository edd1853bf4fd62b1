/*
 * Turns X-file bytes into a mesh that can be drawn one material at a time. The load function
 * validates its arguments, has the bytes parsed, and hands the result to a builder that groups the
 * triangles by attribute and records one range per group. Drawing then looks up a range and passes
 * the matching slice of the index array, with all the vertices, straight from system memory to the
 * device. The range table ties the two halves together: it is filled during the build and read by
 * every subset draw.
 */
#include "view/d3d9/d3dx_mesh.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace quorb::d3d9 {

// Fills the private members of the mesh and the buffer as their friend. It checks nothing itself:
// there must be three indices per attribute, and colors must be empty or hold one entry per
// position.
class MeshBuilder {
 public:
  static ID3DXMesh* Build(IDirect3DDevice9* device, std::uint32_t options, const XMeshData& data) {
    auto* mesh = new ID3DXMesh(device, options);
    mesh->vertices_.reserve(data.positions.size());
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
      const D3DXVECTOR3& p = data.positions[i];
      mesh->vertices_.push_back(
          {p.x, p.y, p.z, data.colors.empty() ? 0xFFFFFFFFu : data.colors[i]});
    }
    // Stable order by attribute keeps the file's order within each subset.
    const std::size_t triangles = data.attributes.size();
    // Sorts triangle numbers rather than the triangles, so indices and attributes can be read in
    // the same new order. Attributes {1, 0, 1} give the order {1, 0, 2}.
    std::vector<std::uint32_t> order(triangles);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return data.attributes[a] < data.attributes[b];
    });
    const bool wide = (options & D3DXMESH_32BIT) != 0;
    for (std::uint32_t t : order) {
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t index = data.indices[3 * std::size_t{t} + static_cast<std::size_t>(k)];
        if (wide) {
          mesh->indices32_.push_back(index);
        } else {
          // The narrowing keeps the value because the loader refuses 16-bit meshes with more than
          // 65535 vertices.
          mesh->indices16_.push_back(static_cast<std::uint16_t>(index));
        }
      }
      const std::uint32_t attribute = data.attributes[t];
      mesh->attributes_.push_back(attribute);
      // A change of attribute opens a new range at the face just added; since the faces are
      // sorted, no attribute gets a second range. Sorted attributes {0, 1, 1} give face start 0
      // with count 1, then face start 1 with count 2. The vertex span is the whole vertex array,
      // not narrowed to the subset.
      if (mesh->ranges_.empty() || mesh->ranges_.back().AttribId != attribute) {
        mesh->ranges_.push_back({attribute,
                                 static_cast<std::uint32_t>(mesh->attributes_.size() - 1), 0, 0,
                                 static_cast<std::uint32_t>(mesh->vertices_.size())});
      }
      ++mesh->ranges_.back().FaceCount;
    }
    return mesh;
  }

  static ID3DXBuffer* Materials(const std::vector<XMaterial>& materials) {
    auto* buffer = new ID3DXBuffer();
    buffer->bytes_.resize(materials.size() * sizeof(D3DXMATERIAL));
    // The reserve is essential: the materials keep c_str() pointers into these strings, and a
    // reallocation while adding more could leave them dangling. The pointers last only as long as
    // the buffer object.
    buffer->strings_.reserve(materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) {
      const XMaterial& m = materials[i];
      D3DXMATERIAL out;
      out.MatD3D.Diffuse = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
      // The X format gives no ambient colour; the diffuse one stands in, as loaders customarily do.
      out.MatD3D.Ambient = out.MatD3D.Diffuse;
      out.MatD3D.Specular = {m.specular.r, m.specular.g, m.specular.b, 1.0f};
      out.MatD3D.Emissive = {m.emissive.r, m.emissive.g, m.emissive.b, 1.0f};
      out.MatD3D.Power = m.power;
      buffer->strings_.push_back(m.textureFilename);
      out.pTextureFilename = m.textureFilename.empty() ? nullptr : buffer->strings_.back().c_str();
      std::memcpy(buffer->bytes_.data() + i * sizeof(D3DXMATERIAL), &out, sizeof out);
    }
    return buffer;
  }
};

ID3DXMesh::ID3DXMesh(IDirect3DDevice9* device, std::uint32_t options)
    : device_(device), options_(options) {
  // The mesh holds its own reference to the device, given back in the destructor, so device_ stays
  // usable for drawing.
  device_->AddRef();
}

ID3DXMesh::~ID3DXMesh() {
  device_->Release();
}

HRESULT ID3DXMesh::GetDevice(IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  // This reference belongs to the caller, who must release it.
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

HRESULT ID3DXMesh::GetAttributeTable(D3DXATTRIBUTERANGE* table, std::uint32_t* size) const {
  if (!size) return D3DERR_INVALIDCALL;
  // A null table asks for the count alone. The incoming *size is not read as a capacity, so the
  // table must have room for every range.
  if (table) std::copy(ranges_.begin(), ranges_.end(), table);
  *size = static_cast<std::uint32_t>(ranges_.size());
  return D3D_OK;
}

HRESULT ID3DXMesh::LockVertexBuffer(std::uint32_t flags, void** data) {
  (void)flags;
  if (!data) return D3DERR_INVALIDCALL;
  *data = vertices_.data();
  return D3D_OK;
}

// Build fills just one of the two index vectors, so the option bit that chose it must also choose
// the pointer here.
HRESULT ID3DXMesh::LockIndexBuffer(std::uint32_t flags, void** data) {
  (void)flags;
  if (!data) return D3DERR_INVALIDCALL;
  *data = (options_ & D3DXMESH_32BIT) ? static_cast<void*>(indices32_.data())
                                      : static_cast<void*>(indices16_.data());
  return D3D_OK;
}

HRESULT ID3DXMesh::LockAttributeBuffer(std::uint32_t flags, std::uint32_t** data) {
  (void)flags;
  if (!data) return D3DERR_INVALIDCALL;
  *data = attributes_.data();
  return D3D_OK;
}

HRESULT ID3DXMesh::DrawSubset(std::uint32_t attributeId) {
  const auto range = std::find_if(ranges_.begin(), ranges_.end(), [&](const D3DXATTRIBUTERANGE& r) {
    return r.AttribId == attributeId;
  });
  if (range == ranges_.end()) return D3D_OK;  // no faces carry that attribute
  device_->SetFVF(GetFVF());
  const bool wide = (options_ & D3DXMESH_32BIT) != 0;
  // FaceStart counts triangles, hence the factor of three: a range starting at face 2 begins at
  // index 6. The indices still count from the first vertex, so the full vertex array goes with
  // them.
  const void* indices =
      wide ? static_cast<const void*>(indices32_.data() + 3 * std::size_t{range->FaceStart})
           : static_cast<const void*>(indices16_.data() + 3 * std::size_t{range->FaceStart});
  return device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, GetNumVertices(), range->FaceCount,
                                         indices, wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                         vertices_.data(), sizeof(Vertex));
}

HRESULT XFileStatusToResult(XFileStatus status) {
  switch (status) {
    case XFileStatus::kOk:
      return D3D_OK;
    case XFileStatus::kNoMesh:
      return D3DXERR_LOADEDMESHASNODATA;
    default:
      return D3DXERR_INVALIDDATA;
  }
}

HRESULT D3DXLoadMeshFromXInMemory(const void* memory, std::uint32_t sizeOfMemory,
                                  std::uint32_t options, IDirect3DDevice9* device,
                                  ID3DXBuffer** adjacency, ID3DXBuffer** materials,
                                  ID3DXBuffer** effectInstances, std::uint32_t* numMaterials,
                                  ID3DXMesh** mesh) {
  // The optional outputs are cleared before any check, so a failed call leaves them null or zero
  // instead of stale.
  if (adjacency) *adjacency = nullptr;
  if (materials) *materials = nullptr;
  if (effectInstances) *effectInstances = nullptr;
  if (numMaterials) *numMaterials = 0;
  if (!mesh) return D3DERR_INVALIDCALL;
  *mesh = nullptr;
  if (!memory || !device) return D3DERR_INVALIDCALL;

  const XFileResult file = ParseXFileMesh(
      std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(memory), sizeOfMemory));
  if (!file.ok()) return XFileStatusToResult(file.status);
  if (file.mesh.attributes.empty()) return D3DXERR_LOADEDMESHASNODATA;
  // Exactly 65535 vertices still pass, with 65534 as the highest index; 65536 are refused. Build's
  // cast to 16 bits depends on this check coming first.
  if (!(options & D3DXMESH_32BIT) &&
      file.mesh.positions.size() > std::numeric_limits<std::uint16_t>::max()) {
    return D3DXERR_INVALIDMESH;
  }
  *mesh = MeshBuilder::Build(device, options, file.mesh);
  if (numMaterials) *numMaterials = static_cast<std::uint32_t>(file.mesh.materials.size());
  // With no materials the caller still receives a buffer object, of size zero and with a null data
  // pointer.
  if (materials) *materials = MeshBuilder::Materials(file.mesh.materials);
  return D3D_OK;
}

}  // namespace quorb::d3d9
