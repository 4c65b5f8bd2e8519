/*
 * Wraps one engine wave handle: Load frees any held wave before loading, the destructor frees it,
 * and play, stop and pause do nothing without a wave.
 */
#include "game/battle/battle_waves.h"

#include "engine/audio/qx_sound.h"

namespace game {

CXWave::~CXWave() { Free(); }

int CXWave::Load(const std::string& name) {
  Free();
  wave_ = QxWaveLoad(name.c_str());
  return wave_ ? 1 : 0;
}

void CXWave::Free() {
  if (wave_) QxWaveFree(wave_);
  wave_ = 0;
}

int CXWave::Play(int loop) { return wave_ ? QxWavePlay(wave_, loop) : 0; }

void CXWave::Stop() {
  if (wave_) QxWaveStop(wave_);
}

void CXWave::Pause() {
  if (wave_) QxWavePause(wave_);
}

}  // namespace game
