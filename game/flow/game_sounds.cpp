/*
 * Keeps one engine wave per sound name. Play looks the name up, and on a miss loads the wave and
 * caches it. The destructor frees every cached wave.
 */
#include "game/flow/game_sounds.h"

#include "engine/audio/qx_sound.h"

namespace game {

namespace {
constexpr int kPlayFromStart = 0x1000000;
}  // namespace

GameSounds::~GameSounds() {
  for (const auto& [name, wave] : waves_) QxWaveFree(wave);
}

void GameSounds::Play(const std::string& name) {
  QxHandle wave = Handle(name);
  if (!wave) {
    wave = QxWaveLoad(name.c_str());
    // A failed load caches nothing, so the next Play of that name tries to load it again.
    if (!wave) return;
    waves_[name] = wave;
  }
  QxWavePlay(wave, kPlayFromStart);
}

QxHandle GameSounds::Handle(const std::string& name) const {
  const auto found = waves_.find(name);
  return found == waves_.end() ? 0 : found->second;
}

}  // namespace game
