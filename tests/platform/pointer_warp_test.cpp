// A pointer warp's own motion message carries the position warped to: on the headless backend,
// on the SDL backend (offscreen video, when it can start) and through the record that undoes
// the rounding of a window shown at another size.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/pointer.h"
#include "platform/pointer_warp.h"
#include "platform/window.h"

namespace {

namespace msg = platform::msg;

std::intptr_t warpTestProc(platform::WindowHandle window, std::uint32_t id, std::uintptr_t w, std::intptr_t l) {
  return platform::defWindowProc(window, id, w, l);
}

// The positions of the motion messages waiting for the window.
std::vector<std::intptr_t> motionsOf(platform::WindowHandle window) {
  std::vector<std::intptr_t> motions;
  platform::Message message;
  while (platform::peekMessage(message))
    if (message.window == window && message.id == msg::MouseMove) motions.push_back(message.lParam);
  return motions;
}

class PointerWarpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::registerWindowClass({"WarpTest", warpTestProc, 0, 0})); }
  void TearDown() override {
    if (window) platform::destroyWindow(window);
    platform::unregisterWindowClass("WarpTest");
    platform::headless::install();
  }
  platform::WindowHandle Open() {
    window = platform::createWindow("WarpTest", "warp", platform::WindowStyle::Overlapped, 0, 0, 640, 480);
    return window;
  }
  platform::WindowHandle window = 0;
};

TEST_F(PointerWarpTest, TheHeadlessWarpPostsItsMotionAtTheWarpedPosition) {
  platform::headless::install();
  ASSERT_NE(Open(), 0u);
  motionsOf(window);
  platform::setCursorPosition(window, 320, 240);
  EXPECT_EQ(motionsOf(window), (std::vector<std::intptr_t>{platform::packPoint(320, 240)}));
}

TEST_F(PointerWarpTest, TheSdlWarpPostsItsMotionAtTheWarpedPosition) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto sdl = platform::makeSdlBackend();
  if (!sdl) GTEST_SKIP() << "no SDL video here";
  platform::setBackend(std::move(sdl));
  ASSERT_NE(Open(), 0u);
  platform::showWindow(window);
  motionsOf(window);
  platform::setCursorPosition(window, 320, 240);
  const auto motions = motionsOf(window);
  ASSERT_FALSE(motions.empty());
  EXPECT_EQ(motions.back(), platform::packPoint(320, 240));
}

TEST(PointerWarpRecord, TheWarpsOwnMotionGetsTheWarpedPositionBack) {
  // A 640 x 480 window shown at 1366 x 768: (321, 241) is shown at (685, 385), which scales
  // back to (320, 240).
  constexpr int kShownX = 321 * 1366 / 640, kShownY = 241 * 768 / 480;
  ASSERT_EQ(kShownX * 640 / 1366, 320);
  ASSERT_EQ(kShownY * 480 / 768, 240);
  platform::PointerWarp warp;
  EXPECT_FALSE(warp.claim(1, kShownX, kShownY));
  warp.record(1, kShownX, kShownY, 321, 241);
  EXPECT_FALSE(warp.claim(2, kShownX, kShownY));      // another window's motion
  EXPECT_FALSE(warp.claim(1, kShownX + 1, kShownY));  // a motion elsewhere leaves the record
  EXPECT_EQ(warp.claim(1, kShownX, kShownY), (std::pair<int, int>{321, 241}));
  EXPECT_FALSE(warp.claim(1, kShownX, kShownY));  // used up
}

}  // namespace
