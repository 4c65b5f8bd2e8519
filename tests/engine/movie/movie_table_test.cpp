/*
 * Checks the table of open movies behind QxMovieOpen. A handle carries 0x0F000000 over a slot
 * number counted from 1, and a closed slot is reused lowest first. The count drops past empty
 * slots only when the top slot closes, and thirty slots is the limit. A failed open leaves the
 * table empty and is reported through the debug trace and message boxes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/qx_unloadable.h"
#include "engine/movie/movie.h"
#include "engine_session.h"
#include "platform/debug_trace.h"
#include "temp_folder.h"
#include "tools/formats/avi_writer.h"

using testing_support::EngineSession;
using testing_support::TempFolder;

namespace {

class MovieTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    formats::AviMovie movie;
    movie.width = 4;
    movie.height = 2;
    movie.frames.assign(2, std::vector<std::uint32_t>(8, 0x336699));
    path = folder.write("Intro.avi", formats::writeAvi(movie));
  }

  TempFolder folder;
  EngineSession engine;
  std::string path;
};

TEST_F(MovieTable, OpenTakesTheLowestFreeSlotAndKeepsTheSize) {
  const QxHandle first = QxMovieOpen(path.c_str());
  const QxHandle second = QxMovieOpen(path.c_str());
  EXPECT_EQ(first, 0x0F000001u);
  EXPECT_EQ(second, 0x0F000002u);
  EXPECT_EQ(QxMovieLookup(first)->width, 4);
  EXPECT_EQ(QxMovieLookup(first)->height, 2);
  EXPECT_EQ(QxMovieClose(first), 1);
  // Closing slot 1 frees it, so the next open takes 1 again instead of 3.
  EXPECT_EQ(QxMovieOpen(path.c_str()), first);
}

TEST_F(MovieTable, ClosingTheTopSlotLowersTheCountPastEmptySlots) {
  QxHandle handles[3];
  for (QxHandle& handle : handles) handle = QxMovieOpen(path.c_str());
  EXPECT_EQ(QxMovieCount(), 3);
  QxMovieClose(handles[0]);
  QxMovieClose(handles[1]);
  EXPECT_EQ(QxMovieCount(), 3);  // the slot at the count is still in use
  EXPECT_EQ(QxMovieClose(handles[2]), 1);
  // Closing slot 3 lowers the count past the already empty slots 2 and 1, down to 0.
  EXPECT_EQ(QxMovieCount(), 0);
  // A second close of the same handle returns 0, and so does a play of it.
  EXPECT_EQ(QxMovieClose(handles[2]), 0);
  EXPECT_EQ(QxMoviePlay(handles[2], 0, 0, 0, 0, 0), 0);
}

TEST_F(MovieTable, ThirtyMoviesAtMost) {
  for (int i = 1; i <= 30; ++i) ASSERT_EQ(QxMovieOpen(path.c_str()) & 0xFFFFFF, static_cast<QxHandle>(i));
  // The 31st open finds no free slot and returns 0.
  EXPECT_EQ(QxMovieOpen(path.c_str()), 0u);
}

// A movie that is there and cannot be decoded fails at open and is told; one that is not there
// fails as well, and is told only where the game needs it. Each is told once a run.
TEST_F(MovieTable, AFileTheDecoderCannotReadFailsAtOpenAndIsTold) {
  // Sixty-four bytes of 0xEE are not an AVI the decoder accepts.
  folder.write("broken.avi", std::vector<std::uint8_t>(64, 0xEE));
  const std::string broken = (folder.path / "broken.avi").string(), absent = (folder.path / "absent.avi").string();
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&](const std::string& text) { traces.push_back(text); });
  {
    // While canDoWithout is alive, the missing file is traced but gives no message box.
    const QxOptionalFiles canDoWithout;
    EXPECT_EQ(QxMovieOpen(absent.c_str()), 0u);
  }
  for (int opened = 0; opened < 2; ++opened) {
    EXPECT_EQ(QxMovieOpen(broken.c_str()), 0u);
    EXPECT_EQ(QxMovieOpen(absent.c_str()), 0u);
  }
  platform::setDebugTraceSink({});
  // There is one trace for every failed open, repeats included, while each path gets only one box.
  EXPECT_EQ(traces, std::vector<std::string>(5, "QXAudioDDK: File format not supported.\n"));
  std::vector<std::string> told;
  for (const auto& box : engine.boxes.boxes) told.push_back(box.text);
  EXPECT_EQ(told, (std::vector<std::string>{"Error to load " + broken + "!", "Error to load " + absent + "!"}));
  EXPECT_EQ(QxMovieCount(), 0);
}

}  // namespace
