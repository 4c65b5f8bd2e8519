/*
 * Carries the engine's CD-audio and wave calls for CdMusic, where the remembered track and the two
 * volume settings decide whether a call reaches the engine at all. A zero music volume keeps the
 * track remembered without playing it, so raising the volume later restarts it; a zero sound
 * volume turns every wave call into nothing. Sound effects go through a three-slot queue whose
 * oldest wave is freed when a fourth arrives.
 */
#include "game/flow/cd_music.h"

#include "engine/audio/qx_sound.h"

namespace game {

namespace {
constexpr int kCdMusicLoop = 1;
constexpr int kCdMusicWaveFromStart = 0x1000000;
}  // namespace

// The engine's volumes are read in the initializer list, before the body's two setters change
// them, so the destructor restores what the engine had.
CdMusic::CdMusic() : engineMusicVolume_(QxCdGetVolume()), engineWaveVolume_(QxSoundGetWaveVolume()) {
  SetMusicVolume(20);
  SetSoundVolume(20);
}

CdMusic::~CdMusic() {
  Stop();
  for (QxHandle wave : slots_)
    if (wave) QxWaveFree(wave);
  QxCdSetVolume(engineMusicVolume_);
  QxSoundSetWaveVolume(engineWaveVolume_);
}

void CdMusic::PlayTrack(int track) {
  // Skips only when the engine reports this track and some track is remembered; after Stop sets
  // -1, the same track plays again.
  if (track == QxCdGetTrack() && track_ != -1) return;
  track_ = track;
  if (track == -1) {
    QxCdStop();
    return;
  }
  if (musicVolume_ != 0) QxCdPlayTrack(track, kCdMusicLoop);
}

void CdMusic::Stop() {
  QxCdStop();
  track_ = -1;
}

void CdMusic::SetTrack(int track) {
  if (track == track_) return;
  track_ = track;
  if (track > 0) {
    if (musicVolume_ != 0) QxCdPlayTrack(track, kCdMusicLoop);
  } else {
    QxCdStop();
  }
}

void CdMusic::ReapplyMusicVolume() {
  if (musicVolume_ != 0) QxCdSetVolume(static_cast<float>(musicVolume_) * 0.01f);
}

void CdMusic::SetMusicVolume(int volume) {
  QxCdSetVolume(static_cast<float>(volume) * 0.01f);
  // For example, music volume 0 raised to 50 with track 3 remembered starts track 3 looping.
  if (volume != 0 && musicVolume_ == 0 && track_ > 0) QxCdPlayTrack(track_, kCdMusicLoop);
  musicVolume_ = volume;
}

void CdMusic::SetSoundVolume(int volume) {
  QxSoundSetWaveVolume(static_cast<float>(volume) * 0.01f);
  soundVolume_ = volume;
}

QxHandle CdMusic::LoadWave(const char* name) { return soundVolume_ != 0 ? QxWaveLoad(name) : 0; }

void CdMusic::PlayWave(QxHandle wave) {
  if (soundVolume_ != 0 && wave) QxWavePlay(wave, kCdMusicWaveFromStart);
}

void CdMusic::FreeWave(QxHandle wave) {
  if (soundVolume_ != 0 && wave) QxWaveFree(wave);
}

void CdMusic::PlaySound(const char* name) {
  if (soundVolume_ == 0) return;
  // With slots A, B, C full, a fourth sound frees A, shifts to B, C, empty and loads into the
  // third slot.
  if (usedSlots_ == kSoundSlots) {
    if (slots_[0]) QxWaveFree(slots_[0]);
    slots_[0] = slots_[1];
    slots_[1] = slots_[2];
    slots_[2] = 0;
    --usedSlots_;
  }
  auto& slot = slots_[static_cast<std::size_t>(usedSlots_)];
  slot = QxWaveLoad(name);
  ++usedSlots_;
  if (slot) QxWavePlay(slot, kCdMusicWaveFromStart);
}

}  // namespace game
