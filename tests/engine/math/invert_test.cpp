/*
 * Checks QxMatrix4Invert and the general QxMatrixInvertN by multiplying each result with its input
 * and comparing against the identity. Inputs come from randomAffine or fixed tables, and
 * platform::srand seeds the generator so every run uses the same matrices. Further tests cover
 * writing the result over the input, a zero first pivot, orders outside 1..16, and a singular
 * matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/qx_math.h"
#include "math_expect.h"
#include "platform/random.h"

namespace {

// Scales rand() / kRandMax, a value in [0, 1], to the range [low, high].
float randomIn(float low, float high) {
  return low + (high - low) * static_cast<float>(platform::rand()) / static_cast<float>(platform::kRandMax);
}

// A random affine 4x4 matrix: a turn about a random line, a scale, a translation.
void randomAffine(float* m) {
  const float point[3] = {randomIn(-50, 50), randomIn(-50, 50), randomIn(-50, 50)};
  float axis[3] = {randomIn(-1, 1), randomIn(-1, 1), randomIn(-1, 1)};
  // Keeps the axis away from zero length and from lying almost on z; it is not normalised here.
  if (std::fabs(axis[0]) + std::fabs(axis[1]) < 0.1f) axis[0] = 0.5f;
  QxMatrix4RotateAboutLine(m, point, axis, randomIn(-180, 180));
  float scale[16];
  QxMatrix4Identity(scale);
  // Indices 0, 5 and 10 are the diagonal of a 4x4 row-major matrix, so each axis is scaled between
  // 0.5 and 3.
  for (int i = 0; i < 3; ++i) scale[i * 5] = randomIn(0.5f, 3.0f);
  // The output is also an input here.
  QxMatrix4Multiply(m, scale, m);
}

TEST(Inversion, InverseTimesMatrixIsTheIdentityForAffineMatrices) {
  platform::srand(7);
  for (int trial = 0; trial < 200; ++trial) {
    float m[16];
    randomAffine(m);
    float inverse[16];
    float product[16];
    QxMatrix4Invert(m, inverse);
    QxMatrix4Multiply(product, inverse, m);
    math_test::expectIdentity4(product, 1e-5f, "trial " + std::to_string(trial));

    // Inverting in place must give exactly the same bits as inverting into a separate array.
    float aliased[16];
    std::copy(m, m + 16, aliased);
    QxMatrix4Invert(aliased, aliased);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(aliased[i], inverse[i]) << "aliased output, element " << i;
  }
}

TEST(Inversion, PivotingHandlesAZeroLeadingElement) {
  // A permutation with a scale: the first pivot candidate is 0.
  const float m[16] = {0, 2, 0, 0, 0, 0, 4, 0, 1, 0, 0, 0, 3, 5, 7, 1};
  float inverse[16];
  float product[16];
  QxMatrix4Invert(m, inverse);
  QxMatrix4Multiply(product, m, inverse);
  math_test::expectIdentity4(product, 1e-6f, "permutation");
}

TEST(Inversion, GeneralOrdersUpToSixteen) {
  platform::srand(11);
  for (int n : {1, 2, 5, 16}) {
    std::vector<float> m(static_cast<std::size_t>(n * n));
    for (int row = 0; row < n; ++row)
      for (int col = 0; col < n; ++col)
        m[static_cast<std::size_t>(row * n + col)] = randomIn(-1, 1) + (row == col ? n : 0);
    std::vector<float> inverse(m.size());
    ASSERT_EQ(QxMatrixInvertN(m.data(), inverse.data(), n), 1);
    for (int row = 0; row < n; ++row)
      for (int col = 0; col < n; ++col) {
        double sum = 0;
        for (int k = 0; k < n; ++k)
          sum += double{m[static_cast<std::size_t>(row * n + k)]} * inverse[static_cast<std::size_t>(k * n + col)];
        EXPECT_NEAR(sum, row == col ? 1.0 : 0.0, 1e-5) << "order " << n << " [" << row << "][" << col << "]";
      }
  }
}

// The sentinel 42 shows that a refused order leaves the output untouched.
TEST(Inversion, OrdersBeyondTheWorkArraysAreRefused) {
  std::vector<float> m(17 * 17, 1.0f);
  std::vector<float> out(17 * 17, 42.0f);
  EXPECT_EQ(QxMatrixInvertN(m.data(), out.data(), 17), 0);
  EXPECT_EQ(QxMatrixInvertN(m.data(), out.data(), 0), 0);
  EXPECT_EQ(QxMatrixInvertN(m.data(), out.data(), -3), 0);
  for (float value : out) ASSERT_EQ(value, 42.0f);
}

// A zero pivot is replaced by 1e-7: a singular matrix gives huge values instead of a failure.
TEST(Inversion, ASingularMatrixGivesHugeValues) {
  // The second row is all zero, so the matrix has no inverse; 1 / 1e-7 gives values around 1e7.
  const float m[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float inverse[16];
  QxMatrix4Invert(m, inverse);
  float largest = 0.0f;
  for (float value : inverse) largest = std::fmax(largest, std::fabs(value));
  EXPECT_GE(largest, 1e7f);
}

}  // namespace
