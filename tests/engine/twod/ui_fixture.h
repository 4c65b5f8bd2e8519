// An engine session for interface-window tests: windows are placed with the engine's own
// creators and driven through the window procedure or the dispatch calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/twod/ui_controls.h"
#include "engine_session.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace twod_test {

// Handler calls as "event handle x,y".
inline std::vector<std::string> g_calls;
// Uses the same format as the tests' call() helper, so the two strings compare exactly.
inline void record(const char* event, QxHandle handle, int x, int y) {
  g_calls.push_back(std::string(event) + " " + std::to_string(handle) + " " + std::to_string(x) + "," +
                    std::to_string(y));
}
// Each handler only records; the event name is the one thing that tells them apart.
inline void onPress(QxHandle h, int x, int y) { record("press", h, x, y); }
inline void onRelease(QxHandle h, int x, int y) { record("release", h, x, y); }
inline void onMove(QxHandle h, int x, int y) { record("move", h, x, y); }
inline void onDoubleClick(QxHandle h, int x, int y) { record("double", h, x, y); }

class UiTest : public ::testing::Test {
 protected:
  // g_ui and g_calls persist across tests, so both are reset here; this clears the open menu,
  // active frame and group, modal flag and panel rectangle.
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    g_ui = QxUiState{};
    g_calls.clear();
  }

  QxUiWindow* make(std::int32_t type, int x, int y, int width, int height) {
    QxUiWindow* window = QxUiWindowCreate(type, x, y, width, height);
    EXPECT_NE(window, nullptr);
    return window;
  }
  // The message is pumped at once, so it has been handled before send returns.
  void send(std::uint32_t id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    platform::headless::inject(QxAppGetWindow(), id, wParam, lParam);
    QxAppPumpMessages();
  }
  // The point is packed into lParam, and wParam stays 0.
  void mouse(std::uint32_t id, int x, int y) { send(id, 0, platform::packPoint(x, y)); }
  // Both messages are sent at the same point, so the release lands on the window that was pressed.
  void click(int x, int y) {
    mouse(platform::msg::LButtonDown, x, y);
    mouse(platform::msg::LButtonUp, x, y);
  }

  // Constructed before SetUp runs, and SetUp fails the test if the engine did not start.
  testing_support::EngineSession engine;
};

}  // namespace twod_test
