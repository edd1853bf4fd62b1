/*
 * Supplies the matrix, vector and quaternion arithmetic for placing a camera, projecting points to
 * the screen and picking with a ray. Vectors are rows multiplied from the left, so in a product
 * the left matrix acts first and translation sits in the fourth row. The file-local helpers return
 * results by value, and the public functions store them through out and mostly return it, which
 * allows calls to be nested. Project and Unproject share one combined matrix and are inverse
 * mappings of each other. Failure shows as a null pointer, false or an error code, depending on
 * the function.
 */
#include "view/d3d9/d3dx_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace quorb::d3d9 {

namespace {

// The result is built in a separate matrix, so callers may store it over either operand.
D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
    }
  }
  return r;
}

D3DXMATRIX Identity() {
  D3DXMATRIX r{};
  r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
  return r;
}

// Treats v as the row (x, y, z, 1), which is why the fourth row is added unscaled. The result
// keeps its w; dividing by it is up to the caller.
D3DXVECTOR4 TransformPoint(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
          v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3]};
}

// world * view * projection, with null meaning identity.
D3DXMATRIX Combined(const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
  // The order is fixed by the row-vector convention: a point goes through world, then view, then
  // projection.
  D3DXMATRIX r = world ? *world : Identity();
  if (view) r = Product(r, *view);
  if (projection) r = Product(r, *projection);
  return r;
}

// Steps through vertices of any layout: stride is in bytes, not elements, so with a stride of 24
// element 2 starts 48 bytes after base. The byte type follows T's constness, so a const array
// stays const.
template <typename T>
T* At(T* base, std::uint32_t stride, std::uint32_t i) {
  using Byte = std::conditional_t<std::is_const_v<T>, const unsigned char, unsigned char>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + static_cast<std::size_t>(i) * stride);
}

}  // namespace

D3DCOLOR D3DCOLOR_COLORVALUE(float r, float g, float b, float a) {
  auto byte = [](float c) {
    // Clamping comes before the conversion, since a negative value would wrap in the unsigned
    // result. For example, 0.5 gives 127.5 and rounds to 128, and 1.7 gives 255.
    return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
  };
  return D3DCOLOR_ARGB(byte(a), byte(r), byte(g), byte(b));
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = Identity();
  return out;
}

bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The comparison is exact, so a matrix that is off by a rounding error, such as a rotation
      // multiplied by its inverse, may not count as identity.
      if (m->m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
    }
  }
  return true;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  *out = Product(*a, *b);
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  // The copy allows out and m to be the same matrix; writing in place would overwrite elements
  // still to be read.
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  }
  *out = r;
  return out;
}

