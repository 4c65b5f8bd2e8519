/*
 * Row-vector matrix arithmetic on float arrays in two row-major forms: a 3x4 form of twelve floats
 * (three rotation rows and a translation row) and a 4x4 form of sixteen. Products are summed in
 * double into a temporary before copying, so `out` may be one of the inputs. On top of these come
 * rotations about a coordinate axis and about an arbitrary line through a point. The line rotation
 * moves the line onto the x axis, turns about it, and moves it back.
 */
#include <cmath>
#include <cstring>

#include "engine/math/matrix_forms.h"
#include "engine/math/qx_math.h"

void QxMatrixIdentity(float* m) {
  std::memset(m, 0, 12 * sizeof(float));
  m[0] = m[4] = m[8] = 1.0f;
}

void QxMatrix4Identity(float* m) {
  std::memset(m, 0, 16 * sizeof(float));
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Row 3 of `a` acts as a point, so it also receives `b`'s translation row. The product applies `a`
// first and then `b` to a row vector.
void QxMatrixMultiply(float* out, const float* a, const float* b) {
  float result[12];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      double sum =
          double{a[row * 3]} * b[col] + double{a[row * 3 + 1]} * b[3 + col] + double{a[row * 3 + 2]} * b[6 + col];
      if (row == 3) sum += b[9 + col];
      result[row * 3 + col] = static_cast<float>(sum);
    }
  std::memcpy(out, result, sizeof result);
}

// `a` is read as a 4x4 whose fourth column is (0,0,0,1), which is why only its row 3 adds `b`'s
// last row. The result is a full 4x4.
void QxMatrixMultiply43By44(float* out, const float* a, const float* b) {
  float result[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      double sum =
          double{a[row * 3]} * b[col] + double{a[row * 3 + 1]} * b[4 + col] + double{a[row * 3 + 2]} * b[8 + col];
      if (row == 3) sum += b[12 + col];
      result[row * 4 + col] = static_cast<float>(sum);
    }
  std::memcpy(out, result, sizeof result);
}

void QxMatrix4Multiply(float* out, const float* a, const float* b) {
  float result[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += double{a[row * 4 + k]} * b[k * 4 + col];
      result[row * 4 + col] = static_cast<float>(sum);
    }
  std::memcpy(out, result, sizeof result);
}

// Writes the first three columns of `m` as the three 4-float rows of `out`, which must not overlap
// `m`.
void QxMatrix4Transpose3(const float* m, float* out) {
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 4; ++row) out[col * 4 + row] = m[row * 4 + col];
}

// Axis 0 is x, 1 is y and 2 is z, and `i`, `j` are the other two axes in cyclic order. Axis 2
// gives `i`=0, `j`=1, so the row vector (1,0,0) maps to (c, s, 0), turning x toward y for positive
// degrees. Any other axis leaves the identity.
void QxMatrix4AxisRotation(float* out, int axis, float degrees) {
  QxMatrix4Identity(out);
  if (axis < 0 || axis > 2) return;
  static constexpr int kNext[3] = {1, 2, 0};
  const int i = kNext[axis];
  const int j = kNext[i];
  const float t = degrees * kQxDegreesToRadians;
  const float c = std::cos(t);
  const float s = std::sin(t);
  out[i * 4 + i] = c;
  out[j * 4 + j] = c;
  out[i * 4 + j] = s;
  out[j * 4 + i] = -s;
}

namespace {
// The translation by v as a 4x4 matrix.
void translation4(float* out, float x, float y, float z) {
  QxMatrix4Identity(out);
  out[12] = x;
  out[13] = y;
  out[14] = z;
}
}  // namespace

void QxMatrix4RotateAboutLine(float* out, const float* point, const float* axis, float degrees) {
  // A zero axis gives no turn at all, and a downward axis negates the angle so the turn follows
  // the axis direction.
  if (axis[0] == 0.0f && axis[1] == 0.0f) {
    // A vertical line: turn about z through the point.
    float toOrigin[16];
    float turn[16];
    translation4(toOrigin, -point[0], -point[1], -point[2]);
    if (axis[2] == 0.0f)
      QxMatrix4Identity(turn);
    else
      QxMatrix4AxisRotation(turn, 2, axis[2] > 0.0f ? degrees : -degrees);
    QxMatrix4Multiply(out, toOrigin, turn);
    // The turn's fourth column is (0,0,0,1), so adding the point to row 3 is the same as
    // multiplying by the translation back to the point.
    out[12] += point[0];
    out[13] += point[1];
    out[14] += point[2];
    return;
  }
  // Move the line onto the x axis, turn about x, move it back.
  const float horizontalSq = axis[0] * axis[0] + axis[1] * axis[1];
  const float m = std::sqrt(horizontalSq + axis[2] * axis[2]);
  const float o = std::sqrt(horizontalSq);
  // An orthonormal frame: the unit axis, a horizontal unit vector perpendicular to it, and their
  // cross product. `o` is non-zero here because the vertical case has returned. Axis (1,0,0) gives
  // the identity frame.
  const float columns[3][3] = {
      {axis[0] / m, axis[1] / m, axis[2] / m},
      {-axis[1] / o, axis[0] / o, 0.0f},
      {-axis[0] * axis[2] / (m * o), -axis[1] * axis[2] / (m * o), horizontalSq / (m * o)},
  };
  float toAxis[16];
  float fromAxis[16];
  QxMatrix4Identity(toAxis);
  QxMatrix4Identity(fromAxis);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // `toAxis` holds the frame as columns and so expresses a point in frame coordinates.
      // `fromAxis` holds it as rows, which for an orthonormal frame is the inverse.
      toAxis[row * 4 + col] = columns[col][row];
      fromAxis[col * 4 + row] = columns[col][row];
    }
  for (int col = 0; col < 3; ++col) {
    // The translations take the point to the origin in frame coordinates and bring it back
    // afterwards.
    toAxis[12 + col] = -QxVectorDot(point, columns[col]);
    fromAxis[12 + col] = point[col];
  }
  float turn[16];
  QxMatrix4AxisRotation(turn, 0, degrees);
  QxMatrix4Multiply(out, toAxis, turn);
  // `out` is both input and output here, which `QxMatrix4Multiply` allows through its temporary.
  QxMatrix4Multiply(out, out, fromAxis);
}

// The 3x4 form is the 4x4 result with its fourth column dropped.
void QxMatrixRotateAboutLine(float* out, const float* point, const float* axis, float degrees) {
  float full[16];
  QxMatrix4RotateAboutLine(full, point, axis, degrees);
  QxMatrix44To43(full, out);
}
