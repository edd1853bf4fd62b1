// Reading X-file meshes: the text, binary and compressed forms, frames and materials, and the
// refusal of damaged data with the right status (never a crash or a read past the end).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "view/d3d9/mszip.h"
#include "view/d3d9/xfile_reader.h"
#include "view/d3d9/xfile_writer.h"

namespace quorb::d3d9 {
namespace {

// Copies exactly the characters of the view and adds no closing zero, so a parser that reads one
// byte too far leaves the vector instead of meeting a harmless terminator.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

XFileResult ParseText(std::string_view text) {
  return ParseXFileMesh(Bytes(text));
}

// A quad and a triangle over five vertices, two materials, colours on two vertices, with the
// comments and templates that files usually carry.
constexpr std::string_view kTextMesh = R"(xof 0303txt 0032
# a comment
template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x; FLOAT y; FLOAT z;
}
// another comment
Material Shiny {
  0.0; 0.5; 1.0; 0.25;;
  8.0;
  1.0; 1.0; 1.0;;
  0.0; 0.0; 0.0;;
  TextureFilename { "shiny.png"; }
}
Mesh Sample {
  5;
  0.0; 0.0; 0.0;,
  1.0; 0.0; 0.0;,
  1.0; 1.0; 0.0;,
  0.0; 1.0; 0.0;,
  2.0; 0.0; 0.5;;
  2;
  4; 0, 1, 2, 3;,
  3; 1, 4, 2;;
  MeshVertexColors {
    2;
    0; 1.0; 0.0; 0.0; 1.0;;,
    4; 0.0; 0.0; 1.0; 0.5;;;
  }
  MeshMaterialList {
    2;
    2;
    1,
    0;;
    Material { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
    { Shiny }
  }
  MeshNormals { 1; 0.0; 0.0; 1.0;; 1; 3; 0, 0, 0;; }
}
)";

TEST(TextForm, ReadsVerticesFacesColoursAndMaterials) {
  const XFileResult result = ParseText(kTextMesh);
  // An ASSERT, not an EXPECT: the lines below index into the vectors, which may be empty after a
  // failed parse. The size checks further down are ASSERTs for the same reason.
  ASSERT_TRUE(result.ok()) << result.detail;
  const XMeshData& mesh = result.mesh;
  ASSERT_EQ(5u, mesh.positions.size());
  EXPECT_EQ(2.0f, mesh.positions[4].x);
  EXPECT_EQ(0.5f, mesh.positions[4].z);
  // Counts the faces as the file lists them, before fanning: 2 here, while the index list holds 3
  // triangles.
  EXPECT_EQ(2u, mesh.fileFaceCount);
  // The quad is fanned from its first corner; the triangle stays as it is.
  EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 1, 4, 2}), mesh.indices);
  // One entry per triangle, not per file face. The quad has material 1 and becomes two triangles,
  // so its entry is doubled; the triangle keeps material 0.
  EXPECT_EQ((std::vector<std::uint32_t>{1, 1, 0}), mesh.attributes);
  // Once a mesh lists any colour, there is one for each of its vertices, although the file gives
  // only two.
  ASSERT_EQ(5u, mesh.colors.size());
  // The file writes red, green, blue, alpha as floats; the result packs them as 0xAARRGGBB, so
  // opaque red is 0xFFFF0000.
  EXPECT_EQ(0xFFFF0000u, mesh.colors[0]);
  EXPECT_EQ(0xFFFFFFFFu, mesh.colors[1]);  // not listed: white
  // Alpha 0.5 is 0.5 * 255 = 127.5, rounded up to 128 = 0x80. Cutting the fraction off would give
  // 0x7F and fail here.
  EXPECT_EQ(0x800000FFu, mesh.colors[4]);
  // The order is that of the material list, not of definition: Shiny is defined first in the file
  // but is the second entry of the list, so it gets index 1.
  ASSERT_EQ(2u, mesh.materials.size());
  EXPECT_EQ(1.0f, mesh.materials[0].diffuse.g);  // the one written inside the list
  EXPECT_EQ(0.5f, mesh.materials[1].diffuse.g);  // the referenced one
  EXPECT_EQ(0.25f, mesh.materials[1].diffuse.a);
  EXPECT_EQ(8.0f, mesh.materials[1].power);
  EXPECT_EQ("shiny.png", mesh.materials[1].textureFilename);
}

