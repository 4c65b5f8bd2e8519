// The perspective divisions: floating quotients truncated as the exact integer division is.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/soft_fixed.h"

namespace {

using qxsoft::DivBothOrZero;
using qxsoft::DivOrZero;

std::int32_t Exact(std::int64_t a, std::int32_t b) { return b ? static_cast<std::int32_t>(a / b) : 0; }

TEST(SoftFixed, DivisionsTruncateAsTheIntegerDivisionDoes) {
  constexpr std::int64_t kLargest = (std::int64_t{1} << 53) - 1;
  const struct {
    std::int64_t a, c;
    std::int32_t b;
  } cases[] = {
      {7, -7, 2},                                     // toward zero on both sides
      {-2147483648LL * 256, 2147483647LL * 256, -1},  // the perspective values' extremes
      {kLargest, -kLargest, 3},                       // quotients past 32 bits wrap
      {3 * (std::int64_t{1} << 51) - 1, 1 - 3 * (std::int64_t{1} << 51), 3},  // a third below an integer
      {-kLargest, 1, -2147483647 - 1},
      {123456789, -987654321, 0},                     // a point at infinite distance
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.c << " / " << c.b);
    EXPECT_EQ(DivOrZero(c.a, c.b), Exact(c.a, c.b));
    std::int32_t aOverB = 1, cOverB = 1;
    DivBothOrZero(c.a, c.c, c.b, aOverB, cOverB);
    EXPECT_EQ(aOverB, Exact(c.a, c.b));
    EXPECT_EQ(cOverB, Exact(c.c, c.b));
  }
}

}  // namespace
