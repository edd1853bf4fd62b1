// The mesh loaded from X data in memory, drawn subset by subset; and the program's own arrow
// asset as the build writes it: its size, counts, colour, box and a closed, outward-facing skin.
#include "view/d3d9/d3dx_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "d3d9_test_support.h"
#include "view/d3d9/xfile_writer.h"

namespace quorb::d3d9 {
namespace {

using testing::CreateTestDevice;
using testing::Pixel;

// Two triangles covering the whole view in two materials; the first vertex carries a colour.
constexpr std::string_view kTwoSubsets = R"(xof 0303txt 0032
Mesh {
  4; -1;1;0.5;, 1;1;0.5;, -1;-1;0.5;, 1;-1;0.5;;
  2; 3; 0,1,2;, 3; 1,3,2;;
  MeshMaterialList { 2; 2; 1, 0;;
    Material { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { "red.png"; } }
    Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; }
  }
  MeshVertexColors { 4; 0; 0;0;1;1;;, 1; 0;0;1;1;;, 2; 0;0;1;1;;, 3; 0;1;0;1;;; }
}
)";

// The outcome of one load, owning what it handed out. The count starts at 99 so that a failed load
// can be seen to write 0.
struct Loaded {
  HRESULT hr = E_FAIL;
  ReleasedPtr<ID3DXMesh> mesh;
  ReleasedPtr<ID3DXBuffer> materials;
  std::uint32_t materialCount = 99;
};

// Passes the raw outputs to owning pointers whether or not the load succeeded, so each test can
// check them and none has to release them. The false adjacency pointer is compared with null and
// not dereferenced.
Loaded Load(IDirect3DDevice9* device, std::string_view text,
            std::uint32_t options = D3DXMESH_SYSTEMMEM) {
  Loaded out;
  ID3DXMesh* mesh = nullptr;
  ID3DXBuffer* materials = nullptr;
  ID3DXBuffer* adjacency = reinterpret_cast<ID3DXBuffer*>(&out);  // must come back null
  out.hr =
      D3DXLoadMeshFromXInMemory(text.data(), static_cast<std::uint32_t>(text.size()), options,
                                device, &adjacency, &materials, nullptr, &out.materialCount, &mesh);
  EXPECT_EQ(nullptr, adjacency);
  out.mesh.reset(mesh);
  out.materials.reset(materials);
  return out;
}

// The file assigns its first face to material 1 and its second to material 0, so sorting by subset
// must change the face order. Vertices keep the file's order.
TEST(LoadMesh, KeepsVerticesColoursAndFacesSortedBySubset) {
  auto device = CreateTestDevice();
  Loaded loaded = Load(device.get(), kTwoSubsets);
  ASSERT_EQ(D3D_OK, loaded.hr);
  ID3DXMesh* mesh = loaded.mesh.get();
  EXPECT_EQ(4u, mesh->GetNumVertices());
  EXPECT_EQ(2u, mesh->GetNumFaces());
  EXPECT_EQ(D3DFVF_XYZ | D3DFVF_DIFFUSE, mesh->GetFVF());
  // Three floats for the position and four bytes for the colour.
  EXPECT_EQ(16u, mesh->GetNumBytesPerVertex());
  void* data = nullptr;
  ASSERT_EQ(D3D_OK, mesh->LockVertexBuffer(0, &data));
  const auto* vertices = static_cast<const ID3DXMesh::Vertex*>(data);
  EXPECT_EQ(-1.0f, vertices[2].x);
  // The file gives vertex 3 the colour 0;1;0;1 as red, green, blue, alpha; packed with alpha in
  // the top byte that is FF 00 FF 00.
  EXPECT_EQ(0xFF00FF00u, vertices[3].color);
  mesh->UnlockVertexBuffer();
  ASSERT_EQ(D3D_OK, mesh->LockIndexBuffer(0, &data));
  const auto* indices = static_cast<const std::uint16_t*>(data);
  // Subset 0 (the file's second face) first, then subset 1.
  EXPECT_EQ((std::vector<std::uint16_t>{1, 3, 2, 0, 1, 2}),
            std::vector<std::uint16_t>(indices, indices + 6));
  // Room for more ranges than the mesh has; the count that comes back tells how many entries were
  // filled.
  D3DXATTRIBUTERANGE table[4];
  std::uint32_t ranges = 0;
  ASSERT_EQ(D3D_OK, mesh->GetAttributeTable(table, &ranges));
  ASSERT_EQ(2u, ranges);
  EXPECT_EQ(1u, table[1].AttribId);
  // Subset 0 takes face 0 of the sorted list, so subset 1 starts at face 1.
  EXPECT_EQ(1u, table[1].FaceStart);
  EXPECT_EQ(1u, table[1].FaceCount);
}