TEST(TextForm, FramesPlaceTheirMeshesAndMeshesMerge) {
  const XFileResult result = ParseText(R"(xof 0303txt 0032
Frame Outer {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
  Frame Inner {
    FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,1,0,1;; }
    Mesh { 3; 1;0;0;, 0;1;0;, 0;0;1;; 1; 3; 0,1,2;; }
  }
}
Mesh Loose {
  3; 0;0;0;, 1;0;0;, 0;1;0;;
  1; 3; 2,1,0;;
  MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } }
}
)");
  ASSERT_TRUE(result.ok()) << result.detail;
  const XMeshData& mesh = result.mesh;
  // Three vertices from the framed mesh, then three from the loose one, in file order.
  ASSERT_EQ(6u, mesh.positions.size());
  // Inner's matrix first (scale 2, up 1), then Outer's (right 10): (1,0,0) -> (12, 1, 0).
  EXPECT_EQ(12.0f, mesh.positions[0].x);
  // The x check above settles the matrix order: 1 * 2 + 10 = 12, whereas moving before scaling
  // would give (1 + 10) * 2 = 22.
  EXPECT_EQ(1.0f, mesh.positions[0].y);
  // The second vertex (0,1,0) goes to y = 1 * 2 + 1 = 3; Outer moves only x.
  EXPECT_EQ(3.0f, mesh.positions[1].y);
  EXPECT_EQ(0.0f, mesh.positions[3].x);  // the loose mesh is not moved
  // Merging shifts the later mesh's indices by the vertices already there: 2,1,0 plus 3 becomes
  // 5,4,3. The winding is kept.
  EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2, 5, 4, 3}), mesh.indices);
  // The framed mesh has no material list, so its triangle falls back to material 0, the same index
  // that Loose's only material has. That is why one material is enough for both triangles.
  EXPECT_EQ((std::vector<std::uint32_t>{0, 0}), mesh.attributes);
  EXPECT_EQ(1u, mesh.materials.size());
  // With no colours in either mesh the list stays empty; it is not filled with white as it is when
  // some vertices are listed.
  EXPECT_TRUE(mesh.colors.empty());
}

// The binary form written byte by byte, independently of the writer: a triangle with one
// string-carrying object, whose string ends in a 32-bit terminator field.
TEST(BinaryForm, ReadsAHandAssembledTokenStream) {
  std::vector<std::uint8_t> data = Bytes("xof 0303bin 0032");
  // Low byte first. The value must fit in 16 bits, as the cast drops anything above; u32 keeps to
  // this by passing its two halves, low half first.
  auto u16 = [&](std::uint32_t v) {
    data.push_back(static_cast<std::uint8_t>(v & 0xFF));
    data.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // A name record is token 1, a 32-bit length and the bare characters, with no terminator.
  auto name = [&](std::string_view s) {
    u16(1);
    u32(static_cast<std::uint32_t>(s.size()));
    data.insert(data.end(), s.begin(), s.end());
  };
  // Copies the bit pattern with memcpy; converting the float to an integer would change its value.
  auto f32 = [&](float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    u32(bits);
  };
  name("Mesh");
  name("Tri");
  u16(10);         // {
  u16(3), u32(3);  // integer 3: vertices
  // The list count is in floats, not in vertices or bytes: 3 vertices * 3 coordinates = 9.
  u16(7), u32(9);  // float list of 9
  for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -2.5f, 0.0f}) f32(f);
  // Token 6 is an integer list with its own count of 5. The corners run 2, 1, 0, so a reader that
  // ignored the stored order would be noticed.
  u16(6), u32(5), u32(1), u32(3), u32(2), u32(1), u32(0);  // 1 face: 3; 2, 1, 0
  name("Material");
  u16(10);
  // A material's numbers are 4 for the face colour, 1 for the power and 3 for each of the two
  // further colours: 4 + 1 + 3 + 3 = 11.
  u16(7), u32(11);
  for (int i = 0; i < 11; ++i) f32(0.5f);
  name("TextureFilename");
  u16(10);
  u16(2), u32(5);
  data.insert(data.end(), {'a', '.', 'p', 'n', 'g'});
  // The low half holds the token 20 and the high half is zero. A reader that took only two bytes
  // would go on to read that zero half as the next token.
  u16(20), u16(0);  // semicolon in a 32-bit field
  u16(11);          // } TextureFilename
  u16(11);          // } Material (a stray material inside a mesh is skipped)
  u16(11);          // } Mesh
  const XFileResult result = ParseXFileMesh(data);
  ASSERT_TRUE(result.ok()) << result.detail;
  ASSERT_EQ(3u, result.mesh.positions.size());
  EXPECT_EQ(-2.5f, result.mesh.positions[2].y);
  EXPECT_EQ((std::vector<std::uint32_t>{2, 1, 0}), result.mesh.indices);
}

