/*
 * Checks the game's vector helpers: partial blending of vertex arrays, conversion between the 4x3
 * and 4x4 matrix forms and their product, a quaternion from a 3x3 rotation, clamped spherical
 * interpolation, and the angle between two vectors. Where the engine has a matching routine the
 * result is compared with the engine's own, so both must agree on layout and order.
 */
#include "game/components/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/math/qx_math.h"

namespace {

using namespace game;

TEST(VectorMath, LerpVerticesTouchesOnlyTheFirstNFloats) {
  // Two vertices of 8 floats each; the last argument to LerpVertices is how many leading floats of
  // each vertex get blended.
  const float a[16] = {0, 0, 0, 1, 0, 0, 5, 5, 10, 10, 10, 0, 1, 0, 5, 5};
  const float b[16] = {2, 4, 6, 0, 1, 0, 9, 9, 20, 20, 20, 0, 0, 1, 9, 9};
  float out[16] = {};
  std::fill(out, out + 16, -1.0f);
  LerpVertices(2, a, b, out, 0.5f, 3);
  EXPECT_FLOAT_EQ(out[1], 2.0f);
  EXPECT_FLOAT_EQ(out[10], 15.0f);
  EXPECT_FLOAT_EQ(out[3], -1.0f) << "the normal is left";
  // With 6, floats 3-5 blend too: out[3] = 1 + 0.25 x (0 - 1) = 0.75 and out[13] = 0.25, while
  // float 6 stays -1.
  LerpVertices(2, a, b, out, 0.25f, 6);
  EXPECT_FLOAT_EQ(out[3], 0.75f);
  EXPECT_FLOAT_EQ(out[13], 0.25f);
  EXPECT_FLOAT_EQ(out[6], -1.0f);
  LerpVertices(1, a, b, out, 1.0f, 99);  // at most a whole vertex
  // 99 is cut to the 8 floats of one vertex, so out[7] takes b's 9 while out[8] keeps 12.5 from
  // the 0.25 call (10 + 0.25 x 10).
  EXPECT_FLOAT_EQ(out[7], 9.0f);
  EXPECT_FLOAT_EQ(out[8], 12.5f) << "the next vertex is untouched";
}

TEST(VectorMath, MatrixFormsRoundTripAndMultiplyAsTheEngine) {
  const float m[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
  float wide[16];
  float back[12];
  Mat43ToMat44(m, wide);
  Mat44ToMat43(wide, back);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(back[i], m[i]) << i;

  float product[12];
  float expected[12];
  // Mat43Multiply takes its output last and the engine's routine takes it first; the products must
  // match entry for entry.
  Mat43Multiply(m, m, product);
  QxMatrixMultiply(expected, m, m);
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(product[i], expected[i]) << i;
  Mat43Multiply(product, m, product);  // out may be an input
  QxMatrixMultiply(expected, expected, m);
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(product[i], expected[i]) << i;
}

// The engine's rotation of a quaternion (w, x, y, z), its 3x3 part.
void RotationOf(const float* q, float* rotation) {
  float m[12];
  QxQuaternionToMatrix(q, m);
  std::copy(m, m + 9, rotation);
}

TEST(VectorMath, QuaternionOfARotationNamesTheSameRotationInEveryBranch) {
  // s and c are the sine and cosine of pi/12, so the first quaternion is a turn of pi/6 about x.
  const float s = std::sin(std::numbers::pi_v<float> / 12);
  const float c = std::cos(std::numbers::pi_v<float> / 12);
  const float quaternions[][4] = {
      {c, s, 0, 0},     // small turn: positive trace
      {0, 1, 0, 0},     // half turns about each axis: the largest diagonal decides
      {0, 0, 1, 0},
      {0, 0, 0, 1},
      {0.1f, 0.7f, 0.5f, 0.5f},
  };
  // Each quaternion is normalised, turned into a rotation, recovered and turned back; rotations
  // are compared, not quaternions, since q and -q name the same rotation.
  for (const auto& raw : quaternions) {
    const float length = std::sqrt(raw[0] * raw[0] + raw[1] * raw[1] + raw[2] * raw[2] + raw[3] * raw[3]);
    const float q[4] = {raw[0] / length, raw[1] / length, raw[2] / length, raw[3] / length};
    float rotation[9];
    RotationOf(q, rotation);
    float result[4];
    Mat33ToQuat(rotation, result);
    float again[9];
    RotationOf(result, again);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(again[i], rotation[i], 1e-5f) << "quaternion " << q[0] << " entry " << i;
  }
  // w is stored negated: the small turn comes back as -q.
  float rotation[9];
  const float small[4] = {c, s, 0, 0};
  RotationOf(small, rotation);
  float result[4];
  Mat33ToQuat(rotation, result);
  EXPECT_NEAR(result[0], -c, 1e-6f);
  EXPECT_NEAR(result[1], -s, 1e-6f);
}

TEST(VectorMath, SlerpClampedTakesTheShortArcAndReturnsFromWhereTheyCoincide) {
  // q and -q are the same rotation, so interpolating between them must stay at q for every t.
  const float q[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  const float minusQ[4] = {-0.5f, -0.5f, -0.5f, -0.5f};
  for (const float t : {0.0f, 0.3f, 1.0f}) {
    float out[4];
    QuatSlerpClamped(q, q, t, out);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], q[i]);
    QuatSlerpClamped(q, minusQ, t, out);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], q[i]) << "no half turn";
  }
  const float identity[4] = {1, 0, 0, 0};
  const float quarter[4] = {std::sqrt(0.5f), std::sqrt(0.5f), 0, 0};
  float half[4];
  // Halfway from the identity to a quarter turn about x is an eighth turn: w = cos(pi/8) and x =
  // sin(pi/8).
  QuatSlerpClamped(identity, quarter, 0.5f, half);
  EXPECT_NEAR(half[0], std::cos(std::numbers::pi_v<float> / 8), 1e-6f);
  EXPECT_NEAR(half[1], std::sin(std::numbers::pi_v<float> / 8), 1e-6f);
}

TEST(VectorMath, AngleBetweenVectors) {
  const float x[3] = {1, 0, 0};
  const float minusX[3] = {-3, 0, 0};
  const float y[3] = {0, 2, 0};
  const float zero[3] = {0, 0, 0};
  double angle = -1;
  // Opposite vectors give pi whatever their lengths, and perpendicular ones pi/2.
  EXPECT_EQ(AngleBetweenVectors(x, minusX, &angle), 1);
  EXPECT_DOUBLE_EQ(angle, std::numbers::pi);
  EXPECT_EQ(AngleBetweenVectors(x, y, &angle), 1);
  EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(AngleBetweenVectors(x, x, &angle), 1);
  EXPECT_EQ(angle, 0.0);
  angle = -1;
  // A zero vector still succeeds and gives an angle of 0; only a null pointer makes the call
  // return 0.
  EXPECT_EQ(AngleBetweenVectors(x, zero, &angle), 1);
  EXPECT_EQ(angle, 0.0);
  EXPECT_EQ(AngleBetweenVectors(nullptr, x, &angle), 0);
  EXPECT_EQ(AngleBetweenVectors(x, nullptr, &angle), 0);
}

}  // namespace
