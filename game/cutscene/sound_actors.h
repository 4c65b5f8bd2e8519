// Sound actors: a wave loaded from the cut-scene's wave directory, and the disc music.
#pragma once

#include "engine/core/qx_core.h"
#include "game/cutscene/actor_types.h"
#include "game/cutscene/scene_actor.h"

namespace game {

class SWave : public SActor {
 public:
  // Loads the wave with the engine's wave directory set to the given one (none keeps it).
  SWave(const char* name, const char* directory);
  ~SWave() override;
  int GetType() const override { return kActorWave; }
  int Play(int flags);
  int Stop();
  int Pause();
  QxHandle Handle() const { return wave_; }

 private:
  QxHandle wave_ = 0;
};

class SMusic : public SActor {
 public:
  int GetType() const override { return kActorMusic; }
  int PlayTrack(int track, int loop);
  int Stop();
  int Resume();
  // 1 when it paused a playing track, else 0.
  int Pause();
};

}  // namespace game