namespace {

// Cofactor expansion in double: the inverse of a camera or picking matrix is taken once per
// frame or mouse move, and the extra precision keeps the picking ray steady at grazing angles.
struct Cofactors {
  // The transposed cofactors in row-major order, not yet divided by the determinant.
  double inv[16];
  double det;
};

// Flattens the matrix so that a[4 * i + j] is m[i][j], then fills inv with signed sums of 3x3
// products. No division happens here, so a singular matrix is fine and simply yields det 0. For a
// diagonal of 2, 2, 2, 1, inv[0] is 4 and det is 8, and 4 / 8 gives the expected 0.5.
Cofactors Invert(const D3DXMATRIX& mat) {
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = static_cast<double>(mat.m[i / 4][i % 4]);
  Cofactors c{};
  double* inv = c.inv;
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expansion along the first row: it pairs with the first column of inv, because inv is already
  // transposed.
  c.det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  return c;
}

}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
  return static_cast<float>(Invert(*m).det);
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  const Cofactors c = Invert(*m);
  // The determinant is reported even when the inversion fails below.
  if (determinant) *determinant = static_cast<float>(c.det);
  // Only an exact zero or a non-finite determinant is refused; out is then left as it was. A
  // nearly singular matrix still gets an inverse, with very large elements.
  if (c.det == 0.0 || !std::isfinite(c.det)) return nullptr;
  const double scale = 1.0 / c.det;
  // The cofactors were computed from a copy, so out may be the matrix being inverted, as in
  // D3DXVec3Unproject.
  for (int i = 0; i < 16; ++i) out->m[i / 4][i % 4] = static_cast<float>(c.inv[i] * scale);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = Identity();
  out->m[1][1] = c;
  out->m[1][2] = s;  // +y turns towards +z
  out->m[2][1] = -s;
  out->m[2][2] = c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = Identity();
  out->m[0][0] = c;
  out->m[0][2] = -s;
  out->m[2][0] = s;  // +z turns towards +x
  out->m[2][2] = c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = Identity();
  out->m[0][0] = c;
  out->m[0][1] = s;  // +x turns towards +y
  out->m[1][0] = -s;
  out->m[1][1] = c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  D3DXQUATERNION q;
  // The axis needs no particular length, since the quaternion function normalizes it.
  D3DXQuaternionRotationAxis(&q, axis, angle);
  return D3DXMatrixRotationQuaternion(out, &q);
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX z, x, y;
  D3DXMatrixRotationZ(&z, roll);
  D3DXMatrixRotationX(&x, pitch);
  D3DXMatrixRotationY(&y, yaw);
  *out = Product(Product(z, x), y);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  // Expects a unit quaternion; any other length gives a matrix that also distorts. A quarter turn
  // about z has z = w = 0.7071, so m[0][0] becomes 0 and m[0][1] becomes 1, the same as
  // D3DXMatrixRotationZ.
  const float x = q->x, y = q->y, z = q->z, w = q->w;
  *out = Identity();
  out->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  out->m[0][1] = 2.0f * (x * y + z * w);
  out->m[0][2] = 2.0f * (x * z - y * w);
  out->m[1][0] = 2.0f * (x * y - z * w);
  out->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  out->m[1][2] = 2.0f * (y * z + x * w);
  out->m[2][0] = 2.0f * (x * z + y * w);
  out->m[2][1] = 2.0f * (y * z - x * w);
  out->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = Identity();
  out->m[3][0] = x;
  out->m[3][1] = y;
  out->m[3][2] = z;
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = Identity();
  out->m[0][0] = sx;
  out->m[1][1] = sy;
  out->m[2][2] = sz;
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn,
                                       float zf) {
  // A field of view of 90 degrees gives a yScale of 1, and an aspect of 2 then halves xScale. The
  // aspect must not be 0, and zn and zf must differ, or the divisions below break down.
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  const float xScale = yScale / aspect;
  *out = D3DXMATRIX{};
  out->m[0][0] = xScale;
  out->m[1][1] = yScale;
  // Together with m[3][2] this maps depth zn to 0 and zf to 1 after the division by w. With zn = 1
  // and zf = 5 the two terms are 1.25 and -1.25: z = 1 gives 0, and z = 5 gives 5 / 5 = 1.
  out->m[2][2] = zf / (zf - zn);
  out->m[2][3] = 1.0f;  // w = view-space z
  out->m[3][2] = -zn * zf / (zf - zn);
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // The forward axis runs from eye to at, so the two points must differ. The up vector needs no
  // unit length and need not be perpendicular to the view, but must not be parallel to it, or the
  // cross product has no direction to give xaxis.
  D3DXVECTOR3 zaxis = *at - *eye, xaxis, yaxis;
  D3DXVec3Normalize(&zaxis, &zaxis);
  D3DXVec3Cross(&xaxis, up, &zaxis);
  D3DXVec3Normalize(&xaxis, &xaxis);
  // Needs no normalizing: it is the cross product of two perpendicular unit vectors.
  D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
  *out = Identity();
  // The axes fill columns, so that multiplying a row vector takes its dot product with each axis.
  out->m[0][0] = xaxis.x;
  out->m[1][0] = xaxis.y;
  out->m[2][0] = xaxis.z;
  out->m[0][1] = yaxis.x;
  out->m[1][1] = yaxis.y;
  out->m[2][1] = yaxis.z;
  out->m[0][2] = zaxis.x;
  out->m[1][2] = zaxis.y;
  out->m[2][2] = zaxis.z;
  // Moves the eye to the origin, measured along the camera's axes. With the eye at (0, 0, -5)
  // looking at the origin, m[3][2] is 5, so the origin ends up 5 units in front of the camera.
  out->m[3][0] = -D3DXVec3Dot(&xaxis, eye);
  out->m[3][1] = -D3DXVec3Dot(&yaxis, eye);
  out->m[3][2] = -D3DXVec3Dot(&zaxis, eye);
  return out;
}

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out =
      D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  return out;
}

