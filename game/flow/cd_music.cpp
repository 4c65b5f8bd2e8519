#include "game/flow/cd_music.h"

#include "engine/audio/qx_sound.h"

namespace game {

CdMusic::CdMusic() : engineMusicVolume_(QxCdGetVolume()), engineWaveVolume_(QxSoundGetWaveVolume()) {
  SetMusicVolume(20);
  SetSoundVolume(20);
}

CdMusic::~CdMusic() {
  Stop();
  QxCdSetVolume(engineMusicVolume_);
  QxSoundSetWaveVolume(engineWaveVolume_);
}

void CdMusic::PlayTrack(int track) {
  if (track == track_ && track_ > 0 && QxCdIsPlaying()) return;
  track_ = track;
  if (track == -1) {
    QxCdStop();
    return;
  }
  if (musicVolume_ != 0) QxCdPlayTrack(track, 1);
}

void CdMusic::Stop() {
  QxCdStop();
  track_ = -1;
}

void CdMusic::SetMusicVolume(int volume) {
  QxCdSetVolume(static_cast<float>(volume) * 0.01f);
  if (volume != 0 && musicVolume_ == 0 && track_ > 0) QxCdPlayTrack(track_, 1);
  musicVolume_ = volume;
}

void CdMusic::SetSoundVolume(int volume) {
  QxSoundSetWaveVolume(static_cast<float>(volume) * 0.01f);
  soundVolume_ = volume;
}

}  // namespace game
