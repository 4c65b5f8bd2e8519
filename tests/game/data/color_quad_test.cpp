/*
 * Checks that setting one packed ARGB value keeps it whole and splits it into its alpha, red,
 * green and blue bytes.
 */
#include <gtest/gtest.h>

#include "game/data/color_quad.h"

namespace {

TEST(ColorQuad, SplitsThePackedValueIntoItsChannels) {
  game::CColorQuad colour;
  colour.SetARGB(0x80FF4020u);
  EXPECT_EQ(colour.packed, 0x80FF4020u);
  EXPECT_EQ(colour.alpha, 0x80);
  EXPECT_EQ(colour.red, 0xFF);
  EXPECT_EQ(colour.green, 0x40);
  EXPECT_EQ(colour.blue, 0x20);
}

}  // namespace
