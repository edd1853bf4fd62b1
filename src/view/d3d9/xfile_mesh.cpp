// The meshes out of the object tree: vertices, faces fanned into triangles, vertex colours and
// materials, each count and index checked against what the object holds.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "view/d3d9/d3dx_math.h"
#include "view/d3d9/detail/xfile_objects.h"

namespace quorb::d3d9::xfile {

namespace {

// Reads an object's numbers in order, checking each against what it must be.
class Values {
 public:
  // Keeps a reference to the object, which must outlive this reader. Each Values starts again at
  // the object's first number.
  Values(const XObject& object, Failure* failure) : object_(object), failure_(failure) {}

  // The limit itself is allowed, unlike the bound in Index: a limit of 1024 accepts 1024.
  bool Count(std::uint32_t limit, const char* what, std::uint32_t* out) {
    double value = 0.0;
    if (!Take(what, &value)) return false;
    // The negated comparison also catches NaN, for which value >= 0.0 is false. Fractions fail the
    // floor test and infinity fails the limit, so the cast below is exact.
    if (!(value >= 0.0) || value != std::floor(value) || value > static_cast<double>(limit)) {
      return Bad(std::string(what) + " is not a count from 0 to " + std::to_string(limit));
    }
    *out = static_cast<std::uint32_t>(value);
    return true;
  }

  bool Index(std::uint32_t bound, const char* what, std::uint32_t* out) {
    double value = 0.0;
    if (!Take(what, &value)) return false;
    // The bound is exclusive, so with a bound of 8 the largest index is 7, and a bound of 0
    // refuses any index.
    if (!(value >= 0.0) || value != std::floor(value) || value >= static_cast<double>(bound)) {
      return Bad(std::string(what) + " is outside 0 to " + std::to_string(bound) + " (exclusive)");
    }
    *out = static_cast<std::uint32_t>(value);
    return true;
  }

  bool Float(const char* what, float* out) {
    double value = 0.0;
    if (!Take(what, &value)) return false;
    const float f = static_cast<float>(value);
    // The check is on the narrowed value: a double such as 1e300 is finite but becomes infinite as
    // a float.
    if (!std::isfinite(f)) return Bad(std::string(what) + " is not a finite number");
    *out = f;
    return true;
  }

  bool Color(const char* what, bool withAlpha, XColor* out) {
    // The && chain reads the channels in file order and stops at the first failure. Without
    // withAlpha no fourth number is consumed and out->a keeps its value, 1 for a fresh XColor.
    return Float(what, &out->r) && Float(what, &out->g) && Float(what, &out->b) &&
           (!withAlpha || Float(what, &out->a));
  }

  // Whether the numbers want at least `count` more of `width` values each (cheap check before
  // a loop, so that a huge count is refused before anything is allocated for it).
  bool Holds(std::uint64_t count, std::uint64_t width, const char* what) {
    // The product is formed in 64 bits, so 32-bit counts with these small widths cannot overflow.
    // Take never moves next_ past the size, so the subtraction cannot wrap.
    if (count * width > object_.numbers.size() - next_) {
      return Bad(std::string(what) + " promise more values than " + object_.type + " holds");
    }
    return true;
  }

  // Call this after the last read. Leftover numbers mean the counts and the data disagree, so the
  // object is refused rather than partly used.
  bool Finish() {
    if (next_ != object_.numbers.size()) {
      return Bad(object_.type + " holds more values than its counts call for");
    }
    return true;
  }

 private:
  bool Take(const char* what, double* value) {
    if (next_ >= object_.numbers.size()) {
      return Bad(object_.type + " ends before " + what);
    }
    *value = object_.numbers[next_++];
    return true;
  }

  bool Bad(std::string detail) {
    const std::string where =
        object_.name.empty() ? object_.type : object_.type + " " + object_.name;
    return failure_->Set(XFileStatus::kBadMesh, where + ": " + detail);
  }