TEST(LoadMesh, HandsOutTheMaterials) {
  auto device = CreateTestDevice();
  Loaded loaded = Load(device.get(), kTwoSubsets);
  ASSERT_EQ(D3D_OK, loaded.hr);
  ASSERT_EQ(2u, loaded.materialCount);
  // The buffer's size covers the material records alone; texture names are reached through their
  // pointers and do not add to it.
  ASSERT_EQ(2 * sizeof(D3DXMATERIAL), loaded.materials->GetBufferSize());
  const auto* materials = static_cast<const D3DXMATERIAL*>(loaded.materials->GetBufferPointer());
  EXPECT_EQ(1.0f, materials[0].MatD3D.Diffuse.r);
  EXPECT_EQ(5.0f, materials[0].MatD3D.Power);
  ASSERT_NE(nullptr, materials[0].pTextureFilename);
  EXPECT_STREQ("red.png", materials[0].pTextureFilename);
  EXPECT_EQ(1.0f, materials[1].MatD3D.Diffuse.g);
  // A material without a TextureFilename gets a null pointer, not an empty string, so users of the
  // list must test for it.
  EXPECT_EQ(nullptr, materials[1].pTextureFilename);
}

// Subset 1 is the face 0, 1, 2, with corners at the upper left, upper right and lower left. Pixel
// (1, 1) of the 8 x 8 view lies inside it, and pixel (6, 6) lies in the other triangle, which must
// keep the clear colour.
TEST(LoadMesh, DrawSubsetDrawsOnlyItsFaces) {
  auto device = CreateTestDevice();
  Loaded loaded = Load(device.get(), kTwoSubsets);
  ASSERT_EQ(D3D_OK, loaded.hr);
  device->SetFVF(0);  // DrawSubset sets the mesh's own format
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  device->BeginScene();
  EXPECT_EQ(D3D_OK, loaded.mesh->DrawSubset(1));  // the upper left triangle, in its blue corners
  EXPECT_EQ(D3D_OK, loaded.mesh->DrawSubset(7));  // no faces: nothing, and no failure
  device->EndScene();
  EXPECT_EQ(0xFF0000FFu, Pixel(device.get(), 1, 1));
  EXPECT_EQ(0xFF000000u, Pixel(device.get(), 6, 6));
  std::uint32_t fvf = 0;
  device->GetFVF(&fvf);
  EXPECT_EQ(D3DFVF_XYZ | D3DFVF_DIFFUSE, fvf);
}

TEST(LoadMesh, ThirtyTwoBitIndicesOnRequest) {
  auto device = CreateTestDevice();
  Loaded loaded = Load(device.get(), kTwoSubsets, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT);
  ASSERT_EQ(D3D_OK, loaded.hr);
  void* data = nullptr;
  loaded.mesh->LockIndexBuffer(0, &data);
  // The sorted indices begin 1, 3, 2, 0. Were they still 16 bits wide, this read would cover the
  // third and fourth entries and give 2 on a little-endian machine.
  EXPECT_EQ(3u, static_cast<const std::uint32_t*>(data)[1]);
}

struct FailureCase {
  const char* name;
  std::string text;
  HRESULT expected;
};

class LoadFailure : public ::testing::TestWithParam<FailureCase> {};

// A failed load must still write its outputs: null pointers, and a count of 0 in place of the 99
// that Loaded starts with.
TEST_P(LoadFailure, GivesNoMeshAndTheResult) {
  auto device = CreateTestDevice();
  Loaded loaded = Load(device.get(), GetParam().text);
  EXPECT_EQ(GetParam().expected, loaded.hr);
  EXPECT_EQ(nullptr, loaded.mesh);
  EXPECT_EQ(nullptr, loaded.materials);
  EXPECT_EQ(0u, loaded.materialCount);
}

