// Writes the arrow of the Arrow rotate-side style as a compressed binary X file ("bzip"):
//
//   make_arrow_mesh OUTPUT
//
// The arrow is one Mesh of 106 vertices and 204 triangles, every vertex coloured (0.8, 0.8, 0.8)
// with alpha 0.902, no materials. It is a band 0.34 wide and 0.06 thick lying just above y = 0
// from z = +0.188 to z = -0.2, bending down through 81 degrees and running on a little, then an
// arrowhead 0.736 wide whose tip reaches (0, -0.67, -0.58). Its bounding box is x -0.368..0.368,
// y -0.673..0.074, z -0.607..0.188. Faces run clockwise seen from outside, so the device's
// default culling keeps the outside.
//
// The file is made exactly kFileBytes long, the length the program's resource gives it: a
// small padding object of our own template takes up what the mesh leaves.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

#include "view/d3d9/d3dx_math.h"
#include "view/d3d9/xfile_writer.h"

namespace {

using quorb::d3d9::D3DXVECTOR3;
using quorb::d3d9::XBinaryWriter;

constexpr std::size_t kFileBytes = 2499;

// Shape, in the mesh's own units.
constexpr float kHalfWidth = 0.17f;       // the band, across x
constexpr float kHalfThickness = 0.03f;   // the band and the head, along the surface normal
constexpr float kHeadHalfWidth = 0.368f;  // the arrowhead's base, across x
constexpr float kHeadLength = 0.32f;      // base to tip, along the final direction
constexpr float kStartZ = 0.188f;         // where the band begins
constexpr float kBendZ = -0.2f;           // where it starts to bend down
constexpr float kMidY = 0.044f;           // the band's middle layer before the bend
constexpr float kBendDegrees = 81.0f;     // from running along -z towards -y
// The tip's inner and outer corners give the box's lowest y and its farthest z.
constexpr float kTipInnerY = -0.673f;
constexpr float kTipOuterZ = -0.607f;
constexpr int kBendSteps = 22;  // sections along the bend
// 1 start section + 23 bend sections (both ends included) + 1 after the run-on.
constexpr int kSections = kBendSteps + 3;
static_assert(4 * kSections + 6 == 106, "four corners per band section, six for the head");

constexpr float kGrey = 0.8f, kAlpha = 0.902f;  // every vertex's colour

struct Mesh {
  std::vector<D3DXVECTOR3> vertices;
  std::vector<std::uint32_t> triangles;  // three per triangle
};

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Adds triangle a b c turned so that it runs clockwise seen from the side `outward` points to
// (in this left-handed space: its normal (b - a) x (c - a) points that way).
void Triangle(Mesh* mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
              const D3DXVECTOR3& outward) {
  const auto& v = mesh->vertices;
  const D3DXVECTOR3 normal = Cross(v[b] - v[a], v[c] - v[a]);
  if (Dot(normal, outward) < 0.0f) std::swap(b, c);
  mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
}

// Quad a b c d (in order round its edge) as two triangles.
void Quad(Mesh* mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
          const D3DXVECTOR3& outward) {
  Triangle(mesh, a, b, c, outward);
  Triangle(mesh, a, c, d, outward);
}

Mesh BuildArrow() {
  const float bend = kBendDegrees * std::numbers::pi_v<float> / 180.0f;
  // Direction and outward normal of the band's middle layer, in (y, z), after turning by phi.
  auto direction = [](float phi) { return D3DXVECTOR3(0, -std::sin(phi), -std::cos(phi)); };
  auto normal = [](float phi) { return D3DXVECTOR3(0, std::cos(phi), -std::sin(phi)); };

  // The tip's middle from its corners, the head's base from the tip, and from the base the
  // bend's radius and the run-on after it: radius (1 - cos) + run sin = drop, radius sin + run
  // cos = reach.
  const D3DXVECTOR3 n = normal(bend), d = direction(bend);
  const D3DXVECTOR3 tip(0, kTipInnerY + kHalfThickness * n.y, kTipOuterZ - kHalfThickness * n.z);
  const D3DXVECTOR3 base = tip - d * kHeadLength;
  const D3DXVECTOR3 bendStart(0, kMidY, kBendZ);
  const float drop = bendStart.y - base.y, reach = bendStart.z - base.z;
  const float sinBend = std::sin(bend), cosBend = std::cos(bend);
  const float determinant = (1 - cosBend) * cosBend - sinBend * sinBend;
  const float radius = (drop * cosBend - reach * sinBend) / determinant;
  const float run = ((1 - cosBend) * reach - sinBend * drop) / determinant;

  Mesh mesh;
  std::vector<D3DXVECTOR3> middles, normals;
  middles.push_back({0, kMidY, kStartZ});
  normals.push_back(normal(0));
  for (int k = 0; k <= kBendSteps; ++k) {
    const float phi = bend * static_cast<float>(k) / kBendSteps;
    // The bend's centre lies `radius` below its start; the middle layer circles it.
    middles.push_back(
        {0, bendStart.y - radius * (1 - std::cos(phi)), bendStart.z - radius * std::sin(phi)});
    normals.push_back(normal(phi));
  }
  middles.push_back(middles.back() + d * run);
  normals.push_back(n);

  // Four corners per section: outer left, outer right, inner right, inner left.
  for (std::size_t i = 0; i < middles.size(); ++i) {
    const D3DXVECTOR3 out = normals[i] * kHalfThickness;
    mesh.vertices.push_back(middles[i] + out + D3DXVECTOR3(-kHalfWidth, 0, 0));
    mesh.vertices.push_back(middles[i] + out + D3DXVECTOR3(kHalfWidth, 0, 0));
    mesh.vertices.push_back(middles[i] - out + D3DXVECTOR3(kHalfWidth, 0, 0));
    mesh.vertices.push_back(middles[i] - out + D3DXVECTOR3(-kHalfWidth, 0, 0));
  }
  for (std::uint32_t i = 0; i + 1 < middles.size(); ++i) {
    const std::uint32_t a = 4 * i, b = 4 * (i + 1);
    const D3DXVECTOR3 up = normals[i] + normals[i + 1];
    Quad(&mesh, a + 0, a + 1, b + 1, b + 0, up);                     // outer surface
    Quad(&mesh, a + 3, a + 2, b + 2, b + 3, -up);                    // inner surface
    Quad(&mesh, a + 1, a + 2, b + 2, b + 1, D3DXVECTOR3(1, 0, 0));   // right side
    Quad(&mesh, a + 0, a + 3, b + 3, b + 0, D3DXVECTOR3(-1, 0, 0));  // left side
  }
  const auto last = static_cast<std::uint32_t>(4 * (middles.size() - 1));
  Quad(&mesh, 0, 1, 2, 3, -direction(0));              // the start's end face
  Quad(&mesh, last, last + 1, last + 2, last + 3, d);  // the band's end, under the head's base

  // The arrowhead: a flat triangular prism from the base across to the tip.
  const auto head = static_cast<std::uint32_t>(mesh.vertices.size());
  const D3DXVECTOR3 out = n * kHalfThickness;
  mesh.vertices.push_back(base + out + D3DXVECTOR3(-kHeadHalfWidth, 0, 0));  // head + 0
  mesh.vertices.push_back(base + out + D3DXVECTOR3(kHeadHalfWidth, 0, 0));   // head + 1
  mesh.vertices.push_back(base - out + D3DXVECTOR3(kHeadHalfWidth, 0, 0));   // head + 2
  mesh.vertices.push_back(base - out + D3DXVECTOR3(-kHeadHalfWidth, 0, 0));  // head + 3
  mesh.vertices.push_back(tip + out);                                        // head + 4
  mesh.vertices.push_back(tip - out);                                        // head + 5
  // The prism is convex: each face's outside is away from its middle.
  D3DXVECTOR3 centre;
  for (std::uint32_t i = head; i < head + 6; ++i) centre += mesh.vertices[i] / 6.0f;
  auto away = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return (mesh.vertices[a] + mesh.vertices[b] + mesh.vertices[c]) / 3.0f - centre;
  };
  Triangle(&mesh, head + 0, head + 1, head + 4, n);
  Triangle(&mesh, head + 3, head + 2, head + 5, -n);
  Quad(&mesh, head + 0, head + 1, head + 2, head + 3, -d);
  Quad(&mesh, head + 1, head + 4, head + 5, head + 2, away(head + 1, head + 4, head + 5));
  Quad(&mesh, head + 0, head + 4, head + 5, head + 3, away(head + 0, head + 4, head + 5));
  return mesh;
}

