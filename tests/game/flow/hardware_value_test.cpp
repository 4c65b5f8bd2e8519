/*
 * Checks HardwareValueFromTextureMemory: zero or negative memory gives 1, values up to INT_MAX
 * pass through, and larger ones such as 1<<40 cap at INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/flow/game_main.h"

namespace {

TEST(HardwareValue, FreeTextureMemoryCappedToAnIntAndNeverZero) {
  EXPECT_EQ(game::HardwareValueFromTextureMemory(0), 1);
  EXPECT_EQ(game::HardwareValueFromTextureMemory(-4096), 1);
  EXPECT_EQ(game::HardwareValueFromTextureMemory(64LL << 20), 64 << 20);
  EXPECT_EQ(game::HardwareValueFromTextureMemory(INT_MAX), INT_MAX);
  EXPECT_EQ(game::HardwareValueFromTextureMemory(1LL << 40), INT_MAX);
}

}  // namespace
