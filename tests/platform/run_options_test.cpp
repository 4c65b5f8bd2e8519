/*
 * Tests run limits and frame capture, set through RunOptions on the headless backend. presentFrame
 * counts frames, posts one quit at the frame limit and writes chosen frames as numbered PNG files.
 * Options can also come from environment variables. A tick limit counts against the manual clock,
 * which advances each time the queue is read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/presentation.h"
#include "platform/run_options.h"
#include "platform/window.h"

namespace {

using platform::Result;

// Quits posted by the backend while the queue is read `passes` times.
int quitsWithin(int passes) {
  // Each pass drains the queue until it is empty; several passes give the backend room to post
  // between them.
  int quits = 0;
  platform::Message message;
  for (int i = 0; i < passes; ++i)
    while (platform::peekMessage(message))
      if (message.id == platform::msg::Quit) ++quits;
  return quits;
}

class RunLimits : public ::testing::Test {
 protected:
  // Run options and the manual clock are process-wide, so each test restores them and deletes its
  // capture folder; a failed removal is ignored through the error code.
  void TearDown() override {
    platform::setRunOptions({});
    platform::useManualClock(false);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // The process id in the name gives each test process its own capture folder.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("calvadrine-capture-" + std::to_string(::getpid()));
};

TEST_F(RunLimits, FrameLimitPostsOneQuitAndCaptureKeepsTheFramesUpToIt) {
  platform::headless::install();
  platform::RunOptions options;
  options.frameLimit = 2;
  options.captureDir = dir.string();
  platform::setRunOptions(options);
  std::shared_ptr<platform::Display> display;
  ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
  platform::SurfaceDesc desc;
  desc.width = 3;
  desc.height = 2;
  std::shared_ptr<platform::Surface> surface;
  ASSERT_EQ(display->createSurface(desc, surface), Result::Ok);
  surface->fill(nullptr, 0x07E0);

  platform::presentFrame(0, *surface, surface->bounds());
  EXPECT_EQ(quitsWithin(1), 0);
  // The quit is posted at frame 2; frame 3 still presents, yet only one quit arrives.
  platform::presentFrame(0, *surface, surface->bounds());
  platform::presentFrame(0, *surface, surface->bounds());  // shown while the quit is on its way
  EXPECT_EQ(quitsWithin(3), 1);

  // Frame files are numbered from 1 with six digits, and no file is written past the limit.
  EXPECT_TRUE(std::filesystem::exists(dir / "frame_000002.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frame_000003.png"));
  std::ifstream file(dir / "frame_000001.png", std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4),
            (std::vector<unsigned char>{0x89, 'P', 'N', 'G'}));
  // An 8-byte PNG signature is followed by the IHDR length and type, so the big-endian width ends
  // at byte 19 and the height at byte 23: 3 and 2.
  EXPECT_EQ(bytes[19], 3);  // IHDR width, big-endian
  EXPECT_EQ(bytes[23], 2);  // IHDR height
}

TEST_F(RunLimits, CaptureFramesKeepsOnlyTheChosenFramesUnderTheirNumbers) {
  ::setenv("CALVADRINE_CAPTURE_FRAMES", "2,x,0,-3,4,,7a,60", 1);
  ::setenv("CALVADRINE_CAPTURE_DIR", dir.c_str(), 1);
  // Only positive whole numbers are kept: x, 0, -3, the empty item and 7a are dropped, leaving 2,
  // 4 and 60, and a non-empty list turns off capturing every frame.
  platform::RunOptions options = platform::runOptionsFromEnvironment();
  ::unsetenv("CALVADRINE_CAPTURE_FRAMES");
  ::unsetenv("CALVADRINE_CAPTURE_DIR");
  EXPECT_FALSE(options.captureEveryFrame);
  EXPECT_EQ(options.captureFrames, (std::set<long>{2, 4, 60}));
  EXPECT_EQ(options.captureDir, dir.string());

  platform::headless::install();
  options.frameLimit = 5;
  options.captureFrames.insert(6);  // past the limit: never written
  platform::setRunOptions(options);
  std::shared_ptr<platform::Display> display;
  ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
  platform::SurfaceDesc desc;
  desc.width = 2;
  desc.height = 2;
  std::shared_ptr<platform::Surface> surface;
  ASSERT_EQ(display->createSurface(desc, surface), Result::Ok);
  for (int frame = 1; frame <= 6; ++frame) platform::presentFrame(0, *surface, surface->bounds());

  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) written.insert(entry.path().filename().string());
  // Frame 6 is past the limit of 5, and frame 60 is never reached in six frames, so only frames 2
  // and 4 are written.
  EXPECT_EQ(written, (std::set<std::string>{"frame_000002.png", "frame_000004.png"}));
}

TEST_F(RunLimits, AnEmptyOrMissingFrameListCapturesEveryFrame) {
  // An empty value behaves the same as a missing variable.
  for (const char* value : std::initializer_list<const char*>{"", nullptr}) {
    if (value) ::setenv("CALVADRINE_CAPTURE_FRAMES", value, 1);
    else ::unsetenv("CALVADRINE_CAPTURE_FRAMES");
    EXPECT_TRUE(platform::runOptionsFromEnvironment().captureEveryFrame) << (value ? "empty" : "missing");
  }
  ::unsetenv("CALVADRINE_CAPTURE_FRAMES");
}

TEST_F(RunLimits, TickLimitCountsThirtiethsOfASecondOfTheManualClock) {
  platform::RunOptions options;
  options.tickLimit = 3;
  options.manualClock = true;
  platform::setRunOptions(options);
  platform::headless::install();  // a fresh backend starts the manual clock at 0
  // One tick is a thirtieth of the counter's frequency.
  const std::int64_t tick = platform::performanceFrequency() / 30;
  // Each look at the empty queue advances one tick; the first one starts the count.
  EXPECT_EQ(quitsWithin(3), 0);
  // The count starts at the first look, so the limit of 3 ticks is reached on the fourth look,
  // which posts the single quit; later looks post none.
  EXPECT_EQ(platform::performanceCounter(), 3 * tick);
  EXPECT_EQ(quitsWithin(1), 1);
  EXPECT_EQ(quitsWithin(5), 0);
}

}  // namespace
