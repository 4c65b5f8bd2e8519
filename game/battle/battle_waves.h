// A battle sound: one engine wave, loaded by name and played through the engine.
#pragma once

#include <string>

#include "engine/core/qx_core.h"

namespace game {

class CXWave {
 public:
  CXWave() = default;
  ~CXWave();
  CXWave(const CXWave&) = delete;
  CXWave& operator=(const CXWave&) = delete;

  // Frees a loaded wave first; 1 when the new one loaded.
  int Load(const std::string& name);
  void Free();
  // Loop flag 1 plays it looping.
  int Play(int loop);
  void Stop();
  void Pause();

  QxHandle Handle() const { return wave_; }

 private:
  QxHandle wave_ = 0;
};

}  // namespace game