// Builds a plain binary mesh as a strip: each triangle starts one vertex after the last, so 4
// vertices give (0,1,2) and (1,2,3). The vertex count must be at least 3 for there to be a face;
// below 2 the unsigned face count would wrap around.
std::vector<std::uint8_t> WriterMesh(std::uint32_t vertexCount) {
  XBinaryWriter x;
  x.BeginObject("Mesh");
  x.IntegerList(std::vector<std::uint32_t>{vertexCount});
  std::vector<float> coordinates;
  for (std::uint32_t i = 0; i < vertexCount; ++i) {
    // A pattern that repeats every 100 vertices, so later blocks refer back into earlier ones.
    const float f = static_cast<float>(i % 100);
    coordinates.insert(coordinates.end(), {f, f * 0.5f, -f});
  }
  x.FloatList(coordinates);
  // The face count leads the same integer list as the faces, each of which takes four numbers: the
  // corner count 3 and three indices.
  std::vector<std::uint32_t> faces{vertexCount - 2};
  for (std::uint32_t i = 0; i + 2 < vertexCount; ++i)
    faces.insert(faces.end(), {3, i, i + 1, i + 2});
  x.IntegerList(faces);
  x.EndObject();
  return x.bytes();
}

TEST(CompressedForm, ReadsWhatThePlainFormReads) {
  const std::vector<std::uint8_t> plain = WriterMesh(5000);  // about 140 KiB: several blocks
  const std::vector<std::uint8_t> packed = CompressXFile(plain);
  // Makes sure the data really spans more than four blocks; a smaller mesh would leave the step
  // from block to block untested.
  ASSERT_GT(plain.size(), 4 * kMsZipBlockSize);
  ASSERT_EQ(0, std::memcmp(packed.data(), "xof 0303bzip0032", 16));
  EXPECT_LT(packed.size(), plain.size() / 4);
  const XFileResult fromPlain = ParseXFileMesh(plain), fromPacked = ParseXFileMesh(packed);
  ASSERT_TRUE(fromPlain.ok()) << fromPlain.detail;
  ASSERT_TRUE(fromPacked.ok()) << fromPacked.detail;
  EXPECT_EQ(5000u, fromPacked.mesh.positions.size());
  EXPECT_EQ(fromPlain.mesh.indices, fromPacked.mesh.indices);
  // The last vertex has x = 4999 % 100 = 99. It lies about 60,000 bytes into the data, past the
  // first block, so it is right only if a later block was inflated properly.
  EXPECT_EQ(99.0f, fromPacked.mesh.positions[4999].x);
}

TEST(CompressedForm, CompressedTextIsReadAsText) {
  const std::vector<std::uint8_t> packed = CompressXFile(Bytes(kTextMesh));
  // Bytes 8 to 11 are the format tag; compressing turns "txt " into "tzip", which tells the reader
  // how to parse what it inflates.
  ASSERT_EQ(0, std::memcmp(packed.data() + 8, "tzip", 4));
  const XFileResult result = ParseXFileMesh(packed);
  ASSERT_TRUE(result.ok()) << result.detail;
  EXPECT_EQ(ParseText(kTextMesh).mesh.indices, result.mesh.indices);
}