float D3DXVec3LengthSq(const D3DXVECTOR3* v) {
  return D3DXVec3Dot(v, v);
}

float D3DXVec3Length(const D3DXVECTOR3* v) {
  return std::sqrt(D3DXVec3LengthSq(v));
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  // The comparison below also catches a NaN length, and no division takes place for a vector
  // without length. D3DXMatrixLookAtLH relies on out and v being allowed to be the same vector.
  const float length = D3DXVec3Length(v);
  *out = length > 0.0f ? *v / length : D3DXVECTOR3();
  return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  *out = TransformPoint(*v, *m);
  return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  // A w of 0 marks a point at infinity; its coordinates are then returned undivided.
  const D3DXVECTOR4 p = TransformPoint(*v, *m);
  *out = p.w != 0.0f ? D3DXVECTOR3(p.x / p.w, p.y / p.w, p.z / p.w) : D3DXVECTOR3(p.x, p.y, p.z);
  return out;
}

// Uses only the upper 3x3 part, so directions are turned and scaled but not moved. The result is
// not normalized, and under non-uniform scaling surface normals need the inverse transpose passed
// as m.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  *out = D3DXVECTOR3(v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0],
                     v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1],
                     v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2]);
  return out;
}

namespace {

// Divides by w and maps -1..1 to the viewport, with y flipped because screen rows grow downwards.
// In an 800 by 600 viewport at (0, 0), x/w = 0.5 and y/w = 0.5 land on (600, 150). Nothing is
// clipped: points outside the viewport or behind the eye still get coordinates.
D3DXVECTOR3 ToViewport(const D3DXVECTOR4& clip, const D3DVIEWPORT9& vp) {
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  const float width = static_cast<float>(vp.Width), height = static_cast<float>(vp.Height);
  return {static_cast<float>(vp.X) + (1.0f + clip.x / w) * width * 0.5f,
          static_cast<float>(vp.Y) + (1.0f - clip.y / w) * height * 0.5f,
          vp.MinZ + clip.z / w * (vp.MaxZ - vp.MinZ)};
}

}  // namespace

D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                             const D3DXMATRIX* projection, const D3DXMATRIX* view,
                             const D3DXMATRIX* world) {
  const D3DXMATRIX m = Combined(projection, view, world);
  *out = ToViewport(TransformPoint(*v, m), *viewport);
  return out;
}

D3DXVECTOR3* D3DXVec3ProjectArray(D3DXVECTOR3* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                  std::uint32_t vStride, const D3DVIEWPORT9* viewport,
                                  const D3DXMATRIX* projection, const D3DXMATRIX* view,
                                  const D3DXMATRIX* world, std::uint32_t n) {
  // The matrices are multiplied once for the whole array. Each element is read completely before
  // its result is written, so projecting in place with equal strides works.
  const D3DXMATRIX m = Combined(projection, view, world);
  for (std::uint32_t i = 0; i < n; ++i) {
    *At(out, outStride, i) = ToViewport(TransformPoint(*At(v, vStride, i), m), *viewport);
  }
  return out;
}

