// Battle display tests: the toolkit on the headless engine with every picture of the display
// written as a .BMP (the result window two hero columns wide, the mode icons five columns by
// two rows, the item strip ten columns).
#pragma once

#include <string>

#include "game/interface/interface_fixture.h"

namespace display_test {

class DisplayTest : public interface_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    using interface_test::Rgb;
    const auto flat = [](int, int) { return Rgb{60, 80, 100}; };
    picture("bifvgx", 480, 290, flat);
    picture("levelup0", 232, 250, flat);
    picture("bif50100", 124, 51, flat);
    for (const char* bar : {"bif50200", "bif50300", "bif50400"}) picture(bar, 80, 5, flat);
    for (const char* state : {"00", "02"}) picture(std::string("circle") + state, 24, 24, flat);
    for (const char* state : {"00", "02", "04"}) picture(std::string("circleb") + state, 48, 48, flat);
    for (const char* button : {"bif01", "bif02", "bif03", "bif04", "bif05", "bif06"})
      for (const char* state : {"00", "01", "02", "03"}) picture(std::string(button) + state, 44, 43, flat);
    picture("bif0700", 44, 38, flat);
    grid("bicon", 48, 44, 5, 2);
    grid("bift", 42, 38, 10, 1);
  }
};

}  // namespace display_test
