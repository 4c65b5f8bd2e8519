// Comparisons of float arrays for the maths tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace math_test {

// The number of expected values sets how many elements are read, so actual must hold at least that
// many.
inline void expectArrayNear(const float* actual, std::initializer_list<float> expected, float tolerance,
                            const std::string& what) {
  int i = 0;
  for (float value : expected) {
    EXPECT_NEAR(actual[i], value, tolerance) << what << " element " << i;
    ++i;
  }
}

// Row-major layout, element [row][col] at row*4+col; a tolerance of 0 demands exact values.
inline void expectIdentity4(const float* m, float tolerance, const std::string& what) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_NEAR(m[row * 4 + col], row == col ? 1.0f : 0.0f, tolerance) << what << " [" << row << "][" << col << "]";
}

}  // namespace math_test
