#include <cmath>
#include <cstring>

#include "engine/math/matrix_forms.h"
#include "engine/math/qx_math.h"
#include "engine/scene/node.h"

namespace {

// A rotation by quarter turns about coordinate axis 0-2, built exactly (no rounding of
// cosines): counter-clockwise about the positive axis, as QxMatrix4AxisRotation.
void quarterTurns(float* out, int axis, int quarters) {
  static constexpr float kCos[4] = {1.0f, 0.0f, -1.0f, 0.0f};
  static constexpr float kSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
  static constexpr int kNext[3] = {1, 2, 0};
  const int turn = ((quarters % 4) + 4) % 4;
  const int i = kNext[axis];
  const int j = kNext[i];
  QxMatrix4Identity(out);
  out[i * 4 + i] = kCos[turn];
  out[j * 4 + j] = kCos[turn];
  out[i * 4 + j] = kSin[turn];
  out[j * 4 + i] = -kSin[turn];
}

bool nearZero(float value) { return std::fabs(value) < kQxZeroTolerance; }

}  // namespace

int QxAxisVector(int index, int n, float* out) {
  if (index < 0 || index > 5 || !out) return 0;
  out[0] = out[1] = out[2] = 0.0f;
  out[index % 3] = index > 2 ? -1.0f : 1.0f;
  if (n == 4) out[3] = 1.0f;
  return 1;
}

void QxAxisAlignMatrix(float* out, int first, int second) {
  QxMatrix4Identity(out);
  float firstAxis[3];
  if (!QxAxisVector(first, 3, firstAxis)) return;
  // Carry first onto +z.
  float onto[16];
  if (!nearZero(firstAxis[0]))
    quarterTurns(onto, 1, firstAxis[0] > 0.0f ? -1 : 1);
  else if (!nearZero(firstAxis[1]))
    quarterTurns(onto, 0, firstAxis[1] > 0.0f ? 1 : -1);
  else
    quarterTurns(onto, 0, firstAxis[2] > 0.0f ? 0 : 2);
  std::memcpy(out, onto, sizeof onto);
  // Then turn about z until second lies on +y.
  float secondAxis[3];
  if (!QxAxisVector(second, 3, secondAxis)) return;
  float turned[3];
  QxVectorTransform4(turned, secondAxis, out);
  float about[16];
  if (!nearZero(turned[0]))
    quarterTurns(about, 2, turned[0] > 0.0f ? 1 : -1);
  else if (!nearZero(turned[1]))
    quarterTurns(about, 2, turned[1] > 0.0f ? 0 : 2);
  else
    return;  // second lies along first
  QxMatrix4Multiply(out, out, about);
}

void QxAxisConventionMatrix(float* out, int forwardA, int upA, int forwardB, int upB) {
  if (forwardA == forwardB && upA == upB) {
    QxMatrix4Identity(out);
    return;
  }
  float toB[16];
  QxAxisAlignMatrix(out, forwardA, upA);
  QxAxisAlignMatrix(toB, forwardB, upB);
  QxMatrix4Invert(toB, toB);
  QxMatrix4Multiply(out, out, toB);
}

const float* QxNodeMatrixFromPlacement(QxNodeHandle handle, const float* position, const float* direction,
                                       const float* up) {
  QxNode* node = QxNodeResolve(handle);
  if (!node || !position) return nullptr;
  float f[3] = {0.0f, 0.0f, -1.0f};
  if (direction) {
    std::memcpy(f, direction, sizeof f);
    QxVectorNormalize(f);
  }
  // Q turns f onto -y.
  float q[16];
  const float h = std::sqrt(f[0] * f[0] + f[1] * f[1]);
  if (h > kQxZeroTolerance) {
    const float heading[16] = {-f[1] / h, -f[0] / h, 0, 0, f[0] / h, -f[1] / h, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float pitch[16] = {1, 0, 0, 0, 0, h, f[2], 0, 0, -f[2], h, 0, 0, 0, 0, 1};
    QxMatrix4Multiply(q, heading, pitch);
  } else {
    const float s = f[2] > 0.0f ? 1.0f : -1.0f;
    const float vertical[16] = {1, 0, 0, 0, 0, 0, s, 0, 0, -s, 0, 0, 0, 0, 0, 1};
    std::memcpy(q, vertical, sizeof q);
  }
  // Roll about the forward line so that +z leans towards up. The sideways and upward parts
  // of up are normalised so that the result stays a rotation when up is not perpendicular
  // to the direction.
  float roll[16];
  QxMatrix4Identity(roll);
  if (up) {
    float u[3] = {up[0], up[1], up[2]};
    QxVectorNormalize(u);
    float a = u[0] * q[0] + u[1] * q[4] + u[2] * q[8];
    float c = u[0] * q[2] + u[1] * q[6] + u[2] * q[10];
    const float length = std::sqrt(a * a + c * c);
    if (length > kQxZeroTolerance) {
      a /= length;
      c /= length;
      roll[0] = c;
      roll[2] = a;
      roll[8] = -a;
      roll[10] = c;
    }
  }
  float placement[16];
  QxMatrix4Multiply(placement, q, roll);
  QxMatrix4Invert(placement, placement);
  float convention[16];
  QxAxisConventionMatrix(convention, node->forward, node->up, QX_AXIS_NEG_Y, QX_AXIS_POS_Z);
  QxMatrix4Multiply(placement, convention, placement);
  QxMatrix44To43(placement, node->local);
  std::memcpy(node->local + 9, position, 3 * sizeof(float));
  return node->local;
}