// Two kinds of failure are kept apart. Text that breaks the format is invalid data, such as four
// vertices announced and one given. Well-formed text with nothing to draw, with no mesh or a mesh
// of no faces, is reported as having no data.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailure,
    ::testing::Values(FailureCase{"WrongCounts",
                                  "xof 0303txt 0032\nMesh { 4; 0;0;0;; 1; 3; 0,0,0;; }",
                                  D3DXERR_INVALIDDATA},
                      FailureCase{"BadHeader", "xof 0303txt 0128\n", D3DXERR_INVALIDDATA},
                      FailureCase{"NoMesh", "xof 0303txt 0032\n", D3DXERR_LOADEDMESHASNODATA},
                      FailureCase{"NoFaces", "xof 0303txt 0032\nMesh { 1; 0;0;0;; 0;; }",
                                  D3DXERR_LOADEDMESHASNODATA}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(LoadMesh, MeshKeepsItsDeviceAlive) {
  auto device = CreateTestDevice();
  Loaded loaded = Load(device.get(), kTwoSubsets);
  // Gives up the smart pointer's ownership without releasing, so that the next line can drop that
  // reference by hand and read the count that remains.
  IDirect3DDevice9* raw = device.release();
  EXPECT_EQ(1u, raw->Release());  // the mesh's reference is left
  IDirect3DDevice9* again = nullptr;
  // GetDevice adds a reference for the caller, which the last line gives back. The mesh's own
  // reference goes when `loaded` is destroyed.
  loaded.mesh->GetDevice(&again);
  EXPECT_EQ(raw, again);
  again->Release();
}

// A file that cannot be opened gives an empty vector, not an error. Binary mode keeps the bytes as
// stored, which the length check relies on.
std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads and parses the asset afresh for each test. If parsing fails, the ASSERT in SetUp keeps the
// test body from running on an empty result.
class ArrowAsset : public ::testing::Test {
 protected:
  void SetUp() override {
    file = ReadFile(QUORB_ARROW_MESH_PATH);
    result = ParseXFileMesh(file);
    ASSERT_TRUE(result.ok()) << result.detail;
  }
  std::vector<std::uint8_t> file;
  XFileResult result;
};

TEST_F(ArrowAsset, IsTheCompressedBinaryFormOfTheResourcesLength) {
  EXPECT_EQ(2499u, file.size());
  // Needed before the header is copied, since begin() + 16 must not pass the end of the data.
  ASSERT_GE(file.size(), 16u);
  EXPECT_EQ("xof 0303bzip0032", std::string(file.begin(), file.begin() + 16));
}

TEST_F(ArrowAsset, HasTheCountsAndTheColourOfTheArrow) {
  EXPECT_EQ(106u, result.mesh.positions.size());
  EXPECT_EQ(204u, result.mesh.fileFaceCount);
  // Faces are held as triangles, three indices each: 612 in all.
  EXPECT_EQ(3u * 204u, result.mesh.indices.size());
  EXPECT_TRUE(result.mesh.materials.empty());
  ASSERT_EQ(106u, result.mesh.colors.size());
  // (0.8, 0.8, 0.8) with alpha 0.902: 204 and 230 of 255.
  for (D3DCOLOR c : result.mesh.colors) EXPECT_EQ(0xE6CCCCCCu, c);
}

TEST_F(ArrowAsset, FillsTheArrowsBoundingBox) {
  D3DXVECTOR3 lo, hi;
  ASSERT_EQ(D3D_OK, D3DXComputeBoundingBox(result.mesh.positions.data(), 106, sizeof(D3DXVECTOR3),
                                           &lo, &hi));
  constexpr float kClose = 0.005f;
  EXPECT_NEAR(-0.368f, lo.x, kClose);
  EXPECT_NEAR(0.368f, hi.x, kClose);
  EXPECT_NEAR(-0.673f, lo.y, kClose);
  EXPECT_NEAR(0.074f, hi.y, kClose);
  EXPECT_NEAR(-0.607f, lo.z, kClose);
  EXPECT_NEAR(0.188f, hi.z, kClose);
  // The band lies near y = 0 while it runs from z = +0.19 to z = -0.2, 0.34 wide.
  for (const D3DXVECTOR3& p : result.mesh.positions) {
    // Leaves out the head, which begins at about z = -0.2 and is wider. For the band, |x| stays
    // within half of 0.34, and y lies between 0.014 and 0.074, a thickness of 0.06; the extra
    // 0.0001 allows for rounding.
    if (p.z > -0.19f) {
      EXPECT_LE(std::abs(p.x), 0.1701f);
      EXPECT_NEAR(0.044f, p.y, 0.0301f);
    }
  }
}

// Every edge is met once in each direction (a closed skin, consistently wound), and the skin
// encloses a positive volume with the triangles' (b - a) x (c - a) normals: they point out,
// which in this left-handed space means clockwise seen from outside, the side the device keeps.
TEST_F(ArrowAsset, IsAClosedSkinWoundClockwiseSeenFromOutside) {
  // Keyed by directed edge, so (a, b) and (b, a) are counted separately.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
  const auto& idx = result.mesh.indices;
  double volume = 0;
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    for (int k = 0; k < 3; ++k)
      ++edges[{idx[t + static_cast<std::size_t>(k)],
               idx[t + static_cast<std::size_t>((k + 1) % 3)]}];
    const D3DXVECTOR3 &a = result.mesh.positions[idx[t]], &b = result.mesh.positions[idx[t + 1]],
                      &c = result.mesh.positions[idx[t + 2]];
    D3DXVECTOR3 bc;
    D3DXVec3Cross(&bc, &b, &c);
    // The signed volume of the tetrahedron from the origin to this triangle. Over a closed skin
    // the parts outside the body cancel, so the sum does not depend on where the origin lies, and
    // its sign tells which way the triangles face.
    volume += static_cast<double>(D3DXVec3Dot(&a, &bc)) / 6.0;
  }
  for (const auto& [edge, count] : edges) {
    // A count of 2 would mean two triangles running along the edge the same way, so one of them is
    // wound wrongly or the skin branches. A missing reverse edge would mean a hole.
    EXPECT_EQ(1, count) << edge.first << "-" << edge.second;
    EXPECT_EQ(1, edges.count({edge.second, edge.first})) << edge.first << "-" << edge.second;
  }
  // Band about 0.34 x 0.06 x 0.96 long, head half of 0.74 x 0.32 x 0.06.
  EXPECT_GT(volume, 0.015);
  // The estimate is 0.34 * 0.06 * 0.96 = 0.0196 for the band and 0.74 * 0.32 * 0.06 / 2 = 0.0071
  // for the head, together about 0.027; the limits leave room for the bend.
  EXPECT_LT(volume, 0.035);
}

