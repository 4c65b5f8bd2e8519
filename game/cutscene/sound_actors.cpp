/*
 * Wraps the engine's wave and disc-music calls as cut-scene actors: SWave owns a loaded wave
 * handle, switching the wave directory only for the load, and SMusic forwards each call to the
 * disc player and returns the engine's result.
 */
#include "game/cutscene/sound_actors.h"

#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/audio/qx_sound.h"

namespace game {

SWave::SWave(const char* name, const char* directory) {
  const std::string saved = QxDirGetWaves();
  if (directory) QxDirSetWaves(directory);
  wave_ = QxWaveLoad(name);
  if (directory) QxDirSetWaves(saved.c_str());
}

SWave::~SWave() {
  if (wave_) QxWaveFree(wave_);
}

int SWave::Play(int flags) { return QxWavePlay(wave_, flags); }
int SWave::Stop() { return QxWaveStop(wave_); }
int SWave::Pause() { return QxWavePause(wave_); }

int SMusic::PlayTrack(int track, int loop) { return QxCdPlayTrack(track, loop); }
int SMusic::Stop() { return QxCdStop(); }
int SMusic::Resume() { return QxCdResume(); }
int SMusic::Pause() { return QxCdPause(); }

}  // namespace game