  const XObject& object_;
  Failure* failure_;
  std::size_t next_ = 0;
};

// Consumes exactly 11 numbers: four for the face colour, one for the power, and three each for the
// specular and emissive colours.
bool ReadMaterial(const XObject& object, Failure* failure, XMaterial* material) {
  Values values(object, failure);
  if (!values.Color("the face colour", true, &material->diffuse) ||
      !values.Float("the power", &material->power) ||
      !values.Color("the specular colour", false, &material->specular) ||
      !values.Color("the emissive colour", false, &material->emissive) || !values.Finish()) {
    return false;
  }
  for (const XObject& child : object.children) {
    if (child.type == "TextureFilename" && !child.strings.empty()) {
      // Only the first string of a TextureFilename is used, and a later such child replaces the
      // name from an earlier one.
      material->textureFilename = child.strings.front();
    }
  }
  return true;
}

// Named Materials anywhere in the file, the first of each name, for references to them.
void IndexMaterials(const std::vector<XObject>& objects,
                    std::unordered_map<std::string, const XObject*>* index) {
  for (const XObject& object : objects) {
    if (object.type == "Material" && !object.name.empty()) index->emplace(object.name, &object);
    // The recursion is as deep as the tree, which the parser keeps within kMaxXObjectDepth.
    IndexMaterials(object.children, index);
  }
}

// Walks the object tree and appends each mesh to one shared XMeshData. Indices in the file count
// from the start of their own mesh, so each method shifts them by what earlier meshes already
// added.
class MeshCollector {
 public:
  MeshCollector(const std::vector<XObject>& file, Failure* failure, XMeshData* out)
      : failure_(failure), out_(out) {
    IndexMaterials(file, &namedMaterials_);
  }

  // Descends only through Frames. A Mesh or Material inside some other kind of object is not
  // visited here, though IndexMaterials still finds the Material by name.
  bool Collect(const std::vector<XObject>& objects, const D3DXMATRIX& transform) {
    for (const XObject& object : objects) {
      if (object.type == "Mesh") {
        if (!AddMesh(object, transform)) return false;
      } else if (object.type == "Frame") {
        D3DXMATRIX frame = transform;
        // All children are searched for the matrix before any is collected, so a matrix written
        // after the frame's meshes still applies to them. A frame without one passes on its
        // parent's transform.
        for (const XObject& child : object.children) {
          if (child.type != "FrameTransformMatrix") continue;
          // The frame's matrix places its contents in the parent's space: applied first.
          Values values(child, failure_);
          D3DXMATRIX local;
          for (int i = 0; i < 16; ++i) {
            // Fills the matrix row by row: number 0 goes to m[0][0], number 7 to m[1][3] and
            // number 12 to m[3][0].
            if (!values.Float("the frame matrix", &local.m[i / 4][i % 4])) return false;
          }
          if (!values.Finish()) return false;
          // Starts from the parent's transform each time, so with several matrices in a frame the
          // last one counts and they do not accumulate.
          D3DXMatrixMultiply(&frame, &local, &transform);
        }
        if (!Collect(object.children, frame)) return false;
      }
    }
    return true;
  }

  int meshes() const { return meshes_; }

 private:
  // Reads the numbers in the order the object stores them: vertices, then faces. Child objects
  // come last because colours need the vertex range and materials need the triangles of each face.
  bool AddMesh(const XObject& mesh, const D3DXMATRIX& transform) {
    ++meshes_;
    Values values(mesh, failure_);
    std::uint32_t vertexCount, faceCount;
    // Holds runs before the loop, at three numbers per vertex: a count of 8 needs 24 numbers still
    // unread.
    if (!values.Count(kMaxXMeshVertices, "the vertex count", &vertexCount) ||
        !values.Holds(vertexCount, 3, "the vertices")) {
      return false;
    }
    const std::size_t firstVertex = out_->positions.size();
    // The limit covers all meshes together. It also keeps firstVertex + index within 32 bits when
    // the indices are written below.
    if (firstVertex + vertexCount > kMaxXMeshVertices) {
      return failure_->Set(XFileStatus::kTooLarge, "the meshes have too many vertices");
    }
    // With an identity transform the positions are stored exactly as read.
    const bool identity = D3DXMatrixIsIdentity(&transform);
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
      D3DXVECTOR3 p;
      if (!values.Float("a vertex", &p.x) || !values.Float("a vertex", &p.y) ||
          !values.Float("a vertex", &p.z)) {
        return false;
      }
      if (!identity) D3DXVec3TransformCoord(&p, &p, &transform);
      out_->positions.push_back(p);
    }

