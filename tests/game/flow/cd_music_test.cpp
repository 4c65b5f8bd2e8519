/*
 * Checks that game::CdMusic drives the engine's CD track, CD volume and wave volume, and that
 * those effects are visible through the QxCd and QxWave queries. The fixture writes
 * music/track02.wav and four short waves under Waves, then starts the engine. SetUp points the
 * wave directory at that Waves folder. Each test builds its own CdMusic, which sets the engine
 * volumes when it is constructed and restores the previous ones when it is destroyed, and
 * sometimes a CSystemConfig that forwards volume changes to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/audio/qx_sound.h"
#include "engine_session.h"
#include "game/data/system_config.h"
#include "game/flow/cd_music.h"
#include "temp_folder.h"
#include "tools/formats/wave_writer.h"

using testing_support::EngineSession;
using testing_support::TempFolder;

namespace {

// The working folder, holding track 2 of the music, and the engine started in it.
class CdMusicTest : public ::testing::Test {
 protected:
  struct MusicFolder : TempFolder {
    MusicFolder() : TempFolder(true) {
      write("music/track02.wav", formats::writeWave({2, 8000, 16}, formats::pcm16(std::vector<std::int16_t>(8000, 1))));
      for (const char* name : {"one", "two", "three", "four"})
        write(std::string("Waves/") + name + ".wav", formats::writeWave({1, 8000, 16}, formats::pcm16(std::vector<std::int16_t>(800, 1))));
    }
  };
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    // Sets the wave directory so that LoadWave("one") and PlaySound("one") resolve to the files
    // written under Waves.
    QxDirSetWaves((folder.path / "Waves").string().c_str());
  }

  // Members are constructed in declaration order, so the files exist on disk before the engine
  // session starts.
  MusicFolder folder;
  EngineSession engine;
};

TEST_F(CdMusicTest, VolumesReachTheEngineAndAreRestoredAtTheEnd) {
  QxCdSetVolume(0.9f);
  QxSoundSetWaveVolume(0.8f);
  {
    game::CdMusic music;
    // Constructing CdMusic replaces both engine volumes with 0.2, whatever they were before.
    EXPECT_NEAR(QxCdGetVolume(), 0.2, 1e-3);
    EXPECT_NEAR(QxSoundGetWaveVolume(), 0.2, 1e-3);
    music.SetMusicVolume(55);
    music.SetSoundVolume(40);
    // Volumes are given in percent, so 55 reaches the engine as 0.55 and 40 as 0.4.
    EXPECT_NEAR(QxCdGetVolume(), 0.55, 1e-3);
    EXPECT_NEAR(QxSoundGetWaveVolume(), 0.4, 1e-3);
    EXPECT_EQ(music.MusicVolume(), 55);
    EXPECT_EQ(music.SoundVolume(), 40);
  }
  // Leaving the scope destroys CdMusic, which puts back the 0.9 and 0.8 that were set before it
  // existed.
  EXPECT_NEAR(QxCdGetVolume(), 0.9, 1e-3);
  EXPECT_NEAR(QxSoundGetWaveVolume(), 0.8, 1e-3);
}

TEST_F(CdMusicTest, RaisingTheMusicVolumeFromZeroStartsTheRememberedTrack) {
  game::CdMusic music;
  game::CSystemConfig settings(&music);
  settings.SetMusicVolume(0);
  // At volume 0 the track is only remembered, so Track() reports 2 while the engine plays nothing.
  music.PlayTrack(2);
  EXPECT_EQ(QxCdIsPlaying(), 0);
  EXPECT_EQ(music.Track(), 2);
  settings.SetMusicVolume(40);
  EXPECT_EQ(QxCdIsPlaying(), 1);
  EXPECT_NEAR(QxCdGetVolume(), 0.4, 1e-3);

  // The track is stopped directly in the engine while CdMusic still remembers it, so only a raise
  // from exactly 0 restarts playback.
  QxCdStop();
  settings.SetMusicVolume(60);  // not from 0: no restart
  EXPECT_EQ(QxCdIsPlaying(), 0);
  // Stop forgets the remembered track, so the later raise from 0 to 60 has nothing to start.
  music.Stop();
  settings.SetMusicVolume(0);
  settings.SetMusicVolume(60);  // no track
  EXPECT_EQ(QxCdIsPlaying(), 0);
}

TEST_F(CdMusicTest, PlayingTheTrackThatPlaysChangesNothingAndMinusOneStops) {
  game::CdMusic music;
  music.PlayTrack(2);
  ASSERT_EQ(QxCdGetTrack(), 2);
  QxCdPause();
  music.PlayTrack(2);  // the engine still holds it (paused): not started again
  EXPECT_EQ(QxCdIsPlaying(), 0);
  QxCdResume();
  // Track -1 stops playback and is itself kept as the remembered track.
  music.PlayTrack(-1);
  EXPECT_EQ(QxCdIsPlaying(), 0);
  EXPECT_EQ(music.Track(), -1);
  music.SetTrack(2);
  EXPECT_EQ(QxCdIsPlaying(), 1);
  music.SetTrack(0);
  EXPECT_EQ(QxCdIsPlaying(), 0);
  EXPECT_EQ(music.Track(), 0);
}

// SetTrack compares with the remembered track, not with what the engine plays.
TEST_F(CdMusicTest, SetTrackActsOnlyWhenTheRememberedTrackChanges) {
  game::CdMusic music;
  music.SetTrack(2);
  ASSERT_EQ(QxCdIsPlaying(), 1);
  // The engine stops while the remembered track stays 2, so asking for 2 again is no change and
  // nothing restarts.
  QxCdStop();
  music.SetTrack(2);
  EXPECT_EQ(QxCdIsPlaying(), 0);
  music.SetTrack(-1);
  EXPECT_EQ(music.Track(), -1);
  music.SetMusicVolume(0);
  // At volume 0 the new track is remembered but not started; raising the volume to 30 then starts
  // it.
  music.SetTrack(2);
  EXPECT_EQ(QxCdIsPlaying(), 0);
  EXPECT_EQ(music.Track(), 2);
  music.SetMusicVolume(30);
  EXPECT_EQ(QxCdIsPlaying(), 1);
}

// A wave its caller keeps is none of the three slots and is left alone while sounds are off.
TEST_F(CdMusicTest, AWaveKeptByItsCallerLoadsPlaysAndFreesOnlyWhileSoundsAreOn) {
  game::CdMusic music;
  music.SetSoundVolume(50);
  const QxHandle wave = music.LoadWave("one");
  ASSERT_NE(wave, 0u);
  EXPECT_EQ(music.UsedSoundSlots(), 0);
  music.PlayWave(wave);
  EXPECT_EQ(QxWaveIsPlaying(wave), 1);
  QxWaveStop(wave);

  // At volume 0, PlayWave leaves a loaded wave silent and LoadWave refuses new files by returning
  // 0.
  music.SetSoundVolume(0);
  music.PlayWave(wave);
  EXPECT_EQ(QxWaveIsPlaying(wave), 0);
  EXPECT_EQ(music.LoadWave("two"), 0u);
  music.SetSoundVolume(50);
  // Freeing only works while sounds are on, so the volume is raised first.
  music.FreeWave(wave);
  EXPECT_EQ(QxWavePlay(wave, 0), 0);  // no such wave any more
}

TEST_F(CdMusicTest, SoundEffectsKeepTheLastThreeLoadedAndNoneAtVolumeZero) {
  game::CdMusic music;
  music.SetSoundVolume(0);
  music.PlaySound("one");
  EXPECT_EQ(music.UsedSoundSlots(), 0);
  EXPECT_EQ(music.LoadWave("one"), 0u);

  music.SetSoundVolume(50);
  music.PlaySound("one");
  const QxHandle first = music.SoundSlot(0);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(QxWaveIsPlaying(first), 1);
  music.PlaySound("two");
  music.PlaySound("three");
  const QxHandle second = music.SoundSlot(1), third = music.SoundSlot(2);
  EXPECT_EQ(music.UsedSoundSlots(), 3);
  // A fourth sound drops the oldest slot and shifts the other two down, which keeps the count at
  // three.
  music.PlaySound("four");
  EXPECT_EQ(music.UsedSoundSlots(), 3);
  EXPECT_EQ(music.SoundSlot(0), second);
  EXPECT_EQ(music.SoundSlot(1), third);
  // The oldest was freed, so the fourth takes its engine slot.
  EXPECT_EQ(music.SoundSlot(2), first);
  EXPECT_EQ(QxWaveIsPlaying(first), 1);
}

}  // namespace
