/*
 * Converts an axis and an angle in degrees to a unit quaternion stored w first, and a quaternion
 * to the rotation rows of a 3x4 matrix with zero position.
 */
#include <cmath>

#include "engine/math/qx_math.h"

void QxQuaternionFromAxisAngle(float degrees, const float* axis, float* out) {
  const float half = degrees * kQxHalfDegreesToRadians;
  const float s = std::sin(half);
  out[0] = std::cos(half);
  out[1] = s * axis[0];
  out[2] = s * axis[1];
  out[3] = s * axis[2];
}

void QxQuaternionToMatrix(const float* q, float* out) {
  const float w = q[0], x = q[1], y = q[2], z = q[3];
  out[0] = 1.0f - 2.0f * (y * y + z * z);
  // Rows are the images of the axes; for a z rotation of t, row 0 becomes (cos t, sin t, 0),
  // counter-clockwise.
  out[1] = 2.0f * (x * y + w * z);
  out[2] = 2.0f * (x * z - w * y);
  out[3] = 2.0f * (x * y - w * z);
  out[4] = 1.0f - 2.0f * (x * x + z * z);
  out[5] = 2.0f * (y * z + w * x);
  out[6] = 2.0f * (x * z + w * y);
  out[7] = 2.0f * (y * z - w * x);
  out[8] = 1.0f - 2.0f * (x * x + y * y);
  out[9] = out[10] = out[11] = 0.0f;
}
