#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "engine/core/world.h"
#include "engine_session.h"
#include "game/flow/game_main.h"
#include "game/flow/game_services.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "temp_folder.h"

namespace {

// The renderer by the first argument: the flag, and whether the engine was told (it is told
// by writing the engine's renderer flag, primed here with a value no choice writes).
TEST(GameMain, TheFirstCharacterOfTheFirstArgumentChoosesTheRenderer) {
  platform::headless::install();
  const int probe = QxDisplayEnumDrivers(nullptr);
  struct Case {
    std::optional<std::string> argument;
    int flag;
    int selected;  // -1: not selected
  };
  const std::vector<Case> cases = {
      {std::nullopt, 1, 1}, {"h", 1, 1}, {"Hx", 1, 1}, {"Soft", 0, 0}, {"s", 0, 0}, {"x", probe, -1}, {"", probe, -1},
  };
  for (const Case& c : cases) {
    std::string argument = c.argument.value_or("");
    char program[] = "calvadrine";
    char* arguments[] = {program, argument.data(), nullptr};
    g_qx.hardwareRendering = -1;
    EXPECT_EQ(game::ChooseRenderer(c.argument ? 2 : 1, arguments), c.flag) << argument;
    EXPECT_EQ(g_qx.hardwareRendering, c.selected) << argument;
  }
  g_qx.hardwareRendering = 1;
}

TEST(GameMain, ASecondInstanceReturnsZeroBeforeAnyWindow) {
  platform::headless::install();
  // The lock lives in the runtime folder; a folder of the test's own keeps games and tests
  // running elsewhere on the machine out of it.
  testing_support::TempFolder runtime;
  const char* previous = std::getenv("XDG_RUNTIME_DIR");
  const std::optional<std::string> previousRuntime = previous ? std::optional<std::string>(previous) : std::nullopt;
  ::setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
  ASSERT_TRUE(platform::acquireInstanceLock(game::windowTitle()));
  char program[] = "calvadrine";
  char* arguments[] = {program, nullptr};
  EXPECT_EQ(game::main(1, arguments), 0);
  EXPECT_EQ(QxAppGetWindow(), platform::WindowHandle{});
  EXPECT_EQ(QxEngineIsReady(), 0);
  platform::releaseInstanceLock();
  if (previousRuntime)
    ::setenv("XDG_RUNTIME_DIR", previousRuntime->c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
