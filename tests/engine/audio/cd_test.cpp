/*
 * Tests CD audio played from wave files in the working folder's "Music" folder. A looping track is
 * kept going by a poll callback in timer slot 6. The clock is manual: each test moves it forward
 * and then runs the timer slots by hand, so a poll happens only when QxTimerRunSlots is called.
 * Tracks that are paused, stopped, played once, missing or the data track are checked as well. A
 * final test does the same with CD audio turned off.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/qx_sound.h"
#include "engine/core/timer_slots.h"
#include "engine_session.h"
#include "platform/clock.h"
#include "temp_folder.h"
#include "tools/formats/wave_writer.h"

using testing_support::EngineSession;
using testing_support::TempFolder;

namespace {

// The working folder for a test, holding "music" with track 2, half a second long.
struct MusicFolder : TempFolder {
  MusicFolder() : TempFolder(true) {
    // 8000 samples over 2 channels are 4000 frames, which at 8000 Hz lasts half a second.
    write("Music/TRACK02.wav", formats::writeWave({2, 8000, 16}, formats::pcm16(std::vector<std::int16_t>(8000, 1000))));
  }
};

class CdAudio : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.started); }

  static void oneSecondLater() {
    // One performance frequency of ticks is one second on the manual clock.
    platform::advanceManualClock(platform::performanceFrequency());
    QxTimerRunSlots();
  }

  MusicFolder folder;  // before the engine, which opens CD audio at start
  EngineSession engine;
};

TEST_F(CdAudio, ALoopingTrackRestartsWithinOnePollAfterItsEnd) {
  ASSERT_EQ(QxCdPlayTrack(2, 1), 1);
  EXPECT_EQ(QxCdIsPlaying(), 1);
  QxTimerRunSlots();  // the poll's first call, while the track plays
  platform::advanceManualClock(platform::performanceFrequency());
  // The track has ended, but nothing restarts it until a poll runs.
  EXPECT_EQ(QxCdIsPlaying(), 0);  // it ended half a second ago
  QxTimerRunSlots();
  // The poll sees the looping track ended and starts it again.
  EXPECT_EQ(QxCdIsPlaying(), 1);
  oneSecondLater();
  EXPECT_EQ(QxCdIsPlaying(), 1);
}

TEST_F(CdAudio, TheTrackIsReportedWhilePlayingOrPausedAndNotAfterStopOrItsEnd) {
  EXPECT_EQ(QxCdGetTrack(), 0);
  ASSERT_EQ(QxCdPlayTrack(2, 0), 1);
  EXPECT_EQ(QxCdGetTrack(), 2);
  ASSERT_EQ(QxCdPause(), 1);
  EXPECT_EQ(QxCdGetTrack(), 2);
  ASSERT_EQ(QxCdResume(), 1);
  oneSecondLater();  // played once to its end
  EXPECT_EQ(QxCdGetTrack(), 0);
  ASSERT_EQ(QxCdPlayTrack(2, 1), 1);
  QxCdStop();
  EXPECT_EQ(QxCdGetTrack(), 0);
  EXPECT_EQ(QxCdPlayTrack(9, 1), 0);  // no such track: nothing started
  EXPECT_EQ(QxCdGetTrack(), 0);
}

TEST_F(CdAudio, APausedLoopingTrackIsNotRestartedAndResumes) {
  ASSERT_EQ(QxCdPlayTrack(2, 1), 1);
  QxTimerRunSlots();
  ASSERT_EQ(QxCdPause(), 1);
  // A second pause finds nothing playing and returns 0.
  EXPECT_EQ(QxCdPause(), 0);
  oneSecondLater();
  oneSecondLater();
  // Two seconds pass a half-second track, yet the poll leaves a paused track alone.
  EXPECT_EQ(QxCdIsPlaying(), 0);
  EXPECT_EQ(QxCdResume(), 1);
  EXPECT_EQ(QxCdIsPlaying(), 1);
  EXPECT_EQ(QxCdResume(), 0);  // not paused
}

TEST_F(CdAudio, StopEndsThePollingAtTheNextTickAndResumeThenDoesNothing) {
  ASSERT_EQ(QxCdPlayTrack(2, 1), 1);
  QxTimerRunSlots();
  // A looping track installs its poll in slot 6.
  ASSERT_NE(QxTimerSlots()[6].callback, nullptr);
  EXPECT_EQ(QxCdStop(), 1);
  oneSecondLater();
  // The poll removes itself on its first run after the stop.
  EXPECT_EQ(QxTimerSlots()[6].callback, nullptr);
  EXPECT_EQ(QxCdIsPlaying(), 0);
  EXPECT_EQ(QxCdResume(), 0);
}

TEST_F(CdAudio, ATrackPlayedOnceIsNotRestarted) {
  ASSERT_EQ(QxCdPlayTrack(2, 0), 1);
  // A track played once installs no poll.
  EXPECT_EQ(QxTimerSlots()[6].callback, nullptr);
  oneSecondLater();
  EXPECT_EQ(QxCdIsPlaying(), 0);
  EXPECT_EQ(QxCdPlayTrack(1, 0), 0);  // the data track
  EXPECT_EQ(QxCdPlayTrack(3, 0), 0);  // no such file
}

TEST_F(CdAudio, CdVolumeIsClampedOntoTheCompactDiscLine) {
  QxCdSetVolume(2.0f);
  // Volumes are clamped into 0 to 1.
  EXPECT_FLOAT_EQ(QxCdGetVolume(), 1.0f);
  QxCdSetVolume(-1.0f);
  EXPECT_FLOAT_EQ(QxCdGetVolume(), 0.0f);
}

TEST(CdAudioClosed, EveryOperationAnswersZero) {
  // Turned off before the session starts, so the engine does not open CD audio.
  QxCdSetEnabled(0);
  {
    EngineSession engine;
    ASSERT_TRUE(engine.started);
    EXPECT_EQ(QxCdPlayTrack(2, 1), 0);
    EXPECT_EQ(QxCdPause(), 0);
    EXPECT_EQ(QxCdResume(), 0);
    EXPECT_EQ(QxCdStop(), 0);
    EXPECT_EQ(QxCdClose(), 0);
    // Opening by hand works once and then reports that it is already open.
    EXPECT_EQ(QxCdOpenDefault(), 1);
    EXPECT_EQ(QxCdOpenDefault(), 0);  // already open
    EXPECT_EQ(QxCdClose(), 1);
  }
  // Turned back on for the tests that follow.
  QxCdSetEnabled(1);
}

}  // namespace
