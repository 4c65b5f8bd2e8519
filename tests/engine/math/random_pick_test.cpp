/*
 * Checks QxRandomPick from fixed seeds. A preferred value outside [low, high] never appears, and
 * every value in the range does. A preferred value inside the range comes back about three draws
 * in four. One-value and reversed ranges return the lower bound.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/math/qx_math.h"
#include "platform/random.h"

namespace {

TEST(RandomPick, PreferredValueOutsideTheRangeNeverComesBack) {
  platform::srand(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = QxRandomPick(0, 10, 11);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 10);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 11u);
}

TEST(RandomPick, PreferredValueInsideTheRangeWinsThreeTimesInFour) {
  platform::srand(5);
  int preferred = 0;
  for (int i = 0; i < 4000; ++i) preferred += QxRandomPick(0, 99, 42) == 42;
  // Three in four of 4000 draws is 3000, and this window allows for the spread of the seeded
  // sequence.
  EXPECT_GT(preferred, 2900);
  EXPECT_LT(preferred, 3150);
}

TEST(RandomPick, DegenerateRanges) {
  platform::srand(9);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(QxRandomPick(5, 5, 5), 5);
    ASSERT_EQ(QxRandomPick(8, 2, 0), 8);  // an empty range yields its lower bound
  }
}

}  // namespace
