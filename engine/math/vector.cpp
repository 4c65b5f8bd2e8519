/*
 * Provides vector, triangle and power helpers on raw float arrays; products sum in double and
 * round once to float. Normalisation zeroes a vector too short to scale. The triangle helpers
 * build on the cross and dot products defined here.
 */
#include <cmath>

#include "engine/math/qx_math.h"

// Sums run in double and are stored as floats, as the engine's processors summed in
// extended precision.

float QxVectorDot(const float* a, const float* b) {
  return static_cast<float>(double{a[0]} * b[0] + double{a[1]} * b[1] + double{a[2]} * b[2]);
}

float QxVectorDot2(const float* a, const float* b) {
  return static_cast<float>(double{a[0]} * b[0] + double{a[1]} * b[1]);
}

void QxVectorCross(float* out, const float* a, const float* b) {
  out[0] = static_cast<float>(double{a[1]} * b[2] - double{a[2]} * b[1]);
  out[1] = static_cast<float>(double{a[2]} * b[0] - double{a[0]} * b[2]);
  out[2] = static_cast<float>(double{a[0]} * b[1] - double{a[1]} * b[0]);
}

void QxVectorCrossNormalized(float* out, const float* a, const float* b) {
  QxVectorCross(out, a, b);
  const float lengthSq = QxVectorDot(out, out);
  // The tolerance applies to the squared length, so any cross product shorter than about 0.001
  // becomes zero.
  if (std::fabs(lengthSq) < kQxZeroTolerance) {
    out[0] = out[1] = out[2] = 0.0f;
    return;
  }
  const float scale = 1.0f / std::sqrt(lengthSq);
  for (int i = 0; i < 3; ++i) out[i] *= scale;
}

void QxVectorNormalize(float* v) {
  const float length = std::sqrt(QxVectorDot(v, v));
  // Here the tolerance applies to the length itself.
  if (length < kQxZeroTolerance) {
    v[0] = v[1] = v[2] = 0.0f;
    return;
  }
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

void QxVectorNormalize2(float* v) {
  const float length = std::sqrt(QxVectorDot2(v, v));
  // Only an exact zero is skipped; a tiny (x, y) is still divided.
  if (length == 0.0f) return;
  v[0] /= length;
  v[1] /= length;
}

void QxVectorTransform4(float* out, const float* p, const float* m) {
  for (int i = 0; i < 3; ++i)
    out[i] = static_cast<float>(double{p[0]} * m[i] + double{p[1]} * m[4 + i] + double{p[2]} * m[8 + i] + m[12 + i]);
}

float QxVectorDistanceN(const float* a, const float* b, int n) {
  double sum = 0.0;
  // An n of 0 or less gives 0.
  for (int i = 0; i < n; ++i) {
    const double d = double{b[i]} - a[i];
    sum += d * d;
  }
  return static_cast<float>(std::sqrt(sum));
}

float QxVectorDistanceSq(const float* a, const float* b) {
  const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  return QxVectorDot(d, d);
}

void QxTriangleNormal(float* out, const float* p0, const float* p1, const float* p2) {
  float u[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  float v[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
  // Normalising both edges first makes the cross length the sine of the angle at p1, so nearly
  // collinear edges give (0, 0, 0) whatever the triangle's size.
  QxVectorNormalize(u);
  QxVectorNormalize(v);
  QxVectorCrossNormalized(out, u, v);
}

float QxTriangleArea2XY(const float* a, const float* b, const float* c) {
  // E.g. a (0, 0), b (1, 0), c (0, 1): 0 + 1 + 0 = 1, twice the area, positive for
  // counter-clockwise.
  return static_cast<float>((double{b[1]} - c[1]) * a[0] + (double{c[1]} - a[1]) * b[0] + (double{a[1]} - b[1]) * c[0]);
}

float QxTriangleArea3D(const float* a, const float* b, const float* c) {
  const float ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float bc[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
  float n[3];
  QxVectorCross(n, ab, bc);
  const float lengthSq = QxVectorDot(n, n);
  if (lengthSq == 0.0f) return 0.0f;
  // lengthSq / (2 sqrt(lengthSq)) is half the cross length; the zero check avoids 0 / 0.
  return lengthSq / (2.0f * std::sqrt(lengthSq));
}

float QxPow(float x, float y) {
  if (x == 0.0f) return 0.0f;
  // Computed as 2^(y log2 x); the zero check avoids log2(0). E.g. x 8, y 1/3 gives 2^1 = 2.
  return std::exp2(y * std::log2(x));
}
