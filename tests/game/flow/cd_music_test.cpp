#include <gtest/gtest.h>

#include <vector>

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
    }
  };
  void SetUp() override { ASSERT_TRUE(engine.started); }

  MusicFolder folder;
  EngineSession engine;
};

TEST_F(CdMusicTest, VolumesReachTheEngineAndAreRestoredAtTheEnd) {
  QxCdSetVolume(0.9f);
  QxSoundSetWaveVolume(0.8f);
  {
    game::CdMusic music;
    EXPECT_NEAR(QxCdGetVolume(), 0.2, 1e-3);
    EXPECT_NEAR(QxSoundGetWaveVolume(), 0.2, 1e-3);
    music.SetMusicVolume(55);
    music.SetSoundVolume(40);
    EXPECT_NEAR(QxCdGetVolume(), 0.55, 1e-3);
    EXPECT_NEAR(QxSoundGetWaveVolume(), 0.4, 1e-3);
    EXPECT_EQ(music.MusicVolume(), 55);
    EXPECT_EQ(music.SoundVolume(), 40);
  }
  EXPECT_NEAR(QxCdGetVolume(), 0.9, 1e-3);
  EXPECT_NEAR(QxSoundGetWaveVolume(), 0.8, 1e-3);
}

TEST_F(CdMusicTest, RaisingTheMusicVolumeFromZeroStartsTheRememberedTrack) {
  game::CdMusic music;
  game::CSystemConfig settings(&music);
  settings.SetMusicVolume(0);
  music.PlayTrack(2);
  EXPECT_EQ(QxCdIsPlaying(), 0);
  EXPECT_EQ(music.Track(), 2);
  settings.SetMusicVolume(40);
  EXPECT_EQ(QxCdIsPlaying(), 1);
  EXPECT_NEAR(QxCdGetVolume(), 0.4, 1e-3);

  QxCdStop();
  settings.SetMusicVolume(60);  // not from 0: no restart
  EXPECT_EQ(QxCdIsPlaying(), 0);
  music.Stop();
  settings.SetMusicVolume(0);
  settings.SetMusicVolume(60);  // no track
  EXPECT_EQ(QxCdIsPlaying(), 0);
}

}  // namespace
