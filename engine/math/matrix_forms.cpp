/*
 * Converts between the twelve-float 3x4 and sixteen-float 4x4 row-major forms, and applies a 3x4
 * matrix to a row vector either as a direction or as a point.
 */
#include "engine/math/matrix_forms.h"
#include "engine/math/qx_math.h"

void Mat43ToMat44(const float* m, float* out) {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) out[row * 4 + col] = m[row * 3 + col];
    // The added fourth column is (0,0,0,1), so the 4x4 stays affine.
    out[row * 4 + 3] = row == 3 ? 1.0f : 0.0f;
  }
}

void QxMatrix44To43(const float* m, float* out) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) out[row * 3 + col] = m[row * 4 + col];
}

void QxDirectionTransform43(float* out, const float* p, const float* m) {
  float result[3];
  for (int col = 0; col < 3; ++col)
    result[col] = static_cast<float>(double{p[0]} * m[col] + double{p[1]} * m[3 + col] + double{p[2]} * m[6 + col]);
  for (int col = 0; col < 3; ++col) out[col] = result[col];
}

void QxPointTransform43(float* out, const float* p, const float* m) {
  QxDirectionTransform43(out, p, m);
  // Example: an identity rotation with translation row (5,0,0) maps the point (1,2,3) to (6,2,3).
  for (int col = 0; col < 3; ++col) out[col] += m[9 + col];
}
