// The game's music and sound-effect player: music is a CD-audio track played in a loop, sound
// effects are waves. It keeps the two volumes (0..100) of the settings, which it applies to the
// engine's compact-disc and wave lines, and the last three sound effects it played.
#pragma once

#include <array>
#include <string>

#include "engine/core/qx_core.h"

namespace game {

// The disc tracks the game chooses itself: the title screen's, and every battle's (the
// settings name no track for the battles).
constexpr int kTitleMusicTrack = 2;
constexpr int kBattleMusicTrack = 3;

class CdMusic {
 public:
  static constexpr int kSoundSlots = 3;

  // No track; remembers the engine's volumes to restore them; both volumes 20.
  CdMusic();
  // Stops the music, frees the loaded sounds and restores the engine's volumes found at
  // construction.
  ~CdMusic();
  CdMusic(const CdMusic&) = delete;
  CdMusic& operator=(const CdMusic&) = delete;

  // Plays the track looping when the music volume is non-zero; -1 stops the music. The
  // track is remembered in any case; nothing happens when the engine already plays it.
  void PlayTrack(int track);
  void Stop();
  // As PlayTrack, but nothing when it is the remembered track; 0 or -1 stop the music.
  void SetTrack(int track);
  // Applies the music volume again when it is non-zero.
  void ReapplyMusicVolume();

  // The engine's music volume becomes v x 0.01; going from 0 to a non-zero volume starts the
  // remembered track again.
  void SetMusicVolume(int volume);
  // The engine's wave volume becomes v x 0.01.
  void SetSoundVolume(int volume);

  // A wave its caller keeps; nothing (0) while the sound volume is 0.
  QxHandle LoadWave(const char* name);
  void PlayWave(QxHandle wave);
  void FreeWave(QxHandle wave);
  // The game's sound effects: loads and plays one, keeping the last three loaded (the fourth
  // frees the oldest); nothing while the sound volume is 0.
  void PlaySound(const char* name);

  int Track() const { return track_; }
  int MusicVolume() const { return musicVolume_; }
  int SoundVolume() const { return soundVolume_; }
  int UsedSoundSlots() const { return usedSlots_; }
  QxHandle SoundSlot(int i) const { return slots_[static_cast<std::size_t>(i)]; }

 private:
  int track_ = -1;
  std::array<QxHandle, kSoundSlots> slots_{};
  int usedSlots_ = 0;
  float engineMusicVolume_;
  float engineWaveVolume_;
  int musicVolume_ = 0;
  int soundVolume_ = 0;
};

}  // namespace game
