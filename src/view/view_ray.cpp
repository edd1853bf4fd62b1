#include "view/view_ray.h"

namespace quorb {

ViewRay ViewRayThrough(float ndcX, float ndcY, const d3d9::D3DXMATRIX& world,
                       const d3d9::D3DXMATRIX& view, const d3d9::D3DXMATRIX& projection) {
  d3d9::D3DXMATRIX worldView;
  d3d9::D3DXMatrixMultiply(&worldView, &world, &view);
  d3d9::D3DXMATRIX m;
  // World and view are rotations and translations, never singular; should a caller pass a
  // degenerate world all the same, the identity keeps the ray finite.
  if (d3d9::D3DXMatrixInverse(&m, nullptr, &worldView) == nullptr) d3d9::D3DXMatrixIdentity(&m);

  const float vx = ndcX / projection.m[0][0];
  const float vy = ndcY / projection.m[1][1];
  ViewRay ray;
  ray.origin = {m.m[3][0], m.m[3][1], m.m[3][2]};
  ray.direction = {vx * m.m[0][0] + vy * m.m[1][0] + m.m[2][0],
                   vx * m.m[0][1] + vy * m.m[1][1] + m.m[2][1],
                   vx * m.m[0][2] + vy * m.m[1][2] + m.m[2][2]};
  return ray;
}

}  // namespace quorb
