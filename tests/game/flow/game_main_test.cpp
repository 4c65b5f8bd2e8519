#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/app_frame.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "engine/core/qx_unloadable.h"
#include "engine/core/world.h"
#include "engine_session.h"
#include "game/flow/game_main.h"
#include "game/flow/game_object.h"
#include "platform/headless/headless.h"
#include "platform/message_box.h"
#include "platform/presentation.h"
#include "platform/run_options.h"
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

// The first instance holds the lock through its own open file, as another process would.
TEST(GameMain, ASecondInstanceReturnsZeroBeforeAnyWindow) {
  platform::headless::install();
  const int firstInstance =
      ::open(platform::instanceLockPath(game::windowTitle()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(firstInstance, 0);
  ASSERT_EQ(::flock(firstInstance, LOCK_EX | LOCK_NB), 0);
  // Past the lock, the program would open the engine and report the missing data in a box.
  int boxes = 0;
  platform::setMessageBoxSink([&boxes](const std::string&, const std::string&) { ++boxes; });
  char program[] = "calvadrine";
  char* arguments[] = {program, nullptr};
  EXPECT_EQ(game::main(1, arguments), 0);
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(QxEngineIsReady(), 0);
  platform::setMessageBoxSink(nullptr);
  ::close(firstInstance);
}

// A clone without the game's data: the refusal names the file, and once its box is closed the
// program ends as a quit does: main returns 0 with no game object left, before any frame (the
// frame limit is only a guard).
TEST(GameMain, WithoutItsDataTheGameNamesTheFileAndThenEnds) {
  platform::headless::install();
  testing_support::TempFolder folder(true);
  std::vector<std::string> boxes;
  platform::setMessageBoxSink([&boxes](const std::string&, const std::string& text) { boxes.push_back(text); });
  const QxOptionalFiles picturesToo;  // the missing pictures met before the game's data are not looked at
  platform::RunOptions options;
  options.frameLimit = 3;
  options.manualClock = true;
  platform::setRunOptions(options);
  // What the engine's entry does before it calls main.
  QxAppRegisterWindowClass();
  QxEngineSetQuit(0);
  const long before = platform::presentedFrameCount();
  char program[] = "calvadrine";
  char* arguments[] = {program, nullptr};
  EXPECT_EQ(game::main(1, arguments), 0);
  QxAppUnregisterWindowClass();
  QxEngineSetQuit(0);
  QxCdSetEnabled(1);  // main leaves CD audio to the music player
  EXPECT_EQ(platform::presentedFrameCount(), before);
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.front().find("msoul.res"), std::string::npos) << boxes.front();
  EXPECT_EQ(game::g_gameMain, nullptr);
  EXPECT_EQ(QxEngineIsReady(), 0);
  platform::setRunOptions({});
  platform::setMessageBoxSink(nullptr);
}

}  // namespace
