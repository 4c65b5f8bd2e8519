/*
 * Tests the 3x4 and 4x4 matrix, rotation, quaternion and projection helpers against hand-worked
 * results. The matrices use row vectors: a point is multiplied on the left, the first three rows
 * hold the linear part and the last row holds the translation, so a product applies its left
 * operand first. Several cases also check that an output array may be one of the inputs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/qx_math.h"
#include "math_expect.h"

using math_test::expectArrayNear;

namespace {

// p x m for a 3x4 matrix.
void transform43(float* out, const float* p, const float* m) {
  // m is stored as four rows of three; m[9..11] is the translation added to every point.
  for (int i = 0; i < 3; ++i) out[i] = p[0] * m[i] + p[1] * m[3 + i] + p[2] * m[6 + i] + m[9 + i];
}

TEST(Matrices, Identities) {
  float m3[12];
  float m4[16];
  // Both arrays start as 7s so the identity calls must write every element, zeros included.
  for (float& v : m3) v = 7.0f;
  for (float& v : m4) v = 7.0f;
  QxMatrixIdentity(m3);
  QxMatrix4Identity(m4);
  expectArrayNear(m3, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 0.0f, "3x4 identity");
  math_test::expectIdentity4(m4, 0.0f, "4x4 identity");
}

TEST(Matrices, ProductsApplyTheLeftMatrixFirst) {
  const float translate[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
  // Row 0 is (0,1,0), so x goes to y: a quarter turn about z.
  const float turnZ90[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
  const float origin[3] = {0, 0, 0};
  float product[12];
  float point[3];

  // The origin moves to (5,0,0) and is then turned to (0,5,0).
  QxMatrixMultiply(product, translate, turnZ90);
  transform43(point, origin, product);
  expectArrayNear(point, {0, 5, 0}, 1e-6f, "translate, then turn");
  // Turning leaves the origin where it is; only the later translation moves it to (5,0,0).
  QxMatrixMultiply(product, turnZ90, translate);
  transform43(point, origin, product);
  expectArrayNear(point, {5, 0, 0}, 1e-6f, "turn, then translate");

  // Output aliasing an input.
  float aliased[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
  QxMatrixMultiply(aliased, aliased, turnZ90);
  expectArrayNear(aliased, {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 5, 0}, 1e-6f, "aliased 3x4 product");

  // The same product through the 4x4 forms.
  const float turn4[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float wide[16];
  QxMatrixMultiply43By44(wide, translate, turn4);
  expectArrayNear(wide, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1}, 1e-6f, "3x4 x 4x4");
  const float translate4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
  float full[16];
  QxMatrix4Multiply(full, translate4, turn4);
  expectArrayNear(full, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1}, 1e-6f, "4x4 x 4x4");
  // Squaring gives a half turn; the translation becomes (0,5,0) turned to (-5,0,0) plus (0,5,0),
  // which is (-5,5,0).
  QxMatrix4Multiply(full, full, full);
  expectArrayNear(full, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, -5, 5, 0, 1}, 1e-6f, "aliased square");
}

TEST(Matrices, Transpose3TakesTheFirstThreeColumns) {
  float m[16];
  for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i);
  float out[12];
  // Column c of m (elements c, 4+c, 8+c, 12+c) becomes row c of the 3x4 output.
  QxMatrix4Transpose3(m, out);
  expectArrayNear(out, {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14}, 0.0f, "columns");
}

TEST(Rotations, AxisRotationTurnsCounterClockwise) {
  struct Case {
    int axis;
    float degrees;
    float from[3];
    float to[3];
  };
  // Axes 0, 1 and 2 are x, y and z; a positive angle turns x to y, y to z and z to x; a point on
  // the axis stays put.
  const Case cases[] = {
      {2, 90.0f, {1, 0, 0}, {0, 1, 0}},   {0, 90.0f, {0, 1, 0}, {0, 0, 1}},    {1, 90.0f, {0, 0, 1}, {1, 0, 0}},
      {2, -90.0f, {1, 0, 0}, {0, -1, 0}}, {2, 180.0f, {1, 2, 3}, {-1, -2, 3}}, {1, 30.0f, {0, 5, 0}, {0, 5, 0}},
      {3, 90.0f, {1, 2, 3}, {1, 2, 3}},  // not an axis: identity
  };
  for (const auto& c : cases) {
    float m[16];
    float out[3];
    QxMatrix4AxisRotation(m, c.axis, c.degrees);
    QxVectorTransform4(out, c.from, m);
    expectArrayNear(out, {c.to[0], c.to[1], c.to[2]}, 1e-5f,
                    "axis " + std::to_string(c.axis) + " by " + std::to_string(c.degrees));
  }
}

TEST(Rotations, AboutALineThroughAPoint) {
  struct Case {
    const char* what;
    float point[3];
    float axis[3];
    float degrees;
    float from[3];
    float to[3];
  };
  // The axis length does not matter and its sign reverses the turn, as the first two cases show; a
  // zero axis gives the identity.
  const Case cases[] = {
      {"vertical line up", {1, 0, 0}, {0, 0, 1}, 90.0f, {2, 0, 4}, {1, 1, 4}},
      {"vertical line down", {1, 0, 0}, {0, 0, -2}, 90.0f, {2, 0, 4}, {1, -1, 4}},
      {"line along x above the origin", {0, 0, 5}, {1, 0, 0}, 90.0f, {3, 1, 5}, {3, 0, 6}},
      {"diagonal through the origin", {0, 0, 0}, {1, 1, 1}, 120.0f, {1, 0, 0}, {0, 1, 0}},
      {"diagonal, points on the line stay", {1, 1, 1}, {2, 2, 2}, 77.0f, {3, 3, 3}, {3, 3, 3}},
      {"zero axis", {4, 5, 6}, {0, 0, 0}, 45.0f, {1, 2, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    float m[16];
    float out[3];
    QxMatrix4RotateAboutLine(m, c.point, c.axis, c.degrees);
    QxVectorTransform4(out, c.from, m);
    expectArrayNear(out, {c.to[0], c.to[1], c.to[2]}, 1e-5f, c.what);
    float m3[12];
    // The 3x4 form must move each point exactly as the 4x4 form does.
    QxMatrixRotateAboutLine(m3, c.point, c.axis, c.degrees);
    transform43(out, c.from, m3);
    expectArrayNear(out, {c.to[0], c.to[1], c.to[2]}, 1e-5f, std::string(c.what) + " (3x4)");
  }
}

TEST(Quaternions, FromAxisAngleAndToMatrix) {
  const float z[3] = {0, 0, 1};
  float q[4];
  QxQuaternionFromAxisAngle(90.0f, z, q);
  const float half = std::sqrt(0.5f);
  // The scalar part comes first: cos 45 degrees, then sin 45 degrees times the axis.
  expectArrayNear(q, {half, 0, 0, half}, 1e-6f, "90 degrees about z");

  float fromQuaternion[12];
  QxQuaternionToMatrix(q, fromQuaternion);
  float turn[16];
  QxMatrix4AxisRotation(turn, 2, 90.0f);
  // The quaternion's 3x3 part must match the upper-left of the 4x4 rotation, with zero
  // translation.
  expectArrayNear(fromQuaternion,
                  {turn[0], turn[1], turn[2], turn[4], turn[5], turn[6], turn[8], turn[9], turn[10], 0, 0, 0}, 1e-6f,
                  "quaternion matrix equals the axis rotation");

  const float x[3] = {1, 0, 0};
  QxQuaternionFromAxisAngle(180.0f, x, q);
  QxQuaternionToMatrix(q, fromQuaternion);
  expectArrayNear(fromQuaternion, {1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0}, 1e-5f, "half turn about x");
}

TEST(Projections, PerspectiveFromTheCameraDefaults) {
  float m[16];
  QxMatrix4Perspective(m, 1.33f, 50.0f, 0.86f, 2.0f, 5000.0f, -1.0f, -1.0f, 2.0f, 2.0f);
  const float w = 2.0f * 0.86f / (50.0f * 0.07874016f);  // 0.4369
  EXPECT_NEAR(w, 0.4369f, 1e-4f);
  // The height at the near plane is the width divided by the aspect ratio.
  const float h = w / 1.33f;
  // Depth terms with near 2 and far 5000: m[10] = f/(n-f), about -1.0004, and m[14] = n*f/(n-f),
  // about -2.0008.
  expectArrayNear(m,
                  {2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 5000.0f / (2.0f - 5000.0f), -1, 0, 0,
                   10000.0f / (2.0f - 5000.0f), 0},
                  1e-4f, "perspective");
  // The horizontal field of view: 2 atan(w / near).
  EXPECT_NEAR(2.0f * std::atan(1.0f / m[0]) * 57.295826f, 24.6f, 0.05f);

  // The right half of the view: left 0, right w.
  QxMatrix4Perspective(m, 1.33f, 50.0f, 0.86f, 2.0f, 5000.0f, 0.0f, -1.0f, 1.0f, 2.0f);
  // Half the window width doubles the x scale, and m[8] = 1 shifts x so the right half is centred.
  EXPECT_NEAR(m[0], 4.0f / w, 1e-3f);
  EXPECT_NEAR(m[8], 1.0f, 1e-6f);
  EXPECT_NEAR(m[9], 0.0f, 1e-6f);
}

TEST(Projections, Orthographic) {
  float m[16];
  // m[0] = 2/4 = 0.5 for width 4; m[5] = 0.5 * 1.33 = 0.665; depth terms 1/(n-f) and n/(n-f) with
  // n 2 and f 5000.
  QxMatrix4Ortho(m, 1.33f, 2.0f, 5000.0f, 4.0f);
  expectArrayNear(m, {0.5f, 0, 0, 0, 0, 0.665f, 0, 0, 0, 0, 1.0f / -4998.0f, 0, 0, 0, 2.0f / -4998.0f, 1}, 1e-7f,
                  "orthographic");
}

}  // namespace