D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                               const D3DXMATRIX* projection, const D3DXMATRIX* view,
                               const D3DXMATRIX* world) {
  D3DXMATRIX m = Combined(projection, view, world);
  // A singular combination has no way back from the screen; the caller gets null and out is not
  // written.
  if (!D3DXMatrixInverse(&m, nullptr, &m)) return nullptr;
  const float width = static_cast<float>(viewport->Width);
  const float height = static_cast<float>(viewport->Height);
  const float depthRange = viewport->MaxZ - viewport->MinZ;
  // Undoes ToViewport: in an 800 by 600 viewport at (0, 0), the pixel (600, 150) goes back to
  // (0.5, 0.5). The viewport's width and height must not be 0. A viewport without depth range
  // takes depth 0, the near plane of D3DXMatrixPerspectiveFovLH.
  const D3DXVECTOR3 ndc(2.0f * (v->x - static_cast<float>(viewport->X)) / width - 1.0f,
                        1.0f - 2.0f * (v->y - static_cast<float>(viewport->Y)) / height,
                        depthRange != 0.0f ? (v->z - viewport->MinZ) / depthRange : 0.0f);
  // The division by w inside this call is what undoes the perspective. The result is in model
  // space, or in world space when world is null. Unprojecting one pixel at two depths gives two
  // points of a picking ray.
  return D3DXVec3TransformCoord(out, &ndc, &m);
}

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);
  return out;
}

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                       const D3DXQUATERNION* b) {
  // The Hamilton product b a: with row vectors, the rotation applied first stands on the right.
  const D3DXQUATERNION r(b->w * a->x + b->x * a->w + b->y * a->z - b->z * a->y,
                         b->w * a->y - b->x * a->z + b->y * a->w + b->z * a->x,
                         b->w * a->z + b->x * a->y - b->y * a->x + b->z * a->w,
                         b->w * a->w - b->x * a->x - b->y * a->y - b->z * a->z);
  *out = r;
  return out;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  // A quaternion of length 0 stays all zero, so the result is not a rotation in that case.
  const float length = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
  *out = length > 0.0f ? D3DXQUATERNION(q->x / length, q->y / length, q->z / length, q->w / length)
                       : D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis,
                                           float angle) {
  D3DXVECTOR3 unit;
  D3DXVec3Normalize(&unit, axis);
  // A quaternion carries half the angle: a quarter turn about z gives z = w = 0.7071.
  const float s = std::sin(angle / 2.0f);
  *out = D3DXQUATERNION(unit.x * s, unit.y * s, unit.z * s, std::cos(angle / 2.0f));
  return out;
}

bool D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* rayOrigin, const D3DXVECTOR3* rayDirection, float* u,
                      float* v, float* dist) {
  // Solve origin + t d = p0 + u e1 + v e2 by Cramer's rule; the sign of the determinant says
  // which side the ray comes from, and both sides count.
  const D3DXVECTOR3 e1 = *p1 - *p0, e2 = *p2 - *p0;
  // For the triangle (0,0,0), (1,0,0), (0,1,0) and a ray from (0.25, 0.5, -2) along +z, p is (-1,
  // 0, 0) and det is -1. That leads to u = 0.25, v = 0.5 and a distance of 2.
  D3DXVECTOR3 p, q;
  D3DXVec3Cross(&p, rayDirection, &e2);
  const float det = D3DXVec3Dot(&e1, &p);
  if (det == 0.0f) return false;  // the ray runs parallel to the triangle's plane
  const float invDet = 1.0f / det;
  const D3DXVECTOR3 s = *rayOrigin - *p0;
  const float bu = D3DXVec3Dot(&s, &p) * invDet;
  // The limits are inclusive, so a hit exactly on an edge or corner counts, and a ray through an
  // edge shared by two triangles can hit both.
  if (bu < 0.0f || bu > 1.0f) return false;
  D3DXVec3Cross(&q, &s, &e1);
  const float bv = D3DXVec3Dot(rayDirection, &q) * invDet;
  if (bv < 0.0f || bu + bv > 1.0f) return false;
  const float t = D3DXVec3Dot(&e2, &q) * invDet;
  // The triangle's plane is met behind the ray's origin.
  if (t < 0.0f) return false;
  // Outputs are optional and written only on a hit. The hit point is (1 - u - v) p0 + u p1 + v p2,
  // and dist counts in lengths of rayDirection, so it is a true distance only for a unit
  // direction.
  if (u) *u = bu;
  if (v) *v = bv;
  if (dist) *dist = t;
  return true;
}

HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* first, std::uint32_t n, std::uint32_t stride,
                               D3DXVECTOR3* min, D3DXVECTOR3* max) {
  if (!first || !min || !max || n == 0) return D3DERR_INVALIDCALL;
  // Starting from the first point avoids artificial extreme values, which is why an empty array is
  // refused above and the loop starts at 1.
  D3DXVECTOR3 lo = *first, hi = *first;
  for (std::uint32_t i = 1; i < n; ++i) {
    const D3DXVECTOR3& p = *At(first, stride, i);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  *min = lo;
  *max = hi;
  return D3D_OK;
}

}  // namespace quorb::d3d9