// A second block that is nothing but a reference into the first: it inflates right only from
// the first block's output as its dictionary.
TEST(MsZip, EachBlockStartsFromThePreviousBlocksOutput) {
  // Exactly one full block, so the 1000 bytes appended later fall into a block of their own.
  std::vector<std::uint8_t> first(kMsZipBlockSize);
  for (std::size_t i = 0; i < first.size(); ++i)
    first[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
  // A copy of the first block's last 1000 bytes, so the compressor can express it as matches at
  // distance 1000. Deflate matches are at most 258 bytes long, so about four are enough.
  const std::vector<std::uint8_t> second(first.end() - 1000, first.end());
  std::vector<std::uint8_t> both = first;
  both.insert(both.end(), second.begin(), second.end());
  const std::vector<std::uint8_t> blocks = DeflateMsZipBlocks(both);
  const MsZipResult inflated = InflateMsZipBlocks(blocks, both.size());
  ASSERT_EQ(MsZipStatus::kOk, inflated.status) << inflated.detail;
  EXPECT_EQ(both, inflated.data);
  // The second block is tiny because it refers back; alone it cannot be inflated.
  const std::size_t firstBlockBytes = 4 + (std::size_t{blocks[2]} | (std::size_t{blocks[3]} << 8));
  const std::vector<std::uint8_t> secondAlone(blocks.begin() + static_cast<long>(firstBlockBytes),
                                              blocks.end());
  EXPECT_LT(secondAlone.size(), 40u);
  // The size asked for is the true size of this block, so the refusal comes from the missing
  // dictionary and not from a wrong length.
  EXPECT_NE(MsZipStatus::kOk, InflateMsZipBlocks(secondAlone, second.size()).status);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only. The text is an owning string because many cases are joined at run time.
struct BadCase {
  const char* name;
  std::string text;
  XFileStatus expected;
};

class BadText : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadText, IsRefusedWithItsStatus) {
  const XFileResult result = ParseText(GetParam().text);
  EXPECT_EQ(GetParam().expected, result.status)
      << XFileStatusName(result.status) << ": " << result.detail;
  // A refusal must also say why, whatever its status.
  EXPECT_FALSE(result.detail.empty());
}

const std::string kHead = "xof 0303txt 0032\n";

// None of the frames is closed, so this text is also cut short. The nesting limit has to be hit
// before the end of the data for the case to give kTooLarge and not kTruncated.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "Frame { ";
  return text;
}

