// The D3DX-like maths of the 3D layer: 4x4 matrices, vectors and quaternions with the
// conventions the program relies on. Points are row vectors (p' = p * M), so a product A * B
// applies A first; matrices are left-handed; angles are in radians. Positive angles turn
// +y towards +z about x, +z towards +x about y and +x towards +y about z.
//
// Every function writes its result through the first pointer and returns it, so that calls
// nest the way the program writes them; an output may be the same object as an input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/matrix4.h"
#include "view/d3d9/d3d9_types.h"

namespace quorb::d3d9 {

// The model's turning-slice record keeps its matrix as a quorb::Matrix4, and the device takes
// the very same type, so no copies or casts are needed between the two layers.
using D3DMATRIX = quorb::Matrix4;
using D3DXMATRIX = quorb::Matrix4;

struct D3DXVECTOR2 {
  float x = 0.0f;
  float y = 0.0f;
  constexpr D3DXVECTOR2() = default;
  constexpr D3DXVECTOR2(float x_, float y_) : x(x_), y(y_) {}
};

struct D3DXVECTOR3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  constexpr D3DXVECTOR3() = default;
  constexpr D3DXVECTOR3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr D3DXVECTOR3 operator+(const D3DXVECTOR3& o) const {
    return {x + o.x, y + o.y, z + o.z};
  }
  constexpr D3DXVECTOR3 operator-(const D3DXVECTOR3& o) const {
    return {x - o.x, y - o.y, z - o.z};
  }
  constexpr D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
  constexpr D3DXVECTOR3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr D3DXVECTOR3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr D3DXVECTOR3& operator+=(const D3DXVECTOR3& o) { return *this = *this + o; }
  constexpr D3DXVECTOR3& operator-=(const D3DXVECTOR3& o) { return *this = *this - o; }
  constexpr D3DXVECTOR3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const D3DXVECTOR3&) const = default;
};
constexpr D3DXVECTOR3 operator*(float s, const D3DXVECTOR3& v) {
  return v * s;
}
using D3DVECTOR = D3DXVECTOR3;

struct D3DXVECTOR4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
  constexpr D3DXVECTOR4() = default;
  constexpr D3DXVECTOR4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

// (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2).
struct D3DXQUATERNION {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
  constexpr D3DXQUATERNION() = default;
  constexpr D3DXQUATERNION(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

// --- matrices ---
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m);
// out = a * b: a point goes through a first, then b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
// Null (and *out untouched) when m is singular; writes the determinant when asked.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
float D3DXMatrixDeterminant(const D3DXMATRIX* m);
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
// The rotation by angle about the unit direction of axis, in the same sense as the three above.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle);
// Roll (about z) first, then pitch (about x), then yaw (about y).
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
// Left-handed perspective: view-space z in [zn, zf] maps to depth z/w in [0, 1], and w is the
// view-space z (the distance a W-buffer keeps).
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn,
                                       float zf);
// Left-handed camera at eye looking at `at`: the view axis becomes +z, `up` tilts into +y.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);

// --- vectors ---
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
float D3DXVec3Length(const D3DXVECTOR3* v);
float D3DXVec3LengthSq(const D3DXVECTOR3* v);
// The zero vector stays zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
// (v, 1) * m, without the division by w.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// (v, 1) * m, divided by the resulting w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// (v, 0) * m: a direction, unaffected by translation.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// Object space through world, view and projection to viewport pixels: x and y in pixels (pixel
// centres at whole numbers, y down), z mapped into [MinZ, MaxZ]. Null matrices count as
// identity.
D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                             const D3DXMATRIX* projection, const D3DXMATRIX* view,
                             const D3DXMATRIX* world);
// The same for n points read and written with the given strides in bytes.
D3DXVECTOR3* D3DXVec3ProjectArray(D3DXVECTOR3* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                  std::uint32_t vStride, const D3DVIEWPORT9* viewport,
                                  const D3DXMATRIX* projection, const D3DXMATRIX* view,
                                  const D3DXMATRIX* world, std::uint32_t n);
// The inverse of D3DXVec3Project; null when the combined matrix is singular.
D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                               const D3DXMATRIX* projection, const D3DXMATRIX* view,
                               const D3DXMATRIX* world);

// --- quaternions ---
D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out);
// The rotation a followed by the rotation b, so that the matrix of the result is
// RotationQuaternion(a) * RotationQuaternion(b), as with matrix products.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                       const D3DXQUATERNION* b);
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q);
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis,
                                           float angle);

// --- ray and triangle ---
// Whether the ray origin + t * direction (t >= 0) meets triangle (p0, p1, p2), from either side.
// On a hit: *dist = t, in units of the direction as given (not normalised); the point is
// p0 + u * (p1 - p0) + v * (p2 - p0). The outputs may be null.
bool D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* rayOrigin, const D3DXVECTOR3* rayDirection, float* u,
                      float* v, float* dist);

// Smallest box around n points read with the given stride in bytes.
HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* first, std::uint32_t n, std::uint32_t stride,
                               D3DXVECTOR3* min, D3DXVECTOR3* max);

}  // namespace quorb::d3d9