// A linear congruential generator for the padding values: fixed, so that every build writes
// the same file.
std::uint32_t NextRandom(std::uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  return *state >> 24;
}

std::vector<std::uint8_t> Write(const Mesh& mesh, std::size_t padding, std::uint32_t seed) {
  XBinaryWriter x;
  if (padding > 0) {
    // template QuorbPadding { <guid> DWORD nValues; array DWORD values[nValues]; }
    static constexpr std::uint8_t kGuid[16] = {0x51, 0x75, 0x6f, 0x72, 0x62, 0x41, 0x72, 0x72,
                                               0x6f, 0x77, 0x50, 0x61, 0x64, 0x01, 0x02, 0x03};
    enum : std::uint16_t { kDword = 41, kArray = 52, kOpenBracket = 14, kCloseBracket = 15 };
    x.Token(XBinaryWriter::kTemplate);
    x.Name("QuorbPadding");
    x.Token(XBinaryWriter::kOpenBrace);
    x.Guid(kGuid);
    x.Token(kDword);
    x.Name("nValues");
    x.Token(XBinaryWriter::kSemicolon);
    x.Token(kArray);
    x.Token(kDword);
    x.Name("values");
    x.Token(kOpenBracket);
    x.Name("nValues");
    x.Token(kCloseBracket);
    x.Token(XBinaryWriter::kSemicolon);
    x.Token(XBinaryWriter::kCloseBrace);
  }

  x.BeginObject("Mesh", "Arrow");
  const auto vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
  x.IntegerList(std::vector<std::uint32_t>{vertexCount});
  std::vector<float> coordinates;
  for (const D3DXVECTOR3& v : mesh.vertices) coordinates.insert(coordinates.end(), {v.x, v.y, v.z});
  x.FloatList(coordinates);
  std::vector<std::uint32_t> faces{static_cast<std::uint32_t>(mesh.triangles.size() / 3)};
  for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
    faces.insert(faces.end(), {3, mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]});
  }
  x.IntegerList(faces);
  x.BeginObject("MeshVertexColors");
  x.IntegerList(std::vector<std::uint32_t>{vertexCount});
  for (std::uint32_t i = 0; i < vertexCount; ++i) {
    x.IntegerList(std::vector<std::uint32_t>{i});
    x.FloatList(std::vector<float>{kGrey, kGrey, kGrey, kAlpha});
  }
  x.EndObject();
  x.EndObject();

  if (padding > 0) {
    x.BeginObject("QuorbPadding");
    std::vector<std::uint32_t> values{static_cast<std::uint32_t>(padding)};
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < padding; ++i) values.push_back(NextRandom(&state));
    x.IntegerList(values);
    x.EndObject();
  }
  return quorb::d3d9::CompressXFile(x.bytes());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_arrow_mesh OUTPUT\n");
    return 2;
  }
  const Mesh mesh = BuildArrow();
  std::vector<std::uint8_t> file = Write(mesh, 0, 0);
  if (file.size() > kFileBytes) {
    std::fprintf(stderr, "make_arrow_mesh: the mesh alone takes %zu bytes, more than %zu\n",
                 file.size(), kFileBytes);
    return 1;
  }
  // Padding values of a byte each cost about a byte compressed, so the length grows nearly
  // monotonically with their count: find by bisection the count that comes near, then try the
  // counts around it with a few seeds until the file comes out at exactly the wanted length.
  std::size_t low = 0, high = 2 * kFileBytes;
  while (low + 1 < high) {
    const std::size_t middle = (low + high) / 2;
    (Write(mesh, middle, 0).size() < kFileBytes ? low : high) = middle;
  }
  bool exact = file.size() == kFileBytes;
  for (std::size_t padding = low > 16 ? low - 16 : 1; !exact && padding <= high + 16; ++padding) {
    for (std::uint32_t seed = 0; seed < 16 && !exact; ++seed) {
      std::vector<std::uint8_t> candidate = Write(mesh, padding, seed);
      if (candidate.size() == kFileBytes) {
        file = std::move(candidate);
        exact = true;
      }
    }
  }
  if (!exact) {
    std::fprintf(stderr, "make_arrow_mesh: no padding gives exactly %zu bytes\n", kFileBytes);
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) {
    std::fprintf(stderr, "make_arrow_mesh: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