// An object that is closed but holds too few or too many values is kBadMesh; data that ends while
// an object, string or template is open is kTruncated. Some values sit right at an edge: index 3
// is the first one invalid for 3 vertices, 4000000000 still fits in 32 unsigned bits but its
// coordinates would need 48 billion bytes, and 1e60 is beyond the float range of about 3.4e38. A
// new case should keep the rest of its text valid, so that only the intended check can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadText,
    ::testing::Values(
        BadCase{"Empty", "", XFileStatus::kTruncated},
        BadCase{"NotAnXFile", "abc 0303txt 0032\n", XFileStatus::kBadHeader},
        BadCase{"OtherVersion", "xof 0203txt 0032\n", XFileStatus::kBadHeader},
        BadCase{"UnknownFormat", "xof 0303zip 0032\n", XFileStatus::kUnsupportedFormat},
        BadCase{"UnknownFloatSize", "xof 0303txt 0016\n", XFileStatus::kBadHeader},
        BadCase{"NoMesh", kHead + "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }",
                XFileStatus::kNoMesh},
        BadCase{"MoreVerticesThanGiven",
                kHead + "Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; }", XFileStatus::kBadMesh},
        BadCase{"MoreFacesThanGiven", kHead + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3; 0,1,2;; }",
                XFileStatus::kBadMesh},
        BadCase{"ValuesBeyondTheCounts",
                kHead + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; 7; }",
                XFileStatus::kBadMesh},
        BadCase{"IndexPastTheVertices", kHead + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,3;; }",
                XFileStatus::kBadMesh},
        BadCase{"NegativeCount", kHead + "Mesh { -3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; }",
                XFileStatus::kBadMesh},
        BadCase{"FractionalIndex", kHead + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1.5,2;; }",
                XFileStatus::kBadMesh},
        BadCase{"HugeVertexCount", kHead + "Mesh { 4000000000; 0;0;0;; 0;; }",
                XFileStatus::kBadMesh},
        BadCase{"TwoCornerFace", kHead + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2; 0,1;; }",
                XFileStatus::kBadMesh},
        BadCase{"InfiniteCoordinate",
                kHead + "Mesh { 3; 1e60;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; }",
                XFileStatus::kBadMesh},
        BadCase{"ColourOfAMissingVertex",
                kHead + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshVertexColors { 1; 3; "
                        "1;1;1;1;;; } }",
                XFileStatus::kBadMesh},
        BadCase{"MaterialIndexOutOfRange",
                kHead +
                    "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 1;; "
                    "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }",
                XFileStatus::kBadMesh},
        BadCase{"FewerMaterialsThanPromised",
                kHead +
                    "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 2; 1; 1;; "
                    "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }",
                XFileStatus::kBadMesh},
        BadCase{"UnknownMaterialReference",
                kHead + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; "
                        "0;; { Nowhere } } }",
                XFileStatus::kBadMesh},
        BadCase{"ShortMaterial",
                kHead +
                    "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 0;; "
                    "Material { 1;1;1;1;; } } }",
                XFileStatus::kBadMesh},
        BadCase{"UnclosedMesh", kHead + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;;",
                XFileStatus::kTruncated},
        BadCase{"UnclosedString", kHead + "Mesh { \"abc", XFileStatus::kTruncated},
        BadCase{"UnclosedTemplate",
                kHead + "template Vector { <3D82AB5E-62DA-11cf-AB39-0020AF71E433> FLOAT x;",
                XFileStatus::kTruncated},
        BadCase{"StrayCharacter", kHead + "Mesh { 3; @ }", XFileStatus::kSyntaxError},
        BadCase{"MalformedNumber", kHead + "Mesh { 3.0.1; }", XFileStatus::kSyntaxError},
        BadCase{"BraceWithoutObject", kHead + "{ 3; }", XFileStatus::kSyntaxError},
        BadCase{"NestedTooDeeply", kHead + Nested(40), XFileStatus::kTooLarge}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

std::vector<std::uint8_t> SmallBinaryMesh() {
  return WriterMesh(4);
}

TEST(BadBinary, EveryCutShortFileIsRefusedAsTruncated) {
  const std::vector<std::uint8_t> whole = SmallBinaryMesh();
  // Shows that the uncut file parses, so each refusal below is due to the cut alone.
  ASSERT_TRUE(ParseXFileMesh(whole).ok());
  // Cutting at a token boundary just before the closing brace leaves an open object; cutting
  // inside a token leaves a partial record. Either way: truncated, never read past.
  for (std::size_t length = 17; length < whole.size(); ++length) {
    // The lengths start at 17, one byte past the 16-byte header, so even the shortest cut has
    // begun its first token. Copying to a vector of just that length puts any read past the cut
    // outside the buffer.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
    const XFileResult result = ParseXFileMesh(cut);
    EXPECT_EQ(XFileStatus::kTruncated, result.status)
        << "length " << length << ": " << result.detail;
  }
}

TEST(BadBinary, AnUnknownTokenIsASyntaxError) {
  std::vector<std::uint8_t> data = SmallBinaryMesh();
  // The two bytes form the 16-bit token 99. They come after the closed mesh, so the reader must go
  // on checking to the end of the data and not stop at the first complete mesh.
  data.push_back(99);
  data.push_back(0);
  EXPECT_EQ(XFileStatus::kSyntaxError, ParseXFileMesh(data).status);
}

TEST(BadBinary, AListLongerThanTheDataIsTruncated) {
  std::vector<std::uint8_t> data = Bytes("xof 0303bin 0032");
  // A Mesh object opening with a float list whose count is 0x0FFFFFFF. That asks for 268435455 * 4
  // = 1073741820 bytes while only 4 follow, so the count has to be held against the remaining
  // data.
  data.insert(data.end(), {1, 0, 4, 0,    0,    0,    'M',  'e', 's', 'h', 10,
                           0, 7, 0, 0xFF, 0xFF, 0xFF, 0x0F, 0,   0,   0,   0});
  EXPECT_EQ(XFileStatus::kTruncated, ParseXFileMesh(data).status);
}

// Each test gets a fresh compressed mesh, damages it in place and then calls Status(). The offsets
// used are: 0 header, 16 total size (4 bytes), 20 the first block's inflated size, 22 its stored
// size (2 bytes each), 24 the signature, 26 the deflate data. A change to the container layout
// means changing them all.
class BadCompressed : public ::testing::Test {
 protected:
  void SetUp() override { packed = CompressXFile(WriterMesh(3000)); }
  XFileStatus Status() const { return ParseXFileMesh(packed).status; }
  std::vector<std::uint8_t> packed;
};

TEST_F(BadCompressed, ABlockWithoutItsSignature) {
  packed[24] = 'X';  // the first block's "CK" sits after the header, the size and two sizes
  EXPECT_EQ(XFileStatus::kBadCompression, Status());
}

TEST_F(BadCompressed, CorruptDeflateData) {
  // Each flip either breaks the deflate stream or changes what it inflates to; a flipped bit in
  // a block's deflate data can no longer give that block's exact size and content, and content
  // changes would show as a different mesh, so check both ways out.
  const XFileResult good = ParseXFileMesh(packed);
  ASSERT_TRUE(good.ok());
  int refused = 0;
  for (std::size_t at = 26; at < 60; ++at) {
    // Starts from the intact file every time, so the damage never adds up and each result belongs
    // to one position.
    std::vector<std::uint8_t> damaged = packed;
    damaged[at] ^= 0x5A;
    const XFileResult result = ParseXFileMesh(damaged);
    if (!result.ok()) {
      ++refused;
      // Damage that still inflates reaches the parser as altered tokens or numbers, which is why
      // parser statuses are accepted beside kBadCompression.
      EXPECT_TRUE(
          result.status == XFileStatus::kBadCompression || result.status == XFileStatus::kBadMesh ||
          result.status == XFileStatus::kSyntaxError || result.status == XFileStatus::kTruncated)
          << XFileStatusName(result.status);
    } else {
      // If the damaged file is accepted, its mesh must still be consistent: an index past the
      // vertices would send whoever uses the mesh outside the array.
      for (std::uint32_t index : result.mesh.indices)
        ASSERT_LT(index, result.mesh.positions.size());
    }
  }
  // Of the 34 positions tried, at least 21 must be refused; without this the test would pass even
  // if damage were hardly ever noticed.
  EXPECT_GT(refused, 20);
}

TEST_F(BadCompressed, ASizeBeyondTheLimit) {
  // The extra 17 is one more than the 16-byte header, so the size stays over the limit even with
  // the header's bytes taken off.
  const std::uint32_t huge = static_cast<std::uint32_t>(kMaxXFileBytes + 17);
  std::memcpy(packed.data() + 16, &huge, 4);
  EXPECT_EQ(XFileStatus::kTooLarge, Status());
}

TEST_F(BadCompressed, ASizeLargerThanTheBlocksGive) {
  std::uint32_t total;
  std::memcpy(&total, packed.data() + 16, 4);
  // The blocks stay intact and inflate as before, but they end 100 bytes before the promised
  // total. That counts as missing data, not as bad compression.
  total += 100;
  std::memcpy(packed.data() + 16, &total, 4);
  EXPECT_EQ(XFileStatus::kTruncated, Status());
}

TEST_F(BadCompressed, EveryCutShortFileIsRefused) {
  // Starts at 0, so cuts inside the header and the size fields are covered too. The step of 7
  // shares no factor with the 2- and 4-byte fields, so the cuts drift across them.
  for (std::size_t length = 0; length < packed.size(); length += 7) {
    const std::vector<std::uint8_t> cut(packed.begin(), packed.begin() + static_cast<long>(length));
    const XFileResult result = ParseXFileMesh(cut);
    // Asks only for a refusal, since cuts at such different places need not share one status.
    EXPECT_FALSE(result.ok()) << "length " << length;
  }
}

TEST_F(BadCompressed, BlockSizesThatCannotBe) {
  // Both bytes of the 16-bit inflated size are cleared, while the stored size, signature and
  // deflate data stay intact, so the zero alone must cause the refusal.
  packed[20] = 0;  // the first block promises nothing
  packed[21] = 0;
  EXPECT_EQ(XFileStatus::kBadCompression, Status());
}

}  // namespace
}  // namespace quorb::d3d9
