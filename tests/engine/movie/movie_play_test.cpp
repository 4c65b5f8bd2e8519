/*
 * Plays a five-picture AVI, written on the fly, through QxMoviePlay on the headless platform. It
 * checks how many pictures are presented, where the last one lands, how it is clipped, and which
 * queued messages the player consumes. Each fixture writes the movie, opens it and empties the
 * message queue, so the injected messages are the only ones seen. Pixels are read in 16-bit form
 * from the primary surface after presenting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/display_session.h"
#include "engine/core/world.h"
#include "engine/movie/movie.h"
#include "engine_session.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/presentation.h"
#include "platform/surface.h"
#include "temp_folder.h"
#include "tools/formats/avi_writer.h"

using testing_support::EngineSession;
using testing_support::TempFolder;
namespace msg = platform::msg;

namespace {

// Five pictures of 8 x 4, each one colour: red, green, blue, white, then yellow.
class MoviePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    formats::AviMovie movie;
    movie.width = 8;
    movie.height = 4;
    for (std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu, 0xFFFF00u})
      movie.frames.emplace_back(32, colour);
    movie.sound = {1, 8000, 16};
    movie.soundSamples = formats::pcm16(std::vector<std::int16_t>(2000, 500));
    movie_ = QxMovieOpen(folder.write("movie.avi", formats::writeAvi(movie)).c_str());
    ASSERT_NE(movie_, 0u);
    // Drops messages left over from start-up, so the later queue checks see only what each test
    // injects.
    drainQueue();
  }

  static void inject(std::uint32_t id, std::uintptr_t wParam = 0) {
    platform::headless::inject(QxAppGetWindow(), id, wParam, 0);
  }
  static std::vector<std::uint32_t> drainQueue() {
    std::vector<std::uint32_t> ids;
    platform::Message message;
    while (platform::peekMessage(message)) ids.push_back(message.id);
    return ids;
  }
  // What the player sees: presenting flips the back surface to the front.
  static const platform::Surface& shown() { return *g_world->primary; }
  // Pictures presented by a play: all presents less the one of the cleared screen.
  long play(int x, int y) {
    const long before = platform::presentedFrameCount();
    EXPECT_EQ(QxMoviePlay(movie_, x, y, 7, 8, 9), 1);
    // The extra 1 is the present of the cleared screen before the first picture, so five pictures
    // give 5.
    return platform::presentedFrameCount() - before - 1;
  }

  TempFolder folder;
  EngineSession engine;
  QxHandle movie_ = 0;
};

TEST_F(MoviePlay, EveryPicturePresentedInItsPlaceUntilTheEnd) {
  EXPECT_EQ(play(100, 50), 5);
  const platform::Surface& screen = shown();
  // Yellow in the 16-bit 5-6-5 layout. The 8 x 4 picture covers x 100 to 107 and y 50 to 53.
  EXPECT_EQ(screen.pixelAt(100, 50), 0xFFE0u);  // the last picture, yellow
  EXPECT_EQ(screen.pixelAt(107, 53), 0xFFE0u);
  EXPECT_EQ(screen.pixelAt(108, 53), 0u);  // the cleared screen around it
  EXPECT_EQ(screen.pixelAt(99, 50), 0u);
  EXPECT_EQ(QxMovieLookup(movie_)->stored[1], 8);
}

TEST_F(MoviePlay, EscapeEndsItEarlyAndOtherInputIsSwallowed) {
  inject(msg::KeyDown, 'A');
  inject(msg::MouseMove);
  inject(msg::KeyDown, platform::vk::Escape);
  inject(msg::KeyDown, 'B');
  // With Escape in the queue the play stops after three pictures. The A key and the mouse move
  // ahead of it are consumed.
  EXPECT_EQ(play(0, 0), 3);
  EXPECT_EQ(shown().pixelAt(0, 0), 0x001Fu);  // blue, the third picture
  EXPECT_EQ(drainQueue(), std::vector<std::uint32_t>{msg::KeyDown});  // only what came after Escape
}

TEST_F(MoviePlay, OtherMessagesAreKeptForTheMainLoopAndQuitEndsIt) {
  inject(msg::ActivateApp, 1);
  inject(msg::Char, 'x');
  inject(msg::Quit);
  // Quit ends the play as Escape does. ActivateApp and Quit are left queued for the main loop,
  // while the Char message is consumed.
  EXPECT_EQ(play(0, 0), 3);
  EXPECT_EQ(drainQueue(), (std::vector<std::uint32_t>{msg::ActivateApp, msg::Quit}));
}

TEST_F(MoviePlay, PicturesAreClippedToTheScreen) {
  // At 636, 478 only a 4 x 2 corner of the picture fits on the 640 x 480 screen, yet all five
  // pictures are still presented.
  EXPECT_EQ(play(636, 478), 5);
  EXPECT_EQ(shown().pixelAt(639, 479), 0xFFE0u);
  // A second play of the same handle presents nothing, because the movie has already reached its
  // end.
  EXPECT_EQ(play(-6, -3), 0);  // the movie ended: nothing more to show
}

}  // namespace

namespace {

// With a 5-5-5 desktop and 16-bit format, red is written as 0x7C00. The 4 x 2 picture at 2, 1
// covers x 2 to 5 and y 1 to 2.
TEST(MovieOnAnotherLayout, PicturesTakeTheBackSurfaceLayout) {
  TempFolder folder;
  testing_support::DisplaySession session;
  session.driver().desktopFormat = platform::formats::Rgb555;
  session.driver().format16 = platform::formats::Rgb555;
  ASSERT_TRUE(session.start(1));
  formats::AviMovie movie;
  movie.width = 4;
  movie.height = 2;
  movie.frames.emplace_back(8, 0xFF0000u);
  const QxHandle handle = QxMovieOpen(folder.write("red.avi", formats::writeAvi(movie)).c_str());
  ASSERT_EQ(QxMoviePlay(handle, 2, 1, 0, 0, 0), 1);
  EXPECT_EQ(g_world->primary->pixelAt(2, 1), 0x7C00u);
  EXPECT_EQ(g_world->primary->pixelAt(5, 2), 0x7C00u);
  EXPECT_EQ(g_world->primary->pixelAt(6, 2), 0u);
}

}  // namespace