    // The smallest face takes four numbers, its corner count and three indices, so fewer than 4 *
    // faceCount numbers cannot be enough. This bounds trianglesPerFace before it is allocated.
    if (!values.Count(kMaxXMeshTriangles, "the face count", &faceCount) ||
        !values.Holds(faceCount, 4, "the faces")) {
      return false;
    }
    // attributes has one entry per triangle, so its size is the running triangle count.
    // ReadMaterialList later starts writing from here.
    const std::size_t firstTriangle = out_->attributes.size();
    std::vector<std::uint32_t> trianglesPerFace(faceCount);
    std::vector<std::uint32_t> corners;
    for (std::uint32_t f = 0; f < faceCount; ++f) {
      std::uint32_t cornerCount;
      if (!values.Count(kMaxXFaceCorners, "a face's corner count", &cornerCount)) return false;
      // Must come before the uses of cornerCount - 2, which would wrap for an unsigned count of 0
      // or 1.
      if (cornerCount < 3) {
        return failure_->Set(XFileStatus::kBadMesh, "Mesh: a face has fewer than 3 corners");
      }
      corners.resize(cornerCount);
      for (std::uint32_t& c : corners) {
        if (!values.Index(vertexCount, "a face's vertex index", &c)) return false;
      }
      if (out_->attributes.size() + cornerCount - 2 > kMaxXMeshTriangles) {
        return failure_->Set(XFileStatus::kTooLarge, "the meshes have too many triangles");
      }
      // Corner 0 is shared by all triangles of the face. Five corners give (0,1,2), (0,2,3) and
      // (0,3,4), that is cornerCount - 2 = 3 triangles.
      for (std::uint32_t k = 1; k + 1 < cornerCount; ++k) {
        const auto base = static_cast<std::uint32_t>(firstVertex);
        out_->indices.insert(out_->indices.end(),
                             {base + corners[0], base + corners[k], base + corners[k + 1]});
        // Material 0 is a placeholder that keeps attributes in step with indices; ReadMaterialList
        // overwrites it if the mesh has a list.
        out_->attributes.push_back(0);
      }
      // Material lists are per face, so the number of triangles each face became is kept to spread
      // its material over them.
      trianglesPerFace[f] = cornerCount - 2;
    }
    if (!values.Finish()) return false;
    out_->fileFaceCount += faceCount;

    for (const XObject& child : mesh.children) {
      if (child.type == "MeshVertexColors") {
        if (!ReadVertexColors(child, firstVertex, vertexCount)) return false;
      } else if (child.type == "MeshMaterialList") {
        if (!ReadMaterialList(child, faceCount, trianglesPerFace, firstTriangle)) return false;
      }
    }
    return true;
  }

  bool ReadVertexColors(const XObject& object, std::size_t firstVertex, std::uint32_t vertexCount) {
    Values values(object, failure_);
    std::uint32_t count;
    // Five numbers per entry: the vertex index and four channels. The count may exceed the mesh's
    // vertices, since the same vertex can be listed twice; the later colour then wins.
    if (!values.Count(kMaxXMeshVertices, "the colour count", &count) ||
        !values.Holds(count, 5, "the vertex colours")) {
      return false;
    }
    // Vertices of earlier meshes without colours of their own stay white.
    out_->colors.resize(out_->positions.size(), 0xFFFFFFFFu);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t index;
      XColor c;
      if (!values.Index(vertexCount, "a coloured vertex's index", &index) ||
          !values.Color("a vertex colour", true, &c)) {
        return false;
      }
      // The index was checked against this mesh's vertexCount, so adding firstVertex stays inside
      // the array just resized to all positions.
      out_->colors[firstVertex + index] = D3DCOLOR_COLORVALUE(c.r, c.g, c.b, c.a);
    }
    return values.Finish();
  }

