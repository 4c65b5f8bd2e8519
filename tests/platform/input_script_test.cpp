/*
 * Tests the input-script parser: each line gives a time in milliseconds, an event name and its
 * operands, and becomes a timed message whose id, wParam and lParam are compared field by field.
 */
#include <gtest/gtest.h>

#include "platform/input_script.h"

namespace msg = platform::msg;

namespace {

TEST(InputScript, ParsesEveryEventKind) {
  // Eleven lines give nine events: the "#" line and the blank line yield none, and the trailing
  // "#" comment is dropped from the key_up line.
  const auto events = platform::parseInputScript(
      "# start\n"
      "0 key_down 0x41\n"
      "10 key_up 65   # trailing comment\n"
      "\n"
      "20 char 97\n"
      "30 mouse_move -1 480\n"
      "40 mouse_down right 5 6\n"
      "50 mouse_up left 5 6\n"
      "60 double_click left 7 8\n"
      "70 close\n"
      "80 quit\n");
  ASSERT_TRUE(events);
  ASSERT_EQ(events->size(), 9u);
  struct Expected {
    double ms;
    std::uint32_t id;
    std::uintptr_t w;
    std::intptr_t l;
  };
  // Keys and characters carry their code in wParam; mouse events keep wParam at 0 and pack the
  // position into lParam, with the button word choosing the message.
  const Expected expected[] = {
      {0, msg::KeyDown, 0x41, 0},
      {10, msg::KeyUp, 65, 0},
      {20, msg::Char, 97, 0},
      {30, msg::MouseMove, 0, platform::packPoint(-1, 480)},
      {40, msg::RButtonDown, 0, platform::packPoint(5, 6)},
      {50, msg::LButtonUp, 0, platform::packPoint(5, 6)},
      {60, msg::LButtonDblClk, 0, platform::packPoint(7, 8)},
      {70, msg::Close, 0, 0},
      {80, msg::Quit, 0, 0},
  };
  for (std::size_t i = 0; i < events->size(); ++i) {
    EXPECT_EQ((*events)[i].milliseconds, expected[i].ms) << i;
    EXPECT_EQ((*events)[i].message.id, expected[i].id) << i;
    EXPECT_EQ((*events)[i].message.wParam, expected[i].w) << i;
    EXPECT_EQ((*events)[i].message.lParam, expected[i].l) << i;
  }
}

TEST(InputScript, RefusesMalformedLinesWithTheirNumber) {
  const char* bad[] = {"x close", "-5 close", "0 key_down", "0 key_down A", "0 mouse_down middle 1 2",
                       "0 close now", "0 fly"};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(platform::parseInputScript(std::string("0 close\n") + line + "\n", &error)) << line;
    EXPECT_EQ(error, "malformed line 2") << line;
  }
}

}  // namespace