TEST_F(ArrowAsset, LoadsAsAMeshAndDrawsUnderDefaultCulling) {
  auto device = CreateTestDevice({.width = 64, .height = 64});
  // Has to follow CreateTestDevice, which turns culling off; with culling left off the test could
  // not tell whether the triangles face outwards.
  testing::SetUpLikeTheProgram(device.get());
  ID3DXMesh* raw = nullptr;
  ASSERT_EQ(D3D_OK, D3DXLoadMeshFromXInMemory(file.data(), static_cast<std::uint32_t>(file.size()),
                                              D3DXMESH_SYSTEMMEM, device.get(), nullptr, nullptr,
                                              nullptr, nullptr, &raw));
  ReleasedPtr<ID3DXMesh> mesh(raw);
  EXPECT_EQ(106u, mesh->GetNumVertices());
  EXPECT_EQ(204u, mesh->GetNumFaces());
  // Seen from the program's camera the arrow covers the centre; only its outside is drawn,
  // blended at alpha 0.902 over black: 204 * 230 / 255 = 184.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  device->BeginScene();
  // The asset has no materials, and its faces are drawn as subset 0.
  mesh->DrawSubset(0);
  device->EndScene();
  const std::uint32_t centre = Pixel(device.get(), 32, 32);
  // 184 is 0xB8. A second blended layer beneath the first would raise it to about 202, so this
  // value also shows that the centre was covered once.
  EXPECT_EQ(0xFFB8B8B8u, centre);
}

}  // namespace
}  // namespace quorb::d3d9
