/*
 * Implements the vertex, matrix, quaternion and angle helpers declared alongside. The functions
 * share no state, and each reads only its arguments. QuatSlerpClamped takes its blend weights from
 * SlerpWeights, and Mat43Multiply hands the product to the engine's matrix routine.
 */
#include "game/components/vector_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/qx_math.h"

namespace game {

void LerpVertices(int count, const float* a, const float* b, float* out, float t, int n) {
  // n is capped at 8 so it can never reach into the next vertex, but vertices stay 8 floats apart
  // whatever n is. With count 2 and n 3, only out[0..2] and out[8..10] are written; an n of 0 or
  // less writes nothing.
  n = std::min(n, kMeshVertexFloats);
  for (int v = 0; v < count; ++v) {
    const int base = v * kMeshVertexFloats;
    for (int i = 0; i < n; ++i) out[base + i] = a[base + i] + t * (b[base + i] - a[base + i]);
  }
}

void Mat44ToMat43(const float* m, float* out) {
  // Row r of the 4x4 starts at m[4r] and row r of the result at out[3r], so out[3..5] = m[4..6]
  // and the fourth element of each row is dropped.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column) out[row * 3 + column] = m[row * 4 + column];
}

void Mat43Multiply(const float* a, const float* b, float* out) { QxMatrixMultiply(out, a, b); }

// Each branch picks the largest of the trace and the three diagonal entries, so s, the divisor,
// stays well away from zero. For the identity the trace is 3 and s = sqrt(4) * 2 = 4, which gives
// w = 1 and x = y = z = 0, stored as (-1, 0, 0, 0).
void Mat33ToQuat(const float* m, float* q) {
  const auto at = [m](int row, int column) { return m[row * 3 + column]; };
  const float trace = at(0, 0) + at(1, 1) + at(2, 2);
  float w, x, y, z;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    w = 0.25f * s;
    x = (at(2, 1) - at(1, 2)) / s;
    y = (at(0, 2) - at(2, 0)) / s;
    z = (at(1, 0) - at(0, 1)) / s;
  } else if (at(0, 0) > at(1, 1) && at(0, 0) > at(2, 2)) {
    const float s = std::sqrt(1.0f + at(0, 0) - at(1, 1) - at(2, 2)) * 2.0f;
    w = (at(2, 1) - at(1, 2)) / s;
    x = 0.25f * s;
    y = (at(0, 1) + at(1, 0)) / s;
    z = (at(0, 2) + at(2, 0)) / s;
  } else if (at(1, 1) > at(2, 2)) {
    const float s = std::sqrt(1.0f + at(1, 1) - at(0, 0) - at(2, 2)) * 2.0f;
    w = (at(0, 2) - at(2, 0)) / s;
    x = (at(0, 1) + at(1, 0)) / s;
    y = 0.25f * s;
    z = (at(1, 2) + at(2, 1)) / s;
  } else {
    const float s = std::sqrt(1.0f + at(2, 2) - at(0, 0) - at(1, 1)) * 2.0f;
    w = (at(1, 0) - at(0, 1)) / s;
    x = (at(0, 2) + at(2, 0)) / s;
    y = (at(1, 2) + at(2, 1)) / s;
    z = 0.25f * s;
  }
  // The formulas above are those of column-vector matrices; the engine's rows are their
  // transpose, which gives the inverse rotation. Negating w turns it back (up to the sign of
  // the whole quaternion, which names the same rotation).
  q[0] = -w;
  q[1] = x;
  q[2] = y;
  q[3] = z;
}

void SlerpWeights(float cosine, float t, float* a, float* b) {
  // Rounding can push the dot product of unit quaternions just above 1, so it is clamped before
  // acos to keep angle finite.
  const float angle = std::acos(std::min(cosine, 1.0f));
  const float sine = std::sin(angle);
  // Where the angle is near zero, dividing by sine would blow up, so plain linear weights take
  // over.
  if (std::abs(cosine - 1.0f) <= 1e-6f || sine <= 1e-6f) {
    *a = 1.0f - t;
    *b = t;
    return;
  }
  *a = std::sin((1.0f - t) * angle) / sine;
  *b = std::sin(t * angle) / sine;
}

void QuatSlerpClamped(const float* from, const float* to, float t, float* out) {
  float cosine = from[0] * to[0] + from[1] * to[1] + from[2] * to[2] + from[3] * to[3];
  // A negative dot product means the quaternions lie on opposite hemispheres; flipping the sign of
  // `to` picks the shorter arc. A cosine of -0.5 becomes 0.5, an angle of pi/3.
  const float direction = cosine < 0.0f ? -1.0f : 1.0f;
  cosine = std::min(cosine * direction, 1.0f);
  float a, b;
  SlerpWeights(cosine, t, &a, &b);
  // Each out[i] depends only on from[i] and to[i], so out may be from or to. The weighted sum is
  // not renormalised.
  for (int i = 0; i < 4; ++i) out[i] = a * from[i] + b * direction * to[i];
}

int AngleBetweenVectors(const float* a, const float* b, double* out) {
  if (!a || !b || !out) return 0;
  // The lengths and the dot product are formed in double.
  const double lengths = std::sqrt(static_cast<double>(a[0]) * a[0] + static_cast<double>(a[1]) * a[1] +
                                   static_cast<double>(a[2]) * a[2]) *
                         std::sqrt(static_cast<double>(b[0]) * b[0] + static_cast<double>(b[1]) * b[1] +
                                   static_cast<double>(b[2]) * b[2]);
  // A zero-length vector has no direction; it yields angle 0 and still counts as success (1).
  if (std::abs(lengths) <= 1e-6) {
    *out = 0.0;
    return 1;
  }
  const double cosine =
      (static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] + static_cast<double>(a[2]) * b[2]) /
      lengths;
  // Rounding can carry the cosine just past plus or minus 1, where acos would return NaN, so both
  // ends are pinned.
  if (cosine >= 1.0) {
    *out = 0.0;
  } else if (cosine <= -1.0) {
    *out = std::numbers::pi;
  } else {
    *out = std::acos(cosine);
  }
  return 1;
}

}  // namespace game
