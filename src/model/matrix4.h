// The 4x4 float matrix that the model's turning-slice record shares with the 3D layer.
#pragma once

namespace quorb {

// Row-major, row-vector convention of the 3D layer: a point p is transformed as p * M, so a
// product A * B applies A first, and the translation sits in m[3][0..2].
struct Matrix4 {
  float m[4][4];
};

}  // namespace quorb
