/*
 * Geometry helpers for the effect code: converting vectors and axis numbers between effect and
 * engine coordinates, building 4x4 rotations about one axis or from one direction onto another,
 * transforming points, and aiming a scene node. Matrices are row-major 16-float arrays applied to
 * row vectors, so a point is multiplied as p x m with translation in the last row.
 * EffectRotationBetween takes effect coordinates and swaps them to engine ones itself, while
 * EffectLookAt works in engine coordinates throughout.
 */
#include "game/effects/effect_math.h"

#include <cmath>
#include <utility>

#include "engine/math/qx_math.h"

namespace game {

namespace {
// sin and cos of the roll are taken of the roll times this factor.
constexpr float kEffectRollFactor = -0.01745328f;
// Below this x-y distance the view direction is nearly parallel to the world up axis, and the
// cross product that gives the right vector would degenerate.
constexpr float kEffectLookAtFlat = 1e-6f;
}  // namespace

void EffectSwapYZ(float* v) { std::swap(v[1], v[2]); }

int EffectSwapAxis(int axis) { return axis == 1 ? 2 : axis == 2 ? 1 : axis; }

void EffectIdentity4(float* m) { QxMatrix4Identity(m); }

void EffectRotationX(float angle, float* out) {
  const float c = std::cos(angle), s = std::sin(angle);
  EffectIdentity4(out);
  // Angle pi/2 gives c = 0 and s = 1, so EffectTransformPoint sends (0,1,0) to (0,0,-1).
  out[5] = c, out[6] = -s, out[9] = s, out[10] = c;
}

void EffectRotationY(float angle, float* out) {
  const float c = std::cos(angle), s = std::sin(angle);
  EffectIdentity4(out);
  out[0] = c, out[2] = s, out[8] = -s, out[10] = c;
}

void EffectRotationZ(float angle, float* out) {
  const float c = std::cos(angle), s = std::sin(angle);
  EffectIdentity4(out);
  out[0] = c, out[1] = -s, out[4] = s, out[5] = c;
}

void EffectRotationAbout(int axis, float angle, float* out) {
  switch (axis) {
    case 0: EffectRotationX(angle, out); break;
    case 1: EffectRotationY(angle, out); break;
    case 2: EffectRotationZ(angle, out); break;
    default: EffectIdentity4(out); break;
  }
}

void EffectRotationBetween(const float* a, const float* b, const float* fallback, float* out) {
  // Copies, so the caller's a and b stay in effect coordinates.
  float from[3] = {a[0], a[1], a[2]}, to[3] = {b[0], b[1], b[2]};
  EffectSwapYZ(from);
  EffectSwapYZ(to);
  const float dot = QxVectorDot(from, to);
  EffectIdentity4(out);
  // Nearly parallel vectors need no turn and would give a zero cross product.
  if (std::fabs(dot - 1.0f) <= 1e-6f) return;
  float axis[3];
  // Exactly opposite vectors have no unique axis; the fallback is used as given, without
  // normalising.
  if (dot == -1.0f) {
    axis[0] = fallback[0], axis[1] = fallback[1], axis[2] = fallback[2];
  } else {
    QxVectorCross(axis, from, to);
    QxVectorNormalize(axis);
  }
  // The clamp keeps acos defined when rounding pushes the dot a little beyond ±1. E.g. from
  // (1,0,0) to (0,0,1) gives dot 0, a half angle of pi/4 and axis (0,-1,0).
  const float half = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot))) * 0.5f;
  const float s = std::sin(half);
  const float q[4] = {std::cos(half), s * axis[0], s * axis[1], s * axis[2]};
  float rotation[12];
  QxQuaternionToMatrix(q, rotation);
  Mat43ToMat44(rotation, out);
}

void EffectTransformPoint(const float* p, const float* m, float* out) {
  const float x = p[0], y = p[1], z = p[2];
  const float w = x * m[3] + y * m[7] + z * m[11] + m[15];
  const float rx = x * m[0] + y * m[4] + z * m[8] + m[12];
  const float ry = x * m[1] + y * m[5] + z * m[9] + m[13];
  const float rz = x * m[2] + y * m[6] + z * m[10] + m[14];
  // A w of zero leaves the point undivided instead of producing infinities; the inputs were copied
  // to locals first, so out may alias p.
  const float inverse = w != 0.0f ? 1.0f / w : 1.0f;
  out[0] = rx * inverse, out[1] = ry * inverse, out[2] = rz * inverse;
}

void EffectLookAt(QxNodeHandle node, const float* eye, const float* target, float roll) {
  if (QxVectorDistanceN(eye, target, 2) < kEffectLookAtFlat) {
    QxNodeTranslate(node, eye[0], eye[1], eye[2], 0);
    return;
  }
  float forward[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  QxVectorNormalize(forward);
  const float worldUp[3] = {0.0f, 0.0f, 1.0f};
  float right[3], up[3];
  QxVectorCrossNormalized(right, forward, worldUp);
  QxVectorCross(up, right, forward);
  // The roll turns right and up within their own plane; forward stays the node's -z row.
  const float s = std::sin(roll * kEffectRollFactor), c = std::cos(roll * kEffectRollFactor);
  float matrix[12];
  for (int i = 0; i < 3; ++i) {
    matrix[i] = c * right[i] + s * up[i];
    matrix[3 + i] = -s * right[i] + c * up[i];
    matrix[6 + i] = -forward[i];
    // The last row is the translation, so the node sits at eye.
    matrix[9 + i] = eye[i];
  }
  QxNodeSetMatrix(node, matrix, 0);
}

}  // namespace game
