// The waves the game's music player keeps in its sound slots, by the names they were loaded
// by: for tests that ask which sounds the game played.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/wave.h"
#include "game/flow/cd_music.h"

namespace testing_support {

// One name per used slot, the oldest first; "" for a slot whose wave did not load or was freed.
inline std::vector<std::string> SoundSlotNames(const game::CdMusic& music) {
  std::vector<std::string> names;
  for (int slot = 0; slot < music.UsedSoundSlots(); ++slot) {
    const QxWave* wave = QxWaveLookup(music.SoundSlot(slot));
    names.push_back(wave ? wave->name : std::string());
  }
  return names;
}

}  // namespace testing_support