  bool ReadMaterialList(const XObject& object, std::uint32_t faceCount,
                        const std::vector<std::uint32_t>& trianglesPerFace,
                        std::size_t firstTriangle) {
    Values values(object, failure_);
    std::uint32_t materialCount, indexCount;
    // The index count may not exceed the faces, which also bounds the faceMaterial allocation.
    if (!values.Count(kMaxXObjects, "the material count", &materialCount) ||
        !values.Count(faceCount, "the face index count", &indexCount)) {
      return false;
    }
    if (indexCount == 0 && faceCount > 0 && materialCount > 0) {
      return failure_->Set(XFileStatus::kBadMesh, "MeshMaterialList gives no face materials");
    }
    // Taken before this list's materials are appended. If earlier meshes brought 2 materials,
    // local index 1 becomes 3 in the merged list.
    const auto firstMaterial = static_cast<std::uint32_t>(out_->materials.size());
    std::vector<std::uint32_t> faceMaterial(indexCount);
    for (std::uint32_t& m : faceMaterial) {
      if (!values.Index(materialCount, "a face's material index", &m)) return false;
    }
    if (!values.Finish()) return false;

    // Materials in order: those written inside the list, then those it refers to by name.
    std::vector<XMaterial> materials;
    for (const XObject& child : object.children) {
      if (child.type != "Material") continue;
      if (!ReadMaterial(child, failure_, &materials.emplace_back())) return false;
    }
    for (const std::string& name : object.references) {
      const auto named = namedMaterials_.find(name);
      if (named == namedMaterials_.end()) {
        return failure_->Set(XFileStatus::kBadMesh, "no Material is named " + name);
      }
      if (!ReadMaterial(*named->second, failure_, &materials.emplace_back())) return false;
    }
    // The face indices were checked against materialCount, so this equality is what makes them
    // valid for the materials really read.
    if (materials.size() != materialCount) {
      return failure_->Set(XFileStatus::kBadMesh,
                           "MeshMaterialList promises " + std::to_string(materialCount) +
                               " materials and holds " + std::to_string(materials.size()));
    }
    out_->materials.insert(out_->materials.end(), materials.begin(), materials.end());

    // A shorter list than the faces applies its last entry to the rest, as writers expect.
    std::size_t triangle = firstTriangle;
    for (std::uint32_t f = 0; f < faceCount; ++f) {
      // Zero is tested first because indexCount - 1 would wrap. With 3 entries and 5 faces, faces
      // 3 and 4 both use entry 2.
      const std::uint32_t m =
          indexCount == 0 ? 0 : faceMaterial[std::min<std::size_t>(f, indexCount - 1)];
      // A quad became two triangles, so its material is written twice. The walk visits faces in
      // the order AddMesh fanned them, which keeps triangle aligned.
      for (std::uint32_t k = 0; k < trianglesPerFace[f]; ++k) {
        out_->attributes[triangle++] = firstMaterial + m;
      }
    }
    return true;
  }

  // The pointers lead into the caller's object tree, which must stay unchanged while the collector
  // is in use.
  std::unordered_map<std::string, const XObject*> namedMaterials_;
  Failure* failure_;
  XMeshData* out_;
  int meshes_ = 0;
};

}  // namespace

// On failure out may already hold part of the meshes, so the caller must discard it.
bool CollectXMeshes(const std::vector<XObject>& objects, Failure* failure, XMeshData* out) {
  MeshCollector collector(objects, failure, out);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  if (!collector.Collect(objects, identity)) return false;
  // This counts Mesh objects, not geometry: a Mesh with no vertices and no faces is still
  // accepted.
  if (collector.meshes() == 0) return failure->Set(XFileStatus::kNoMesh, "the file holds no Mesh");
  // Covers meshes read after the last one with colours. If no mesh had colours the array stays
  // empty, which tells the user of the data that there are none.
  if (!out->colors.empty()) out->colors.resize(out->positions.size(), 0xFFFFFFFFu);
  return true;
}

}  // namespace quorb::d3d9::xfile
