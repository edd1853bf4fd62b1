#include "view/picking.h"

#include "model/cube_model.h"
#include "state/interaction_state.h"
#include "state/program_objects.h"
#include "view/picture_area.h"
#include "view/sticker_geometry.h"

namespace quorb {
namespace {

using d3d9::D3DXVECTOR3;

// Farther than any sticker can be from the camera; a sticker must be strictly nearer.
constexpr float kNoHitDistance = 100.0f;
// How far behind the inner box a sticker may still be met: the box lies 0.01 under the
// stickers, so a near-side sticker is never farther behind it than that.
constexpr float kGapTolerance = 0.01f;

bool HitTriangle(const ViewRay& ray, const D3DXVECTOR3& a, const D3DXVECTOR3& b,
                 const D3DXVECTOR3& c, float* distance) {
  return d3d9::D3DXIntersectTri(&a, &b, &c, &ray.origin, &ray.direction, nullptr, nullptr,
                                distance);
}

// The nearer of the quad's two triangles (P1, P2, P3) and (P2, P3, P4) that the ray meets, or
// kNoHitDistance.
float QuadDistance(const ViewRay& ray, const StickerQuad& quad) {
  float distance = kNoHitDistance;
  float t = 0.0f;
  if (HitTriangle(ray, quad[0], quad[1], quad[2], &t)) distance = t;
  if (HitTriangle(ray, quad[1], quad[2], quad[3], &t) && t < distance) distance = t;
  return distance;
}

bool IsCorner(int row, int col) {
  return (row == 0 || row == 2) && (col == 0 || col == 2);
}

}  // namespace

bool CornerHalf(const ViewRay& ray, int face, int row, int col) {
  const StickerQuad quad = BuildStickerQuad(face, row, col);
  // The split runs along the diagonal that separates the corner's two arrows; on F and L the
  // grid is mirrored, so the other corners split the other way.
  const bool mirrored = face == kFaceF || face == kFaceL;
  const bool otherDiagonal = mirrored ? row == 2 - col : row == col;
  bool half = false;
  if (otherDiagonal) {
    half = !HitTriangle(ray, quad[1], quad[3], quad[0], nullptr);
  } else {
    half = !HitTriangle(ray, quad[0], quad[1], quad[2], nullptr);
  }
  // Bottom-row corners and the Front face count their halves the other way round.
  if (row == 2) half = !half;
  if (face == kFaceF) half = !half;
  return half;
}

StickerId PickSticker(const ViewRay& ray, bool cornerHalves, StickerId none) {
  StickerId picked = none;
  float best = kNoHitDistance;
  for (int face = 0; face < kFaceCount; ++face) {
    for (int row = 0; row < kFaceSize; ++row) {
      for (int col = 0; col < kFaceSize; ++col) {
        const float distance = QuadDistance(ray, BuildStickerQuad(face, row, col));
        if (!(distance < best)) continue;
        best = distance;
        const bool half = cornerHalves && IsCorner(row, col) && CornerHalf(ray, face, row, col);
        picked = MakeStickerId(face, row, col, half);
      }
    }
  }

  for (int side = 0; side < kInnerBoxSides; ++side) {
    const StickerQuad box = InnerBoxQuad(side);
    float t = 0.0f;
    const bool first = HitTriangle(ray, box[0], box[1], box[2], &t);
    if (first && best > t + kGapTolerance) return kNoSticker;
    const bool second = HitTriangle(ray, box[1], box[2], box[3], &t);
    if (second && best > t + kGapTolerance) return kNoSticker;
  }
  return picked;
}

ViewRay CursorRay(float mouseX, float mouseY, int frameWidth, int frameHeight,
                  const d3d9::D3DXMATRIX& world, const d3d9::D3DXMATRIX& view,
                  const d3d9::D3DXMATRIX& projection) {
  const PictureArea area =
      PictureAreaOf(frameWidth - kFrameWidthExtra, frameHeight - kFrameHeightExtra);
  // The picture's width less 2 and its height.
  const int width = area.width - 2;
  const int height = area.height;
  const float x = mouseX - static_cast<float>(area.left);
  const float y = mouseY - kMouseYOffset - static_cast<float>(area.top);
  const float ndcX = 2.0f * x / static_cast<float>(width) - 1.0f;
  const float ndcY = 1.0f - 2.0f * y / static_cast<float>(height);
  return ViewRayThrough(ndcX, ndcY, world, view, projection);
}

}  // namespace quorb
