/*
 * Checks the vector helpers of qx_math against hand-worked values: dot and cross products,
 * distances over two or three components, normalising with its small-length cut-offs, a point
 * transformed by a 4 x 4 matrix, triangle areas and normals, and QxPow on a zero base. Arrays are
 * compared element by element through expectArrayNear with the tolerance given, so a zero
 * tolerance demands exact results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/qx_math.h"
#include "math_expect.h"

using math_test::expectArrayNear;

namespace {

TEST(Vectors, ProductsAndDistances) {
  const float a[3] = {1.0f, 2.0f, 3.0f};
  const float b[3] = {4.0f, -5.0f, 6.0f};
  EXPECT_FLOAT_EQ(QxVectorDot(a, b), 12.0f);
  // QxVectorDot2 uses only x and y: 1*4 + 2*(-5) = -6.
  EXPECT_FLOAT_EQ(QxVectorDot2(a, b), -6.0f);
  float cross[3];
  QxVectorCross(cross, a, b);
  // (2*6 - 3*(-5), 3*4 - 1*6, 1*(-5) - 2*4) = (27, 6, -13).
  expectArrayNear(cross, {27.0f, 6.0f, -13.0f}, 1e-6f, "a x b");
  EXPECT_FLOAT_EQ(QxVectorDistanceSq(a, b), 9.0f + 49.0f + 9.0f);
  // With n = 2 only x and y count: 9 + 49 = 58. With n = 3 the z difference adds 9, giving 67.
  EXPECT_FLOAT_EQ(QxVectorDistanceN(a, b, 2), std::sqrt(58.0f));
  EXPECT_FLOAT_EQ(QxVectorDistanceN(a, b, 3), std::sqrt(67.0f));
}

TEST(Vectors, NormalisingTestsTheirTolerances) {
  struct Case {
    const char* what;
    float v[3];
    float expected[3];
  };
  const Case normalise[] = {
      {"3-4-0", {3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
      {"negative axis", {0.0f, 0.0f, -7.0f}, {0.0f, 0.0f, -1.0f}},
      {"length below 1e-6", {0.0000005f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
  };
  // The third case has length 5e-7, under 1e-6, so it is expected back as all zeros instead of
  // being divided by its length.
  for (const auto& c : normalise) {
    float v[3] = {c.v[0], c.v[1], c.v[2]};
    QxVectorNormalize(v);
    expectArrayNear(v, {c.expected[0], c.expected[1], c.expected[2]}, 1e-6f, c.what);
  }

  // The cross product of these has length 0.0009: its squared length is below 1e-6.
  const float small[3] = {0.03f, 0.0f, 0.0f};
  const float other[3] = {0.0f, 0.03f, 0.0f};
  float out[3] = {9.0f, 9.0f, 9.0f};
  QxVectorCrossNormalized(out, small, other);
  // With zero tolerance, the 9s placed in out beforehand must be overwritten with exact zeros.
  expectArrayNear(out, {0.0f, 0.0f, 0.0f}, 0.0f, "tiny cross product");
  const float x[3] = {2.0f, 0.0f, 0.0f};
  const float y[3] = {0.0f, 3.0f, 0.0f};
  QxVectorCrossNormalized(out, x, y);
  expectArrayNear(out, {0.0f, 0.0f, 1.0f}, 1e-6f, "x cross y");

  float flat[3] = {3.0f, -4.0f, 9.0f};
  // Only x and y are scaled: the length of (3, -4) is 5, and z stays 9.
  QxVectorNormalize2(flat);
  expectArrayNear(flat, {0.6f, -0.8f, 9.0f}, 1e-6f, "2D normalise keeps z");
  float zero[3] = {0.0f, 0.0f, 5.0f};
  QxVectorNormalize2(zero);
  expectArrayNear(zero, {0.0f, 0.0f, 5.0f}, 0.0f, "2D zero vector left alone");
}

TEST(Vectors, Transform4UsesRowsAndTranslation) {
  // Rows 0 to 2 carry the axes and row 3 the translation: 1*row0 + 2*row1 + 3*row2 + row3 = (0 - 2
  // + 10, 1 + 20, 6 + 30).
  const float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
  const float p[3] = {1.0f, 2.0f, 3.0f};
  float out[3];
  QxVectorTransform4(out, p, m);
  expectArrayNear(out, {10.0f - 2.0f, 20.0f + 1.0f, 30.0f + 6.0f}, 1e-6f, "p x m");
}

TEST(Triangles, AreasAndNormal) {
  const float o[3] = {0, 0, 0};
  const float x[3] = {1, 0, 0};
  const float y[3] = {0, 1, 0};
  // Twice the signed area in the x-y plane: positive for the counter-clockwise o, x, y, and
  // negated when two corners swap.
  EXPECT_FLOAT_EQ(QxTriangleArea2XY(o, x, y), 1.0f);
  EXPECT_FLOAT_EQ(QxTriangleArea2XY(o, y, x), -1.0f);

  const float a[3] = {0, 0, 1};
  const float b[3] = {3, 0, 1};
  const float c[3] = {3, 4, 1};
  // A right triangle with legs 3 and 4 gives 6, and a repeated corner gives 0.
  EXPECT_FLOAT_EQ(QxTriangleArea3D(a, b, c), 6.0f);
  EXPECT_FLOAT_EQ(QxTriangleArea3D(a, b, b), 0.0f);

  float normal[3];
  QxTriangleNormal(normal, o, x, y);
  expectArrayNear(normal, {0.0f, 0.0f, 1.0f}, 1e-6f, "counter-clockwise triangle faces +z");
  QxTriangleNormal(normal, o, y, x);
  expectArrayNear(normal, {0.0f, 0.0f, -1.0f}, 1e-6f, "clockwise triangle faces -z");
}

TEST(Scalars, Pow) {
  struct Case {
    float x, y, expected;
  };
  // A zero base gives 0 for every exponent, including 0 and negative ones. For the other cases,
  // 8^(1/3) = 2 and 4^-0.5 = 0.5.
  const Case cases[] = {{0.0f, 3.0f, 0.0f},        {0.0f, 0.0f, 0.0f},     {0.0f, -2.0f, 0.0f},
                        {8.0f, 1.0f / 3.0f, 2.0f}, {2.0f, 10.0f, 1024.0f}, {4.0f, -0.5f, 0.5f}};
  for (const auto& c : cases) EXPECT_NEAR(QxPow(c.x, c.y), c.expected, 1e-5f) << c.x << " ^ " << c.y;
}

}  // namespace
