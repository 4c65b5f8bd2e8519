// The game's music player: a CD-audio track played in a loop, and the two volumes (0..100)
// of the settings, which it applies to the engine's compact-disc and wave lines.
#pragma once

namespace game {

class CdMusic {
 public:
  // No track; remembers the engine's volumes to restore them; both volumes 20.
  CdMusic();
  // Stops the music and restores the engine's volumes found at construction.
  ~CdMusic();
  CdMusic(const CdMusic&) = delete;
  CdMusic& operator=(const CdMusic&) = delete;

  // Plays the track looping when the music volume is non-zero; -1 stops the music. The
  // track is remembered in any case; nothing happens when it already plays.
  void PlayTrack(int track);
  void Stop();

  // The engine's music volume becomes v x 0.01; going from 0 to a non-zero volume starts the
  // remembered track again.
  void SetMusicVolume(int volume);
  // The engine's wave volume becomes v x 0.01.
  void SetSoundVolume(int volume);

  int Track() const { return track_; }
  int MusicVolume() const { return musicVolume_; }
  int SoundVolume() const { return soundVolume_; }

 private:
  int track_ = -1;
  float engineMusicVolume_;
  float engineWaveVolume_;
  int musicVolume_ = 0;
  int soundVolume_ = 0;
};

}  // namespace game
