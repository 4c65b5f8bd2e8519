// The game object's short sounds ("findbox.wav", "info.wav", ...): each wave is loaded once,
// on its first play, and played from its start at every later one.
#pragma once

#include <map>
#include <string>

#include "engine/core/qx_core.h"

namespace game {

class GameSounds {
 public:
  GameSounds() = default;
  // Frees the loaded waves.
  ~GameSounds();
  GameSounds(const GameSounds&) = delete;
  GameSounds& operator=(const GameSounds&) = delete;

  // Plays the wave from its start; nothing when it cannot be loaded.
  void Play(const std::string& name);
  // The wave loaded for the name, 0 when none.
  QxHandle Handle(const std::string& name) const;

 private:
  std::map<std::string, QxHandle> waves_;
};

}  // namespace game
