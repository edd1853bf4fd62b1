#include "view/view_ray.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorb {
namespace {

using d3d9::D3DXMATRIX;
using d3d9::D3DXVECTOR3;

struct Camera {
  D3DXMATRIX view;
  D3DXMATRIX projection;
};

// The program's camera: from (3, 3, 3) at the centre, y up, a field of view of pi/4.
Camera ProgramCamera() {
  Camera camera;
  const D3DXVECTOR3 eye(3.0f, 3.0f, 3.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  d3d9::D3DXMatrixLookAtLH(&camera.view, &eye, &at, &up);
  d3d9::D3DXMatrixPerspectiveFovLH(&camera.projection, 0.7853982f, 1.0f, 0.2f, 500.0f);
  return camera;
}

TEST(ViewRayTest, StartsAtTheCameraAndLooksAtTheCentreThroughTheScreenCentre) {
  const Camera camera = ProgramCamera();
  D3DXMATRIX world;
  d3d9::D3DXMatrixIdentity(&world);
  const ViewRay ray = ViewRayThrough(0.0f, 0.0f, world, camera.view, camera.projection);
  EXPECT_NEAR(ray.origin.x, 3.0f, 1e-5f);
  EXPECT_NEAR(ray.origin.y, 3.0f, 1e-5f);
  EXPECT_NEAR(ray.origin.z, 3.0f, 1e-5f);
  // One unit of the direction is one unit of view depth: straight ahead, a unit vector.
  const float k = -1.0f / std::sqrt(3.0f);
  EXPECT_NEAR(ray.direction.x, k, 1e-5f);
  EXPECT_NEAR(ray.direction.y, k, 1e-5f);
  EXPECT_NEAR(ray.direction.z, k, 1e-5f);
}

// Every point of the ray appears at the screen point it was cast through, at a view depth
// equal to its distance along the ray, however the cube is turned.
TEST(ViewRayTest, PointsAlongTheRayProjectBackToTheirScreenPoint) {
  const Camera camera = ProgramCamera();
  struct Case {
    float ndcX, ndcY, yaw, pitch;
  };
  const Case kCases[] = {{-0.867347f, -0.794872f, 0.0f, 0.0f},
                         {0.5f, 0.25f, 0.0f, 0.0f},
                         {-0.3f, 0.9f, 1.2f, -0.4f},
                         {0.95f, -0.95f, 3.0f, 2.0f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.ndcX << ", " << c.ndcY << " turned " << c.yaw);
    D3DXMATRIX world, worldView;
    d3d9::D3DXMatrixRotationYawPitchRoll(&world, c.yaw, c.pitch, 0.0f);
    d3d9::D3DXMatrixMultiply(&worldView, &world, &camera.view);
    const ViewRay ray = ViewRayThrough(c.ndcX, c.ndcY, world, camera.view, camera.projection);
    for (const float t : {0.2f, 1.0f, 4.0f}) {
      const D3DXVECTOR3 point = ray.origin + ray.direction * t;
      D3DXVECTOR3 inView, onScreen;
      d3d9::D3DXVec3TransformCoord(&inView, &point, &worldView);
      EXPECT_NEAR(inView.z, t, 1e-4f);
      D3DXMATRIX worldViewProjection;
      d3d9::D3DXMatrixMultiply(&worldViewProjection, &worldView, &camera.projection);
      d3d9::D3DXVec3TransformCoord(&onScreen, &point, &worldViewProjection);
      EXPECT_NEAR(onScreen.x, c.ndcX, 1e-4f);
      EXPECT_NEAR(onScreen.y, c.ndcY, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace quorb
